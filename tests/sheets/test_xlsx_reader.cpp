// The .xlsx reader on packages written from XML text: cell kinds, positions, package layouts, damage and bounds.
#include <QTest>

#include <zip.h>

#include "sheets/sheet_builder.h"
#include "sheets/xlsx_part.h"
#include "sheets/xlsx_reader.h"
#include "sheet_fixtures.h"

using namespace velloq;
using namespace velloq::test;
using namespace Qt::StringLiterals;

using Rows = std::vector<QStringList>;
// Needed because readsCells_data carries Rows in a QTest data column.
Q_DECLARE_METATYPE(Rows)

namespace {

// Opens under book.xlsx by default, the name the expected messages quote. It returns a plain error
// when the workbook lists no sheets, so readSheet(0) is never asked for a missing index.
Result<Sheet> readFirstSheet(const QByteArray& bytes, const QString& fileName = u"book.xlsx"_s) {
    XlsxReader reader(fileName);
    if (Status s = reader.open(bytes); !s) return s;
    if (reader.sheetNames().isEmpty()) return Status::error(u"no sheets"_s);
    return reader.readSheet(0, {});
}

// Wraps cell XML in a row element numbered r, 1-based as in sheet XML; row(3, x) gives <row
// r="3">x</row>.
QString row(int r, const QString& cells) { return u"<row r=\"%1\">%2</row>"_s.arg(r).arg(cells); }

}  // namespace

class XlsxReaderTest : public QObject {
    Q_OBJECT

private slots:
    // Columns are the shared-string XML (empty means none set), the row XML placed in the sheet,
    // and the expected rows.
    void readsCells_data() {
        QTest::addColumn<QString>("sharedStrings");
        QTest::addColumn<QString>("rowsXml");
        QTest::addColumn<Rows>("expected");

        const QString plain = u"<si><t>รหัส</t></si><si><t>สมชาย</t></si>"_s;
        QTest::newRow("shared strings and numbers")
            << plain << row(1, sharedCell(u"A1"_s, 0) + sharedCell(u"B1"_s, 1) + numberCell(u"C1"_s, u"12"_s))
            << Rows{{u"รหัส"_s, u"สมชาย"_s, u"12"_s}};
        // The runs of a rich string are joined, and the xml:space="preserve" run keeps its
        // trailing space. The rPh phonetic run and phoneticPr are left out, giving "สมชาย ".
        QTest::newRow("rich runs without the phonetic run")
            << u"<si><r><rPr><b/></rPr><t>สม</t></r><r><t xml:space=\"preserve\">ชาย </t></r>"
               "<rPh sb=\"0\" eb=\"1\"><t>ignored</t></rPh><phoneticPr fontId=\"1\"/></si>"_s
            << row(1, sharedCell(u"A1"_s, 0)) << Rows{{u"สมชาย "_s}};
        // Apostrophe, ampersand and quotes in inline text must come back exactly as given.
        QTest::newRow("inline strings") << QString() << row(1, inlineCell(u"A1"_s, u"O'Brien & \"Co\""_s))
                                        << Rows{{u"O'Brien & \"Co\""_s}};
        QTest::newRow("inline rich runs")
            << QString() << row(1, u"<c r=\"A1\" t=\"inlineStr\"><is><r><t>ก</t></r><r><t>ข</t></r></is></c>"_s)
            << Rows{{u"กข"_s}};
        // Numbers come back the way a sheet displays them, not as written. 12.0 and 1.2E+1 both
        // become 12, 0.30000000000000004 is cut to 0.3 instead of its full digits, and -0 loses
        // its sign.
        QTest::newRow("numbers as the sheet shows them")
            << QString()
            << row(1, numberCell(u"A1"_s, u"12.0"_s) + numberCell(u"B1"_s, u"1.2E+1"_s) +
                          numberCell(u"C1"_s, u"0.30000000000000004"_s) + numberCell(u"D1"_s, u"-3"_s) +
                          numberCell(u"E1"_s, u"6012345678901"_s) + numberCell(u"F1"_s, u"12.5"_s) +
                          numberCell(u"G1"_s, u"-0"_s))
            << Rows{{u"12"_s, u"12"_s, u"0.3"_s, u"-3"_s, u"6012345678901"_s, u"12.5"_s, u"0"_s}};
        // t="b" maps 1 and 0 to TRUE and FALSE. Formula cells give their cached <v> value, never
        // the formula text. t="e" gives the error text as stored.
        QTest::newRow("booleans, formulas, errors")
            << QString()
            << row(1, u"<c r=\"A1\" t=\"b\"><v>1</v></c><c r=\"B1\" t=\"b\"><v>0</v></c>"
                      "<c r=\"C1\" t=\"str\"><f>A2&amp;\"x\"</f><v>ก x</v></c>"
                      "<c r=\"D1\"><f>1+1</f><v>2</v></c><c r=\"E1\" t=\"e\"><v>#N/A</v></c>"_s)
            << Rows{{u"TRUE"_s, u"FALSE"_s, u"ก x"_s, u"2"_s, u"#N/A"_s}};
        // The missing B1 becomes a null QString and the absent row 2 an empty list, so positions
        // follow the references.
        QTest::newRow("gaps between cells and rows")
            << QString() << row(1, inlineCell(u"A1"_s, u"a"_s) + inlineCell(u"C1"_s, u"c"_s)) +
                                row(3, numberCell(u"B3"_s, u"5"_s))
            << Rows{{u"a"_s, QString(), u"c"_s}, {}, {QString(), u"5"_s}};
        // Without an r attribute, a cell takes the column after the previous cell and a row takes
        // the index after the previous row.
        QTest::newRow("rows and cells without references")
            << QString()
            << u"<row><c t=\"inlineStr\"><is><t>a</t></is></c><c><v>1</v></c></row>"
               "<row><c><v>2</v></c></row>"_s
            << Rows{{u"a"_s, u"1"_s}, {u"2"_s}};
        // Cells are placed by their references even when C1 comes before A1 in the XML.
        QTest::newRow("cells out of order") << QString()
                                            << row(1, numberCell(u"C1"_s, u"3"_s) + numberCell(u"A1"_s, u"1"_s))
                                            << Rows{{u"1"_s, QString(), u"3"_s}};
        // Styled cells without a value and empty rows add nothing. The result ends after A1, with
        // no trailing null in row 1 and no rows 2 to 9.
        QTest::newRow("styled empty cells and empty rows at the end")
            << QString()
            << row(1, inlineCell(u"A1"_s, u"a"_s) + u"<c r=\"B1\" s=\"2\"/>"_s) + row(2, u"<c r=\"A2\" s=\"2\"/>"_s) +
                   u"<row r=\"9\" spans=\"1:3\"/>"_s
            << Rows{{u"a"_s}};
        // _x000D_ decodes to a carriage return, and _x005F_ stands for an underscore. So
        // "_x005F_x0041_" becomes the literal text "_x0041_" and is not decoded a second time.
        QTest::newRow("escaped characters")
            << u"<si><t>a_x000D_b</t></si><si><t>_x005F_x0041_</t></si>"_s
            << row(1, sharedCell(u"A1"_s, 0) + sharedCell(u"B1"_s, 1)) << Rows{{u"a\rb"_s, u"_x0041_"_s}};
    }

    // An empty sharedStrings column leaves the fixture's shared strings as they are.
    void readsCells() {
        QFETCH(QString, sharedStrings);
        QFETCH(QString, rowsXml);
        QFETCH(Rows, expected);
        XlsxFixture fixture;
        fixture.addSheet(u"Sheet1"_s, rowsXml);
        if (!sharedStrings.isEmpty()) fixture.setSharedStringsXml(sharedStrings);
        Result<Sheet> read = readFirstSheet(fixture.bytes());
        QVERIFY2(read.isOk(), qPrintable(read.message()));
        QCOMPARE(read->rows, expected);
    }

    void followsThePackageRelationships() {
        // The workbook part in an unusual place, targets absolute and relative with "..", a chart sheet between
        // the worksheets, a name with an entity, and the strict namespaces.
        const QString strictRel = u"http://purl.oclc.org/ooxml/officeDocument/relationships"_s;
        const QString pkgRel = u"http://schemas.openxmlformats.org/package/2006/relationships"_s;
        const QString main = u"http://purl.oclc.org/ooxml/spreadsheetml/main"_s;
        auto sheetXml = [&](const QString& text) {
            return (u"<worksheet xmlns=\"%1\"><sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>%2</t></is>"
                    "</c></row></sheetData></worksheet>"_s.arg(main, text))
                .toUtf8();
        };
        // The workbook sits at book/main.xml, reached by an absolute target. Its sheet targets
        // resolve against book/, so "../sheets/two%20b.xml" names the part "sheets/two b.xml" once
        // %20 is decoded. No part exists for the chart sheet's target, and the external hyperlink
        // must be skipped.
        const Parts parts{
            {u"_rels/.rels"_s,
             (u"<Relationships xmlns=\"%1\"><Relationship Id=\"r1\" Type=\"%2/officeDocument\" "
              "Target=\"/book/main.xml\"/></Relationships>"_s.arg(pkgRel, strictRel))
                 .toUtf8()},
            {u"book/main.xml"_s,
             (u"<workbook xmlns=\"%1\" xmlns:x=\"%2\"><sheets><sheet name=\"A &amp; B\" sheetId=\"1\" x:id=\"a\"/>"
              "<sheet name=\"กราฟ\" sheetId=\"2\" x:id=\"b\"/><sheet name=\"ม.2\" sheetId=\"3\" x:id=\"c\"/>"
              "</sheets></workbook>"_s.arg(main, strictRel))
                 .toUtf8()},
            {u"book/_rels/main.xml.rels"_s,
             (u"<Relationships xmlns=\"%1\">"
              "<Relationship Id=\"a\" Type=\"%2/worksheet\" Target=\"/sheets/one.xml\"/>"
              "<Relationship Id=\"b\" Type=\"%2/chartsheet\" Target=\"charts/c.xml\"/>"
              "<Relationship Id=\"c\" Type=\"%2/worksheet\" Target=\"../sheets/two%20b.xml\"/>"
              "<Relationship Id=\"h\" Type=\"%2/hyperlink\" Target=\"http://example.com/\" TargetMode=\"External\"/>"
              "</Relationships>"_s.arg(pkgRel, strictRel))
                 .toUtf8()},
            {u"sheets/one.xml"_s, sheetXml(u"หนึ่ง"_s)},
            {u"sheets/two b.xml"_s, sheetXml(u"สอง"_s)},
        };
        XlsxReader reader(u"odd.xlsx"_s);
        Status opened = reader.open(zipArchive(parts));
        QVERIFY2(opened.isOk(), qPrintable(opened.message()));
        // The chart sheet is dropped from the names, so index 1 is ม.2 rather than กราฟ. The &amp;
        // in the first name comes back as a plain ampersand.
        QCOMPARE(reader.sheetNames(), (QStringList{u"A & B"_s, u"ม.2"_s}));
        Result<Sheet> second = reader.readSheet(1, {});
        QVERIFY2(second.isOk(), qPrintable(second.message()));
        QCOMPARE(second->rows, (Rows{{u"สอง"_s}}));
    }

    void findsSharedStringsWithoutARelationship() {
        XlsxFixture fixture;
        fixture.addSheet(u"Sheet1"_s, row(1, sharedCell(u"A1"_s, 0)));
        fixture.setSharedStrings({u"ก"_s});
        Parts parts = fixture.parts();
        // Renaming the relationship element hides the shared-strings part from the relationships,
        // yet the reader must still find it.
        for (auto& [name, content] : parts) {
            if (name == u"xl/_rels/workbook.xml.rels")
                content.replace("<Relationship Id=\"rIdS\"", "<Other Id=\"rIdS\"");
        }
        Result<Sheet> read = readFirstSheet(zipArchive(parts));
        QVERIFY2(read.isOk(), qPrintable(read.message()));
        QCOMPARE(read->rows, (Rows{{u"ก"_s}}));
    }

    // Ten thousand rows make the sheet part long enough to be read over several chunks, so rows
    // split across chunk boundaries must be joined correctly. Column B is never written, so each
    // expected row has a null in the middle.
    void readsTenThousandRowsAcrossReadChunks() {
        QString xml;
        for (int r = 1; r <= 10000; ++r)
            xml += row(r, numberCell(u"A%1"_s.arg(r), QString::number(640000 + r)) +
                              inlineCell(u"C%1"_s.arg(r), u"นักเรียน %1"_s.arg(r)));
        XlsxFixture fixture;
        fixture.addSheet(u"Sheet1"_s, xml);
        Result<Sheet> read = readFirstSheet(fixture.bytes());
        QVERIFY2(read.isOk(), qPrintable(read.message()));
        QCOMPARE(read->rows.size(), size_t(10000));
        for (int r = 0; r < 10000; ++r) {
            const QStringList expected{QString::number(640001 + r), QString(), u"นักเรียน %1"_s.arg(r + 1)};
            if (read->rows[size_t(r)] != expected) QFAIL(qPrintable(u"row %1 differs"_s.arg(r + 1)));
        }
    }

    // Errors in the package or workbook use prefix. Errors inside the sheet use sheetPrefix,
    // followed by the cell or row in parentheses where one is known.
    void failsWithAClearMessage_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        const QString prefix = u"แฟ้ม \"book.xlsx\" เสียหายหรือไม่ใช่แฟ้ม Excel ที่ถูกต้อง: "_s;
        const QString sheetPrefix = u"อ่านแฟ้ม \"book.xlsx\" แผ่นงาน \"Sheet1\" ไม่ได้"_s;
        {
            XlsxFixture f;
            f.addSheet(u"Sheet1"_s, row(1, numberCell(u"A1"_s, u"1"_s)));
            f.removePart(u"xl/workbook.xml"_s);
            QTest::newRow("no workbook part") << f.bytes() << prefix + u"ไม่พบส่วน xl/workbook.xml ในแฟ้ม"_s;
        }
        {
            XlsxFixture f;
            f.addSheet(u"Sheet1"_s, row(1, numberCell(u"A1"_s, u"1"_s)));
            f.removePart(u"xl/worksheets/sheet1.xml"_s);
            QTest::newRow("no sheet part")
                << f.bytes() << sheetPrefix + u": ไม่พบส่วน xl/worksheets/sheet1.xml ในแฟ้ม"_s;
        }
        {
            XlsxFixture f;
            f.addSheet(u"Sheet1"_s, u"<row r=\"1\">\n<c r=\"A1\"><v>1</v></c>\n<row>"_s);
            QTest::newRow("malformed sheet")
                << f.bytes() << sheetPrefix + u": ข้อมูลในส่วน xl/worksheets/sheet1.xml ผิดรูปแบบที่บรรทัด 3"_s;
        }
        {
            XlsxFixture f;
            // Index 7 asks for the eighth string while the table holds one. A1's valid index 0
            // comes first, so the message names B2.
            f.addSheet(u"Sheet1"_s, row(1, sharedCell(u"A1"_s, 0)) + row(2, sharedCell(u"B2"_s, 7)));
            f.setSharedStrings({u"ก"_s});
            QTest::newRow("shared string out of range")
                << f.bytes() << sheetPrefix + u" (ช่อง B2): อ้างถึงข้อความลำดับที่ 7 ซึ่งไม่มีในแฟ้ม"_s;
        }
        {
            XlsxFixture f;
            // Rows are numbered from 1, so A0 names no cell, and the message locates it by its row
            // element, the second.
            f.addSheet(u"Sheet1"_s, row(1, numberCell(u"A1"_s, u"1"_s)) + row(2, numberCell(u"A0"_s, u"2"_s)));
            QTest::newRow("bad cell reference")
                << f.bytes() << sheetPrefix + u" (แถวที่ 2): ตำแหน่งช่อง \"A0\" ไม่ถูกต้อง"_s;
        }
        {
            XlsxFixture f;
            // 1,048,576 is the last row of a sheet, so 1048577 is one past it. The message locates
            // it as the first row element.
            f.addSheet(u"Sheet1"_s, u"<row r=\"1048577\"><c><v>1</v></c></row>"_s);
            QTest::newRow("row past the last") << f.bytes() << sheetPrefix + u" (แถวที่ 1): เลขแถว \"1048577\" ไม่ถูกต้อง"_s;
        }
        {
            // 300 rows each reaching column XFD would make almost five million cells.
            QString xml;
            // XFD is column 16,384, so 300 × 16,384 = 4,915,200 cells passes the 4,000,000 limit.
            // This message has its own wording, without sheetPrefix.
            for (int r = 1; r <= 300; ++r) xml += row(r, numberCell(u"XFD%1"_s.arg(r), u"1"_s));
            XlsxFixture f;
            f.addSheet(u"Sheet1"_s, xml);
            QTest::newRow("too many cells")
                << f.bytes()
                << u"แผ่นงาน \"Sheet1\" ในแฟ้ม \"book.xlsx\" มีข้อมูลมากเกินกว่าที่อ่านได้: มีเกิน 4,000,000 ช่อง"_s;
        }
        {
            XlsxFixture f;
            // XFE is column 16,385, one past the last column, XFD.
            f.addSheet(u"Sheet1"_s, row(1, numberCell(u"XFE1"_s, u"1"_s)));
            QTest::newRow("column past XFD") << f.bytes() << sheetPrefix + u" (แถวที่ 1): ตำแหน่งช่อง \"XFE1\" ไม่ถูกต้อง"_s;
        }
        // A zip local-file signature followed by junk must fail as an unreadable package.
        QTest::newRow("not a zip at all") << QByteArray("PK\x03\x04 and then nothing useful")
                                          << prefix + u"อ่านโครงสร้างแฟ้ม .xlsx ไม่ได้"_s;
    }

    void failsWithAClearMessage() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        Result<Sheet> read = readFirstSheet(bytes);
        QVERIFY(!read.isOk());
        QCOMPARE(read.message(), message);
    }

    void stopsAPartThatUnpacksPastItsLimit() {
        // A part of 3 MB read under a limit of 1 MB: refused once the limit is passed, not read to its end.
        const QByteArray big = "<sst>" + QByteArray(3 * 1024 * 1024, ' ') + "</sst>";
        const QByteArray archiveBytes = zipArchive({{u"x.xml"_s, big}});
        zip_error_t error;
        zip_error_init(&error);
        // The buffer is created with freep 0, so archiveBytes keeps owning the data and must
        // outlive archive until zip_discard below.
        zip_source_t* source =
            zip_source_buffer_create(archiveBytes.constData(), zip_uint64_t(archiveBytes.size()), 0, &error);
        zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
        QVERIFY(archive);
        {
            // Under a 1 MiB limit, the part's 3 MiB of spaces must end in an Invalid token and the
            // size message.
            XlsxPart part(archive, u"big.xlsx"_s, u"x.xml"_s, 1024 * 1024);
            QVERIFY(part.open().isOk());
            QXmlStreamReader::TokenType token;
            while ((token = part.next()) != QXmlStreamReader::Invalid && token != QXmlStreamReader::EndDocument) {
            }
            QCOMPARE(token, QXmlStreamReader::Invalid);
            QCOMPARE(part.status().message(),
                     u"แฟ้ม \"big.xlsx\" มีข้อมูลมากเกินกว่าที่อ่านได้: ส่วน x.xml ขยายออกได้เกิน 1 เมกะไบต์"_s);
            // Allowing at most 64 KiB beyond the limit shows that reading stopped early instead of
            // running through all 3 MiB.
            QVERIFY(part.bytesRead() <= 1024 * 1024 + 64 * 1024);
        }
        {
            // With 4 MiB allowed, the same part reads through to EndDocument, so the failure above
            // comes from the limit alone.
            XlsxPart part(archive, u"big.xlsx"_s, u"x.xml"_s, 4 * 1024 * 1024);
            QVERIFY(part.open().isOk());
            QXmlStreamReader::TokenType token;
            while ((token = part.next()) != QXmlStreamReader::Invalid && token != QXmlStreamReader::EndDocument) {
            }
            QCOMPARE(token, QXmlStreamReader::EndDocument);
        }
        // Closes the archive without writing anything back; the buffer source goes with it.
        zip_discard(archive);
    }

    // References parse to a zero-based row and column, with letters in either case. Letters count
    // in base 26 with A as 1, and 1 is then subtracted. For XFD, 24·676 + 6·26 + 4 = 16384 gives
    // column 16383, and row 1048576 gives 1048575. Four letters, a missing part or trailing text
    // make the reference invalid.
    void parsesCellReferences_data() {
        QTest::addColumn<QString>("reference");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<qint64>("row");
        QTest::addColumn<qint64>("column");
        QTest::newRow("A1") << u"A1"_s << true << qint64(0) << qint64(0);
        QTest::newRow("b12 lower case") << u"b12"_s << true << qint64(11) << qint64(1);
        QTest::newRow("AA10") << u"AA10"_s << true << qint64(9) << qint64(26);
        QTest::newRow("XFD1048576") << u"XFD1048576"_s << true << qint64(1048575) << qint64(16383);
        QTest::newRow("no row") << u"AB"_s << false << qint64(0) << qint64(0);
        QTest::newRow("no column") << u"12"_s << false << qint64(0) << qint64(0);
        QTest::newRow("row 0") << u"A0"_s << false << qint64(0) << qint64(0);
        QTest::newRow("four letters") << u"ABCD1"_s << false << qint64(0) << qint64(0);
        QTest::newRow("trailing text") << u"A1x"_s << false << qint64(0) << qint64(0);
    }

    // r and c start at -1 and are compared only when the reference is valid, so nothing is assumed
    // about them after a failure.
    void parsesCellReferences() {
        QFETCH(QString, reference);
        QFETCH(bool, valid);
        qint64 r = -1, c = -1;
        QCOMPARE(parseCellReference(reference, r, c), valid);
        if (valid) {
            QFETCH(qint64, row);
            QFETCH(qint64, column);
            QCOMPARE(r, row);
            QCOMPARE(c, column);
        }
    }
};

QTEST_GUILESS_MAIN(XlsxReaderTest)
#include "test_xlsx_reader.moc"
