#include "sheets/biff_guard.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cstring>

#include "platform/byte_order.h"
#include "sheets/workbook_messages.h"

namespace velloq {

using namespace Qt::StringLiterals;

namespace {

enum : quint16 {
    Number2 = 0x0003,
    Label2 = 0x0004,
    BoolErr2 = 0x0005,
    Bof2 = 0x0009,
    Eof = 0x000A,
    FilePass = 0x002F,
    Continue = 0x003C,
    BoundSheet = 0x0085,
    MulRk = 0x00BD,
    Xf = 0x00E0,
    Sst = 0x00FC,
    LabelSst = 0x00FD,
    Dimension = 0x0200,
    Number = 0x0203,
    Label = 0x0204,
    BoolErr = 0x0205,
    Bof3 = 0x0209,
    Rk = 0x027E,
    Bof4 = 0x0409,
    Format = 0x041E,
    Bof = 0x0809,
};

double rkValue(quint32 rk) {
    double value;
    if (rk & 0x02) {
        value = double(qint32(rk) >> 2);
    } else {
        const quint64 bits = quint64(rk & 0xFFFFFFFC) << 32;
        std::memcpy(&value, &bits, sizeof value);
    }
    return (rk & 0x01) ? value / 100 : value;
}

quint64 place(quint64 part, qint64 row, qint64 column) {
    return (part << 40) | (quint64(row) << 20) | quint64(column & 0xFFFFF);
}

bool builtinDateFormat(quint16 format) { return (format >= 14 && format <= 22) || (format >= 45 && format <= 47); }

// Any of the letters a date or time format is made of (FreeXL looks for them anywhere in the format text).
bool hasDateLetters(const QByteArray& b, qsizetype from, qsizetype to) {
    for (qsizetype i = from; i < to; ++i) {
        switch (b[i]) {
            case 'd': case 'D': case 'm': case 'M': case 'y': case 'Y': case 'h': case 'H': case 's': case 'S':
                return true;
            default:
                break;
        }
    }
    return false;
}

// The minimum payload FreeXL reads from each record it parses, by BIFF version.
qsizetype minimumLength(quint16 type, int version) {
    const bool modern = version >= 5;
    switch (type) {
        case Bof: return 4;
        case BoundSheet: return modern ? 8 : 0;
        case Sst: return version == 8 ? 8 : 0;
        case Dimension: return version == 8 ? 14 : 10;
        case Xf: return modern ? 4 : 0;
        case Format: return version == 8 ? 5 : 3;
        case Number: return 14;
        case Number2: return version == 2 ? 15 : 0;
        case Rk: return 10;
        case MulRk: return modern ? 6 : 0;
        case Label: return 8;
        case Label2: return version == 2 ? 8 : 0;
        case LabelSst: return version == 8 ? 10 : 0;
        case BoolErr: return 8;
        case BoolErr2: return version == 2 ? 8 : 0;
        default: return 0;
    }
}

// The cell records FreeXL stores (row and column in their first four bytes).
bool isStoredCell(quint16 type, int version) {
    switch (type) {
        case Number: case Rk: case Label: case BoolErr:
            return true;
        case MulRk: case LabelSst:
            return version >= 5;
        case Number2: case Label2: case BoolErr2:
            return version == 2;
        default:
            return false;
    }
}

}  // namespace

Status BiffGuard::damaged(const QString& detail) const {
    return Status::error(workbookmsg::damaged(m_fileName, detail));
}

Status BiffGuard::collectRecords(const QByteArray& stream) {
    qsizetype at = 0;
    while (at + 4 <= stream.size()) {
        const quint16 type = le::u16(stream, at);
        const qsizetype length = le::u16(stream, at + 2);
        if (type == 0 && length == 0) break;  // FreeXL takes an empty record as the end of the stream
        if (length > MaxRecordLength) return damaged(u"ระเบียนข้อมูลยาวเกินกว่าที่รูปแบบ .xls กำหนด"_s);
        if (at + 4 + length > stream.size()) break;  // a cut record: the stream ends there
        m_records.push_back({type, at + 4, length, false});
        at += 4 + length;
    }
    if (m_records.empty()) return damaged(u"ไม่พบข้อมูลสมุดงาน"_s);
    const Record& first = m_records.front();
    switch (first.type) {
        case Bof2: m_version = 2; break;
        case Bof3: m_version = 3; break;
        case Bof4: m_version = 4; break;
        case Bof:
            if (first.length >= 2 && le::u16(stream, first.offset) == 0x0600) m_version = 8;
            else if (first.length >= 2 && le::u16(stream, first.offset) == 0x0500) m_version = 5;
            break;
        default:
            break;
    }
    if (m_version == 0) return damaged(u"ไม่พบจุดเริ่มต้นของข้อมูลสมุดงาน"_s);
    return Status::ok();
}

void BiffGuard::markNestedParts() {
    if (m_version < 5) return;
    int depth = 0;
    for (Record& r : m_records) {
        if (r.type == Bof) {
            r.nested = ++depth > 1;
        } else if (r.type == Eof) {
            r.nested = depth > 1;
            depth = qMax(depth - 1, 0);
        } else {
            r.nested = depth > 1;
        }
    }
}

Status BiffGuard::rebuild(const QByteArray& stream) {
    m_checked.clear();
    m_checked.reserve(stream.size());
    QHash<qsizetype, qsizetype> moved;  // where each part began, and where it begins now
    std::vector<qsizetype> sheetLists;  // offsets of the sheet-list records in the new stream
    for (const Record& r : m_records) {
        if (r.nested) continue;
        if (r.type == Bof) moved.insert(r.offset - 4, m_checked.size());
        if (r.type == BoundSheet && m_version >= 5) sheetLists.push_back(m_checked.size() + 4);
        m_checked.append(stream.constData() + r.offset - 4, r.length + 4);
    }
    for (const qsizetype at : sheetLists) {
        const auto found = moved.constFind(qsizetype(le::u32(m_checked, at)));
        if (found == moved.cend()) return damaged(u"รายการแผ่นงานชี้ไปยังตำแหน่งที่ไม่ถูกต้อง"_s);
        le::put32(m_checked.data() + at, quint32(*found));
    }
    return Status::ok();
}

void BiffGuard::collectFormats(const QByteArray& stream) {
    if (m_version < 5) return;  // old files: every number counts as a possible date
    QSet<quint16> dateFormats;
    for (const Record& r : m_records) {
        if (r.type == Format && r.length >= 2 && hasDateLetters(stream, r.offset + 2, r.offset + r.length))
            dateFormats.insert(le::u16(stream, r.offset));
    }
    for (const Record& r : m_records) {
        if (r.type != Xf || r.length < 4) continue;
        const quint16 format = le::u16(stream, r.offset + 2);
        m_dateXf.push_back(builtinDateFormat(format) || dateFormats.contains(format));
    }
}

bool BiffGuard::dateFormatted(quint16 xf) const {
    if (m_version < 5) return true;
    return xf < m_dateXf.size() && m_dateXf[xf];
}

Status BiffGuard::checkNumber(quint16 xf, double value) const {
    // FreeXL turns a date into text by stepping one day at a time from 1900.
    if (dateFormatted(xf) && value > LastDay && value < 2147483648.0)
        return damaged(u"มีวันที่เกินปี ค.ศ. 9999 ในแฟ้ม"_s);
    return Status::ok();
}

Status BiffGuard::checkStrings(const QByteArray& stream, const Record& r) const {
    const qsizetype at = r.offset;
    qsizetype needed = 0;
    auto unicode = [&](qsizetype count, qsizetype flagsAt) {
        const quint8 flags = quint8(stream[flagsAt]);
        qsizetype extra = 0;
        if (flags & 0x08) extra += 2;
        if (flags & 0x04) extra += 4;
        return flagsAt + 1 - at + extra + count * ((flags & 0x01) ? 2 : 1);
    };
    switch (r.type) {
        case Label:
            if (r.length < 8) return Status::ok();
            needed = (m_version == 8 && r.length >= 9) ? unicode(le::u16(stream, at + 6), at + 8)
                                                       : 8 + le::u16(stream, at + 6);
            if (m_version == 8 && r.length < 9) needed = 9;
            break;
        case Label2:
            if (m_version == 2) needed = 8 + quint8(stream[at + 7]);
            break;
        case BoundSheet:
            if (m_version == 8) needed = unicode(quint8(stream[at + 6]), at + 7);
            else if (m_version == 5) needed = 7 + quint8(stream[at + 6]);
            break;
        case Format:
            if (m_version == 8) needed = unicode(le::u16(stream, at + 2), at + 4);
            else if (m_version == 5) needed = 3 + quint8(stream[at + 2]);
            break;
        default:
            break;
    }
    if (needed > r.length) return damaged(u"ข้อความในแฟ้มยาวเกินระเบียนที่บรรจุ"_s);
    return Status::ok();
}

// The shared-string table: the SST record and the CONTINUE records right after it. Each string's header must lie in
// one record; its characters may go on into the next record (which then begins with a new option byte) and must
// end there; its formatting runs and extension data must end in the record where its characters end.
Status BiffGuard::checkSharedStrings(const QByteArray& stream, size_t index) const {
    const Record& sst = m_records[index];
    const quint32 unique = le::u32(stream, sst.offset + 4);
    if (qint64(unique) > stream.size() / 3) return damaged(u"ตารางข้อความในแฟ้มระบุจำนวนข้อความเกินจริง"_s);
    std::vector<std::pair<qsizetype, qsizetype>> segments{{sst.offset + 8, sst.offset + sst.length}};
    for (size_t i = index + 1; i < m_records.size() && m_records[i].type == Continue; ++i)
        segments.emplace_back(m_records[i].offset, m_records[i].offset + m_records[i].length);

    const Status broken = damaged(u"ตารางข้อความในแฟ้มผิดรูปแบบ"_s);
    size_t segment = 0;
    qsizetype at = segments[0].first;
    for (quint32 n = 0; n < unique; ++n) {
        if (at == segments[segment].second) {
            if (++segment == segments.size()) return Status::ok();  // fewer strings than declared: FreeXL stops
            at = segments[segment].first;
        }
        const qsizetype end = segments[segment].second;
        if (at + 3 > end) return broken;
        qsizetype chars = le::u16(stream, at);
        quint8 flags = quint8(stream[at + 2]);
        at += 3;
        qsizetype runs = 0, extension = 0;
        if (flags & 0x08) {
            if (at + 2 > end) return broken;
            runs = le::u16(stream, at);
            at += 2;
        }
        if (flags & 0x04) {
            if (at + 4 > end) return broken;
            extension = le::u32(stream, at);
            at += 4;
        }
        const qsizetype width = (flags & 0x01) ? 2 : 1;
        const qsizetype here = qMin(chars, (end - at) / width);
        at += here * width;
        chars -= here;
        if (chars > 0) {  // the characters go on in the next record, after a new option byte
            if (at != end || ++segment == segments.size()) return broken;
            at = segments[segment].first;
            const qsizetype nextEnd = segments[segment].second;
            if (at + 1 > nextEnd) return broken;
            flags = quint8(stream[at]);
            at += 1;
            if (at + chars * ((flags & 0x01) ? 2 : 1) > nextEnd) return broken;
            at += chars * ((flags & 0x01) ? 2 : 1);
        }
        if (at + runs * 4 + extension > segments[segment].second) return broken;
        at += runs * 4 + extension;
    }
    return Status::ok();
}

Status BiffGuard::checkCells(const QByteArray& stream) {
    qint64 cells = 0;
    qint64 sheets = 0;
    int sharedStringTables = 0;
    bool inGlobals = true;
    quint64 parts = 0;
    std::vector<quint64> places;  // part, row and column of every cell FreeXL stores
    bool sheetListed = false;
    // Where the sheet list says each sheet begins: every place must be the start of a part, and no place twice.
    QSet<qsizetype> sheetStarts;
    if (m_version >= 5) {
        QSet<qsizetype> partStarts;
        for (const Record& r : m_records)
            if (r.type == Bof && !r.nested) partStarts.insert(r.offset - 4);
        for (const Record& r : m_records) {
            if (r.type != BoundSheet || r.length < 4) continue;
            const qsizetype start = qsizetype(le::u32(stream, r.offset));
            if (!partStarts.contains(start) || sheetStarts.contains(start))
                return damaged(u"รายการแผ่นงานชี้ไปยังตำแหน่งที่ไม่ถูกต้อง"_s);
            sheetStarts.insert(start);
        }
    }
    qint64 maxRow = -1, maxColumn = -1;
    int dimensions = 0;  // in the current part
    qint64 declaredRows = 0, declaredColumns = 0;
    auto closeSheet = [&]() {
        if (maxRow >= 0) cells += (maxRow + 2) * (maxColumn + 2);
        maxRow = maxColumn = -1;
        dimensions = 0;
    };
    const Status tooMany = Status::error(workbookmsg::tooLarge(m_fileName, workbookmsg::moreCellsThan(MaxTableCells)));
    for (size_t i = 0; i < m_records.size(); ++i) {
        const Record& r = m_records[i];
        if (r.nested) continue;
        const qsizetype at = r.offset;
        if (r.length < minimumLength(r.type, m_version)) return damaged(u"ระเบียนข้อมูลสั้นเกินไป"_s);
        if (r.type == FilePass) return Status::error(workbookmsg::passwordProtected(m_fileName));
        if (Status s = checkStrings(stream, r); !s) return s;
        switch (r.type) {
            case Bof:
                // One workbook-globals part, at the start; every later part is a sheet of some kind.
                if (i > 0 && le::u16(stream, at + 2) == 0x0005) return damaged(u"ข้อมูลสมุดงานในแฟ้มซ้ำซ้อน"_s);
                inGlobals = i == 0;
                ++parts;
                sheetListed = sheetStarts.contains(at - 4);
                closeSheet();
                break;
            case Bof2: case Bof3: case Bof4:
                closeSheet();
                break;
            case BoundSheet:
                // The sheet list and the string table belong to the globals; FreeXL loses track of its tables
                // when a sheet carries them.
                if (m_version >= 5 && !inGlobals) return damaged(u"รายการแผ่นงานอยู่ผิดตำแหน่งในแฟ้ม"_s);
                if (++sheets > MaxSheets)
                    return Status::error(workbookmsg::tooLarge(m_fileName, workbookmsg::moreSheetsThan(MaxSheets)));
                break;
            case Sst:
                if (m_version == 8) {
                    if (!inGlobals) return damaged(u"ตารางข้อความอยู่ผิดตำแหน่งในแฟ้ม"_s);
                    if (++sharedStringTables > 1) return damaged(u"ตารางข้อความในแฟ้มซ้ำซ้อน"_s);
                    if (Status s = checkSharedStrings(stream, i); !s) return s;
                }
                break;
            case Dimension:
            case 0x0000: {  // BIFF2 DIMENSION
                if (r.type == 0x0000 && (m_version != 2 || r.length < 8)) break;
                // FreeXL allocates a cell table for each one and drops the previous table.
                if (++dimensions > 1) return damaged(u"ขนาดของแผ่นงานระบุซ้ำซ้อน"_s);
                const qint64 rows = m_version == 8 ? le::u32(stream, at + 4) : le::u16(stream, at + 2);
                const qint64 columns = le::u16(stream, at + (m_version == 8 ? 10 : 6));
                cells += (rows + 1) * (columns + 1);
                declaredRows = rows;
                declaredColumns = columns;
                break;
            }
            case Number:
                if (Status s = checkNumber(le::u16(stream, at + 4), le::f64(stream, at + 6)); !s) return s;
                break;
            case Number2:
                if (m_version == 2) {
                    if (Status s = checkNumber(0, le::f64(stream, at + 7)); !s) return s;
                }
                break;
            case Rk:
                if (Status s = checkNumber(le::u16(stream, at + 4), rkValue(le::u32(stream, at + 6))); !s) return s;
                break;
            case MulRk:
                if (m_version >= 5) {
                    for (qsizetype k = 4; k + 6 < r.length; k += 6) {
                        if (Status s = checkNumber(le::u16(stream, at + k), rkValue(le::u32(stream, at + k + 2))); !s)
                            return s;
                    }
                }
                break;
            default:
                break;
        }
        if (isStoredCell(r.type, m_version) && r.length >= 4) {
            const qint64 row = le::u16(stream, at);
            const qint64 column = le::u16(stream, at + 2);
            // FreeXL keeps cells only for a part the sheet list names; elsewhere it fails and loses their text.
            if (m_version >= 5 && !sheetListed) return damaged(u"มีข้อมูลช่องอยู่นอกแผ่นงาน"_s);
            // FreeXL fails on a cell outside the declared extent and loses the text it has just made of it.
            if (dimensions > 0 && (row >= declaredRows || column >= declaredColumns))
                return damaged(u"มีข้อมูลอยู่นอกขนาดที่แผ่นงานระบุไว้"_s);
            // FreeXL drops the text of a cell that a later record for the same place replaces.
            if (r.type == MulRk) {
                for (qsizetype k = 4, c = column; k + 6 < r.length; k += 6, ++c) places.push_back(place(parts, row, c));
            } else {
                places.push_back(place(parts, row, column));
            }
            maxRow = qMax(maxRow, row);
            qint64 lastColumn = column;
            if (r.type == MulRk && r.length >= 6) lastColumn += r.length / 6;
            maxColumn = qMax(maxColumn, lastColumn);
        }
        if (cells > MaxTableCells) return tooMany;
    }
    closeSheet();
    if (cells > MaxTableCells) return tooMany;
    std::sort(places.begin(), places.end());
    if (std::adjacent_find(places.begin(), places.end()) != places.end())
        return damaged(u"มีช่องข้อมูลเดียวกันซ้ำกันในแผ่นงาน"_s);
    return Status::ok();
}

Status BiffGuard::check(const QByteArray& stream) {
    m_records.clear();
    m_dateXf.clear();
    m_checked.clear();
    if (Status s = collectRecords(stream); !s) return s;
    markNestedParts();
    collectFormats(stream);
    if (Status s = checkCells(stream); !s) return s;
    return rebuild(stream);
}

}  // namespace velloq
