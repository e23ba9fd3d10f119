/*
 * Puts a passage into a rich-text box, either from a file on disk or from bytes read elsewhere.
 * loadPassageFile checks that the file exists, opens it, refuses files over the size cap, reads it
 * and passes the bytes to showPassageBytes. Each failure returns an error Status naming the file
 * before the box is touched. showPassageBytes sends RTF bytes in as rich text; other bytes are
 * decoded as plain text.
 */
#include "authoring/passage_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include "richtext/code_page.h"
#include "richtext/rich_text_box.h"
#include "richtext/rtf.h"

namespace velloq {

using namespace Qt::StringLiterals;

namespace {

// 64 × 1024 × 1024 = 67,108,864 bytes; a larger file is refused without reading it.
constexpr qint64 kMaxPassageFile = 64LL * 1024 * 1024;

// The decoder is stateless, so hasError covers only this buffer. One invalid UTF-8 sequence sends
// the whole buffer to code page 874, never a mix of both.
QString decodeText(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError()) return text;
    return rtf::CodePage(874).decode(bytes);
}

}  // namespace

Status loadPassageFile(const QString& path, RichTextBox* box) {
    const QString shown = QDir::toNativeSeparators(path);
    if (!QFileInfo(path).isFile()) return Status::error(u"ไม่พบแฟ้มเนื้อเรื่อง %1"_s.arg(shown));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return Status::error(u"เปิดแฟ้มเนื้อเรื่อง %1 ไม่ได้: %2"_s.arg(shown, file.errorString()));
    }
    if (file.size() > kMaxPassageFile) return Status::error(u"แฟ้มเนื้อเรื่อง %1 ใหญ่เกินไป"_s.arg(shown));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        return Status::error(u"อ่านแฟ้มเนื้อเรื่อง %1 ไม่ได้: %2"_s.arg(shown, file.errorString()));
    }
    showPassageBytes(bytes, box);
    return Status::ok();
}

void showPassageBytes(const QByteArray& bytes, RichTextBox* box) {
    if (rtf::looksLikeRtf(bytes)) {
        box->setTextRtf(bytes);
    } else {
        QString text = decodeText(bytes);
        // A leading U+FEFF left by the decoding is dropped so the box does not start with it.
        if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
        box->setText(text);
    }
}

}  // namespace velloq
