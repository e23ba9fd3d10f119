#pragma once

#include <QString>

#include "platform/result.h"

namespace velloq {

class ContentStore;
class RichTextBox;

// Shows the enciphered content file a stored path names, from the bank's content store, in the box (see
// showContentFile: the folder store shows the file exactly so; the table store shows the bytes of its row).
Status showStoredContent(const ContentStore& content, const QString& storedPath, RichTextBox* box, const QString& key);

}  // namespace velloq
