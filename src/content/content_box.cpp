#include "content/content_box.h"

#include <QDir>

#include "content/content_file.h"
#include "richtext/rich_text_box.h"

namespace velloq {

using namespace Qt::StringLiterals;

Status showContentFile(const QString& path, RichTextBox* box, const QString& key) {
    const Result<QByteArray> rtf = readContentFile(path, key);
    if (!rtf) {
        box->clear();
        return rtf.status();
    }
    if (!box->setTextRtf(rtf.value()).ok) {
        box->clear();
        return Status::error(
            u"อ่าน%1ไม่ได้: แฟ้ม %2 ไม่ใช่เอกสาร RTF"_s.arg(describeContentFile(path), QDir::toNativeSeparators(path)));
    }
    return Status::ok();
}

Status writeContentFile(const RichTextBox& box, const QString& path, const QString& key) {
    return writeContentFile(path, box.textRtf(), key);
}

}  // namespace velloq
