/*
 * Reads, deciphers, checks and writes item content files, and names them in Thai messages. Reading
 * goes through readWholeFile, then decipherContent. That step runs the item cipher and accepts the
 * result only when it starts like RTF. Writing checks for RTF first, enciphers a copy and replaces
 * the file atomically.
 */
#include "content/content_file.h"

#include <QDir>
#include <QRegularExpression>
#include <utility>

#include "content/content_paths.h"
#include "content/item_cipher.h"
#include "platform/safe_file.h"

namespace velloq {

using namespace Qt::StringLiterals;

namespace {

QString readFailure(const QString& path, const QString& reason) {
    return u"อ่าน%1ไม่ได้: %2"_s.arg(describeContentFile(path), reason);
}

QString writeFailure(const QString& path, const QString& reason) {
    return u"บันทึก%1ไม่ได้: %2"_s.arg(describeContentFile(path), reason);
}

}  // namespace

// Only space, tab, CR and LF are skipped before the "{\rtf" check, so a byte-order mark or any
// other leading character makes the check fail.
bool startsLikeRtf(const QByteArray& bytes) {
    qsizetype n = 0;
    while (n < bytes.size() && (bytes[n] == ' ' || bytes[n] == '\t' || bytes[n] == '\r' || bytes[n] == '\n')) ++n;
    return QByteArrayView(bytes).sliced(n).startsWith("{\\rtf");
}

QString describeContentFile(const QString& path) {
    // The greedy first group leaves exactly the last three digits to the item: "n12007.rtf" gives
    // subject 12 and item 007, and "m120073.rtf" gives choice 3 of item 007 of subject 12.
    static const QRegularExpression stem(u"^n(\\d+)(\\d{3})\\.rtf$"_s, QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression passage(u"^mass(\\d+)(\\d{3})\\.rtf$"_s, QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression choice(u"^m(\\d+)(\\d{3})([1-5])\\.rtf$"_s,
                                           QRegularExpression::CaseInsensitiveOption);
    const QString name = storedFileName(path);
    if (const auto m = stem.match(name); m.hasMatch()) {
        return u"โจทย์ข้อ %1 วิชาที่ %2"_s.arg(m.captured(2), m.captured(1));
    }
    if (const auto m = passage.match(name); m.hasMatch()) {
        return u"เนื้อเรื่องของข้อ %1 วิชาที่ %2"_s.arg(m.captured(2), m.captured(1));
    }
    if (const auto m = choice.match(name); m.hasMatch()) {
        return u"ตัวเลือกที่ %1 ของข้อ %2 วิชาที่ %3"_s.arg(m.captured(3), m.captured(2), m.captured(1));
    }
    return u"เนื้อหาข้อสอบ"_s;
}

Result<QByteArray> decipherContent(QByteArray bytes, const QString& key, const QString& path) {
    const QString shown = QDir::toNativeSeparators(path);
    if (bytes.isEmpty()) return Result<QByteArray>::error(readFailure(path, u"แฟ้ม %1 ว่างเปล่า"_s.arg(shown)));
    // itemCipher fails only on an empty key, so this branch means no key was given or configured.
    if (!itemCipher(bytes, key)) {
        return Result<QByteArray>::error(readFailure(path, u"ไม่ได้กำหนดรหัสสำหรับถอดรหัสแฟ้ม %1"_s.arg(shown)));
    }
    // A wrong key still deciphers without error, into unrelated bytes; only this RTF check tells a
    // damaged or foreign file from a good one.
    if (!startsLikeRtf(bytes)) {
        return Result<QByteArray>::error(
            readFailure(path, u"แฟ้ม %1 เสียหายหรือเข้ารหัสด้วยรหัสอื่น ถอดรหัสแล้วไม่ได้เนื้อหาแบบ RTF"_s.arg(shown)));
    }
    return bytes;
}

Result<QByteArray> readContentFile(const QString& path, const QString& key) {
    Result<QByteArray> raw = readWholeFile(path);
    if (!raw) return Result<QByteArray>::error(readFailure(path, raw.message()));
    return decipherContent(std::move(raw).value(), key, path);
}

Status writeContentFile(const QString& path, const QByteArray& rtf, const QString& key) {
    // Checking before enciphering keeps data that is already enciphered, or is not RTF, from being
    // enciphered into a file no key can read back.
    if (!startsLikeRtf(rtf)) return Status::error(writeFailure(path, u"ข้อมูลที่จะบันทึกไม่ใช่เอกสาร RTF"_s));
    QByteArray bytes = rtf;
    if (!itemCipher(bytes, key)) {
        return Status::error(writeFailure(path, u"ไม่ได้กำหนดรหัสสำหรับเข้ารหัสแฟ้ม"_s));
    }
    const Status written = writeFileAtomically(path, bytes);
    if (!written) return Status::error(writeFailure(path, written.message()));
    return Status::ok();
}

}  // namespace velloq
