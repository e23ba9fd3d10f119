/*
 * Implements the rich-text box on QTextEdit with RTF as its exchange format. Whole-content loads
 * go through setTextRtf and rtf::read, while saves, copies and selection exports go through
 * rtf::write. The sel* getters share common(), which scans the formatted runs of the selection and
 * reports one value or std::nullopt. The setters merge a one-property format into the current one,
 * so only that property changes. Clipboard data carries RTF under two MIME types plus plain text,
 * and pastes prefer RTF, then an image, then text. File reads share readFile, which refuses
 * missing, non-regular and oversized files.
 */
#include "richtext/rich_text_box.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QPrinter>
#include <QSaveFile>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextDocument>

#include "richtext/font_family.h"
#include "richtext/picture_file.h"

namespace velloq {

using namespace Qt::StringLiterals;

namespace {

// Upper bound on an RTF file read by readFile, checked before any bytes are read.
constexpr qint64 kMaxRtfFile = 128LL * 1024 * 1024;
const QString kRtfMime = u"text/rtf"_s;
const QString kApplicationRtfMime = u"application/rtf"_s;
const QString kRichTextMime = u"text/richtext"_s;

// Collapses an alignment to one horizontal value, testing centre, justify and right in that order.
// For example, AlignRight|AlignAbsolute gives AlignRight, AlignCenter gives AlignHCenter, and
// AlignVCenter alone gives AlignLeft.
Qt::Alignment normalized(Qt::Alignment alignment) {
    if (alignment & Qt::AlignHCenter) return Qt::AlignHCenter;
    if (alignment & Qt::AlignJustify) return Qt::AlignJustify;
    if (alignment & Qt::AlignRight) return Qt::AlignRight;
    return Qt::AlignLeft;
}

}  // namespace

// Tab is typed into the text instead of moving the focus to the next widget.
RichTextBox::RichTextBox(QWidget* parent) : QTextEdit(parent) { setTabChangesFocus(false); }

QString RichTextBox::text() const { return rtf::plainText(*document()); }

void RichTextBox::setText(const QString& text) {
    // Unformatted: not in the format that the caret happened to have.
    setCurrentCharFormat(QTextCharFormat());
    setPlainText(text);
}

QByteArray RichTextBox::textRtf() const { return rtf::write(*document()); }

rtf::ReadReport RichTextBox::setTextRtf(const QByteArray& rtf) {
    // Bytes that are not RTF are shown as UTF-8 text and the default report is returned.
    if (!rtf::looksLikeRtf(rtf)) {
        setPlainText(QString::fromUtf8(rtf));
        return {};
    }
    // The box hears of the new content once, when it is all in: the old content going would otherwise hide the
    // scroll bar and the new content show it again, each time laying the whole text out anew.
    QAbstractTextDocumentLayout* layout = document()->documentLayout();
    rtf::ReadReport report;
    {
        // The blocker silences the layout only inside this scope. Afterwards the two emits replay
        // one size change and one repaint covering the content or at least the viewport, so the
        // scroll bar and view catch up once.
        const QSignalBlocker quiet(layout);
        report = rtf::read(rtf, document());
    }
    emit layout->documentSizeChanged(layout->documentSize());
    emit layout->update(QRectF(QPointF(0, 0), layout->documentSize().expandedTo(viewport()->size())));
    // A fresh cursor at position 0 puts the caret at the top of the new content with nothing
    // selected.
    setTextCursor(QTextCursor(document()));
    return report;
}

// The checks run in a fixed order: exists, regular file, open, size, then read. Each failure gives
// its own message naming only the file's name. When the status fails, *bytes may be untouched or
// partly filled, and the callers ignore it.
Status RichTextBox::readFile(const QString& path, QByteArray* bytes) const {
    const QString name = QFileInfo(path).fileName();
    QFile file(path);
    if (!file.exists()) return Status::error(u"ไม่พบแฟ้ม %1"_s.arg(name));
    // A named pipe or a device would block the reading: only regular files are opened.
    if (!QFileInfo(path).isFile()) return Status::error(u"%1 ไม่ใช่แฟ้มข้อมูลธรรมดา จึงไม่เปิดอ่าน"_s.arg(name));
    if (!file.open(QIODevice::ReadOnly)) {
        return Status::error(u"เปิดแฟ้ม %1 ไม่ได้ (ไม่มีสิทธิ์อ่านหรือแฟ้มเสีย)"_s.arg(name));
    }
    if (file.size() > kMaxRtfFile) return Status::error(u"แฟ้ม %1 ใหญ่เกินไป"_s.arg(name));
    *bytes = file.readAll();
    // readAll has no failure result of its own; the device's error tells a short read apart from a
    // complete one.
    if (file.error() != QFileDevice::NoError) {
        return Status::error(u"อ่านแฟ้ม %1 ได้ไม่ครบ"_s.arg(name));
    }
    return Status::ok();
}

Status RichTextBox::setFileName(const QString& path) {
    // The name is stored even when the read fails, so fileName() reports the path that was asked
    // for while the box is emptied.
    m_fileName = path;
    QByteArray bytes;
    const Status read = readFile(path, &bytes);
    if (!read) {
        setText(QString());
        return read;
    }
    // The read report is dropped here, and the status stays ok even when the bytes were shown as
    // plain text.
    setTextRtf(bytes);
    return Status::ok();
}

Status RichTextBox::loadFile(const QString& path) {
    QByteArray bytes;
    const Status read = readFile(path, &bytes);
    if (!read) return read;
    setTextRtf(bytes);
    return Status::ok();
}

// The content is written through QSaveFile, which writes a temporary file and replaces the target
// only on commit. A failed write or flush is cancelled, leaving any existing file unchanged.
Status RichTextBox::saveFile(const QString& path) const {
    const QString name = QFileInfo(path).fileName();
    const QByteArray rtf = textRtf();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return Status::error(u"บันทึกแฟ้ม %1 ไม่ได้ (ไม่มีโฟลเดอร์หรือไม่มีสิทธิ์เขียน)"_s.arg(name));
    }
    if (file.write(rtf) != rtf.size() || !file.flush()) {
        file.cancelWriting();
        return Status::error(u"เขียนแฟ้ม %1 ได้ไม่ครบ (ที่ว่างในดิสก์อาจเต็ม)"_s.arg(name));
    }
    if (!file.commit()) return Status::error(u"บันทึกแฟ้ม %1 ไม่ได้ (แทนที่แฟ้มเดิมไม่ได้)"_s.arg(name));
    return Status::ok();
}

QByteArray RichTextBox::selRtf() const {
    const QTextCursor cursor = textCursor();
    // The selection bounds become the [from, to) range of rtf::write; with nothing selected both
    // bounds are the caret, so the range is empty.
    return rtf::write(*document(), cursor.selectionStart(), cursor.selectionEnd());
}

QString RichTextBox::selText() const {
    // selectedText ends paragraphs with U+2029 and holds U+FFFC for each picture; both are mapped
    // so the result has the same form as text().
    QString text = textCursor().selectedText();
    text.remove(QChar::ObjectReplacementCharacter);
    text.replace(QChar::ParagraphSeparator, u'\n');
    text.replace(QChar::LineSeparator, u'\n');
    return text;
}

void RichTextBox::setSelText(const QString& text) {
    QTextCursor cursor = textCursor();
    // insertText replaces any selection; handing the cursor back to the box leaves the caret after
    // the inserted text.
    cursor.insertText(text);
    setTextCursor(cursor);
}

int RichTextBox::selStart() const { return textCursor().selectionStart(); }

void RichTextBox::setSelStart(int position) {
    QTextCursor cursor(document());
    // Clamped to the range 0 to characterCount()-1, because a document's last position sits before
    // its final paragraph separator. For "abc", characterCount() is 4, so asking for position 10
    // gives 3.
    cursor.setPosition(std::clamp(position, 0, std::max(0, document()->characterCount() - 1)));
    setTextCursor(cursor);
}

int RichTextBox::selLength() const {
    const QTextCursor cursor = textCursor();
    return cursor.selectionEnd() - cursor.selectionStart();
}

void RichTextBox::setSelLength(int length) {
    const int start = selStart();
    QTextCursor cursor(document());
    // The anchor is set at the start, so the selection always runs forward from selStart()
    // whichever end the old selection was anchored at.
    cursor.setPosition(start);
    // A negative length selects nothing, and the end stops at the last position. With start 2 in
    // "abc" (limit 3), a length of 5 gives end 3, which selects one character.
    const int end = std::clamp(start + std::max(length, 0), start, std::max(start, document()->characterCount() - 1));
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

// The value that every character of the selection has (pictures aside), std::nullopt when they differ; with
// nothing selected, the value of the format for the text typed next.
template <typename T, typename Value>
std::optional<T> RichTextBox::common(Value value) const {
    const QTextCursor cursor = textCursor();
    if (!cursor.hasSelection()) return value(currentCharFormat());
    const int from = cursor.selectionStart();
    const int to = cursor.selectionEnd();
    std::optional<T> result;
    // Walks the blocks from the one holding the selection start until a block begins at or past
    // the end, and within each block walks its fragments, which are runs of one format.
    for (QTextBlock block = document()->findBlock(from); block.isValid() && block.position() < to;
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            // Skips fragments wholly outside [from, to). With a selection of 3..6, a fragment at 0
            // of length 3 ends at 3 and is skipped.
            if (fragment.position() + fragment.length() <= from || fragment.position() >= to) continue;
            // Pictures are skipped so that an image's format does not make an otherwise uniform
            // selection look mixed.
            if (fragment.charFormat().isImageFormat()) continue;
            const T v = value(fragment.charFormat());
            if (!result) {
                result = v;
            } else if (!(*result == v)) {
                return std::nullopt;
            }
        }
    }
    // Reached when only pictures are selected. The value then comes from a one-character selection
    // starting at from, whose charFormat is that of the character at from.
    if (!result) {
        QTextCursor start(document());
        start.setPosition(from);
        start.setPosition(std::min(from + 1, to), QTextCursor::KeepAnchor);
        return value(start.charFormat());
    }
    return result;
}

std::optional<QColor> RichTextBox::selColor() const {
    // Characters with no foreground brush, or with NoBrush, report the palette's text colour, so
    // default text and text explicitly in that colour count as equal.
    const QColor text = palette().color(QPalette::Text);
    return common<QColor>([&](const QTextCharFormat& f) {
        return f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush
                   ? f.foreground().color()
                   : text;
    });
}

void RichTextBox::setSelColor(const QColor& color) {
    QTextCharFormat format;
    format.setForeground(color);
    mergeCurrentCharFormat(format);
}

std::optional<QString> RichTextBox::selFontName() const {
    // A format that names no family reports the document's default family, so unformatted and
    // explicitly default text agree.
    const QString fallback = document()->defaultFont().family();
    return common<QString>([&](const QTextCharFormat& f) {
        const QString family = rtf::fontFamily(f);
        return family.isEmpty() ? fallback : family;
    });
}

void RichTextBox::setSelFontName(const QString& family) {
    QTextCharFormat format;
    rtf::setFontFamily(format, family);
    mergeCurrentCharFormat(format);
}

std::optional<double> RichTextBox::selFontSize() const {
    const QFont font = document()->defaultFont();
    // A default font set in pixels has no point size, so pixels are converted at 0.75 points per
    // pixel; for example, 16 px gives 12 points.
    const double fallback = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 0.75;
    return common<double>([&](const QTextCharFormat& f) {
        return f.hasProperty(QTextFormat::FontPointSize) ? f.fontPointSize() : fallback;
    });
}

void RichTextBox::setSelFontSize(double points) {
    // The negated test also rejects NaN, which fails every comparison.
    if (!(points > 0)) return;
    QTextCharFormat format;
    format.setFontPointSize(points);
    mergeCurrentCharFormat(format);
}

std::optional<bool> RichTextBox::selBold() const {
    // DemiBold and heavier count as bold, so weight 600 reads as true even though setSelBold only
    // ever writes Bold or Normal.
    return common<bool>([](const QTextCharFormat& f) { return f.fontWeight() >= QFont::DemiBold; });
}

void RichTextBox::setSelBold(bool on) {
    QTextCharFormat format;
    format.setFontWeight(on ? QFont::Bold : QFont::Normal);
    mergeCurrentCharFormat(format);
}

std::optional<bool> RichTextBox::selItalic() const {
    return common<bool>([](const QTextCharFormat& f) { return f.fontItalic(); });
}

void RichTextBox::setSelItalic(bool on) {
    QTextCharFormat format;
    format.setFontItalic(on);
    mergeCurrentCharFormat(format);
}

std::optional<bool> RichTextBox::selUnderline() const {
    return common<bool>([](const QTextCharFormat& f) { return f.fontUnderline(); });
}

void RichTextBox::setSelUnderline(bool on) {
    QTextCharFormat format;
    format.setFontUnderline(on);
    mergeCurrentCharFormat(format);
}

std::optional<bool> RichTextBox::selStrikeThru() const {
    return common<bool>([](const QTextCharFormat& f) { return f.fontStrikeOut(); });
}

void RichTextBox::setSelStrikeThru(bool on) {
    QTextCharFormat format;
    format.setFontStrikeOut(on);
    mergeCurrentCharFormat(format);
}

std::optional<Qt::Alignment> RichTextBox::selAlignment() const {
    const QTextCursor cursor = textCursor();
    // Covers every paragraph from the one holding the selection start through the one holding its
    // end. With nothing selected, both are the caret's paragraph.
    const QTextBlock last = document()->findBlock(cursor.selectionEnd());
    std::optional<Qt::Alignment> result;
    for (QTextBlock block = document()->findBlock(cursor.selectionStart()); block.isValid(); block = block.next()) {
        const Qt::Alignment a = normalized(block.blockFormat().alignment());
        if (!result) {
            result = a;
        } else if (*result != a) {
            return std::nullopt;
        }
        if (block == last) break;
    }
    return result;
}

void RichTextBox::setSelAlignment(Qt::Alignment alignment) {
    const Qt::Alignment a = normalized(alignment);
    // Left and right get AlignAbsolute so they keep that side whatever the layout direction;
    // centre and justify do not depend on direction.
    setAlignment(a == Qt::AlignRight || a == Qt::AlignLeft ? a | Qt::AlignAbsolute : a);
}

void RichTextBox::selPrint(QPrinter* printer) const {
    if (printer == nullptr) return;
    const QTextCursor cursor = textCursor();
    if (!cursor.hasSelection()) {
        document()->print(printer);
        return;
    }
    // The selection is copied through its own RTF into a scratch document with the same default
    // font, so the print holds only the selected part with its formats and pictures.
    QTextDocument selection;
    selection.setDefaultFont(document()->defaultFont());
    rtf::read(selRtf(), &selection);
    selection.print(printer);
}

Status RichTextBox::addObject(const QString& path) {
    QTextCursor cursor = textCursor();
    const Status inserted = rtf::insertPictureFile(cursor, path);
    // The box's caret moves past the new picture only when the insertion succeeded; on failure it
    // stays where it was.
    if (inserted) setTextCursor(cursor);
    return inserted;
}

QMimeData* RichTextBox::createMimeDataFromSelection() const {
    auto* mime = new QMimeData;
    const QByteArray rtf = selRtf();
    // The same RTF bytes go under both RTF types so a reader of either name finds them, with plain
    // text alongside for targets that take no RTF.
    mime->setData(kRtfMime, rtf);
    mime->setData(kApplicationRtfMime, rtf);
    mime->setText(selText());
    return mime;
}

bool RichTextBox::canInsertFromMimeData(const QMimeData* source) const {
    return source->hasFormat(kRtfMime) || source->hasFormat(kApplicationRtfMime) || source->hasFormat(kRichTextMime) ||
           source->hasImage() || source->hasText();
}

void RichTextBox::insertFromMimeData(const QMimeData* source) {
    QTextCursor cursor = textCursor();
    // The types are tried in this order. Data under a type whose bytes do not begin like RTF is
    // passed over, so text/richtext is used only when it holds RTF. When none qualifies, an image
    // is used, then plain text.
    for (const QString& mime : {kRtfMime, kApplicationRtfMime, kRichTextMime}) {
        if (!source->hasFormat(mime)) continue;
        const QByteArray rtf = source->data(mime);
        if (!rtf::looksLikeRtf(rtf)) continue;
        rtf::insert(rtf, cursor);
        setTextCursor(cursor);
        ensureCursorVisible();
        return;
    }
    if (source->hasImage()) {
        rtf::insertImage(cursor, qvariant_cast<QImage>(source->imageData()));
    } else if (source->hasText()) {
        cursor.insertText(source->text());
    }
    setTextCursor(cursor);
    ensureCursorVisible();
}

}  // namespace velloq
