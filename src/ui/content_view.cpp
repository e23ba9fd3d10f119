/*
 * Finds where the content store keeps a stored path, then shows the enciphered content in the box
 * with the key, from the file at that location or from the bytes read from the table.
 */
#include "ui/content_view.h"

#include "bank/content_store.h"
#include "content/content_box.h"

namespace velloq {

Status showStoredContent(const ContentStore& content, const QString& storedPath, RichTextBox* box, const QString& key) {
    const QString location = content.locate(storedPath);
    if (!content.inTable()) return showContentFile(location, box, key);
    return showContentBytes(content.read(location), location, box, key);
}

}  // namespace velloq
