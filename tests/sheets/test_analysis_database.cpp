// Reading item-analysis tables: the real Access fixture (Thai table names, number and text fields, an empty value,
// a table of eight fields), damaged copies of it, and the same layout in .csv and .xlsx files.

#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include "analysis_fixture.h"
#include "sheet_fixtures.h"
#include "sheets/analysis_database.h"
#include "test_files.h"

using namespace Qt::StringLiterals;
using namespace velloq;

namespace {

// A table name in Thai letters, expected both in the listing and as the name used for reading and
// as the map key.
const QString kThaiTable = u"ม1_คณิต_2566"_s;

}  // namespace

class TestAnalysisDatabase : public QObject {
    Q_OBJECT

  private:
    QString m_folder;
    QString m_mdb;

  private slots:
    // An empty m_folder means the fixture was not found. Each test that needs analysis1.mdb checks
    // for that and skips, so m_mdb is used only when the folder exists.
    void initTestCase() {
        m_folder = test::analysisFixtureFolder(QStringLiteral(VELLOQ_SOURCE_DIR));
        m_mdb = m_folder + u"/analysis1.mdb"_s;
    }

    void listsTheTablesWithoutTheSystemTables() {
        if (m_folder.isEmpty()) QSKIP("analysis1.mdb is not in shared/fixtures beside the checkout");
        Result<QStringList> names = analysisTableNames(m_mdb);
        QVERIFY2(names.isOk(), qPrintable(names.message()));
        // The names are compared as sets, so listing order does not matter. The loop then checks
        // that no MSys system table slipped in.
        QCOMPARE(QSet<QString>(names->begin(), names->end()), (QSet<QString>{kThaiTable, u"exam2024"_s, u"short"_s}));
        for (const QString& name : *names) QVERIFY2(!name.startsWith(u"MSys"_s), qPrintable(name));
    }

    void readsEveryRecordAsTheFileHoldsIt() {
        if (m_folder.isEmpty()) QSKIP("analysis1.mdb is not in shared/fixtures beside the checkout");
        const std::vector<test::ExpectedRecord> expected = test::expectedRecords(m_folder);
        // 45 is the sum of the 30, 12 and 3 records of the three tables counted below.
        QCOMPARE(expected.size(), size_t(45));
        QMap<QString, AnalysisTable> tables;
        for (const QString& name : {kThaiTable, u"exam2024"_s, u"short"_s}) {
            Result<AnalysisTable> table = readAnalysisTable(m_mdb, name);
            QVERIFY2(table.isOk(), qPrintable(table.message()));
            tables.insert(name, *table);
        }
        QCOMPARE(tables[kThaiTable].records.size(), size_t(30));
        QCOMPARE(tables[u"exam2024"_s].records.size(), size_t(12));
        QCOMPARE(tables[u"short"_s].records.size(), size_t(3));
        for (const test::ExpectedRecord& row : expected) {
            const AnalysisTable& table = tables[row.table];
            QCOMPARE(table.fieldCount, row.fieldCount);
            // row.record counts from 1, while records counts from 0.
            const QStringList& got = table.records.at(static_cast<size_t>(row.record - 1));
            // At most the first ten fields are compared, and fewer for a table with fewer fields,
            // such as short with eight.
            for (int f = 0; f < std::min(10, row.fieldCount); ++f) {
                const QString where = u"%1 record %2 field %3"_s.arg(row.table).arg(row.record).arg(f);
                if (row.table == u"exam2024"_s) {
                    // Text fields: the text as stored, "0.10" stays "0.10".
                    QVERIFY2(got.at(f) == row.values.at(f), qPrintable(where + u": "_s + got.at(f)));
                } else {
                    // Number fields: the same number in its shortest text.
                    QVERIFY2(got.at(f).toDouble() == row.values.at(f).toDouble(),
                             qPrintable(where + u": "_s + got.at(f)));
                    // A number must come back in short form. 0.07 is 4 characters, whereas a full
                    // expansion such as 0.07000000000000001 would pass the numeric check but fail
                    // this one.
                    QVERIFY2(got.at(f).size() <= 5, qPrintable(where + u": "_s + got.at(f)));
                }
            }
        }
        // Spot checks: field 1 of the fourth record of the Thai table, an empty value, and a text
        // field that keeps its trailing zero.
        QCOMPARE(tables[kThaiTable].records.at(3).at(1), u"0.07"_s);
        QCOMPARE(tables[u"exam2024"_s].records.at(4).at(7), QString());  // record 5: P of choice 4 is empty
        QCOMPARE(tables[u"exam2024"_s].records.at(0).at(5), u"0.10"_s);
    }

    // transferValues refuses a table with fewer than ten fields, giving a message that contains
    // the count 8. It takes a 0-based record index: exam2024 has 12 records, so 11 is the last and
    // 12 is past the end, which the message reports as record 13.
    void transferNeedsTenFieldsAndARecord() {
        if (m_folder.isEmpty()) QSKIP("analysis1.mdb is not in shared/fixtures beside the checkout");
        Result<AnalysisTable> shortTable = readAnalysisTable(m_mdb, u"short"_s);
        QVERIFY2(shortTable.isOk(), qPrintable(shortTable.message()));
        QCOMPARE(shortTable->fieldCount, 8);
        Result<QStringList> refused = transferValues(*shortTable, 0);
        QVERIFY(!refused.isOk());
        QVERIFY2(refused.message().contains(u"มีเพียง 8 ฟิลด์"_s), qPrintable(refused.message()));

        Result<AnalysisTable> exam = readAnalysisTable(m_mdb, u"exam2024"_s);
        QVERIFY(exam.isOk());
        Result<QStringList> last = transferValues(*exam, 11);
        QVERIFY(last.isOk());
        QCOMPARE(last->size(), 10);
        QCOMPARE(last->at(8), u"0.79"_s);
        Result<QStringList> past = transferValues(*exam, 12);
        QVERIFY(!past.isOk());
        QVERIFY2(past.message().contains(u"ไม่มีระเบียนที่ 13"_s), qPrintable(past.message()));
    }

    void unknownTableIsNamed() {
        if (m_folder.isEmpty()) QSKIP("analysis1.mdb is not in shared/fixtures beside the checkout");
        // A system table name is refused just like an unknown one, and either message must name
        // both the table and the file.
        for (const QString& name : {u"nothing"_s, u"MSysObjects"_s}) {
            Result<AnalysisTable> table = readAnalysisTable(m_mdb, name);
            QVERIFY(!table.isOk());
            QVERIFY2(table.message().contains(name) && table.message().contains(u"analysis1.mdb"_s),
                     qPrintable(table.message()));
        }
    }

    void missingFileIsNamed() {
        QTemporaryDir dir;
        // The analysis subfolder is never created, so the path cannot exist. The message must
        // quote the path in full.
        const QString path = dir.filePath(u"analysis/analysis1.mdb"_s);
        Result<QStringList> names = analysisTableNames(path);
        QVERIFY(!names.isOk());
        QVERIFY2(names.message().contains(path) && names.message().contains(u"ไม่พบ"_s), qPrintable(names.message()));
    }

    void damagedFilesGiveAMessage_data() {
        QTest::addColumn<int>("kind");
        QTest::newRow("empty") << 0;
        QTest::newRow("text with .mdb name") << 1;
        QTest::newRow("header only") << 2;
        QTest::newRow("truncated copy") << 3;
        QTest::newRow("catalogue page zeroed") << 4;
        QTest::newRow("every page after the first scrambled") << 5;
    }

    void damagedFilesGiveAMessage() {
        QFETCH(int, kind);
        // real stays empty without the fixture. Kinds from 2 upward are then skipped, while kinds
        // 0 and 1 need no fixture.
        const QByteArray real = m_folder.isEmpty() ? QByteArray() : test::fileBytes(m_mdb);
        if (kind >= 2 && real.isEmpty()) QSKIP("analysis1.mdb is not in shared/fixtures beside the checkout");
        QByteArray bytes;
        // Damage kinds: 2 keeps only the first 4096 bytes; 3 keeps a little over half the file; 4
        // zeroes the third 4096-byte block; the default flips every seventh byte from offset 4096
        // on by XOR.
        switch (kind) {
            case 0:
                break;
            case 1:
                bytes = "R1,P1\n0.1,0.2\n";
                break;
            case 2:
                bytes = real.left(4096);
                break;
            case 3:
                bytes = real.left(real.size() / 2 + 100);
                break;
            case 4:
                bytes = real;
                bytes.replace(2 * 4096, 4096, QByteArray(4096, '\0'));
                break;
            default:
                bytes = real;
                for (qsizetype i = 4096; i < bytes.size(); i += 7) bytes[i] = static_cast<char>(bytes[i] ^ 0x5A);
                break;
        }
        QTemporaryDir dir;
        const QString path = dir.filePath(u"broken.mdb"_s);
        // Kind 0 writes an empty file.
        QVERIFY(test::writeFile(path, bytes));
        Result<QStringList> names = analysisTableNames(path);
        // Only kinds 4 and 5 may still list tables. For them, each table read must either give
        // records of exactly fieldCount values or fail with a message naming the file. A lower
        // kind that lists tables fails the check at the end.
        if (names.isOk()) {
            // mdbtools may still find a catalogue; reading a table must then fail cleanly or give whole records.
            for (const QString& name : *names) {
                Result<AnalysisTable> table = readAnalysisTable(path, name);
                if (table.isOk())
                    for (const QStringList& r : table->records) QCOMPARE(r.size(), table->fieldCount);
                else
                    QVERIFY2(table.message().contains(u"broken.mdb"_s), qPrintable(table.message()));
            }
            QVERIFY2(kind >= 4, "a file without a readable catalogue was accepted");
        } else {
            QVERIFY2(names.message().contains(u"broken.mdb"_s), qPrintable(names.message()));
        }
    }

    void readsTheLayoutFromACsvFile() {
        QTemporaryDir dir;
        // The file's base name, ม2, becomes the single table name.
        const QString path = dir.filePath(u"ม2.csv"_s);
        QVERIFY(test::writeFile(path,
                                "R1,P1,R2,P2,R3,P3,R4,P4,R5,P5\n"
                                "0.12,0.30,-0.05,0.20,0.41,0.35,-0.10,0.10,0.02,0.05\n"
                                "\n"
                                "0.20,0.50,0.01,0.10,,0.15,-0.2,0.15,0.3,0.10\n"));
        Result<QStringList> names = analysisTableNames(path);
        QVERIFY2(names.isOk(), qPrintable(names.message()));
        QCOMPARE(*names, QStringList{u"ม2"_s});
        Result<AnalysisTable> table = readAnalysisTable(path, names->first());
        QVERIFY2(table.isOk(), qPrintable(table.message()));
        QCOMPARE(table->fieldCount, 10);
        QCOMPARE(table->fieldNames.first(), u"R1"_s);
        // The first line supplies the field names and the blank line is skipped, leaving two
        // records. The empty fifth value in the second record comes back as an empty string.
        QCOMPARE(table->records.size(), size_t(2));
        QCOMPARE(table->records[0].at(5), u"0.35"_s);
        QCOMPARE(table->records[1].at(4), QString());
    }

    void readsTheLayoutFromAnXlsxSheet() {
        test::XlsxFixture fixture;
        QString cells;
        const QStringList values{u"0.6"_s,  u"0.55"_s, u"-0.1"_s, u"0.1"_s,  u"-0.2"_s,
                                 u"0.15"_s, u"0"_s,    u"0.1"_s,  u"-0.3"_s, u"0.1"_s};
        // u'A' + c gives columns A to J, one number cell each, all in row 1 with no heading row.
        for (int c = 0; c < 10; ++c) cells += test::numberCell(QString(QChar(u'A' + c)) + u"1"_s, values.at(c));
        fixture.addSheet(u"วิเคราะห์"_s, u"<row r=\"1\">%1</row>"_s.arg(cells));
        QTemporaryDir dir;
        const QString path = dir.filePath(u"analysis.xlsx"_s);
        QVERIFY(test::writeFile(path, fixture.bytes()));
        Result<AnalysisTable> table = readAnalysisTable(path, u"วิเคราะห์"_s);
        QVERIFY2(table.isOk(), qPrintable(table.message()));
        QCOMPARE(table->records.size(), size_t(1));
        // A sheet holding one row of numbers yields that row as its single record, each value in
        // the text it was written with.
        QCOMPARE(table->records[0], values);
        // Ten fields are enough for transferValues to accept record 0.
        Result<QStringList> ten = transferValues(*table, 0);
        QVERIFY(ten.isOk());
    }
};

QTEST_GUILESS_MAIN(TestAnalysisDatabase)
#include "test_analysis_database.moc"
