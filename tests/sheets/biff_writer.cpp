/*
 * Builds minimal .xls byte streams for tests in two stages. Calls to addSheet, setText, setNumber
 * and the add-record methods append finished BIFF records to the current sheet or to the globals,
 * create Sheet1 when no sheet exists yet, and collect the shared strings and each sheet's extent.
 * workbookStream then lays out the globals (BOF, code page, extra records, one BOUNDSHEET per
 * sheet, SST, EOF) followed by each sheet's substream, and writes into each BOUNDSHEET the offset
 * of its sheet's BOF. compoundFile or compoundFileWithMiniStream then wrap that stream in a
 * compound file of 512-byte sectors, with a header, a directory and allocation tables built from
 * sector chains.
 */
#include "biff_writer.h"

#include <cstring>

#include "platform/byte_order.h"

namespace velloq::test {

namespace {

constexpr quint16 BofType = 0x0809;
constexpr quint16 EofType = 0x000A;
constexpr quint16 CodepageType = 0x0042;
constexpr quint16 BoundSheetType = 0x0085;
constexpr quint16 SstType = 0x00FC;
constexpr quint16 ContinueType = 0x003C;
constexpr quint16 DimensionType = 0x0200;
constexpr quint16 LabelSstType = 0x00FD;
constexpr quint16 LabelType = 0x0204;
constexpr quint16 NumberType = 0x0203;
constexpr quint16 RkType = 0x027E;
// The SST loop starts a CONTINUE record rather than let a payload grow past this many bytes.
constexpr int MaxRecordPayload = 8224;
// Every cell header written here refers to this one XF index.
constexpr quint16 DefaultXf = 15;

// Markers in the allocation tables and directory entries: an unused slot, the last sector of a
// chain, a sector that holds the table itself, and no sibling or child.
constexpr quint32 FreeSector = 0xFFFFFFFF;
constexpr quint32 EndOfChain = 0xFFFFFFFE;
constexpr quint32 FatSector = 0xFFFFFFFD;
constexpr quint32 NoStream = 0xFFFFFFFF;
constexpr int SectorSize = 512;

// True when every character fits in one byte; one character above 0xFF makes the whole string
// 16-bit.
bool fitsInBytes(const QString& text) {
    for (const QChar c : text)
        if (c.unicode() > 0xFF) return false;
    return true;
}

// The characters of an XLUnicodeString after its length: the option byte, then 8-bit or 16-bit characters.
QByteArray unicodeChars(const QString& text) {
    // For example "café" fits, so it gets option byte 0 and four bytes, while any Thai letter
    // gives option byte 1 and two bytes per character.
    QByteArray out;
    if (fitsInBytes(text)) {
        out.append(char(0));
        for (const QChar c : text) out.append(char(c.unicode()));
    } else {
        out.append(char(1));
        for (const QChar c : text) le::append16(out, c.unicode());
    }
    return out;
}

// kind selects the substream: 0x0005 for the globals and 0x0010 for a worksheet, as workbookStream
// passes them.
QByteArray bof(quint16 kind) {
    QByteArray p;
    le::append16(p, 0x0600);  // BIFF8
    le::append16(p, kind);    // 0x0005 workbook globals, 0x0010 worksheet
    le::append16(p, 0x0DBB);  // build
    le::append16(p, 0x07CC);  // year
    le::append32(p, 0);
    le::append32(p, 0x00000006);
    return BiffWriter::record(BofType, p);
}

// Row and column are cut to 16 bits each, so callers must keep them within that range.
QByteArray cellHeader(int row, int column) {
    QByteArray p;
    le::append16(p, quint16(row));
    le::append16(p, quint16(column));
    le::append16(p, DefaultXf);
    return p;
}

}  // namespace

// Frames a payload as type, then 16-bit length, then the bytes, all little-endian; every record in
// the stream goes through here.
QByteArray BiffWriter::record(quint16 type, const QByteArray& payload) {
    QByteArray out;
    le::append16(out, type);
    le::append16(out, quint16(payload.size()));
    out.append(payload);
    return out;
}

// Each new sheet starts empty, with DIMENSION on; later cells go to it because current() returns
// the last sheet.
void BiffWriter::addSheet(const QString& name) { m_sheets.push_back(Sheet{name, {}, {}, 0, 0, true}); }

// Cells written before any addSheet call land in a sheet named Sheet1 created here.
BiffWriter::Sheet& BiffWriter::current() {
    if (m_sheets.empty()) addSheet(QStringLiteral("Sheet1"));
    return m_sheets.back();
}

// Keeps the extent as one past the highest row and column, so a cell at row 4, column 2 gives rows
// 5 and columns 3 for DIMENSION.
void BiffWriter::grow(int row, int column) {
    Sheet& sheet = current();
    sheet.rows = std::max(sheet.rows, row + 1);
    sheet.columns = std::max(sheet.columns, column + 1);
}

void BiffWriter::setText(int row, int column, const QString& text, TextKind kind) {
    grow(row, column);
    QByteArray p = cellHeader(row, column);
    // Equal strings share one table entry while every call counts as a use: "a", "b", "a" gives
    // indexes 0, 1, 0, three uses and two unique strings.
    if (kind == TextKind::Shared) {
        qsizetype index = m_strings.indexOf(text);
        if (index < 0) {
            index = m_strings.size();
            m_strings.append(text);
        }
        ++m_stringUses;
        le::append32(p, quint32(index));
        current().cells.append(record(LabelSstType, p));
    } else {
        // A LABEL holds its text in the cell: character count, then the option byte and
        // characters.
        le::append16(p, quint16(text.size()));
        p.append(unicodeChars(text));
        current().cells.append(record(LabelType, p));
    }
}

void BiffWriter::setNumber(int row, int column, double value, NumberKind kind) {
    grow(row, column);
    QByteArray p = cellHeader(row, column);
    // The value is truncated to an integer before shifting, so 7 is written as 7 << 2 | 2 = 30,
    // and a fraction is lost.
    if (kind == NumberKind::Rk) {
        // An RK holding a 30-bit integer: the value shifted left twice, bit 1 set.
        le::append32(p, (quint32(qint32(value)) << 2) | 0x02);
        current().cells.append(record(RkType, p));
    } else {
        // A NUMBER holds the raw IEEE double, with its low 32 bits first.
        quint64 bits;
        std::memcpy(&bits, &value, sizeof bits);
        le::append32(p, quint32(bits & 0xFFFFFFFF));
        le::append32(p, quint32(bits >> 32));
        current().cells.append(record(NumberType, p));
    }
}

// These records come after CODEPAGE and before the BOUNDSHEET records in the globals.
void BiffWriter::addGlobalRecord(quint16 type, const QByteArray& payload) {
    m_globalExtra.append(record(type, payload));
}

// Written after the current sheet's cells and before its EOF; creates Sheet1 if no sheet exists
// yet.
void BiffWriter::addSheetRecord(quint16 type, const QByteArray& payload) {
    current().extra.append(record(type, payload));
}

void BiffWriter::omitDimension() { current().dimension = false; }

QByteArray BiffWriter::workbookStream() const {
    // Globals: BOF, code page (UTF-16), extra records, one BOUNDSHEET per sheet (offsets patched below), SST, EOF.
    QByteArray globals = bof(0x0005);
    {
        QByteArray p;
        le::append16(p, 1200);
        globals.append(record(CodepageType, p));
    }
    globals.append(m_globalExtra);
    // Positions in globals of each BOUNDSHEET's 32-bit offset field; the +4 skips the record's
    // type and length.
    std::vector<qsizetype> offsetFields;
    for (const Sheet& sheet : m_sheets) {
        QByteArray p;
        le::append32(p, 0);
        p.append(char(0));  // visible
        p.append(char(0));  // worksheet
        p.append(char(sheet.name.size()));
        p.append(unicodeChars(sheet.name));
        offsetFields.push_back(globals.size() + 4);
        globals.append(record(BoundSheetType, p));
    }
    // The SST header holds the total number of uses, then the number of unique strings.
    if (!m_strings.isEmpty()) {
        // Strings are never split: one that does not fit in the current record starts a CONTINUE record.
        QByteArray payload;
        le::append32(payload, quint32(m_stringUses));
        le::append32(payload, quint32(m_strings.size()));
        quint16 type = SstType;
        for (const QString& text : m_strings) {
            QByteArray item;
            le::append16(item, quint16(text.size()));
            item.append(unicodeChars(text));
            // For example, with 8200 bytes already in the payload, a 30-byte string would reach
            // 8230, so the current record is written and that string opens a CONTINUE.
            if (payload.size() + item.size() > MaxRecordPayload) {
                globals.append(record(type, payload));
                payload.clear();
                type = ContinueType;
            }
            payload.append(item);
        }
        globals.append(record(type, payload));
    }
    globals.append(record(EofType, {}));

    // Offsets in globals stay valid in stream because stream begins as a copy of globals.
    QByteArray stream = globals;
    for (size_t i = 0; i < m_sheets.size(); ++i) {
        const Sheet& sheet = m_sheets[i];
        // Each sheet's offset is patched to the stream length at this moment, which is exactly
        // where its BOF is about to go.
        le::put32(stream.data() + offsetFields[i], quint32(stream.size()));
        stream.append(bof(0x0010));
        if (sheet.dimension) {
            // DIMENSION gives first row 0, then the row count as one past the last, then first
            // column 0 and the column count the same way.
            QByteArray p;
            le::append32(p, 0);
            le::append32(p, quint32(sheet.rows));
            le::append16(p, 0);
            le::append16(p, quint16(sheet.columns));
            le::append16(p, 0);
            stream.append(record(DimensionType, p));
        }
        stream.append(sheet.cells);
        stream.append(sheet.extra);
        stream.append(record(EofType, {}));
    }
    return stream;
}

QByteArray BiffWriter::build() const { return compoundFile(workbookStream()); }

namespace {

// The header lists the FAT sectors as a run of consecutive numbers from firstFat in its 109 slots
// and marks the remaining slots free.
QByteArray header(quint32 fatSectors, quint32 firstFat, quint32 directorySector, quint32 firstMiniFat,
                  quint32 miniFatSectors) {
    QByteArray h;
    h.append("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    h.append(QByteArray(16, '\0'));  // class id
    le::append16(h, 0x003E);         // minor version
    le::append16(h, 0x0003);         // major version 3
    le::append16(h, 0xFFFE);         // little-endian
    le::append16(h, 9);              // 512-byte sectors
    le::append16(h, 6);              // 64-byte mini sectors
    h.append(QByteArray(6, '\0'));
    le::append32(h, 0);  // directory sectors (always 0 in version 3)
    le::append32(h, fatSectors);
    le::append32(h, directorySector);
    le::append32(h, 0);     // transaction signature
    le::append32(h, 4096);  // mini stream cutoff
    le::append32(h, firstMiniFat);
    le::append32(h, miniFatSectors);
    le::append32(h, EndOfChain);  // no DIFAT
    le::append32(h, 0);
    for (quint32 i = 0; i < 109; ++i) le::append32(h, i < fatSectors ? firstFat + i : FreeSector);
    return h;
}

// Each entry is 128 bytes: 64 for the UTF-16 name with its terminator, then the name's byte count,
// type, colour, sibling and child links, zeroed class id, state and times, then start sector and
// size. "Workbook" has 8 characters, so its byte count is 18.
void directoryEntry(QByteArray& directory, const QString& name, quint8 type, quint32 child, quint32 start,
                    quint32 size) {
    QByteArray e;
    for (const QChar c : name) le::append16(e, c.unicode());
    le::append16(e, 0);
    const quint16 nameBytes = quint16(e.size());
    e.append(QByteArray(64 - e.size(), '\0'));
    le::append16(e, nameBytes);
    e.append(char(type));
    e.append(char(1));  // black
    le::append32(e, NoStream);
    le::append32(e, NoStream);
    le::append32(e, child);
    e.append(QByteArray(16 + 4 + 8 + 8, '\0'));  // class id, state bits, times
    le::append32(e, start);
    le::append32(e, size);
    le::append32(e, 0);
    directory.append(e);
}

// Fills the rest of the directory sector with empty entries, four to a sector, whose sibling and
// child links hold NoStream.
void padDirectory(QByteArray& directory) {
    while (directory.size() < SectorSize) {
        QByteArray e(128, '\0');
        le::put32(e.data() + 68, NoStream);
        le::put32(e.data() + 72, NoStream);
        le::put32(e.data() + 76, NoStream);
        directory.append(e);
    }
}

// A chain of count sectors from first, ending the chain.
void putChain(QByteArray& table, quint32 first, quint32 count) {
    // For example first 0 and count 3 gives 1, 2, EndOfChain; a count of 0 appends nothing.
    for (quint32 s = first; s < first + count; ++s) le::append32(table, s + 1 < first + count ? s + 1 : EndOfChain);
}

}  // namespace

QByteArray BiffWriter::compoundFileWithMiniStream(const QByteArray& streamIn) {
    // Streams of 4096 bytes or more belong in ordinary sectors, so this wrapper stops the program
    // instead of writing them.
    if (streamIn.size() >= 4096) qFatal("BiffWriter: a mini stream holds less than 4096 bytes");
    constexpr int MiniSector = 64;
    // For a 100-byte stream: 2 mini sectors, a 128-byte container, and 1 ordinary sector once
    // padded to 512.
    const quint32 miniSectors = quint32((streamIn.size() + MiniSector - 1) / MiniSector);
    QByteArray container = streamIn;
    container.append(QByteArray(qsizetype(miniSectors) * MiniSector - container.size(), '\0'));
    const quint32 containerSize = quint32(container.size());
    const quint32 containerSectors = (containerSize + SectorSize - 1) / SectorSize;
    container.append(QByteArray(qsizetype(containerSectors) * SectorSize - container.size(), '\0'));

    // Sectors: the mini stream container, the mini table, the directory, the table.
    const quint32 miniFatSector = containerSectors;
    const quint32 directorySector = containerSectors + 1;
    const quint32 fatSector = containerSectors + 2;

    QByteArray miniFat;
    putChain(miniFat, 0, miniSectors);
    while (miniFat.size() < SectorSize) le::append32(miniFat, FreeSector);

    QByteArray directory;
    // The root entry's start and size describe the mini stream container, while the Workbook
    // entry's start 0 counts in 64-byte mini sectors.
    directoryEntry(directory, QStringLiteral("Root Entry"), 5, 1, 0, containerSize);
    directoryEntry(directory, QStringLiteral("Workbook"), 2, NoStream, 0, quint32(streamIn.size()));
    padDirectory(directory);

    // The FAT chains the container sectors, ends the one-sector mini table and directory chains,
    // and marks its own sector.
    QByteArray fat;
    putChain(fat, 0, containerSectors);
    le::append32(fat, EndOfChain);  // mini table
    le::append32(fat, EndOfChain);  // directory
    le::append32(fat, FatSector);
    while (fat.size() < SectorSize) le::append32(fat, FreeSector);

    return header(1, fatSector, directorySector, miniFatSector, 1) + container + miniFat + directory + fat;
}

QByteArray BiffWriter::compoundFile(const QByteArray& streamIn, const QString& name) {
    // Streams under 4096 bytes would belong in the mini stream; pad the workbook past that, as spreadsheet
    // programs do, so that it lives in ordinary sectors.
    QByteArray stream = streamIn;
    // After this step streamSize is at least 4096, so the directory never points into a mini
    // stream.
    if (stream.size() < 4096) stream.append(QByteArray(4096 - stream.size(), '\0'));
    const quint32 streamSize = quint32(stream.size());
    const quint32 streamSectors = quint32((stream.size() + SectorSize - 1) / SectorSize);
    stream.append(QByteArray(qsizetype(streamSectors) * SectorSize - stream.size(), '\0'));

    // Sectors: the stream, one directory sector, then the FAT sectors.
    quint32 fatSectors = 1;
    while ((streamSectors + 1 + fatSectors) > fatSectors * (SectorSize / 4)) ++fatSectors;
    const quint32 directorySector = streamSectors;
    const quint32 firstFatSector = streamSectors + 1;
    // The header has room for the numbers of only 109 FAT sectors, and no DIFAT is written to hold
    // more.
    if (fatSectors > 109) qFatal("BiffWriter: workbook too large for a compound file without DIFAT");

    QByteArray directory;
    // The root entry has no mini stream, so it starts at EndOfChain with size 0.
    directoryEntry(directory, QStringLiteral("Root Entry"), 5, 1, EndOfChain, 0);
    directoryEntry(directory, name, 2, NoStream, 0, streamSize);
    padDirectory(directory);

    QByteArray fat;
    putChain(fat, 0, streamSectors);
    le::append32(fat, EndOfChain);  // directory
    // The FAT sectors follow the directory, so each is marked as a FAT sector; the table is then
    // padded to whole sectors.
    for (quint32 i = 0; i < fatSectors; ++i) le::append32(fat, FatSector);
    while (fat.size() < qsizetype(fatSectors) * SectorSize) le::append32(fat, FreeSector);

    return header(fatSectors, firstFatSector, directorySector, EndOfChain, 0) + stream + directory + fat;
}

}  // namespace velloq::test
