// The .xls reader on files from the test's own BIFF8 writer: cells, sheets, the compound file, and the checks that
// keep damaged or hostile files away from FreeXL.
#include <QTest>

#include <bit>

#include "biff_writer.h"
#include "platform/byte_order.h"
#include "sheets/compound_file.h"
#include "sheets/workbook.h"
#include "sheets/xls_reader.h"
#include "sheet_fixtures.h"

using namespace velloq;
using namespace velloq::test;
using namespace Qt::StringLiterals;

using Rows = std::vector<QStringList>;
// Registers Rows with Qt's meta-type system, which QTest needs for types it carries in data
// columns.
Q_DECLARE_METATYPE(Rows)

namespace {

// Returns v as two little-endian bytes, the byte order of BIFF fields; le32 below does the same
// with four bytes.
QByteArray le16(quint16 v) {
    QByteArray b;
    le::append16(b, v);
    return b;
}

QByteArray le32(quint32 v) {
    QByteArray b;
    le::append32(b, v);
    return b;
}

// A DIMENSION record for rows x columns.
QByteArray dimension(quint32 rows, quint16 columns) { return le32(0) + le32(rows) + le16(0) + le16(columns) + le16(0); }

// Sixteen cell formats (the writer's cells use the 16th) all showing format 14, a date.
void addDateFormats(BiffWriter& writer) {
    // Each record's payload is 20 bytes: a 16-bit zero, the 16-bit format number 14 and sixteen
    // zero bytes. Sixteen records are needed so that index 15, the one the writer's cells refer
    // to, exists.
    for (int i = 0; i < 16; ++i) writer.addGlobalRecord(0x00E0, le16(0) + le16(14) + QByteArray(16, '\0'));
}

// Opens the bytes under the name book.xls, which every expected error message quotes, and reads
// the sheet at index with default options. A failed open is handed back as the result's error, so
// callers see the first failure whether it came from open or from readSheet.
Result<Sheet> readSheetAt(const QByteArray& bytes, int index) {
    XlsReader reader(u"book.xls"_s);
    if (Status s = reader.open(bytes); !s) return s;
    return reader.readSheet(index, {});
}

}  // namespace

class XlsReaderTest : public QObject {
    Q_OBJECT

private slots:
    // One sheet mixes text written the writer's default way and as TextKind::Label, and numbers
    // written as floating point and as Rk. The expected rows are not padded to a common width: the
    // first two hold four cells and the third holds five, because E3 is its last cell. Gaps come
    // back as null QStrings, and whole numbers lose their fraction, so 6012345678901.0 reads as
    // "6012345678901".
    void readsNumbersAndText() {
        BiffWriter writer;
        writer.addSheet(u"ข้อมูล"_s);
        writer.setText(0, 0, u"ชื่อ"_s);
        writer.setText(0, 2, u"John O'Brien"_s, BiffWriter::TextKind::Label);
        writer.setText(0, 3, u"นางสาว"_s, BiffWriter::TextKind::Label);
        writer.setNumber(1, 0, 12);
        writer.setNumber(1, 1, 12.5);
        writer.setNumber(1, 2, -3);
        writer.setNumber(1, 3, 6012345678901.0);
        writer.setNumber(2, 1, 7, BiffWriter::NumberKind::Rk);
        writer.setNumber(2, 4, 640001, BiffWriter::NumberKind::Rk);
        Result<Sheet> read = readSheetAt(writer.build(), 0);
        QVERIFY2(read.isOk(), qPrintable(read.message()));
        QCOMPARE(read->name, u"ข้อมูล"_s);
        QCOMPARE(read->rows, (Rows{{u"ชื่อ"_s, QString(), u"John O'Brien"_s, u"นางสาว"_s},
                                   {u"12"_s, u"12.5"_s, u"-3"_s, u"6012345678901"_s},
                                   {QString(), u"7"_s, QString(), QString(), u"640001"_s}}));
    }

    // Sheet s (1 to 3) gets s rows, so the sheet at index i has i + 1 rows and its last row reads
    // "ห้อง i+1 แถว i+1". For index 2 that means three rows ending in "ห้อง 3 แถว 3". One reader
    // opens the bytes once and serves all three readSheet calls.
    void readsEachOfSeveralSheets() {
        BiffWriter writer;
        for (int s = 1; s <= 3; ++s) {
            writer.addSheet(u"ห้อง %1"_s.arg(s));
            for (int r = 0; r < s; ++r) writer.setText(r, 0, u"ห้อง %1 แถว %2"_s.arg(s).arg(r + 1));
        }
        const QByteArray bytes = writer.build();
        XlsReader reader(u"rooms.xls"_s);
        Status opened = reader.open(bytes);
        QVERIFY2(opened.isOk(), qPrintable(opened.message()));
        QCOMPARE(reader.sheetNames(), (QStringList{u"ห้อง 1"_s, u"ห้อง 2"_s, u"ห้อง 3"_s}));
        for (int s = 0; s < 3; ++s) {
            Result<Sheet> read = reader.readSheet(s, {});
            QVERIFY2(read.isOk(), qPrintable(read.message()));
            QCOMPARE(read->rows.size(), size_t(s + 1));
            QCOMPARE(read->rows.back().value(0), u"ห้อง %1 แถว %2"_s.arg(s + 1).arg(s + 1));
        }
    }

    // Two thousand strings of about thirty-five Thai characters cannot fit in one record, so the
    // shared-string table has to go on in continuation records. Each row is compared on its own,
    // so a failure names the first row that differs.
    void readsAStringTableSpreadOverContinueRecords() {
        BiffWriter writer;
        writer.addSheet(u"Sheet1"_s);
        for (int r = 0; r < 2000; ++r) writer.setText(r, 0, u"นักเรียนคนที่ %1 นามสกุลยาวพอสมควร"_s.arg(r + 1));
        Result<Sheet> read = readSheetAt(writer.build(), 0);
        QVERIFY2(read.isOk(), qPrintable(read.message()));
        QCOMPARE(read->rows.size(), size_t(2000));
        for (int r = 0; r < 2000; ++r) {
            if (read->rows[size_t(r)].value(0) != u"นักเรียนคนที่ %1 นามสกุลยาวพอสมควร"_s.arg(r + 1))
                QFAIL(qPrintable(u"row %1 differs"_s.arg(r + 1)));
        }
    }

    // The same workbook stream is stored in the compound file's mini stream, the small-sector area
    // for streams under 4096 bytes. The reader therefore has to follow the mini-sector chain
    // rather than the regular one.
    void readsAWorkbookKeptInTheMiniStream() {
        BiffWriter writer;
        writer.addSheet(u"Sheet1"_s);
        writer.setText(0, 0, u"เล็ก"_s);
        writer.setNumber(0, 1, 3);
        Result<Sheet> read = readSheetAt(BiffWriter::compoundFileWithMiniStream(writer.workbookStream()), 0);
        QVERIFY2(read.isOk(), qPrintable(read.message()));
        QCOMPARE(read->rows, (Rows{{u"เล็ก"_s, u"3"_s}}));
    }

    // Serial day 45000, shown through format 14, must come out as the ISO date 2023-03-15, not as
    // a number.
    void readsDates() {
        BiffWriter writer;
        addDateFormats(writer);
        writer.addSheet(u"Sheet1"_s);
        writer.setNumber(0, 0, 45000);
        Result<Sheet> read = readSheetAt(writer.build(), 0);
        QVERIFY2(read.isOk(), qPrintable(read.message()));
        QCOMPARE(read->rows, (Rows{{u"2023-03-15"_s}}));
    }

    // The first sheet's cells are followed by a nested chart part, and then a second sheet comes
    // after it. The reader must step over the nested part without ending the first sheet early or
    // losing the second.
    void readsASheetWithAnEmbeddedChart() {
        BiffWriter writer;
        writer.addSheet(u"กราฟ"_s);
        writer.setText(0, 0, u"ก"_s);
        writer.setNumber(1, 0, 2);
        // A chart part nested in the sheet, after its cells, as spreadsheet programs write embedded charts.
        writer.addSheetRecord(0x0809, le16(0x0600) + le16(0x0020) + QByteArray(12, '\0'));
        writer.addSheetRecord(0x1002, QByteArray(16, '\0'));
        writer.addSheetRecord(0x000A, {});
        writer.addSheet(u"รายชื่อ"_s);
        writer.setText(0, 0, u"ข"_s);
        const QByteArray bytes = writer.build();
        Result<Sheet> first = readSheetAt(bytes, 0);
        QVERIFY2(first.isOk(), qPrintable(first.message()));
        QCOMPARE(first->rows, (Rows{{u"ก"_s}, {u"2"_s}}));
        // The sheet after it has moved up in what FreeXL reads; the sheet list follows it there.
        Result<Sheet> second = readSheetAt(bytes, 1);
        QVERIFY2(second.isOk(), qPrintable(second.message()));
        QCOMPARE(second->name, u"รายชื่อ"_s);
        QCOMPARE(second->rows, (Rows{{u"ข"_s}}));
    }

    void readsAnExcel2File() {
        // Excel 2.x wrote a bare BIFF2 stream: no compound file, one sheet, 8-bit text in the file's code page.
        QByteArray number(8, '\0');
        // The number is stored as the raw bits of an IEEE double, so bit_cast hands put64 those
        // bits unchanged.
        le::put64(number.data(), std::bit_cast<quint64>(12.0));
        // Each cell record holds row, column, three attribute bytes, then its value. A1 gets eight
        // bytes of double. B2 gets a length byte of 5 followed by "Hello", which is why the
        // expected second row starts with an empty cell. The reader is given the bare stream with
        // no compound-file wrapper.
        const QByteArray stream = BiffWriter::record(0x0009, le16(0x0002) + le16(0x0010)) +
                                  BiffWriter::record(0x0042, le16(1252)) +
                                  BiffWriter::record(0x0000, le16(0) + le16(2) + le16(0) + le16(2)) +
                                  BiffWriter::record(0x0003, le16(0) + le16(0) + QByteArray(3, '\0') + number) +
                                  BiffWriter::record(0x0004, le16(1) + le16(1) + QByteArray(3, '\0') + "\x05Hello") +
                                  BiffWriter::record(0x000A, {});
        Result<Sheet> read = readSheetAt(stream, 0);
        QVERIFY2(read.isOk(), qPrintable(read.message()));
        QCOMPARE(read->rows, (Rows{{u"12"_s}, {QString(), u"Hello"_s}}));
    }

    // The regular compound file gives the stream back followed by zeros up to 4096 bytes. The
    // mini-stream file gives back exactly its bytes.
    void compoundFilesGiveBackTheirStream() {
        BiffWriter writer;
        writer.addSheet(u"Sheet1"_s);
        writer.setText(0, 0, u"x"_s);
        const QByteArray stream = writer.workbookStream();
        // This assumes the one-cell workbook stream is shorter than 4096 bytes.
        const QByteArray padded = stream + QByteArray(4096 - stream.size(), '\0');
        const QStringList names{u"Workbook"_s};
        CompoundFile regular;
        QVERIFY(regular.open(BiffWriter::compoundFile(stream)));
        QCOMPARE(regular.stream(names).value_or(QByteArray()), padded);
        CompoundFile mini;
        QVERIFY(mini.open(BiffWriter::compoundFileWithMiniStream(stream)));
        QCOMPARE(mini.stream(names).value_or(QByteArray()), stream);
        // 100000 bytes is far above the mini-stream cutoff, so withSingleStream has to lay it out
        // in regular sectors. Reading it back must give exactly those bytes, and no entry named
        // "Book" may exist.
        const QByteArray large(100000, 'z');
        CompoundFile rewrapped;
        QVERIFY(rewrapped.open(CompoundFile::withSingleStream(u"Workbook"_s, large)));
        QCOMPARE(rewrapped.stream(names).value_or(QByteArray()), large);
        QVERIFY(!rewrapped.hasEntry(u"Book"_s));
    }

    // Each row pairs a damaged or unsupported file with the exact message the reader must return,
    // pinning every check to its own wording. Most messages share the damaged prefix.
    void refusesWhatFreeXlWouldMishandle_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        const QString damaged = u"แฟ้ม \"book.xls\" เสียหายหรือไม่ใช่แฟ้ม Excel ที่ถูกต้อง: "_s;
        {
            // Each of three sheets drops the writer's extent for one claiming 65536 rows by 256
            // columns. That is 16,777,216 cells per sheet, so any one of them alone already passes
            // the 8,388,608-cell limit in the message.
            BiffWriter w;
            for (int s = 0; s < 3; ++s) {
                w.addSheet(u"S%1"_s.arg(s));
                w.omitDimension();
                w.addSheetRecord(0x0200, dimension(65536, 256));
            }
            QTest::newRow("sheets claiming millions of cells")
                << w.build() << u"แฟ้ม \"book.xls\" มีข้อมูลมากเกินกว่าที่อ่านได้: มีเกิน 8,388,608 ช่อง"_s;
        }
        {
            // Serial day 2e9 lies about 5.5 million years past the date system's start, far beyond
            // year 9999. Formatting it as a date must fail rather than produce a date.
            BiffWriter w;
            addDateFormats(w);
            w.addSheet(u"S"_s);
            w.setNumber(0, 0, 2e9);
            QTest::newRow("a date a million years on") << w.build() << damaged + u"มีวันที่เกินปี ค.ศ. 9999 ในแฟ้ม"_s;
        }
        {
            // The same bound must hold when the number arrives through the Rk encoding. Here
            // 500000000 days is roughly 1.4 million years.
            BiffWriter w;
            addDateFormats(w);
            w.addSheet(u"S"_s);
            w.setNumber(0, 0, 500000000, BiffWriter::NumberKind::Rk);
            QTest::newRow("an RK date a million years on") << w.build() << damaged + u"มีวันที่เกินปี ค.ศ. 9999 ในแฟ้ม"_s;
        }
        {
            // The global record of type 0x002F carries a 16-bit zero and four zero bytes. It must
            // stop the read with the password message before any sheet is read.
            BiffWriter w;
            w.addGlobalRecord(0x002F, le16(0) + QByteArray(4, '\0'));
            w.addSheet(u"S"_s);
            QTest::newRow("password")
                << w.build() << u"แฟ้ม \"book.xls\" ตั้งรหัสผ่านไว้ ให้เปิดแฟ้มใน Excel เอารหัสผ่านออก แล้วบันทึกแฟ้มใหม่ก่อน"_s;
        }
        // A compound file whose stream is EncryptedPackage, the way a password-protected .xlsx is
        // stored, gets the same password message.
        QTest::newRow("encrypted xlsx package")
            << BiffWriter::compoundFile(QByteArray(5000, 'e'), u"EncryptedPackage"_s)
            << u"แฟ้ม \"book.xls\" ตั้งรหัสผ่านไว้ ให้เปิดแฟ้มใน Excel เอารหัสผ่านออก แล้วบันทึกแฟ้มใหม่ก่อน"_s;
        // A compound file holding only a WordDocument stream has no workbook, and is reported as
        // another kind of document saved as .xls.
        QTest::newRow("another kind of document")
            << BiffWriter::compoundFile(QByteArray(5000, 'w'), u"WordDocument"_s)
            << damaged + u"ไม่พบข้อมูลสมุดงานในแฟ้ม (อาจเป็นเอกสารชนิดอื่นที่บันทึกเป็น .xls)"_s;
        {
            BiffWriter w;
            w.addSheet(u"S"_s);
            w.setText(0, 0, u"ก"_s);
            QByteArray stream = w.workbookStream();
            // The shared-string table says it holds a million strings.
            const qsizetype sst = stream.indexOf(QByteArray::fromHex("fc00"));
            le::put32(stream.data() + sst + 8, 1000000);
            QTest::newRow("string table claiming too much")
                << BiffWriter::compoundFile(stream) << damaged + u"ตารางข้อความในแฟ้มระบุจำนวนข้อความเกินจริง"_s;
        }
        {
            BiffWriter w;
            // 9000 payload bytes in one record exceeds the 8224-byte BIFF8 record limit.
            w.addGlobalRecord(0x00EB, QByteArray(9000, 'x'));
            w.addSheet(u"S"_s);
            QTest::newRow("record over the format's limit")
                << w.build() << damaged + u"ระเบียนข้อมูลยาวเกินกว่าที่รูปแบบ .xls กำหนด"_s;
        }
        {
            BiffWriter w;
            w.addSheet(u"S"_s);
            // The fields are row 0, column 0, format 15 and a character count of 500. Only a flag
            // byte and three characters follow, so reading the count would run past the record.
            w.addSheetRecord(0x0204, le16(0) + le16(0) + le16(15) + le16(500) + QByteArray("\0abc", 4));
            QTest::newRow("text longer than its record")
                << w.build() << damaged + u"ข้อความในแฟ้มยาวเกินระเบียนที่บรรจุ"_s;
        }
        {
            BiffWriter w;
            w.addSheet(u"S"_s);
            w.setText(0, 0, u"x"_s);
            // One short text cell keeps the workbook stream small, so a sector number of
            // 0x00FFFFFF lies far beyond any sector the file has.
            QByteArray file = w.build();
            // The first sector of the workbook stream points past the end of the file.
            le::put32(file.data() + file.size() - 512, 0x00FFFFFF);
            QTest::newRow("broken sector chain") << file << damaged + u"โครงสร้างแฟ้ม .xls เสียหาย"_s;
        }
        {
            BiffWriter w;
            w.addSheet(u"S"_s);
            // Offset 30 of a compound-file header holds the sector-size exponent, which the format
            // allows only as 9 or 12, meaning 512 or 4096 bytes.
            QByteArray file = w.build();
            le::put16(file.data() + 30, 7);  // sector size 128: not a valid compound file
            QTest::newRow("bad header") << file << damaged + u"โครงสร้างแฟ้ม .xls เสียหาย"_s;
        }
        {
            BiffWriter w;
            w.addSheet(u"S"_s);
            w.setText(0, 0, u"ก"_s);
            // The second cell record is at row 3, column 93, with format 15 and the single
            // character x. It sits far from the only other cell, A1.
            w.addSheetRecord(0x0204, le16(3) + le16(93) + le16(15) + le16(1) + QByteArray("\0x", 2));
            QTest::newRow("a cell outside the sheet's extent")
                << w.build() << damaged + u"มีข้อมูลอยู่นอกขนาดที่แผ่นงานระบุไว้"_s;
        }
        {
            BiffWriter w;
            w.addSheet(u"S"_s);
            w.setText(0, 0, u"ก"_s);
            QByteArray stream = w.workbookStream();
            const qsizetype sheetList = stream.indexOf(QByteArray::fromHex("8500"));
            // The sheet-list record's payload begins after its 4-byte header with the sheet's
            // offset in the stream. Moving that offset 4 bytes earlier takes it off the sheet's
            // start.
            le::put32(stream.data() + sheetList + 4, le::u32(stream, sheetList + 4) - 4);
            QTest::newRow("a sheet list pointing between records")
                << BiffWriter::compoundFile(stream) << damaged + u"รายการแผ่นงานชี้ไปยังตำแหน่งที่ไม่ถูกต้อง"_s;
        }
        {
            BiffWriter w;
            w.addSheet(u"S"_s);
            // A sheet-list record with offset 0 and the one-character name T is placed among the
            // sheet's records instead of the workbook globals.
            w.addSheetRecord(0x0085, le32(0) + QByteArray("\0\0\1\0T", 5));
            QTest::newRow("a sheet list inside a sheet")
                << w.build() << damaged + u"รายการแผ่นงานอยู่ผิดตำแหน่งในแฟ้ม"_s;
        }
        {
            BiffWriter w;
            w.addSheet(u"S"_s);
            w.setText(0, 0, u"ก"_s, BiffWriter::TextKind::Label);
            QByteArray stream = w.workbookStream();
            // The workbook part loses its end, so the sheet that follows never begins.
            const qsizetype sheetList = stream.indexOf(QByteArray::fromHex("8500"));
            const quint32 sheetStart = le::u32(stream, sheetList + 4);
            // This rewrites the type of the record just before the sheet's start, so the globals
            // never close. The expected message matches a misplaced sheet offset.
            le::put16(stream.data() + sheetStart - 4, 0x0A2D);
            QTest::newRow("a workbook part without its end")
                << BiffWriter::compoundFile(stream) << damaged + u"รายการแผ่นงานชี้ไปยังตำแหน่งที่ไม่ถูกต้อง"_s;
        }
        {
            // A Label text and then a default-kind text both land on A1. The second record for the
            // same row and column must be refused rather than overwrite the first.
            BiffWriter w;
            w.addSheet(u"S"_s);
            w.setText(0, 0, u"ก"_s, BiffWriter::TextKind::Label);
            w.setText(0, 0, u"ข"_s);
            QTest::newRow("the same cell twice") << w.build() << damaged + u"มีช่องข้อมูลเดียวกันซ้ำกันในแผ่นงาน"_s;
        }
        {
            // The writer keeps its own extent here, so the added 10-by-2 DIMENSION is a second
            // one.
            BiffWriter w;
            w.addSheet(u"S"_s);
            w.setText(0, 0, u"ก"_s);
            w.addSheetRecord(0x0200, dimension(10, 2));
            QTest::newRow("two sheet extents") << w.build() << damaged + u"ขนาดของแผ่นงานระบุซ้ำซ้อน"_s;
        }
        {
            // A second string table with both counts zero is added beside the one the workbook
            // already has.
            BiffWriter w;
            w.addSheet(u"S"_s);
            w.setText(0, 0, u"ก"_s);
            w.addGlobalRecord(0x00FC, le32(0) + le32(0));
            QTest::newRow("two string tables") << w.build() << damaged + u"ตารางข้อความในแฟ้มซ้ำซ้อน"_s;
        }
        {
            BiffWriter w;
            w.addSheet(u"S"_s);
            w.setText(0, 0, u"ก"_s);
            QByteArray stream = w.workbookStream();
            // A second workbook-globals part where the sheet begins.
            const qsizetype sheetList = stream.indexOf(QByteArray::fromHex("8500"));
            const quint32 sheetStart = le::u32(stream, sheetList + 4);
            // Offset 6 is the type field of the sheet's opening record, after its 4-byte header
            // and 2-byte version.
            le::put16(stream.data() + sheetStart + 6, 0x0005);
            QTest::newRow("two workbook parts")
                << BiffWriter::compoundFile(stream) << damaged + u"ข้อมูลสมุดงานในแฟ้มซ้ำซ้อน"_s;
        }
        {
            // A stream made of one unknown record has no opening record for the workbook globals
            // at all.
            QByteArray stream = BiffWriter::record(0x1234, QByteArray(10, 'x'));
            QTest::newRow("no workbook start") << BiffWriter::compoundFile(stream)
                                               << damaged + u"ไม่พบจุดเริ่มต้นของข้อมูลสมุดงาน"_s;
        }
    }

    // Only sheet 0 is read. The failure may come from open or from readSheet, since readSheetAt
    // passes either on, and only the message text is compared.
    void refusesWhatFreeXlWouldMishandle() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        Result<Sheet> read = readSheetAt(bytes, 0);
        QVERIFY(!read.isOk());
        QCOMPARE(read.message(), message);
    }
};

QTEST_GUILESS_MAIN(XlsReaderTest)
#include "test_xls_reader.moc"
