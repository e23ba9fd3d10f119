/*
 * Reads and writes whole files with checks, turning each failure into a Thai message that names
 * the file in native separators. readWholeFile checks the path before opening it and the size
 * after opening it, then reads everything in one call. writeFileAtomically goes through QSaveFile,
 * so the bytes land in a temporary file that replaces the target only on commit.
 */
#include "platform/safe_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace velloq {

using namespace Qt::StringLiterals;

Result<QByteArray> readWholeFile(const QString& path, qint64 maxSize) {
    const QFileInfo info(path);
    const QString shown = QDir::toNativeSeparators(path);
    if (!info.exists()) return Result<QByteArray>::error(u"ไม่พบแฟ้ม %1"_s.arg(shown));
    if (info.isDir()) return Result<QByteArray>::error(u"%1 เป็นโฟลเดอร์ ไม่ใช่แฟ้ม"_s.arg(shown));
    // A named pipe or a device would block the reading or never end: only regular files are opened.
    if (!info.isFile()) return Result<QByteArray>::error(u"%1 ไม่ใช่แฟ้มข้อมูลธรรมดา จึงไม่เปิดอ่าน"_s.arg(shown));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return Result<QByteArray>::error(u"เปิดแฟ้ม %1 ไม่ได้ (ไม่มีสิทธิ์อ่านหรือแฟ้มเสีย)"_s.arg(shown));
    }
    // The size is checked before reading: an empty file is an error, and so is one over maxSize,
    // with both sizes in the message.
    const qint64 size = file.size();
    if (size == 0) return Result<QByteArray>::error(u"แฟ้ม %1 ว่างเปล่า"_s.arg(shown));
    if (size > maxSize) {
        return Result<QByteArray>::error(
            u"แฟ้ม %1 ใหญ่เกินไป (%2 ไบต์ รับได้ไม่เกิน %3 ไบต์)"_s.arg(shown).arg(size).arg(maxSize));
    }
    QByteArray bytes = file.read(size);
    // A short read, such as a file that shrinks between size() and read(), is reported rather than
    // returned as partial content.
    if (bytes.size() != size) return Result<QByteArray>::error(u"อ่านแฟ้ม %1 ได้ไม่ครบ"_s.arg(shown));
    return bytes;
}

Status writeFileAtomically(const QString& path, const QByteArray& bytes) {
    const QString shown = QDir::toNativeSeparators(path);
    QSaveFile file(path);
    // Opening fails when the target's folder is missing or not writable; the message names that
    // folder as an absolute path.
    if (!file.open(QIODevice::WriteOnly)) {
        return Status::error(u"เขียนแฟ้ม %1 ไม่ได้ (ไม่มีโฟลเดอร์ %2 หรือไม่มีสิทธิ์เขียน)"_s.arg(
            shown, QDir::toNativeSeparators(QFileInfo(path).absolutePath())));
    }
    if (file.write(bytes) != bytes.size() || !file.flush() || file.size() != bytes.size()) {
        // Discards the temporary file, so a later destruction of the QSaveFile cannot commit a
        // partial file over the old one.
        file.cancelWriting();
        return Status::error(u"เขียนแฟ้ม %1 ได้ไม่ครบ (ที่ว่างในดิสก์อาจเต็ม)"_s.arg(shown));
    }
    if (!file.commit()) return Status::error(u"แทนที่แฟ้ม %1 ด้วยแฟ้มใหม่ไม่ได้"_s.arg(shown));
    return Status::ok();
}

}  // namespace velloq
