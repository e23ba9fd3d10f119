#pragma once

#include <QString>

#include "platform/result.h"

namespace velloq {

class RichTextBox;

// Loads a passage file into the box: an RTF document as rich text, any other file as plain text (UTF-8, or Thai
// code page 874 when the bytes are not UTF-8). When the file cannot be read the box stays as it was and the
// message names the file.
Status loadPassageFile(const QString& path, RichTextBox* box);
// Shows a passage's bytes read elsewhere (the table of a bank on a server) the same way.
void showPassageBytes(const QByteArray& bytes, RichTextBox* box);

}  // namespace velloq
