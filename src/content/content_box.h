#pragma once

#include <QString>

#include "platform/result.h"

namespace velloq {

class RichTextBox;

// Shows a content file in the box: the file is read and deciphered in memory and its RTF replaces the box's
// content. On failure the box is left empty and the message (naming the item and the file) is returned.
Status showContentFile(const QString& path, RichTextBox* box, const QString& key);

// Writes the box's content as a content file: its RTF, enciphered, replacing the file atomically.
Status writeContentFile(const RichTextBox& box, const QString& path, const QString& key);

}  // namespace velloq
