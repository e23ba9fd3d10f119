// The .xlsx writer, read back through the program's own .xlsx reader: Thai text as written, blanks kept at both
// ends, markup and control characters, gaps, columns past Z, the sheet's name, and a file written whole.
#include <zip.h>

#include <QTemporaryDir>
#include <QTest>

#include "sheets/workbook.h"
#include "sheets/xlsx_reader.h"
#include "sheets/xlsx_writer.h"

using namespace velloq;
using namespace Qt::StringLiterals;

using Rows = std::vector<QStringList>;
// Registers the row-list type with Qt's meta-type system, so QTest::addColumn<Rows> and QFETCH can
// carry whole sheets through the data-driven rows below.
Q_DECLARE_METATYPE(Rows)

namespace {

// Opens the written bytes under a fixed file name and requires exactly one sheet. If there are
// more or fewer, it fails with the sheet names joined by commas. Otherwise it reads sheet 0 with
// default options. Any failure comes back as the Status in place of a sheet, so callers need only
// check isOk().
Result<Sheet> readBack(const QByteArray& bytes) {
    XlsxReader reader(u"results.xlsx"_s);
    if (Status s = reader.open(bytes); !s) return s;
    if (reader.sheetNames().size() != 1) return Status::error(u"sheets: %1"_s.arg(reader.sheetNames().join(u',')));
    return reader.readSheet(0, {});
}

// The text of one part of the package.
QByteArray partOf(const QByteArray& package, const char* name) {
    // libzip fills this error record while opening; it must be initialised first and finished
    // afterwards. Its text is not used, since a failed open is shown by the null archive.
    zip_error_t error;
    zip_error_init(&error);
    // A freep of 0 means libzip does not free the buffer: the bytes stay owned by package, which
    // outlives the archive within this function.
    zip_source_t* source = zip_source_buffer_create(package.constData(), zip_uint64_t(package.size()), 0, &error);
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    zip_error_fini(&error);
    // A package libzip cannot open yields an empty array, so every contains() check made on it
    // fails.
    if (!archive) return {};
    QByteArray out;
    zip_stat_t st;
    // A part missing from the package also gives an empty result; otherwise the buffer is sized
    // from the stat before reading.
    if (zip_stat(archive, name, 0, &st) == 0) {
        zip_file_t* f = zip_fopen(archive, name, 0);
        out.resize(qsizetype(st.size));
        // A short read clears the buffer, so a partly read part can never satisfy a check.
        if (f && zip_fread(f, out.data(), st.size) != zip_int64_t(st.size)) out.clear();
        if (f) zip_fclose(f);
    }
    zip_close(archive);
    return out;
}

}  // namespace

class XlsxWriterTest : public QObject {
    Q_OBJECT

  private slots:
    // Each row pairs the sheet written with the sheet expected back. Here they are always
    // identical, so any change the writer or reader makes to the text shows as a mismatch.
    void cellsReadBackAsWritten_data() {
        QTest::addColumn<Rows>("rows");
        QTest::addColumn<Rows>("expected");
        // The last cell has doubled spaces inside and ends in a space, so blanks must survive both
        // inside and at the end.
        QTest::newRow("Thai heading and a result row")
            << Rows{{u"รหัส"_s, u"คำนำหน้าชื่อ"_s, u"ชื่อ-นามสกุล"_s, u"คะแนนจุดประสงค์"_s},
                    {u"10001"_s, u"ด.ญ."_s, u"สมศรี ใจดี"_s, u"BO  1 คะแนน  1  เต็ม  2 "_s}}
            << Rows{{u"รหัส"_s, u"คำนำหน้าชื่อ"_s, u"ชื่อ-นามสกุล"_s, u"คะแนนจุดประสงค์"_s},
                    {u"10001"_s, u"ด.ญ."_s, u"สมศรี ใจดี"_s, u"BO  1 คะแนน  1  เต็ม  2 "_s}};
        QTest::newRow("markup, quotes and line breaks")
            << Rows{{u"a<b>&c"_s, u"\"ข\" 'ค'"_s, u"บรรทัด1\nบรรทัด2"_s, u"cr\r\nlf"_s}}
            << Rows{{u"a<b>&c"_s, u"\"ข\" 'ค'"_s, u"บรรทัด1\nบรรทัด2"_s, u"cr\r\nlf"_s}};
        // An empty middle cell, a wholly empty row and a leading empty cell must come back in
        // place as empty strings, with no later cell moved left.
        QTest::newRow("gaps stay empty cells") << Rows{{u"A"_s, QString(), u"C"_s}, {}, {QString(), u"B3"_s}}
                                               << Rows{{u"A"_s, QString(), u"C"_s}, {}, {QString(), u"B3"_s}};
        // The first cell has the shape of the format's own character escapes and must come back
        // unchanged, not decoded. The others carry a tab and the control character with code 7.
        QTest::newRow("escape-looking text and control characters")
            << Rows{{u"_x0041_"_s, u"tab\there"_s, u"bell"_s + QChar(7)}}
            << Rows{{u"_x0041_"_s, u"tab\there"_s, u"bell"_s + QChar(7)}};
    }
    void cellsReadBackAsWritten() {
        QFETCH(Rows, rows);
        QFETCH(Rows, expected);
        // The sheet gets a name, the rows, no column widths and a true heading flag; the name must
        // survive the round trip as well as the cells.
        auto bytes = xlsxBytes({u"ผลสอบ"_s, rows, {}, true});
        QVERIFY2(bytes.isOk(), qPrintable(bytes.message()));
        auto sheet = readBack(bytes.value());
        QVERIFY2(sheet.isOk(), qPrintable(sheet.message()));
        QCOMPARE(sheet->name, u"ผลสอบ"_s);
        QCOMPARE(sheet->rows, expected);
    }

    // Column 27 is AA, column 53 BA: the reader places them by their references.
    void columnsPastZ() {
        // Sixty cells numbered 0 to 59 fill columns A to BH. Index 26 is the 27th column, AA;
        // index 52 is the 53rd, BA; index 59 is the 60th, 2×26+8, BH.
        QStringList row;
        for (int c = 0; c < 60; ++c) row << QString::number(c);
        auto bytes = xlsxBytes({u"wide"_s, {row}, {}, false});
        QVERIFY(bytes.isOk());
        // The raw sheet XML is checked for the references themselves; only then must the reader
        // put every cell back in order.
        const QByteArray xml = partOf(bytes.value(), "xl/worksheets/sheet1.xml");
        QVERIFY(xml.contains("r=\"AA1\""));
        QVERIFY(xml.contains("r=\"BA1\""));
        QVERIFY(xml.contains("r=\"BH1\""));
        auto sheet = readBack(bytes.value());
        QVERIFY(sheet.isOk());
        QCOMPARE(sheet->rows.front(), row);
    }

    // The heading row is bold, the widths are written, and a sheet name with forbidden characters is mended.
    void headingWidthsAndName() {
        // The name holds '/' and ':', each of which comes back as '_'. Widths 12.5 and 30 are for
        // the first two columns, and the true flag makes the first row a heading.
        auto bytes = xlsxBytes({u"ผล/สอบ:ม.1"_s, {{u"หัว"_s}, {u"ค่า"_s}}, {12.5, 30}, true});
        QVERIFY(bytes.isOk());
        const QByteArray sheetXml = partOf(bytes.value(), "xl/worksheets/sheet1.xml");
        // Only the heading cell carries style index 1, and styles.xml must define a bold font; the
        // second row's cell has no s attribute at all.
        QVERIFY(sheetXml.contains("<c r=\"A1\" t=\"inlineStr\" s=\"1\">"));
        QVERIFY(sheetXml.contains("<c r=\"A2\" t=\"inlineStr\">"));
        // The width is written as given, 12.5, with customWidth set so the reader keeps it.
        QVERIFY(sheetXml.contains("<col min=\"1\" max=\"1\" width=\"12.5\" customWidth=\"1\"/>"));
        QVERIFY(partOf(bytes.value(), "xl/styles.xml").contains("<b/>"));
        auto sheet = readBack(bytes.value());
        QVERIFY(sheet.isOk());
        QCOMPARE(sheet->name, u"ผล_สอบ_ม.1"_s);
    }

    void fileWrittenAndReadByPath() {
        // The temporary folder and the file with a Thai name inside it are removed when dir goes
        // out of scope; the sheet is then found again by its name.
        QTemporaryDir dir;
        const QString path = dir.filePath(u"ผลสอบ.xlsx"_s);
        QVERIFY(writeXlsx(path, {u"ผลสอบ"_s, {{u"รหัส"_s, u"ชื่อ"_s}, {u"1"_s, u"สมชาย"_s}}, {}, true}).isOk());
        auto sheet = readWorkbookSheet(path, u"ผลสอบ"_s);
        QVERIFY2(sheet.isOk(), qPrintable(sheet.message()));
        QCOMPARE(sheet->rows, (Rows{{u"รหัส"_s, u"ชื่อ"_s}, {u"1"_s, u"สมชาย"_s}}));
    }

    void unwritablePathIsReported() {
        QTemporaryDir dir;
        // The parent folder does not exist, so the write must fail and name that folder in its
        // message. No file may be left at the path.
        const QString path = dir.filePath(u"missing-folder/ผลสอบ.xlsx"_s);
        const Status s = writeXlsx(path, {u"ผลสอบ"_s, {{u"x"_s}}, {}, true});
        QVERIFY(!s.isOk());
        QVERIFY2(s.message().contains(u"missing-folder"_s), qPrintable(s.message()));
        QVERIFY(!QFile::exists(path));
    }
};

QTEST_APPLESS_MAIN(XlsxWriterTest)
#include "test_xlsx_writer.moc"
