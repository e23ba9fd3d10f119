#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// Plain file access for tests: what is on disk, byte for byte, and files written as given (no atomic replace),
// e.g. to plant damaged input.
namespace velloq::test {

// The file's bytes; empty when it cannot be read.
inline QByteArray fileBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

inline bool writeRaw(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

}  // namespace velloq::test
