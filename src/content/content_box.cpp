#include "content/content_box.h"

#include "content/content_file.h"
#include "richtext/rich_text_box.h"

namespace velloq {

namespace {

// The box's RTF as bytes (RTF written by the box is 7-bit).
QByteArray rtfBytes(const QByteArray& rtf) { return rtf; }
QByteArray rtfBytes(const QString& rtf) { return rtf.toLatin1(); }

}  // namespace

Status showContentFile(const QString& path, RichTextBox* box, const QString& key) {
    const Result<QByteArray> rtf = readContentFile(path, key);
    if (!rtf) {
        box->clear();
        return rtf.status();
    }
    box->setTextRtf(rtf.value());
    return Status::ok();
}

Status writeContentFile(const RichTextBox& box, const QString& path, const QString& key) {
    return writeContentFile(path, rtfBytes(box.textRtf()), key);
}

}  // namespace velloq
