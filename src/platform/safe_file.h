#pragma once

#include <QByteArray>
#include <QString>

#include "platform/result.h"

namespace velloq {

// Largest file read whole into memory (content files are a few kilobytes, passages a few hundred).
inline constexpr qint64 kMaxWholeFileSize = 64LL * 1024 * 1024;

// Reads a whole file into memory. A missing, unreadable, empty or oversized file, or one that is not a regular file
// (a named pipe, a device: never opened), gives a clear Thai message that names the file.
Result<QByteArray> readWholeFile(const QString& path, qint64 maxSize = kMaxWholeFileSize);

// Replaces the file with the bytes all at once: the bytes go to a temporary file in the same folder, their size is
// checked, and the temporary file is then renamed over the old one. On any failure the old file stays as it was.
Status writeFileAtomically(const QString& path, const QByteArray& bytes);

}  // namespace velloq
