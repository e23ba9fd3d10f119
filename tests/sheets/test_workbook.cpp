// Reading a sheet through the public entry points: each format, sheet choice, and the messages for bad files.
#include <QTemporaryDir>
#include <QTest>

#include "biff_writer.h"
#include "sheets/sheet_builder.h"
#include "sheets/workbook.h"
#include "sheet_fixtures.h"

using namespace velloq;
using namespace velloq::test;
using namespace Qt::StringLiterals;

using Rows = std::vector<QStringList>;
// Lets Rows be used as a QTest data column.
Q_DECLARE_METATYPE(Rows)

class WorkbookTest : public QObject {
    Q_OBJECT

private:
    // One temporary folder serves the whole test case. Every fixture file is written into it, and
    // all are removed with it when the test object is destroyed.
    QTemporaryDir m_dir;

    // Writes bytes under name in that folder and returns the path; writing again under the same
    // name replaces the earlier file. A failed write ends the run, since every test needs its
    // file.
    QString file(const QString& name, const QByteArray& bytes) {
        const QString path = m_dir.filePath(name);
        if (!writeFile(path, bytes)) qFatal("cannot write a fixture");
        return path;
    }

    // Two sheets, the first with a Thai name, each holding one inline text in A1, so the first
    // cell read shows which sheet was chosen.
    static QByteArray twoSheetXlsx() {
        XlsxFixture fixture;
        fixture.addSheet(u"ม.1"_s, u"<row r=\"1\">"_s + inlineCell(u"A1"_s, u"หนึ่ง"_s) + u"</row>"_s);
        fixture.addSheet(u"Sheet2"_s, u"<row r=\"1\">"_s + inlineCell(u"A1"_s, u"สอง"_s) + u"</row>"_s);
        return fixture.bytes();
    }

    // The same two sheets written as .xls through BiffWriter, so both formats answer the same
    // sheet choices.
    static QByteArray twoSheetXls() {
        BiffWriter writer;
        writer.addSheet(u"ม.1"_s);
        writer.setText(0, 0, u"หนึ่ง"_s);
        writer.addSheet(u"Sheet2"_s);
        writer.setText(0, 0, u"สอง"_s);
        return writer.build();
    }

private slots:
    // If the temporary folder could not be created, initTestCase fails and QTest runs none of the
    // test functions.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // sheet is the name as a user might type it: with or without a trailing $, or empty. For CSV
    // the typed name is ignored, and expectedSheet is the file's base name, for example ห้อง1 for
    // ห้อง1.csv.
    void readsTheRosterInEveryFormat_data() {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<QString>("expectedSheet");
        QTest::newRow("xlsx") << u"roster.xlsx"_s << rosterXlsx() << u"รายชื่อ$"_s << u"รายชื่อ"_s;
        QTest::newRow("xls shared strings") << u"roster.xls"_s << rosterXls(true) << u"รายชื่อ"_s << u"รายชื่อ"_s;
        QTest::newRow("xls labels") << u"labels.xls"_s << rosterXls(false) << u"รายชื่อ$"_s << u"รายชื่อ"_s;
        QTest::newRow("csv utf-8") << u"roster.csv"_s << rosterCsvText(u"\n"_s).toUtf8() << u"Sheet1$"_s
                                   << u"roster"_s;
        QTest::newRow("csv utf-8 bom crlf") << u"ห้อง1.csv"_s << "\xEF\xBB\xBF" + rosterCsvText(u"\r\n"_s).toUtf8()
                                            << QString() << u"ห้อง1"_s;
        QTest::newRow("csv cp874") << u"thai.csv"_s << toCp874(rosterCsvText(u"\r\n"_s)) << u"thai"_s << u"thai"_s;
    }

    void readsTheRosterInEveryFormat() {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, sheet);
        QFETCH(QString, expectedSheet);
        const QString path = file(fileName, bytes);
        Result<Sheet> read = readWorkbookSheet(path, sheet);
        QVERIFY2(read.isOk(), qPrintable(read.message()));
        QCOMPARE(read->name, expectedSheet);
        // rosterRows gives the heading row and then the four data rows, each five values wide.
        const Rows expected = rosterRows();
        QCOMPARE(read->rows.size(), expected.size());
        for (size_t r = 0; r < expected.size(); ++r) {
            // Rows end at their last filled cell; compare cell by cell over the full width.
            for (int c = 0; c < 5; ++c) QCOMPARE(read->rows[r].value(c), expected[r][c]);
            // No row may be wider than the five roster columns.
            QVERIFY(read->rows[r].size() <= 5);
        }
        // The pieces the roster import relies on, spelled out.
        QCOMPARE(read->rows[1].value(3), u"12"_s);            // a whole number without ".0"
        QCOMPARE(read->rows[2].value(3), QString());          // the empty number cell
        QCOMPARE(read->rows[3].value(2), QString());          // the empty name cell
        QCOMPARE(read->rows[4].value(2), u"John O'Brien"_s);  // a single quote, as typed
        QCOMPARE(read->rows[2].value(2), u"สมหญิง \"น้อย\" รักเรียน"_s);
    }

    void listsSheetNames_data() {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("xlsx") << u"two.xlsx"_s << twoSheetXlsx() << QStringList{u"ม.1"_s, u"Sheet2"_s};
        QTest::newRow("xls") << u"two.xls"_s << twoSheetXls() << QStringList{u"ม.1"_s, u"Sheet2"_s};
        // A CSV lists one sheet, named after the file without its extension.
        QTest::newRow("csv") << u"ม.3 ห้อง 2.csv"_s << QByteArray("a,b\n") << QStringList{u"ม.3 ห้อง 2"_s};
    }

    void listsSheetNames() {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, names);
        Result<QStringList> listed = workbookSheetNames(file(fileName, bytes));
        QVERIFY2(listed.isOk(), qPrintable(listed.message()));
        QCOMPARE(listed.value(), names);
    }

    void choosesTheSheetAsTyped_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<QString>("firstCell");
        // The same five choices are added once for each format, with the format's name at the
        // start of the row label.
        for (const auto& [label, bytes] : {std::pair{"xlsx", twoSheetXlsx()}, std::pair{"xls", twoSheetXls()}}) {
            const QByteArray b = bytes;
            QTest::addRow("%s exact", label) << b << u"Sheet2"_s << u"Sheet2"_s << u"สอง"_s;
            QTest::addRow("%s with $", label) << b << u"Sheet2$"_s << u"Sheet2"_s << u"สอง"_s;
            QTest::addRow("%s other letter case", label) << b << u"sheet2$"_s << u"Sheet2"_s << u"สอง"_s;
            // Blanks around the name and a trailing $ are ignored together.
            QTest::addRow("%s blanks around", label) << b << u"  ม.1$ "_s << u"ม.1"_s << u"หนึ่ง"_s;
            QTest::addRow("%s thai", label) << b << u"ม.1"_s << u"ม.1"_s << u"หนึ่ง"_s;
        }
    }

    void choosesTheSheetAsTyped() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, typed);
        QFETCH(QString, sheet);
        QFETCH(QString, firstCell);
        // An .xlsx archive starts with the zip signature PK, so the bytes pick the matching file
        // extension.
        const QString path = file(bytes.startsWith("PK") ? u"choice.xlsx"_s : u"choice.xls"_s, bytes);
        Result<Sheet> read = readWorkbookSheet(path, typed);
        QVERIFY2(read.isOk(), qPrintable(read.message()));
        QCOMPARE(read->name, sheet);
        QCOMPARE(read->rows.at(0).value(0), firstCell);
    }

    // An exact match wins over a case-insensitive one, and one trailing $ may be dropped from the
    // typed name. DATA gives 1 exactly, while data falls back to Data at 0. Cost$ matches the
    // sheet Cost$ at 2 rather than Cost at 3, and Cost$$ minus one $ is Cost$ again. No match and
    // an empty name both give -1.
    void findSheetPrefersTheExactName_data() {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("index");
        const QStringList names{u"Data"_s, u"DATA"_s, u"Cost$"_s, u"Cost"_s};
        QTest::newRow("exact before case-insensitive") << names << u"DATA"_s << 1;
        QTest::newRow("case-insensitive") << names << u"data"_s << 0;
        QTest::newRow("a name that ends in $ itself") << names << u"Cost$"_s << 2;
        QTest::newRow("typed $ dropped") << names << u"Cost$$"_s << 2;
        QTest::newRow("no match") << names << u"Other"_s << -1;
        QTest::newRow("empty") << names << QString() << -1;
    }

    void findSheetPrefersTheExactName() {
        QFETCH(QStringList, names);
        QFETCH(QString, typed);
        QFETCH(int, index);
        QCOMPARE(findSheet(names, typed), index);
    }

    // A CSV holds a single sheet, so whatever is typed, even nothing, reads it under the file's
    // base name.
    void aCsvTakesAnySheetName() {
        const QString path = file(u"list.csv"_s, "a,b\nc,d\n");
        for (const QString& typed : {u"Sheet1$"_s, QString(), u"list"_s, u"อะไรก็ได้"_s}) {
            Result<Sheet> read = readWorkbookSheet(path, typed);
            QVERIFY2(read.isOk(), qPrintable(read.message()));
            QCOMPARE(read->name, u"list"_s);
            QCOMPARE(read->rows.size(), size_t(2));
        }
    }

    void failsWithAClearMessage_data() {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<QString>("message");
        const QByteArray xlsx = twoSheetXlsx();
        const QByteArray xls = twoSheetXls();
        // The message for a missing sheet repeats the name exactly as typed, $ included, and lists
        // the sheets the file holds in file order.
        QTest::newRow("missing sheet xlsx")
            << u"two.xlsx"_s << xlsx << u"Sheet9$"_s
            << u"ไม่พบแผ่นงาน \"Sheet9$\" ในแฟ้ม \"two.xlsx\" แผ่นงานที่มีในแฟ้มนี้: \"ม.1\", \"Sheet2\""_s;
        QTest::newRow("missing sheet xls")
            << u"two.xls"_s << xls << u"ม.2"_s
            << u"ไม่พบแผ่นงาน \"ม.2\" ในแฟ้ม \"two.xls\" แผ่นงานที่มีในแฟ้มนี้: \"ม.1\", \"Sheet2\""_s;
        // A name made only of a blank and $ counts as no name at all, and the message lists the
        // sheets instead.
        QTest::newRow("no sheet name") << u"two.xlsx"_s << xlsx << u" $"_s
                                       << u"ยังไม่ได้ระบุชื่อแผ่นงาน แผ่นงานที่มีในแฟ้ม \"two.xlsx\": \"ม.1\", \"Sheet2\""_s;
        // An empty file gets the same message in each of the three formats.
        QTest::newRow("empty xlsx") << u"empty.xlsx"_s << QByteArray() << u"Sheet1"_s
                                    << u"แฟ้ม \"empty.xlsx\" ว่างเปล่า ไม่มีข้อมูล"_s;
        QTest::newRow("empty xls") << u"empty.xls"_s << QByteArray() << u"Sheet1"_s
                                   << u"แฟ้ม \"empty.xls\" ว่างเปล่า ไม่มีข้อมูล"_s;
        QTest::newRow("empty csv") << u"empty.csv"_s << QByteArray() << u"Sheet1"_s
                                   << u"แฟ้ม \"empty.csv\" ว่างเปล่า ไม่มีข้อมูล"_s;
        // Cutting the archive in half leaves it unreadable as a zip, and cutting the .xls in half
        // damages its structure; each case has its own message.
        QTest::newRow("truncated xlsx")
            << u"cut.xlsx"_s << xlsx.left(xlsx.size() / 2) << u"ม.1"_s
            << u"แฟ้ม \"cut.xlsx\" เสียหายหรือไม่ใช่แฟ้ม Excel ที่ถูกต้อง: อ่านโครงสร้างแฟ้ม .xlsx ไม่ได้"_s;
        QTest::newRow("truncated xls") << u"cut.xls"_s << xls.left(xls.size() / 2) << u"ม.1"_s
                                       << u"แฟ้ม \"cut.xls\" เสียหายหรือไม่ใช่แฟ้ม Excel ที่ถูกต้อง: โครงสร้างแฟ้ม .xls เสียหาย"_s;
        // The extension says .xlsx but the bytes are CSV text, so the content check must refuse
        // the file.
        QTest::newRow("text named xlsx")
            << u"text.xlsx"_s << QByteArray("code,name\n1,a\n") << u"Sheet1"_s
            << u"แฟ้ม \"text.xlsx\" เสียหายหรือไม่ใช่แฟ้ม Excel ที่ถูกต้อง: เนื้อหาในแฟ้มไม่ใช่รูปแบบของ Excel"_s;
        // .doc is not one of the readable kinds, whatever the bytes hold.
        QTest::newRow("unknown kind")
            << u"notes.doc"_s << QByteArray("hello") << u"Sheet1"_s
            << u"แฟ้ม \"notes.doc\" ไม่ใช่แฟ้มชนิดที่อ่านได้ ใช้ได้เฉพาะแฟ้ม Excel (.xls, .xlsx) และแฟ้ม CSV (.csv)"_s;
    }

    void failsWithAClearMessage() {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, sheet);
        QFETCH(QString, message);
        const QString path = file(fileName, bytes);
        Result<Sheet> read = readWorkbookSheet(path, sheet);
        QVERIFY(!read.isOk());
        QCOMPARE(read.message(), message);
    }

    void namesAMissingFileOrAFolder() {
        // The Thai file name is never written, and the message must quote the full path. The
        // folder itself is then passed as a file, which gets its own message.
        const QString missing = m_dir.filePath(u"ไม่มี.xlsx"_s);
        Result<QStringList> names = workbookSheetNames(missing);
        QVERIFY(!names.isOk());
        QCOMPARE(names.message(), u"ไม่พบแฟ้ม \"%1\""_s.arg(missing));
        Result<Sheet> folder = readWorkbookSheet(m_dir.path(), u"Sheet1"_s);
        QVERIFY(!folder.isOk());
        QCOMPARE(folder.message(), u"\"%1\" เป็นโฟลเดอร์ ไม่ใช่แฟ้มข้อมูล"_s.arg(m_dir.path()));
    }

    void reportsProgressAndStopsWhenAsked_data() {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("xlsx") << u"p.xlsx"_s << rosterXlsx();
        QTest::newRow("xls") << u"p.xls"_s << rosterXls(true);
        QTest::newRow("csv") << u"p.csv"_s << rosterCsvText(u"\n"_s).toUtf8();
    }

    void reportsProgressAndStopsWhenAsked() {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, bytes);
        const QString path = file(fileName, bytes);
        qint64 lastDone = -1, lastTotal = -1;
        int calls = 0;
        // The callback must see done rise without ever passing total, and its last call must
        // report done equal to total. The CSV ignores the typed name รายชื่อ. The second read
        // returns false at once and must fail with a cancellation message naming the file.
        Result<Sheet> read = readWorkbookSheet(path, u"รายชื่อ"_s, [&](qint64 done, qint64 total) {
            ++calls;
            if (done < lastDone || done > total) qFatal("progress went backwards or past its total");
            lastDone = done;
            lastTotal = total;
            return true;
        });
        QVERIFY2(read.isOk(), qPrintable(read.message()));
        QVERIFY(calls > 0);
        QCOMPARE(lastDone, lastTotal);

        Result<Sheet> stopped = readWorkbookSheet(path, u"รายชื่อ"_s, [](qint64, qint64) { return false; });
        QVERIFY(!stopped.isOk());
        QVERIFY2(stopped.message().startsWith(u"ยกเลิกการอ่านแฟ้ม \"%1\" แผ่นงาน"_s.arg(fileName)),
                 qPrintable(stopped.message()));
    }

    // Negative zero prints as 0. 0.1 + 0.2 is not exactly 0.3 in binary, yet it still prints as
    // 0.3. Thirteen-digit codes and 2^53 print every digit without an exponent, while the very
    // small and very large values switch to exponent form.
    void formatsNumbers_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 12.0 << u"12"_s;
        QTest::newRow("negative whole") << -3.0 << u"-3"_s;
        QTest::newRow("negative zero") << -0.0 << u"0"_s;
        QTest::newRow("fraction") << 12.5 << u"12.5"_s;
        QTest::newRow("binary noise") << 0.1 + 0.2 << u"0.3"_s;
        QTest::newRow("thirteen digits") << 6012345678901.0 << u"6012345678901"_s;
        QTest::newRow("2^53") << 9007199254740992.0 << u"9007199254740992"_s;
        QTest::newRow("small") << 0.00001 << u"1e-05"_s;
        QTest::newRow("huge") << 1e300 << u"1e+300"_s;
    }

    void formatsNumbers() {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(numberText(value), text);
    }
};

QTEST_GUILESS_MAIN(WorkbookTest)
#include "test_workbook.moc"
