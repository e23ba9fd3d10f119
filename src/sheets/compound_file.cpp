/*
 * Reads and writes the compound-file container that holds .xls workbooks. open() reads the header,
 * gathers the allocation table's sectors from the header list and the DIFAT chain, and joins them
 * into m_fat. It then reads the directory chain into m_entries and, when the header counts
 * mini-table sectors, the mini stream and its table. stream() picks an entry by name and follows
 * its chain with chain() or miniChain(), which bound every step by the counts open() stored, so
 * open() must succeed before stream() returns anything. withSingleStream() builds a new container
 * from scratch and shares only the constants with the reader.
 */
#include "sheets/compound_file.h"

#include <QStringList>

#include "platform/byte_order.h"

namespace velloq {

namespace {

// Sector numbers above MaxRegularSector are markers: FreeSector for unused entries, EndOfChain to
// close a chain, FatSector for the table's own sectors. NoStream fills empty sibling and child
// links in the directory.
constexpr quint32 FreeSector = 0xFFFFFFFF;
constexpr quint32 EndOfChain = 0xFFFFFFFE;
constexpr quint32 FatSector = 0xFFFFFFFD;
constexpr quint32 NoStream = 0xFFFFFFFF;
constexpr quint32 MaxRegularSector = 0xFFFFFFFA;
constexpr int HeaderDifatEntries = 109;
// Every directory entry is 128 bytes, so a 4096-byte sector holds 32 entries and a 512-byte sector
// holds 4.
constexpr int EntrySize = 128;
// The type byte sits at offset 66 of an entry; 0 marks an unused slot, which hasEntry and stream
// skip.
constexpr quint8 StreamEntry = 2;
constexpr quint8 RootEntry = 5;

}  // namespace

bool CompoundFile::hasSignature(const QByteArray& bytes) {
    // Only the first eight bytes are compared; a shorter array never matches.
    return bytes.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1");
}

// Splits the bytes into little-endian 32-bit entries, so 512 bytes give 128 entries; 1 to 3
// trailing bytes that don't fill an entry are dropped.
std::optional<std::vector<quint32>> CompoundFile::table(const QByteArray& sectors) const {
    std::vector<quint32> entries;
    entries.reserve(size_t(sectors.size() / 4));
    for (qsizetype at = 0; at + 4 <= sectors.size(); at += 4) entries.push_back(le::u32(sectors, at));
    return entries;
}

// The bytes of the chain beginning at start, cut to size. Every sector is read at most once, so a chain that loops
// ends as a failure.
std::optional<QByteArray> CompoundFile::chain(quint32 start, quint64 size) const {
    // A stream cannot be longer than the whole file, so a larger directory size fails here, before
    // anything of that size is reserved.
    if (size > quint64(m_bytes.size())) return std::nullopt;
    QByteArray out;
    out.reserve(qsizetype(size));
    quint32 sector = start;
    quint64 steps = 0;
    while (quint64(out.size()) < size) {
        // A marker, or a number past the table or the file, ends the walk before size bytes were
        // gathered, and that counts as a failure rather than a short stream.
        if (sector > MaxRegularSector || sector >= m_fat.size() || sector >= m_sectorCount) return std::nullopt;
        // A chain with more steps than the file has sectors must revisit a sector.
        if (++steps > m_sectorCount) return std::nullopt;
        // Sector n starts after the header sector: with 512-byte sectors, sector 3 is at (3 + 1) ×
        // 512 = 2048. Because sector is below m_sectorCount, the whole sector lies inside the
        // file.
        const qsizetype offset = qsizetype((quint64(sector) + 1) * m_sectorSize);
        out.append(m_bytes.constData() + offset, qsizetype(m_sectorSize));
        sector = m_fat[sector];
    }
    // The last sector is appended whole; cutting to size drops the slack after the stream's end.
    out.truncate(qsizetype(size));
    return out;
}

std::optional<QByteArray> CompoundFile::miniChain(quint32 start, quint64 size) const {
    // Mini sectors are 64-byte slices of m_miniStream counted from its first byte, with no header,
    // so mini sector 2 starts at byte 128.
    constexpr quint32 MiniSectorSize = 64;
    // When open() could not read the mini stream, it is empty and every non-empty small stream
    // fails here.
    if (size > quint64(m_miniStream.size())) return std::nullopt;
    QByteArray out;
    quint32 sector = start;
    quint64 steps = 0;
    while (quint64(out.size()) < size) {
        // Both the table entry and the whole 64-byte slice must exist, so a mini chain cannot read
        // past the mini stream.
        if (sector >= m_miniFat.size() || quint64(sector + 1) * MiniSectorSize > quint64(m_miniStream.size()))
            return std::nullopt;
        // More steps than the mini table has entries can only mean a loop.
        if (++steps > m_miniFat.size()) return std::nullopt;
        out.append(m_miniStream.constData() + qsizetype(sector) * MiniSectorSize, MiniSectorSize);
        sector = m_miniFat[sector];
    }
    out.truncate(qsizetype(size));
    return out;
}

bool CompoundFile::open(const QByteArray& bytes) {
    // The header is read at fixed offsets below 512, so anything shorter is refused.
    if (bytes.size() < 512 || !hasSignature(bytes)) return false;
    m_bytes = bytes;
    const quint16 shift = le::u16(bytes, 30);
    // The sector size is 2 to the power of the value at offset 30; only 512 and 4096 bytes are
    // accepted.
    if (shift != 9 && shift != 12) return false;
    m_sectorSize = 1u << shift;
    if (quint64(bytes.size()) < m_sectorSize) return false;
    // For example, a 5120-byte file with 512-byte sectors gives 5120 / 512 − 1 = 9 sectors,
    // numbered 0 to 8; a partial sector at the end is not counted.
    m_sectorCount = quint64(bytes.size()) / m_sectorSize - 1;  // sector 0 begins after the header sector
    const quint32 fatSectors = le::u32(bytes, 44);
    const quint32 firstDirectory = le::u32(bytes, 48);
    m_miniCutoff = le::u32(bytes, 56);
    const quint32 firstMiniFat = le::u32(bytes, 60);
    const quint32 miniFatSectors = le::u32(bytes, 64);
    quint32 difatSector = le::u32(bytes, 68);
    const quint32 difatSectors = le::u32(bytes, 72);
    // No count may exceed the sectors the file holds, which also bounds the loops below.
    if (fatSectors > m_sectorCount || difatSectors > m_sectorCount || miniFatSectors > m_sectorCount) return false;

    // The allocation table's own sectors: 109 in the header, the rest in the DIFAT chain.
    std::vector<quint32> fatList;
    // Free entries in the header list are skipped rather than counted; collecting stops once the
    // header's table count is reached.
    for (int i = 0; i < HeaderDifatEntries && fatList.size() < fatSectors; ++i) {
        const quint32 s = le::u32(bytes, 76 + 4 * i);
        if (s != FreeSector) fatList.push_back(s);
    }
    // Each DIFAT sector holds sector numbers in all but its last four bytes, which name the next
    // DIFAT sector: 127 entries with 512-byte sectors, 1023 with 4096-byte ones.
    const quint32 perDifat = m_sectorSize / 4 - 1;
    for (quint32 n = 0; n < difatSectors && fatList.size() < fatSectors; ++n) {
        // A DIFAT chain that points past the file makes the whole container unreadable.
        if (difatSector >= m_sectorCount) return false;
        const qsizetype offset = qsizetype((quint64(difatSector) + 1) * m_sectorSize);
        for (quint32 i = 0; i < perDifat && fatList.size() < fatSectors; ++i) {
            const quint32 s = le::u32(bytes, offset + 4 * i);
            if (s != FreeSector) fatList.push_back(s);
        }
        difatSector = le::u32(bytes, offset + 4 * perDifat);
    }
    QByteArray fatBytes;
    for (const quint32 s : fatList) {
        // Each listed sector must lie in the file. The sectors' bytes are joined in list order, so
        // table entry k describes sector k.
        if (s >= m_sectorCount) return false;
        fatBytes.append(bytes.constData() + qsizetype((quint64(s) + 1) * m_sectorSize), qsizetype(m_sectorSize));
    }
    m_fat = *table(fatBytes);
    // With no table sectors, no chain could be followed.
    if (m_fat.empty()) return false;

    // The directory is a stream of its own; its length is unknown, so follow the chain to its end.
    QByteArray directory;
    {
        quint32 sector = firstDirectory;
        quint64 steps = 0;
        // The directory chain must close with EndOfChain; a free marker or any number past the
        // table fails the check below, and steps stops a loop.
        while (sector != EndOfChain) {
            if (sector >= m_fat.size() || sector >= m_sectorCount || ++steps > m_sectorCount) return false;
            directory.append(bytes.constData() + qsizetype((quint64(sector) + 1) * m_sectorSize),
                             qsizetype(m_sectorSize));
            sector = m_fat[sector];
        }
    }
    for (qsizetype at = 0; at + EntrySize <= directory.size(); at += EntrySize) {
        Entry entry;
        // The stored length counts bytes including the terminating null, capped at 64 (32 UTF-16
        // units). The name also stops at the first null, whatever the length says.
        const quint16 nameBytes = qMin<quint16>(le::u16(directory, at + 64), 64);
        QString name;
        for (qsizetype i = 0; i + 1 < nameBytes; i += 2) {
            const char16_t c = le::u16(directory, at + i);
            if (c == 0) break;
            name.append(QChar(c));
        }
        entry.name = name;
        // Unused slots of type 0 are kept too, so positions in m_entries match the directory's.
        entry.type = quint8(directory[at + 66]);
        entry.start = le::u32(directory, at + 116);
        // Version 3 files leave the high half of the size undefined; the streams read here are far smaller.
        entry.size = le::u32(directory, at + 120);
        m_entries.push_back(entry);
    }
    // The first entry must be the root, whose chain holds the mini stream.
    if (m_entries.empty() || m_entries.front().type != RootEntry) return false;

    // The mini stream lives in the root entry's chain, its table in its own chain.
    if (miniFatSectors > 0) {
        const Entry& root = m_entries.front();
        // If the mini stream or its table cannot be read, they stay empty and open() still
        // succeeds; only streams below the cutoff then become unreadable.
        if (std::optional<QByteArray> mini = chain(root.start, root.size)) m_miniStream = *mini;
        if (std::optional<QByteArray> miniTable = chain(firstMiniFat, quint64(miniFatSectors) * m_sectorSize))
            m_miniFat = *table(*miniTable);
    }
    return true;
}

bool CompoundFile::hasEntry(const QString& name) const {
    // Any entry of non-zero type counts here, the root included, not only streams.
    for (const Entry& entry : m_entries)
        if (entry.type != 0 && entry.name == name) return true;
    return false;
}

std::optional<QByteArray> CompoundFile::stream(const QStringList& names) const {
    for (const Entry& entry : m_entries) {
        // Only stream entries count, taken in directory order, so of two matching entries the
        // earlier one in the directory wins, whatever the order of names.
        if (entry.type != StreamEntry || !names.contains(entry.name)) continue;
        // Streams below the header's cutoff live in the mini stream: with a 4096-byte cutoff, a
        // 4095-byte stream is read through the mini table and a 4096-byte one through the regular
        // table.
        if (entry.size < m_miniCutoff) return miniChain(entry.start, entry.size);
        return chain(entry.start, entry.size);
    }
    return std::nullopt;
}

// Lays out the header sector, the stream from sector 0 onward, one directory sector, and then the
// allocation table's sectors.
QByteArray CompoundFile::withSingleStream(const QString& name, const QByteArray& data) {
    constexpr quint32 SectorSize = 4096;
    constexpr quint32 PerFatSector = SectorSize / 4;
    constexpr quint32 MiniCutoff = 4096;
    // A stream shorter than the cutoff would belong in the mini stream: pad it to the cutoff instead.
    QByteArray stream = data;
    // The padding keeps streamSize at or above the cutoff written below, so stream() reads it from
    // ordinary sectors. A short stream then reports a length of 4096, with zeros after the data.
    if (stream.size() < qsizetype(MiniCutoff)) stream.append(QByteArray(qsizetype(MiniCutoff) - stream.size(), '\0'));
    const quint32 streamSize = quint32(stream.size());
    // Rounds up to whole sectors: 10000 bytes need (10000 + 4095) / 4096 = 3 sectors, padded to
    // 12288 bytes.
    const quint32 streamSectors = (streamSize + SectorSize - 1) / SectorSize;
    stream.append(QByteArray(qsizetype(streamSectors) * SectorSize - stream.size(), '\0'));
    // The table needs an entry for every stream sector, for the directory sector and for its own
    // sectors, at 1024 entries a sector: 2000 stream sectors need 2003 entries, so 2 table
    // sectors.
    quint32 fatSectors = 1;
    while (streamSectors + 1 + fatSectors > fatSectors * PerFatSector) ++fatSectors;
    // Only the 109 header list slots are written, with no DIFAT chain, so a larger table cannot be
    // described and an empty array is returned.
    if (fatSectors > quint32(HeaderDifatEntries)) return {};  // over 400 MB: larger than any file read here
    const quint32 directorySector = streamSectors;
    const quint32 firstFat = streamSectors + 1;

    QByteArray out;
    out.reserve(qsizetype(SectorSize) * (2 + streamSectors + fatSectors));
    // The header fields sit where open() reads them: the shift 12 at offset 30 gives 4096-byte
    // sectors, followed by the table sector count at 44, the directory's first sector at 48, the
    // cutoff at 56, and EndOfChain with count 0 for the mini table at 60 and for the DIFAT at 68.
    out.append("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    out.append(QByteArray(16, '\0'));
    le::append16(out, 0x003E);
    le::append16(out, 0x0004);
    le::append16(out, 0xFFFE);
    le::append16(out, 12);
    le::append16(out, 6);
    out.append(QByteArray(6, '\0'));
    le::append32(out, 1);  // directory sectors
    le::append32(out, fatSectors);
    le::append32(out, directorySector);
    le::append32(out, 0);
    le::append32(out, MiniCutoff);
    le::append32(out, EndOfChain);
    le::append32(out, 0);
    le::append32(out, EndOfChain);
    le::append32(out, 0);
    // The table's sectors follow the directory sector, numbered consecutively; unused list slots
    // hold FreeSector.
    for (quint32 i = 0; i < quint32(HeaderDifatEntries); ++i) {
        le::append32(out, i < fatSectors ? firstFat + i : FreeSector);
    }
    // Padding the header to a full sector puts the stream at file offset 4096, which is sector 0.
    out.append(QByteArray(qsizetype(SectorSize) - out.size(), '\0'));

    out.append(stream);

    // Writes one 128-byte entry: the UTF-16 name cut to 31 units plus a null and padded to 64
    // bytes, its byte length, the type, the sibling and child links, and then, at offsets 116 and
    // 120, the start sector and low size word that open() reads.
    auto entry = [&out](const QString& entryName, quint8 type, quint32 child, quint32 start, quint32 size) {
        const qsizetype begin = out.size();
        for (const QChar c : entryName.left(31)) le::append16(out, c.unicode());
        le::append16(out, 0);
        const quint16 nameBytes = quint16(out.size() - begin);
        out.append(QByteArray(64 - nameBytes, '\0'));
        le::append16(out, nameBytes);
        out.append(char(type));
        out.append(char(1));
        le::append32(out, NoStream);
        le::append32(out, NoStream);
        le::append32(out, child);
        out.append(QByteArray(16 + 4 + 8 + 8, '\0'));
        le::append32(out, start);
        le::append32(out, size);
        le::append32(out, 0);
    };
    // The root has no mini stream (start EndOfChain, size 0) and points through its child link to
    // entry 1, the stream, which begins at sector 0.
    entry(QStringLiteral("Root Entry"), RootEntry, 1, EndOfChain, 0);
    entry(name, StreamEntry, NoStream, 0, streamSize);
    // The remaining 30 slots have type byte 0, so the reader skips them, and all three links set
    // to NoStream.
    for (quint32 i = 2; i < SectorSize / EntrySize; ++i) {
        out.append(QByteArray(68, '\0'));
        le::append32(out, NoStream);
        le::append32(out, NoStream);
        le::append32(out, NoStream);
        out.append(QByteArray(EntrySize - 80, '\0'));
    }

    // In sector order, each stream sector points to the next and the last closes the chain; the
    // directory sector then closes its own one-sector chain, the table's sectors are marked
    // FatSector, and the rest of the last table sector is free.
    for (quint32 s = 0; s < streamSectors; ++s) le::append32(out, s + 1 < streamSectors ? s + 1 : EndOfChain);
    le::append32(out, EndOfChain);
    for (quint32 i = 0; i < fatSectors; ++i) le::append32(out, FatSector);
    // end is the full file size: header, stream, directory and table sectors.
    const qsizetype end = qsizetype(SectorSize) * (2 + streamSectors + fatSectors);
    while (out.size() < end) le::append32(out, FreeSector);
    return out;
}

}  // namespace velloq
