#pragma once

#include <QString>
#include <QtGlobal>

#include "platform/result.h"

namespace velloq {

class RichTextBox;

// Largest content file a box shows. Items are a few kilobytes and passages with pictures a few megabytes (picture
// data takes two RTF bytes a byte); laying out 8 MB of Thai text in a box takes seconds (bench_content,
// BM_ShowLargeContent), and much larger files held a screen for minutes. The content tool still converts them.
inline constexpr qint64 kMaxShownContentSize = 8LL * 1024 * 1024;

// Shows a content file in the box: the file is read and deciphered in memory and its RTF replaces the box's
// content. A file that is too large to show or is not a regular file is refused before anything is read, and the
// box keeps its content. On any other failure the box is left empty. Either way the message (naming the item and
// the file) is returned.
Status showContentFile(const QString& path, RichTextBox* box, const QString& key);

// Shows content whose enciphered bytes were read elsewhere (from the table of a bank on a server); `path` names the
// file in the messages. Too large bytes are refused and the box keeps its content; a failed read and other failures
// leave it empty.
Status showContentBytes(const Result<QByteArray>& enciphered, const QString& path, RichTextBox* box,
                        const QString& key);

// Writes the box's content as a content file: its RTF, enciphered, replacing the file atomically.
Status writeContentFile(const RichTextBox& box, const QString& path, const QString& key);

}  // namespace velloq
