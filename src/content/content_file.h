#pragma once

#include <QByteArray>
#include <QString>

#include "platform/result.h"

namespace velloq {

// Enciphered item content files: the RTF document of a stem or a choice, enciphered byte for byte with the item
// cipher, with exactly the RTF's length and no header. Deciphered content stays in memory; it is never written
// to disk.

// Whether the bytes begin as an RTF document does ("{\rtf", after optional white space).
bool startsLikeRtf(const QByteArray& bytes);

// What a content file holds, in Thai, from its file name: "ตัวเลือกที่ 3 ของข้อ 007 วิชาที่ 12",
// "โจทย์ข้อ 007 วิชาที่ 12", "เนื้อเรื่องของข้อ 007 วิชาที่ 12"; a name of another form gives "เนื้อหาข้อสอบ".
QString describeContentFile(const QString& path);

// Reads and deciphers a content file. A missing, empty or unreadable file, or one whose deciphered bytes are not
// RTF (damaged, or enciphered with another key), gives a clear Thai message naming the item and the file.
Result<QByteArray> readContentFile(const QString& path, const QString& key);

// Deciphers bytes read from a content file; `path` names the file in the message.
Result<QByteArray> decipherContent(QByteArray bytes, const QString& key, const QString& path);

// Enciphers the RTF document and replaces the file with it atomically (the old file stays intact on failure).
Status writeContentFile(const QString& path, const QByteArray& rtf, const QString& key);

}  // namespace velloq
