#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace velloq {

// A compound file (the container of .xls workbooks): sectors chained through an allocation table, a directory of
// named streams, and a mini stream for small streams. Reading checks every sector number and chain, so a damaged or
// hostile file gives "no stream" rather than a crash or an endless loop.
class CompoundFile {
public:
    static bool hasSignature(const QByteArray& bytes);

    // Parses the container; false when its header, allocation table or directory cannot be read.
    bool open(const QByteArray& bytes);

    bool hasEntry(const QString& name) const;
    // The first stream of the directory with one of the names, read whole; nothing when missing or unreadable.
    std::optional<QByteArray> stream(const QStringList& names) const;

    // A compound file (version 4, 4096-byte sectors) holding one stream in ordinary sectors.
    static QByteArray withSingleStream(const QString& name, const QByteArray& data);

private:
    struct Entry {
        QString name;
        quint8 type = 0;
        quint32 start = 0;
        quint64 size = 0;
    };

    std::optional<QByteArray> chain(quint32 start, quint64 size) const;
    std::optional<QByteArray> miniChain(quint32 start, quint64 size) const;
    std::optional<std::vector<quint32>> table(const QByteArray& sectors) const;

    QByteArray m_bytes;
    quint32 m_sectorSize = 512;
    quint32 m_miniCutoff = 4096;
    quint64 m_sectorCount = 0;
    std::vector<quint32> m_fat;
    std::vector<quint32> m_miniFat;
    QByteArray m_miniStream;
    std::vector<Entry> m_entries;
};

}  // namespace velloq
