#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Thai code page 874 (TIS-620 with the Windows additions), the encoding of Thai in older files: RTF content,
// metafile text, CSV exports.
namespace velloq {

// The character of a code page 874 byte; U+FFFD for a byte that stands for none.
char16_t cp874ToUnicode(unsigned char byte);
// The code page 874 byte of a character, or -1.
int unicodeToCp874(char32_t character);
// Bytes of code page 874 as text.
QString decodeCp874(QByteArrayView bytes);
// Text as code page 874 bytes; a character the code page lacks becomes "?".
QByteArray encodeCp874(const QString& text);

}  // namespace velloq
