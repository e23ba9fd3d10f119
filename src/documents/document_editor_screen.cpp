/*
 * Edits an exam document in one rich text box, which is the only document state the screen keeps.
 * Buttons, menus and the toolbar all act on that box: the toolbar routes every action through
 * runKey by its key string, while buttons and menus call the handlers directly. Two option frames
 * hold the row layout and the choice-label set, which onLoad resets. onLoad also writes the
 * heading from the shared state and fixes the wrap width from the page setup. Edits refresh the
 * status line through a zero-delay timer, and cursor moves keep the style toggles' checked state
 * in sync.
 */
#include "documents/document_editor_screen.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolBar>
#include <QVBoxLayout>

#include <array>
#include <tuple>
#include <utility>

#include "platform/dialogs.h"
#include "platform/settings.h"
#include "richtext/rich_text_box.h"
#include "richtext/rtf.h"
#include "ui/named_widget.h"
#include "ui/screen_host.h"
#include "ui/screen_names.h"
#include "ui/shared_state.h"

using namespace Qt::StringLiterals;

namespace velloq {

namespace {

// This margin is subtracted twice from the paper width in lineWidthTwips; 1440 twips are one inch,
// so a 12240-twip page leaves 12240 − 2880 = 9360 twips of line.
constexpr int kWrapMargin = 1440;  // twips left and right of the editor's lines

// The key is both the action's object name and the string runKey dispatches on; checkable marks
// the style toggles whose checked state updateToolBarState sets.
struct ToolKey {
    const char* key;
    QString caption;
    QString tip;
    bool checkable = false;
};

// Built once on first use; the vector's order is the toolbar's order from left to right.
const std::vector<ToolKey>& toolKeys() {
    static const std::vector<ToolKey> keys{
        {"New", u"ใหม่"_s, u"เอกสารใหม่"_s},
        {"Open", u"เปิด"_s, u"เปิดแฟ้ม"_s},
        {"Save", u"บันทึก"_s, u"บันทึกแฟ้ม"_s},
        {"Print", u"พิมพ์"_s, u"พิมพ์"_s},
        {"Cut", u"ตัด"_s, u"ตัด"_s},
        {"Copy", u"คัดลอก"_s, u"คัดลอก"_s},
        {"Paste", u"วาง"_s, u"วาง"_s},
        {"Undo", u"เลิกทำ"_s, u"เลิกทำ"_s},
        {"Bold", u"B"_s, u"ตัวหนา"_s, true},
        {"Italic", u"I"_s, u"ตัวเอียง"_s, true},
        {"Underline", u"U"_s, u"ขีดเส้นใต้"_s, true},
        {"StrikeThrough", u"S"_s, u"ขีดทับ"_s, true},
        {"Font", u"ฟอนต์"_s, u"เปลี่ยนฟอนต์"_s},
        {"FontColor", u"สี"_s, u"สีตัวอักษร"_s},
        {"Align Left", u"ชิดซ้าย"_s, u"จัดชิดซ้าย"_s},
        {"Center", u"กึ่งกลาง"_s, u"จัดกึ่งกลาง"_s},
        {"Align Right", u"ชิดขวา"_s, u"จัดชิดขวา"_s},
        {"Pdf", u"PDF"_s, u"บันทึกเป็น PDF"_s},
        {"HelpMe", u"?"_s, u"เกี่ยวกับโปรแกรม"_s},
    };
    return keys;
}

}  // namespace

DocumentEditorScreen::DocumentEditorScreen(AppContext& context) : Screen(context, screens::documentEditor) {
    setWindowTitle(u"โปรแกรมคลังข้อสอบ"_s);
    auto* central = new QWidget(this);
    setCentralWidget(central);
    auto* column = new QVBoxLayout(central);

    auto* buttons = new QHBoxLayout;
    // These are the buttons' object names and captions; the click handler matches the name, so any
    // name not listed there, such as Command4, falls through to close().
    const std::pair<const char*, QString> captions[] = {
        {"Command1", u"นำข้อสอบเข้า"_s},     {"Command5", u"นำเนื้อเรื่องเข้า"_s}, {"Command6", u"ดึงรูปภาพ"_s},
        {"Command7", u"นำเฉลยเข้า"_s},       {"Command2", u"ลบข้อมูลทั้งหมด"_s}, {"Command3", u"พิมพ์ข้อสอบ"_s},
        {"Command4", u"ปิดหน้าต่าง"_s}};
    for (const auto& [name, caption] : captions) {
        auto* button = named<QPushButton>(QLatin1String(name), central, caption);
        buttons->addWidget(button);
        const QString n = QLatin1String(name);
        // The name is copied into a QString here because the captured value must outlive the loop
        // and the local array.
        connect(button, &QPushButton::clicked, this, [this, n] {
            if (n == u"Command1"_s) importItem();
            else if (n == u"Command5"_s) importPassage();
            else if (n == u"Command6"_s) importPictures();
            else if (n == u"Command7"_s) importAnswerKey();
            else if (n == u"Command2"_s) clearAll();
            else if (n == u"Command3"_s) print();
            else close();
        });
    }

    // A small frame of two option buttons, the first one chosen.
    auto optionPair = [&](const QString& frameName, const QString& title, std::array<QString, 4> options) {
        // options holds the object name and caption of the first button in [0] and [1], and those
        // of the second in [2] and [3]; the frame joins the button row after the buttons.
        auto* frame = named<QGroupBox>(frameName, central, title);
        auto* row = new QHBoxLayout(frame);
        auto* first = named<QRadioButton>(options[0], frame, options[1]);
        auto* second = named<QRadioButton>(options[2], frame, options[3]);
        row->addWidget(first);
        row->addWidget(second);
        first->setChecked(true);
        buttons->addWidget(frame);
        return std::pair{first, second};
    };
    // std::tie unpacks the returned pair into the member pointers: Option1/Option2 for the row
    // layout, Option3/Option4 for the label set.
    std::tie(m_twoRows, m_fiveRows) =
        optionPair(u"Frame1"_s, u"รูปแบบ"_s, {u"Option1"_s, u"2 แถว"_s, u"Option2"_s, u"5 แถว"_s});
    std::tie(m_thaiLabels, m_englishLabels) =
        optionPair(u"Frame2"_s, u"ตัวเลือก"_s, {u"Option3"_s, u"ก ข ค"_s, u"Option4"_s, u"A B C"_s});
    buttons->addStretch();
    column->addLayout(buttons);

    m_box = named<RichTextBox>(u"RichTextBox1"_s, central);
    // Without settings the fallback family is used; the size is 16 points either way.
    QFont font(ctx().settings ? ctx().settings->printFont : u"Laksaman"_s, 16);
    m_box->document()->setDefaultFont(font);
    column->addWidget(m_box, 1);

    m_status = named<QLabel>(u"lblStatus"_s, this);
    statusBar()->addWidget(m_status, 1);
    // A single-shot, zero-interval timer merges bursts: every contentsChanged restarts it, so one
    // large edit with many change signals runs updateStatus only once, after control returns to
    // the event loop.
    m_statusTimer.setSingleShot(true);
    m_statusTimer.setInterval(0);
    connect(&m_statusTimer, &QTimer::timeout, this, &DocumentEditorScreen::updateStatus);
    connect(m_box->document(), &QTextDocument::contentsChanged, this, [this] { m_statusTimer.start(); });
    // Moving the cursor re-reads the selection's style, so Bold, Italic and Underline show the
    // state of the text under the cursor.
    connect(m_box, &QTextEdit::cursorPositionChanged, this, &DocumentEditorScreen::updateToolBarState);

    buildMenus();
    buildToolBar();
    resize(1000, 700);
}

DocumentEditorScreen::~DocumentEditorScreen() = default;

void DocumentEditorScreen::buildMenus() {
    // An empty key sequence leaves the action without a shortcut; connecting with this as context
    // ties each slot's lifetime to the screen.
    auto add = [this](QMenu* menu, const QString& name, const QString& caption, const QKeySequence& keys,
                      auto slot) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(name);
        if (!keys.isEmpty()) action->setShortcut(keys);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    QMenu* file = menuBar()->addMenu(u"แฟ้ม"_s);
    // The menu's Save passes true, which gives a dialog with only the *.DOC filter; the toolbar's
    // Save passes false and offers both .doc and .rtf.
    add(file, u"mnuSave"_s, u"&บันทึก"_s, QKeySequence(u"Ctrl+S"_s), [this] { saveDocument(true); });
    add(file, u"mnuPreview"_s, u"ตัวอย่างพิมพ์"_s, QKeySequence(u"Ctrl+I"_s), [this] { preview(); });
    add(file, u"mnuPrint"_s, u"&พิมพ์"_s, QKeySequence(u"Ctrl+P"_s), [this] { print(); });
    add(file, u"mnuPdf"_s, u"บันทึกเป็น PDF"_s, QKeySequence(), [this] { savePdf(); });
    add(file, u"mnuExit"_s, u"ออกจากหน้าต่าง"_s, QKeySequence(u"Ctrl+Q"_s), [this] { close(); });
    QMenu* edit = menuBar()->addMenu(u"แก้ไข"_s);
    add(edit, u"mnuCut"_s, u"ตัด"_s, QKeySequence(u"Ctrl+X"_s), [this] { m_box->cut(); });
    add(edit, u"mnuCopy"_s, u"คัดลอก"_s, QKeySequence(u"Ctrl+C"_s), [this] { m_box->copy(); });
    add(edit, u"mnuPaste"_s, u"วาง"_s, QKeySequence(u"Ctrl+V"_s), [this] { m_box->paste(); });
    QMenu* options = menuBar()->addMenu(u"ออปชั่น"_s);
    add(options, u"mnuMaximize"_s, u"เต็มจอ"_s, QKeySequence(), [this] { showMaximized(); });
    // Passing true also applies strike-out and underline from the dialog, which the toolbar's Font
    // key leaves unchanged.
    add(options, u"mnuFont"_s, u"เปลี่ยนฟอนต์"_s, QKeySequence(u"Ctrl+B"_s), [this] { fontFromDialog(true); });
    QMenu* all = menuBar()->addMenu(u"ดึงข้อมูลทั้งหมด"_s);
    add(all, u"mnuImportAll"_s, u"ดึงข้อมูล"_s, QKeySequence(), [this] { importAllItems(); });
    add(all, u"mnuKeyPage"_s, u"แทรกหน้าเฉลย"_s, QKeySequence(), [this] { addAnswerKeyPage(); });
    add(all, u"mnuSecondForm"_s, u"ดึงข้อมูลชุดที่ 2 (สลับข้อและตัวเลือก)"_s, QKeySequence(),
        [this] { addSecondForm(); });
}

void DocumentEditorScreen::buildToolBar() {
    m_toolBar = named<QToolBar>(u"tbToolBar"_s, this);
    m_toolBar->setMovable(false);
    addToolBar(Qt::TopToolBarArea, m_toolBar);
    // Each action's object name and data both hold the key; updateToolBarState finds the toggles
    // again by object name.
    for (const ToolKey& k : toolKeys()) {
        const QString key = QLatin1String(k.key);
        QAction* action = m_toolBar->addAction(k.caption);
        action->setObjectName(key);
        action->setData(key);
        action->setToolTip(k.tip);
        action->setCheckable(k.checkable);
        connect(action, &QAction::triggered, this, [this, key] { runKey(key); });
    }
}

void DocumentEditorScreen::onLoad() {
    SharedState& st = *ctx().state;
    // A visible passage viewer moves to the top-left corner and is raised; a hidden one is moved
    // to 5895 twips from the left, which at 96 dpi is 5895 × 96 / 1440 = 393 pixels.
    if (Screen* passage = ctx().host->find(screens::passageViewer)) {
        if (passage->isVisible()) {
            passage->move(0, 0);
            passage->raise();
        } else {
            passage->move(5895 * logicalDpiX() / 1440, 0);
        }
    }
    // The heading is written from the shared state's subject code and set time, at the current
    // line width. The undo stacks are cleared afterwards so Undo cannot take the heading back out.
    QTextCursor cursor(m_box->document());
    examdoc::writeHeading(cursor, st.exam_subject_code, st.set_hours, st.set_minutes, lineWidthTwips());
    m_box->setTextCursor(cursor);
    m_box->document()->clearUndoRedoStacks();
    applyWrapping();
    // Two rows is chosen on every load. The label set follows the question paper's Label4: English
    // only when labelsOf reports English, and Thai otherwise, also when the paper or the label is
    // absent.
    m_twoRows->setChecked(true);
    Screen* paper = questionPaper();
    const QLabel* first = paper ? paper->findChild<QLabel*>(u"Label4"_s) : nullptr;
    const bool english = first && examdoc::labelsOf(first->text()) == examdoc::Labels::English;
    (english ? m_englishLabels : m_thaiLabels)->setChecked(true);
    updateStatus();
}

int DocumentEditorScreen::lineWidthTwips() const {
    return int(pageSetup().paperTwips().width()) - 2 * kWrapMargin;
}

PageSetup DocumentEditorScreen::pageSetup() const { return PageSetup(); }

void DocumentEditorScreen::applyWrapping() {
    m_box->setLineWrapMode(QTextEdit::FixedPixelWidth);
    // The twips are converted with the box's own DPI; for example, 9360 twips at 96 dpi give 9360
    // × 96 / 1440 = 624 pixels.
    m_box->setLineWrapColumnOrWidth(lineWidthTwips() * m_box->logicalDpiX() / 1440);
}

void DocumentEditorScreen::runKey(const QString& key) {
    // Style toggles flip the selection's state, and a mixed selection (nullopt) counts as off, so
    // it becomes bold, italic or underlined throughout. HelpMe opens the about screen only when
    // the host knows it. Every key, matched or not, ends by refreshing the toggles.
    if (key == u"New"_s) newDocument();
    else if (key == u"Open"_s) openDocument();
    else if (key == u"Save"_s) saveDocument(false);
    else if (key == u"Print"_s) print();
    else if (key == u"Cut"_s) m_box->cut();
    else if (key == u"Copy"_s) m_box->copy();
    else if (key == u"Paste"_s) m_box->paste();
    else if (key == u"Undo"_s) m_box->undo();
    else if (key == u"Bold"_s) m_box->setSelBold(!m_box->selBold().value_or(false));
    else if (key == u"Italic"_s) m_box->setSelItalic(!m_box->selItalic().value_or(false));
    else if (key == u"Underline"_s) m_box->setSelUnderline(!m_box->selUnderline().value_or(false));
    else if (key == u"Font"_s) fontFromDialog(false);
    else if (key == u"FontColor"_s) pickColor();
    else if (key == u"Align Left"_s) m_box->setSelAlignment(Qt::AlignLeft);
    else if (key == u"Center"_s) m_box->setSelAlignment(Qt::AlignHCenter);
    else if (key == u"Align Right"_s) m_box->setSelAlignment(Qt::AlignRight);
    else if (key == u"Pdf"_s) savePdf();
    else if (key == u"HelpMe"_s && ctx().host->knows(screens::about)) ctx().host->showOver(screens::about, this);
    // "StrikeThrough" has no action.
    updateToolBarState();
}

void DocumentEditorScreen::updateToolBarState() {
    if (!m_toolBar) return;
    // A mixed selection reports nullopt, and its toggle shows unchecked.
    const std::pair<const char*, std::optional<bool>> states[] = {
        {"Bold", m_box->selBold()}, {"Italic", m_box->selItalic()}, {"Underline", m_box->selUnderline()}};
    for (const auto& [key, on] : states)
        if (auto* action = m_toolBar->findChild<QAction*>(QLatin1String(key))) action->setChecked(on.value_or(false));
    // No code path sets StrikeThrough from the toolbar, so its toggle is always reset to unchecked
    // here.
    if (auto* strike = m_toolBar->findChild<QAction*>(u"StrikeThrough"_s)) strike->setChecked(false);
}

// The dialog starts from the box's current font, overridden by the selection's family and size
// when they are uniform. Cancelling returns nullopt and changes nothing.
void DocumentEditorScreen::fontFromDialog(bool fromMenu) {
    QFont initial = m_box->currentFont();
    if (auto family = m_box->selFontName()) initial.setFamily(*family);
    if (auto size = m_box->selFontSize()) initial.setPointSizeF(*size);
    initial.setBold(m_box->selBold().value_or(false));
    initial.setItalic(m_box->selItalic().value_or(false));
    const std::optional<QFont> chosen = ctx().dialogs->font(this, initial);
    if (!chosen) return;
    m_box->setSelFontName(chosen->family());
    // A font sized in pixels reports a point size of −1, so the selection keeps its size in that
    // case.
    if (chosen->pointSizeF() > 0) m_box->setSelFontSize(chosen->pointSizeF());
    m_box->setSelBold(chosen->bold());
    m_box->setSelItalic(chosen->italic());
    if (fromMenu) {
        m_box->setSelStrikeThru(chosen->strikeOut());
        m_box->setSelUnderline(chosen->underline());
    }
    updateToolBarState();
}

void DocumentEditorScreen::pickColor() {
    // Black is offered when the selection's colour is mixed; cancelling leaves the colour
    // unchanged.
    const std::optional<QColor> color = ctx().dialogs->color(this, m_box->selColor().value_or(QColor(Qt::black)));
    if (color) m_box->setSelColor(*color);
}

// Unlike newDocument, which empties the box, clearAll leaves a single space as its text.
void DocumentEditorScreen::clearAll() { m_box->setText(u" "_s); }

void DocumentEditorScreen::newDocument() { m_box->clear(); }

void DocumentEditorScreen::openDocument() {
    const QString path = ctx().dialogs->openFile(this, u"Open RTF File"_s,
                                                 u"Rich Text Files (*.doc);;Rich Text Format (*.rtf)"_s);
    if (path.isEmpty()) return;
    QFile probe(path);
    // Only the first 64 bytes are checked, and only for a regular file that opens for reading.
    // Content that is not RTF is refused whatever its extension; any other failure is left for
    // loadFile to report.
    if (QFileInfo(path).isFile() && probe.open(QIODevice::ReadOnly) && !rtf::looksLikeRtf(probe.read(64))) {
        ctx().dialogs->message(this, u"แฟ้ม %1 ไม่ใช่เอกสาร RTF จึงเปิดไม่ได้"_s.arg(QFileInfo(path).fileName()),
                               windowTitle(), Dialogs::Icon::Warning);
        return;
    }
    const Status loaded = m_box->loadFile(path);
    if (!loaded) ctx().dialogs->message(this, loaded.message(), windowTitle(), Dialogs::Icon::Warning);
}

void DocumentEditorScreen::saveDocument(bool fromMenu) {
    QString path = fromMenu ? ctx().dialogs->saveFile(this, u"บันทึกแฟ้ม"_s, u"Word For Window (*.DOC)"_s)
                            : ctx().dialogs->saveFile(this, u"Save RTF File"_s,
                                                      u"Word For Window (*.doc);;Rich Text Format (*.rtf)"_s);
    if (path.isEmpty()) return;
    // A suffix is added only when none was typed: "exam" becomes "exam.doc", while "exam.rtf" is
    // kept as given.
    if (QFileInfo(path).suffix().isEmpty()) path += u".doc"_s;
    const Status saved = m_box->saveFile(path);
    if (!saved) ctx().dialogs->message(this, saved.message(), windowTitle(), Dialogs::Icon::Warning);
}

}  // namespace velloq
