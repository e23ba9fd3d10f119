/*
 * Builds the eleven-button toolbar that edits one RichTextBox and carries out each command on that
 * box. The constructor names the frame. build then looks up the screen-and-frame pair in kToolbars
 * to give each button its CommandN object name, lays the buttons out in one or two rows, and sends
 * every click through run to the matching member. File and picture commands use the AppContext
 * dialogs and show a failed Status in a warning box. The symbol palette is created on first use,
 * and its signals feed insertSymbol, the superscript and subscript toggles and insertPaletteFile.
 */
#include "authoring/rich_text_toolbar.h"
#include "ui/screen_names.h"

#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QMimeData>
#include <QStyle>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>

#include "ui/app_context.h"
#include "authoring/busy_cursor.h"
#include "authoring/file_filter.h"
#include "authoring/picture_view.h"
#include "authoring/symbol_palette.h"
#include "platform/dialogs.h"
#include "platform/settings.h"
#include "richtext/picture_file.h"
#include "richtext/rich_text_box.h"
#include "richtext/rtf.h"

namespace velloq {

using namespace Qt::StringLiterals;

namespace {

using Command = RichTextToolbar::Command;
using ButtonNumbers = RichTextToolbar::ButtonNumbers;

const QString kOpenTitle = u"Open RTF File"_s;
// These filters pass through dialogFileFilter before they reach the open-file dialogs.
const QString kOpenFilter = u"Rich Text Files (*.rtf)|*.rtf"_s;
const QString kPictureFilter =
    u"BMP;JPG FILES(*.BMP;*.JPG)|*.BMP;*.JPG|GIF FILES(*.GIF)|*.GIF|TIF FILES(*.TIF)|*.TIF|All Files(*.*)|*.*"_s;
const QString kPaletteFileFilter =
    u"รูปภาพและ SVG(*.png;*.jpg;*.jpeg;*.bmp;*.gif;*.svg;*.wmf)|*.png;*.jpg;*.jpeg;*.bmp;*.gif;*.svg;*.wmf|"
    "All Files(*.*)|*.*"_s;

// One row of the lookup table: the window object name of a screen, the object name of a frame, and
// the eleven button numbers in Command order.
struct ToolbarEntry {
    const char* form;
    const char* frame;
    ButtonNumbers numbers;  // open, cut, copy, paste, object, picture, bold, italic, underline, font, colour
};

// The buttons of every toolbar, by screen and frame.
constexpr ToolbarEntry kToolbars[] = {
    {"Form13", "Frame6", {43, 48, 49, 47, 11, 60, 46, 45, 44, 42, 10}},
    {"Form13", "Frame2", {20, 15, 14, 16, 13, 61, 17, 18, 19, 21, 12}},
    {"Form13", "Frame3", {23, 28, 29, 27, 30, 62, 26, 25, 24, 22, 31}},
    {"Form13", "Frame4", {33, 38, 39, 37, 41, 63, 36, 35, 34, 32, 40}},
    {"Form13", "Frame5", {51, 56, 57, 55, 58, 64, 54, 53, 52, 50, 59}},
    {"Form13", "Frame7", {74, 69, 68, 70, 67, 65, 71, 72, 73, 75, 66}},
    {"Form14", "Frame6", {43, 48, 49, 47, 12, 60, 46, 45, 44, 42, 13}},
    {"Form14", "Frame2", {15, 20, 21, 19, 23, 24, 18, 17, 16, 14, 22}},
    {"Form14", "Frame3", {26, 31, 32, 30, 34, 35, 29, 28, 27, 25, 33}},
    {"Form14", "Frame4", {37, 50, 51, 41, 53, 54, 40, 39, 38, 36, 52}},
    {"Form14", "Frame5", {56, 62, 63, 61, 65, 66, 59, 58, 57, 55, 64}},
    {"Form14", "Frame7", {76, 71, 70, 72, 68, 67, 73, 74, 75, 77, 69}},
    {"Form21", "Frame6", {43, 48, 49, 47, 12, 60, 46, 45, 44, 42, 13}},
    {"Form23", "Frame6", {43, 48, 49, 47, 12, 60, 46, 45, 44, 42, 13}},
};

// Passage windows get the single-row layout; every other screen gets two rows.
bool isPassageWindow(const QString& formName) {
    return formName == screens::addPassage || formName == screens::editPassage;
}

// Whether every character of the selection (pictures aside) has the vertical position; with nothing selected,
// whether the text typed next has it.
bool wholeSelectionIs(const RichTextBox& box, QTextCharFormat::VerticalAlignment position) {
    const QTextCursor cursor = box.textCursor();
    // With no selection, the answer comes from the format that typing would use, so the toggle
    // sets or clears the position for the characters typed next.
    if (!cursor.hasSelection()) return box.currentCharFormat().verticalAlignment() == position;
    const int from = cursor.selectionStart();
    const int to = cursor.selectionEnd();
    bool any = false;
    // Walks only the blocks that overlap [from, to), starting from the block that holds the
    // selection start.
    for (QTextBlock block = box.document()->findBlock(from); block.isValid() && block.position() < to;
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            // Skips fragments wholly outside the selection; a fragment that overlaps only partly
            // still decides by its own format.
            if (fragment.position() + fragment.length() <= from || fragment.position() >= to) continue;
            if (fragment.charFormat().isImageFormat()) continue;
            if (fragment.charFormat().verticalAlignment() != position) return false;
            any = true;
        }
    }
    // Gives false when the selection held only pictures, so a toggle then sets the position
    // instead of clearing it.
    return any;
}

void toggleVertical(RichTextBox* box, QTextCharFormat::VerticalAlignment position) {
    QTextCharFormat format;
    // Clears the position only when all selected text already has it; a mixed selection gets it
    // everywhere, e.g. "x2" with only the "2" superscript becomes all superscript.
    format.setVerticalAlignment(wholeSelectionIs(*box, position) ? QTextCharFormat::AlignNormal : position);
    // Merging changes only the vertical alignment and keeps the font, weight and colour of each
    // character.
    box->mergeCurrentCharFormat(format);
}

QToolButton* makeButton(const QString& text, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setText(text);
    // NoFocus keeps the focus, and with it the selection, in the rich-text box when a button is
    // clicked, so each command acts on the user's selection.
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRaise(true);
    button->setMinimumSize(26, 24);
    return button;
}

}  // namespace

Status insertPictureFile(RichTextBox* box, const QString& path) {
    // The busy cursor lasts for the whole call and is released when busy goes out of scope.
    BusyCursor busy;
    // The box gets the first chance to take the file itself; the file is decoded here only when
    // that fails.
    if (box->addObject(path)) return Status::ok();
    // Kinds the rich-text box does not take as files (GIF, metafiles) go in as the picture they show.
    const Result<QImage> image = readPictureFile(path);
    if (!image) {
        return Status::error(u"ใส่รูปภาพไม่ได้: %1"_s.arg(image.message()));
    }
    // Inserts through a copy of the box's cursor, then writes the copy back so the caret takes its
    // new position.
    QTextCursor cursor = box->textCursor();
    rtf::insertImage(cursor, image.value());
    box->setTextCursor(cursor);
    return Status::ok();
}

// Linear search on both names. A screen or frame not in the table, or an empty form name, gives
// nullopt, and the buttons then stay unnamed.
std::optional<ButtonNumbers> RichTextToolbar::buttonNumbers(const QString& formName, const QString& frameName) {
    for (const ToolbarEntry& entry : kToolbars) {
        if (formName == QLatin1String(entry.form) && frameName == QLatin1String(entry.frame)) return entry.numbers;
    }
    return std::nullopt;
}

QString RichTextToolbar::tooltip(Command command) {
    switch (command) {
        case Command::Open:
            return u"เปิดแฟ้มข้อมูล"_s;
        case Command::Cut:
            return u"ตัด"_s;
        case Command::Copy:
            return u"คัดลอก"_s;
        case Command::Paste:
            return u"วาง"_s;
        case Command::Object:
            return u"สัญลักษณ์"_s;
        case Command::Picture:
            return u"รูปภาพ"_s;
        case Command::Bold:
            return u"ตัวหนา"_s;
        case Command::Italic:
            return u"ตัวเอียง"_s;
        case Command::Underline:
            return u"ตัวขีดเส้นใต้"_s;
        case Command::Font:
            return u"รูปแบบอักษร"_s;
        case Command::Colour:
            return u"สีตัวอักษร"_s;
    }
    // Reached only for a value outside the enum; the tooltip is then empty.
    return {};
}

// The screen name is the object name of the parent's top-level window; with no parent it is empty,
// so no table entry matches.
RichTextToolbar::RichTextToolbar(AppContext& context, RichTextBox* box, const QString& frameName, QWidget* parent)
    : RichTextToolbar(context, box, parent ? parent->window()->objectName() : QString(), frameName, parent) {}

RichTextToolbar::RichTextToolbar(AppContext& context, RichTextBox* box, const QString& formName,
                                 const QString& frameName, QWidget* parent)
    : QFrame(parent), m_ctx(context), m_box(box) {
    // Must come before build, which looks up the table by objectName().
    setObjectName(frameName);
    setFrameShape(QFrame::StyledPanel);
    build(formName);
}

void RichTextToolbar::build(const QString& formName) {
    const std::optional<ButtonNumbers> numbers = buttonNumbers(formName, objectName());
    // Captions in Command order; Open has no caption because it gets an icon below.
    const QList<QString> texts = {QString(), u"ตัด"_s, u"คัดลอก"_s, u"วาง"_s, u"Ω"_s, u"รูป"_s,
                                  u"B"_s,    u"I"_s,  u"U"_s,     u"Aa"_s,  u"A"_s};
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(2, 2, 2, 2);
    grid->setSpacing(1);
    const bool oneRow = isPassageWindow(formName);
    for (int i = 0; i < kCommandCount; ++i) {
        const auto command = static_cast<Command>(i);
        QToolButton* button = makeButton(texts.at(i), this);
        button->setToolTip(tooltip(command));
        // Names each button from the table, e.g. for Form13/Frame6 the Cut button, index 1,
        // becomes "Command48".
        if (numbers) button->setObjectName(u"Command"_s + QString::number((*numbers)[static_cast<std::size_t>(i)]));
        QFont font = button->font();
        if (command == Command::Bold) font.setBold(true);
        if (command == Command::Italic) font.setItalic(true);
        if (command == Command::Underline) font.setUnderline(true);
        button->setFont(font);
        if (command == Command::Open) button->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
        if (command == Command::Colour) button->setStyleSheet(u"QToolButton { color: #c00000; font-weight: bold; }"_s);
        // Kept so that button() can hand out each command's button.
        m_buttons[static_cast<std::size_t>(i)] = button;
        // In two rows, Open through Picture (indices 0–5) fill row 0, and Bold through Colour go
        // to row 1 at columns 0–4; e.g. Italic, index 7, lands at row 1, column 1.
        const int row = oneRow || i < 6 ? 0 : 1;
        const int column = oneRow || i < 6 ? i : i - 6;
        grid->addWidget(button, row, column);
        // The lambda captures the command by value, so each button runs its own command.
        connect(button, &QToolButton::clicked, this, [this, command] { run(command); });
    }
    // Stretch in the column after the last button and in the row after the last row packs the
    // buttons into the top-left corner.
    grid->setColumnStretch(oneRow ? kCommandCount : 6, 1);
    grid->setRowStretch(oneRow ? 1 : 2, 1);
}

// Maps each command to its public member, so a click and a direct call do the same work.
void RichTextToolbar::run(Command command) {
    switch (command) {
        case Command::Open:
            openRtfFile();
            break;
        case Command::Cut:
            cut();
            break;
        case Command::Copy:
            copy();
            break;
        case Command::Paste:
            paste();
            break;
        case Command::Object:
            insertObject();
            break;
        case Command::Picture:
            insertPicture();
            break;
        case Command::Bold:
            toggleBold();
            break;
        case Command::Italic:
            toggleItalic();
            break;
        case Command::Underline:
            toggleUnderline();
            break;
        case Command::Font:
            chooseFont();
            break;
        case Command::Colour:
            chooseColour();
            break;
    }
}

void RichTextToolbar::report(const Status& status) {
    // A successful status shows nothing; a failure shows its message as a warning over this
    // toolbar's window.
    if (!status) m_ctx.dialogs->message(window(), status.message(), QString(), Dialogs::Icon::Warning);
}

void RichTextToolbar::openRtfFile() {
    const QString path = m_ctx.dialogs->openFile(window(), kOpenTitle, dialogFileFilter(kOpenFilter));
    // An empty path leaves the box as it was.
    if (path.isEmpty()) return;
    report(m_box->loadFile(path));
}

void RichTextToolbar::cut() { m_box->cut(); }

void RichTextToolbar::copy() { m_box->copy(); }

void RichTextToolbar::paste() {
    const QMimeData* mime = QApplication::clipboard()->mimeData();
    // With no clipboard data, nothing is pasted.
    if (mime == nullptr) return;
    // RTF markup that another program put on the clipboard as plain text is read as RTF.
    const bool markedRtf =
        mime->hasFormat(u"text/rtf"_s) || mime->hasFormat(u"application/rtf"_s) || mime->hasFormat(u"text/richtext"_s);
    // Only text without an RTF format and without an image is checked for RTF markup; everything
    // else goes to the box's own paste.
    if (!markedRtf && !mime->hasImage() && mime->hasText()) {
        const QByteArray text = mime->text().toUtf8();
        if (rtf::looksLikeRtf(text)) {
            QTextCursor cursor = m_box->textCursor();
            rtf::insert(text, cursor);
            m_box->setTextCursor(cursor);
            // Returns here so the same text is not pasted a second time as plain text.
            return;
        }
    }
    m_box->paste();
}

void RichTextToolbar::insertObject() {
    // m_palette is a QPointer, so it is null both before first use and after the palette has been
    // destroyed; either way a new palette is built and connected.
    if (!m_palette) {
        m_palette = new SymbolPalette(this);
        connect(m_palette, &SymbolPalette::symbolChosen, this, &RichTextToolbar::insertSymbol);
        connect(m_palette, &SymbolPalette::superscriptChosen, this, &RichTextToolbar::toggleSuperscript);
        connect(m_palette, &SymbolPalette::subscriptChosen, this, &RichTextToolbar::toggleSubscript);
        connect(m_palette, &SymbolPalette::pictureChosen, this, &RichTextToolbar::insertPaletteFile);
        m_palette->adjustSize();
    }
    // Places the palette just under the Object button in global coordinates, because the palette
    // is a separate tool window.
    const QPoint below = button(Command::Object)->mapToGlobal(QPoint(0, button(Command::Object)->height()));
    m_palette->move(below);
    m_palette->show();
    // Raises the palette in case it is already open behind another window.
    m_palette->raise();
}

void RichTextToolbar::insertSymbol(const QString& symbol) {
    QTextCursor cursor = m_box->textCursor();
    // Inserts with the format at the caret, so the symbol matches the surrounding text; a
    // selection is replaced by the symbol.
    cursor.insertText(symbol, cursor.charFormat());
    m_box->setTextCursor(cursor);
}

void RichTextToolbar::insertPaletteFile() {
    const QString path = m_ctx.dialogs->openFile(window(), u"แทรกรูปภาพหรือ SVG"_s, dialogFileFilter(kPaletteFileFilter));
    if (path.isEmpty()) return;
    // Inserts the same way as the picture command, but from the palette's wider file filter.
    insertFile(path);
}

void RichTextToolbar::insertPicture() {
    // The first call starts the dialog in the program folder; later calls pass an empty folder and
    // leave the start folder to the dialog.
    const QString folder = m_pictureUsed ? QString() : m_ctx.settings->programFolder;
    // Set before the dialog opens, so a first dialog that returns no path still counts as use.
    m_pictureUsed = true;
    const QString path =
        m_ctx.dialogs->openFile(window(), tooltip(Command::Picture), dialogFileFilter(kPictureFilter), folder);
    if (path.isEmpty()) return;
    insertFile(path);
}

void RichTextToolbar::insertFile(const QString& path) { report(insertPictureFile(m_box, path)); }

// A mixed or unknown selection (nullopt) counts as off, so the first click turns the style on for
// all of it; italic and underline work the same way.
void RichTextToolbar::toggleBold() { m_box->setSelBold(!m_box->selBold().value_or(false)); }

void RichTextToolbar::toggleItalic() { m_box->setSelItalic(!m_box->selItalic().value_or(false)); }

void RichTextToolbar::toggleUnderline() { m_box->setSelUnderline(!m_box->selUnderline().value_or(false)); }

void RichTextToolbar::toggleSuperscript() { toggleVertical(m_box, QTextCharFormat::AlignSuperScript); }

void RichTextToolbar::toggleSubscript() { toggleVertical(m_box, QTextCharFormat::AlignSubScript); }

void RichTextToolbar::chooseFont() {
    const QFont fallback = m_box->document()->defaultFont();
    // Seeds the dialog from the selection and falls back to the document's default family when the
    // selection has none.
    QFont initial(m_box->selFontName().value_or(fallback.family()));
    // A default font with no point size (pointSizeF() of 0 or less) falls back to 12 pt.
    initial.setPointSizeF(m_box->selFontSize().value_or(fallback.pointSizeF() > 0 ? fallback.pointSizeF() : 12.0));
    initial.setBold(m_box->selBold().value_or(false));
    initial.setItalic(m_box->selItalic().value_or(false));
    const std::optional<QFont> chosen = m_ctx.dialogs->font(window(), initial);
    // When the font dialog gives no font, the selection is left unchanged.
    if (!chosen) return;
    m_box->setSelFontName(chosen->family());
    // A chosen font without a point size keeps the selection's current size.
    if (chosen->pointSizeF() > 0) m_box->setSelFontSize(chosen->pointSizeF());
    m_box->setSelItalic(chosen->italic());
    // DemiBold or heavier counts as bold, since setSelBold takes only on or off.
    m_box->setSelBold(chosen->weight() >= QFont::DemiBold);
}

void RichTextToolbar::chooseColour() {
    // Starts from the selection's colour, or black when it has none; an invalid colour leaves the
    // text as it was.
    const std::optional<QColor> chosen = m_ctx.dialogs->color(window(), m_box->selColor().value_or(Qt::black));
    if (chosen && chosen->isValid()) m_box->setSelColor(*chosen);
}

}  // namespace velloq
