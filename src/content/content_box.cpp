/*
 * Puts content files into a rich-text box and writes a box back as a content file. The two show
 * functions apply the same size limit and share one step that loads RTF into the box, so they
 * differ only in where the enciphered bytes come from.
 */
#include "content/content_box.h"

#include <QDir>
#include <QFileInfo>

#include "content/content_file.h"
#include "richtext/rich_text_box.h"

namespace velloq {

using namespace Qt::StringLiterals;

namespace {

// The size is shown in megabytes to one decimal: 12,582,912 bytes reads as 12.0, against a limit
// of 8.
Status tooLarge(const QString& path, qint64 size) {
    return Status::error(u"แสดง%1ไม่ได้: แฟ้ม %2 ใหญ่เกินกว่าจะแสดงบนหน้าจอ (%3 เมกะไบต์ แสดงได้ไม่เกิน %4 เมกะไบต์)"_s
                             .arg(describeContentFile(path), QDir::toNativeSeparators(path))
                             .arg(double(size) / (1024 * 1024), 0, 'f', 1)
                             .arg(kMaxShownContentSize / (1024 * 1024)));
}

// Clears the box after a failed read or after bytes the box does not accept as RTF, so no old
// content stays beside the error.
Status showRtf(const Result<QByteArray>& rtf, const QString& path, RichTextBox* box) {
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

}  // namespace

Status showContentFile(const QString& path, RichTextBox* box, const QString& key) {
    const QFileInfo info(path);
    if (info.exists() && !info.isFile()) {
        return Status::error(u"อ่าน%1ไม่ได้: %2 ไม่ใช่แฟ้มข้อมูลธรรมดา จึงไม่เปิดอ่าน"_s.arg(describeContentFile(path),
                                                                                 QDir::toNativeSeparators(path)));
    }
    // A missing file has size 0 and passes this check; readContentFile then reports it and the box
    // is cleared.
    if (info.size() > kMaxShownContentSize) return tooLarge(path, info.size());
    return showRtf(readContentFile(path, key), path, box);
}

Status showContentBytes(const Result<QByteArray>& enciphered, const QString& path, RichTextBox* box,
                        const QString& key) {
    if (!enciphered) return showRtf(enciphered, path, box);
    if (enciphered.value().size() > kMaxShownContentSize) return tooLarge(path, enciphered.value().size());
    return showRtf(decipherContent(enciphered.value(), key, path), path, box);
}

Status writeContentFile(const RichTextBox& box, const QString& path, const QString& key) {
    return writeContentFile(path, box.textRtf(), key);
}

}  // namespace velloq
