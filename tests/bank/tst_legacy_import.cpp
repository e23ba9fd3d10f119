// Bringing an old bank over: the real old store file with content files the test writes, rows that break the bank's
// rules, a second import, the question before replacing, and a kill in the middle of an import.
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "bank/bank.h"
#include "bank/bank_change.h"
#include "bank/legacy_import.h"
#include "bank/login_rules.h"
#include "bank/passwords.h"
#include "content/content_file.h"
#include "legacy_fixture.h"
#include "store/backup.h"
#include "store/database.h"
#include "store/record_set.h"
#include "temp_store.h"
#include "test_files.h"

using namespace velloq;
using namespace Qt::StringLiterals;

namespace {

const QString kKey = u"Lanterns"_s;
const QString kWin = u"C:\\Program Files\\Velloq\\emathpic\\"_s;

// Every row of a table, in table order, as lists of values.
std::vector<QVariantList> rowsOf(Database& db, const QString& table) {
    std::vector<QVariantList> rows;
    auto rs = db.openTable(table);
    if (!rs) return rows;
    for (; !rs.value()->eof(); rs.value()->moveNext()) {
        QVariantList row;
        for (int f = 0; f < rs.value()->fieldCount(); ++f) row << rs.value()->field(f);
        rows.push_back(row);
    }
    return rows;
}

// The whole bank as text: every table's rows (the password hashes left out, as each hash has its own salt) and
// every file of the content folder with its bytes.
QString bankDump(Database& db, const QString& contentFolder) {
    QStringList out;
    for (const TableDef& t : storeTables()) {
        for (QVariantList row : rowsOf(db, t.name)) {
            if (t.name == u"password1") row[0] = row[4] = QVariant();
            QStringList cells;
            for (const QVariant& v : row) cells << (v.isValid() ? v.toString() : u"<null>"_s);
            out << t.name + u": "_s + cells.join(u'|');
        }
    }
    const QDir folder(contentFolder);
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden, QDir::Name))
        out << name + u" = "_s + QString::fromLatin1(test::fileBytes(folder.filePath(name)).toHex());
    return out.join(u'\n');
}

AccessTable table(const QString& name, const QStringList& columns, const std::vector<QVariantList>& rows) {
    AccessTable t;
    t.name = name;
    for (const QString& c : columns) t.columns.push_back({c, AccessType::Text, 255});
    t.rows = rows;
    return t;
}

}  // namespace

class TestLegacyImport : public QObject {
    Q_OBJECT

  private:
    QString m_mdb;
    QTemporaryDir m_old;  // the old content folder the tests write

    QString oldContent() const { return m_old.filePath(u"emathpic"_s); }

    LegacyImportOptions options(test::TempStore& store, bool replace) {
        LegacyImportOptions o;
        o.replaceConfirmed = replace;
        o.backupFolder = store.settings().backupFolder();
        o.storePassword = store.settings().storePassword;
        o.now = QDateTime(QDate(2026, 12, 13), QTime(9, 30));
        return o;
    }

  private slots:
    void initTestCase() {
        m_mdb = test::legacyFixtureFile(QStringLiteral(VELLOQ_SOURCE_DIR));
        // Item 002 of subject 12 lacks its second choice; the stem of its item 003 was enciphered with another key.
        const QStringList written = test::writeLegacyContent(oldContent(), kKey, {u"m120022.rtf"_s}, {u"n12003.rtf"_s});
        QCOMPARE(written.size(), 5 * 6 + 3 * 3 + 1 - 1);
    }

    void fixtureRowsArriveFieldByField() {
        if (m_mdb.isEmpty()) QSKIP("book5-legacy.mdb is not in shared/fixtures beside the checkout");
        test::TempStore store;
        QVERIFY2(store.isValid(), qPrintable(store.error()));
        Bank bank(store.db(), store.settings().contentFolder(), kKey);
        Result<LegacyImportReport> report = importLegacyBank(bank, m_mdb, oldContent(), options(store, false));
        QVERIFY2(report.isOk(), qPrintable(report.message()));
        Database& db = store.db();

        const auto book = rowsOf(db, u"book"_s);
        QCOMPARE(book.size(), size_t(2));
        QCOMPARE(book[0], (QVariantList{1, u"ค21101"_s, u"ม.1"_s, u"O"_s, u"T"_s, u"5"_s}));
        QCOMPARE(book[1], (QVariantList{12, u"ว21102"_s, u"ม.2"_s, u"T"_s, QVariant(), u"4"_s}));
        QCOMPARE(rowsOf(db, u"level1"_s)[1], (QVariantList{2, u"ม.2"_s, u"ม.2"_s}));
        const auto categories = rowsOf(db, u"Osubject"_s);
        QCOMPARE(categories.size(), size_t(3));
        QCOMPARE(categories[2], QVariantList{u"การนำไปใช้"_s});
        const auto roster = rowsOf(db, u"allstu1"_s);
        QCOMPARE(roster.size(), size_t(3));
        QCOMPARE(roster[2], (QVariantList{u"20001"_s, u"นาย"_s, u"ธนพล ศรีสุข"_s, u"1"_s, u"ม.2"_s}));

        // The result row: texts, the attempt number, the date and the time of day, the objective report as it stands.
        const auto results = rowsOf(db, u"class1"_s);
        QCOMPARE(results.size(), size_t(1));
        QCOMPARE(results[0].mid(0, 9), (QVariantList{u"10001"_s, u"ด.ช."_s, u"สมชาย ใจดี"_s, u"1"_s, u"ม.1"_s,
                                                     u"ค21101"_s, u"4"_s, u"5"_s, 1}));
        QCOMPARE(results[0][results::std_date], QVariant(QDate(2024, 6, 14)));
        QCOMPARE(results[0][results::std_time], QVariant(QTime(10, 35)));
        QCOMPARE(results[0][results::std_objective].toString(),
                 u"BO  1 คะแนน  2  เต็ม  2 BO  2 คะแนน  1  เต็ม  2 BO  3 คะแนน  1  เต็ม  1 "_s);

        // Items: paths as stored, labels, numbers, statistics, dates, counters, objectives and categories.
        const auto items = rowsOf(db, u"answer"_s);
        QCOMPARE(items.size(), size_t(5));
        const QVariantList& first = items[0];
        QCOMPARE(first[item::ans0].toString(), kWin + u"m10011.rtf"_s);
        QCOMPARE(first[item::ans4].toString(), kWin + u"m10015.rtf"_s);
        QCOMPARE(first[item::stem].toString(), kWin + u"n1001.rtf"_s);
        QCOMPARE(first[item::correct].toString(), kWin + u"m10013.rtf"_s);
        QCOMPARE(first[item::an2].toString(), u"(ค)."_s);
        QCOMPARE(first[item::an4].toString(), u"(จ)."_s);
        QCOMPARE(first[item::no1].toString(), u"001"_s);
        QCOMPARE(first[item::pbi1].toDouble(), 0.45);
        QCOMPARE(first[item::p1].toDouble(), 0.62);
        QCOMPARE(first[item::pbi2].toDouble(), -0.12);
        QCOMPARE(first[item::p6].toDouble(), 0.07);
        QCOMPARE(first[item::lastpick], QVariant(QDate(2024, 6, 10)));
        QCOMPARE(first[item::anadate], QVariant(QDate(2024, 5, 20)));
        QCOMPARE(first[item::pickcount], QVariant(3));
        QCOMPARE(first[item::addflag], QVariant(1));
        QCOMPARE(first[item::nonum], QVariant(1));
        QCOMPARE(first[item::objtext].toString(), u"บวกและลบจำนวนเต็มได้"_s);
        QCOMPARE(first[item::ana_detail1].toString(), u"ความรู้ความจำ"_s);
        QVERIFY(!first[item::pic1].isValid());
        QVERIFY(!first[item::richt].isValid());
        QCOMPARE(items[2][item::richt].toString(), kWin + u"mass1003.rtf"_s);
        const auto trueFalse = rowsOf(db, u"answer11"_s);
        QCOMPARE(trueFalse.size(), size_t(3));
        QVERIFY(!trueFalse[0][item::lastpick].isValid());
        QVERIFY(!trueFalse[0][item::pickcount].isValid());
        QVERIFY(!trueFalse[0][item::ans2].isValid());
        QCOMPARE(trueFalse[2][item::objtext].toString(), u"จำแนกสารบริสุทธิ์และสารผสมได้"_s);

        // The stored exam: five positions, the rest Null, and the named fields.
        const auto exam = rowsOf(db, u"DOMEN"_s);
        QCOMPARE(exam.size(), size_t(1));
        QCOMPARE(exam[0].mid(0, 6), (QVariantList{u"003"_s, u"001"_s, u"005"_s, u"002"_s, u"004"_s, QVariant()}));
        const TableDef& domen = *findTable(u"DOMEN"_s);
        QCOMPARE(exam[0][domen.ordinalOf(u"TIMEH100"_s)].toString(), u"0"_s);
        QCOMPARE(exam[0][domen.ordinalOf(u"TIMES100"_s)].toString(), u"30"_s);
        QCOMPARE(exam[0][domen.ordinalOf(u"rand11"_s)], QVariant(0));
        QCOMPARE(exam[0][domen.ordinalOf(u"Dsubject"_s)].toString(), u"ค21101"_s);

        // Passwords became hashes that log in by the bank's rules; the analysis file paths are kept.
        Result<PasswordRecord> pw = Passwords(bank).read();
        QVERIFY2(pw.isOk(), qPrintable(pw.message()));
        QVERIFY(!pw->controllerHash.contains(u"teacher1"_s));
        QCOMPARE(judgeLogin(u"teacher1"_s, pw->accessSwitch, pw->controllerHash, pw->examineeHash),
                 LoginVerdict::Controller);
        QCOMPARE(judgeLogin(u"student1"_s, pw->accessSwitch, pw->controllerHash, pw->examineeHash),
                 LoginVerdict::Examinee);
        QCOMPARE(judgeLogin(u"teacher"_s, pw->accessSwitch, pw->controllerHash, pw->examineeHash), LoginVerdict::Wrong);
        QCOMPARE(pw->keyFile, u"C:\\Program Files\\analysis\\key.txt"_s);
        QCOMPARE(pw->responseFile, u"C:\\Program Files\\analysis\\answers.txt"_s);
        QCOMPARE(pw->statisticsFile, u"C:\\Program Files\\analysis\\stats.txt"_s);

        // The report: every table, the files copied, the missing file and the one enciphered with another key.
        QCOMPARE(report->tables.size(), size_t(9));
        QCOMPARE(report->count(u"answer"_s)->read, 5);
        QCOMPARE(report->count(u"answer"_s)->stored, 5);
        QCOMPARE(report->count(u"allstu1"_s)->stored, 3);
        QCOMPARE(report->filesCopied, 39);
        QCOMPARE(report->missing.size(), size_t(1));
        QCOMPARE(report->missing[0].subject, 12);
        QCOMPARE(report->missing[0].item, u"002"_s);
        QCOMPARE(report->missing[0].file, u"m120022.rtf"_s);
        QCOMPARE(report->undecipherable.size(), size_t(1));
        QCOMPARE(report->undecipherable[0].item, u"003"_s);
        QCOMPARE(report->undecipherable[0].file, u"n12003.rtf"_s);
        QVERIFY(report->ruleBreaks.isEmpty());
        QVERIFY(report->backup.isEmpty());  // the store was empty: nothing to back up
        QVERIFY(report->text().contains(u"วิชาที่ 12 ข้อ 002: ไม่พบแฟ้ม m120022.rtf"_s));

        // The content files are copied byte for byte, and the stored Windows paths find them by file name.
        for (const QString& name : QDir(oldContent()).entryList(QDir::Files))
            QCOMPARE(test::fileBytes(QDir(store.settings().contentFolder()).filePath(name)),
                     test::fileBytes(QDir(oldContent()).filePath(name)));
        Result<QByteArray> stem = readContentFile(bank.paths().resolve(first[item::stem].toString()), kKey);
        QVERIFY2(stem.isOk(), qPrintable(stem.message()));
        QCOMPARE(stem.value(), test::legacyRtf(test::legacyStemWords(1, u"001"_s)));
    }

    void rowsBreakingTheRulesAreListed() {
        test::TempStore store;
        QVERIFY2(store.isValid(), qPrintable(store.error()));
        Bank bank(store.db(), store.settings().contentFolder(), kKey);
        LegacySource source;
        source.fileName = u"book5.mdb"_s;
        source.tables.push_back(table(u"book"_s,
                                      {u"code"_s, u"name_code"_s, u"class"_s, u"tag1"_s, u"tag2"_s, u"tag3"_s},
                                      {{1, u"ค1"_s, u"ม.1"_s, u"P"_s, u"T"_s, u"4"_s},
                                       {0, u"ศูนย์"_s, u"ม.1"_s, u"P"_s, u"T"_s, u"4"_s},
                                       {220, u"เกิน"_s, u"ม.1"_s, u"P"_s, u"T"_s, u"4"_s},
                                       {1, u"ซ้ำ"_s, u"ม.1"_s, u"P"_s, u"T"_s, u"4"_s}}));
        source.tables.push_back(
            table(u"allstu1"_s, {u"stud_code"_s, u"stud_prename"_s, u"stud_name"_s, u"stud_no1"_s, u"stud_room"_s},
                  {{u"1"_s, u"นาย"_s, u"ก"_s, u"1"_s, u"ม.1"_s}, {u"1"_s, u"นาย"_s, u"ข"_s, u"2"_s, u"ม.1"_s}}));
        QStringList itemColumns;
        for (const ColumnDef& c : findTable(u"answer"_s)->columns) itemColumns << c.name;
        auto itemRow = [&](const QVariant& number, const QString& stem) {
            QVariantList row;
            for (int f = 0; f < itemColumns.size(); ++f) row << QVariant();
            row[item::no1] = number;
            row[item::stem] = stem;
            return row;
        };
        source.tables.push_back(table(
            u"answer"_s, itemColumns,
            {itemRow(u"001"_s, u"แรก"_s), itemRow(u"001"_s, u"ซ้ำ"_s), itemRow(u"7"_s, u"เจ็ด"_s),
             itemRow(u"1234"_s, u"ยาว"_s), itemRow(u"ก1"_s, u"ไม่ใช่ตัวเลข"_s), itemRow(u"007"_s, u"ซ้ำหลังเติมศูนย์"_s)}));
        source.tables.push_back(table(u"notes"_s, {u"x"_s}, {{u"?"_s}}));

        Result<LegacyImportReport> report = importLegacyTables(bank, source, {}, options(store, false));
        QVERIFY2(report.isOk(), qPrintable(report.message()));
        const QStringList& breaks = report->ruleBreaks;
        QCOMPARE(breaks.size(), 9);
        QVERIFY(breaks[0].contains(u"รหัสวิชา 0 ไม่อยู่ในช่วง 1–219"_s));
        QVERIFY(breaks[1].contains(u"รหัสวิชา 220 ไม่อยู่ในช่วง 1–219"_s));
        QVERIFY(breaks[2].contains(u"รหัสวิชา 1 ซ้ำ"_s));
        QVERIFY(breaks[3].contains(u"รหัสผู้สอบ 1 (ข) ซ้ำ"_s));
        QVERIFY(breaks[4].contains(u"หมายเลขข้อ 001 ซ้ำ"_s));
        QVERIFY(breaks[5].contains(u"หมายเลขข้อ \"7\" ไม่ใช่ตัวเลขสามหลัก จึงเก็บเป็น \"007\""_s));
        QVERIFY(breaks[6].contains(u"หมายเลขข้อ \"1234\" ไม่ใช่ตัวเลขสามหลัก จึงไม่ได้นำเข้า"_s));
        QVERIFY(breaks[7].contains(u"หมายเลขข้อ \"ก1\""_s));
        QVERIFY(breaks[8].contains(u"หมายเลขข้อ 007 ซ้ำ"_s));
        QCOMPARE(report->skipped.filter(u"notes"_s).size(), 1);
        QCOMPARE(report->count(u"book"_s)->read, 4);
        QCOMPARE(report->count(u"book"_s)->stored, 1);
        QCOMPARE(report->count(u"answer"_s)->stored, 2);

        // Duplicates keep the first row.
        const auto book = rowsOf(store.db(), u"book"_s);
        QCOMPARE(book.size(), size_t(1));
        QCOMPARE(book[0][book::name_code].toString(), u"ค1"_s);
        QCOMPARE(rowsOf(store.db(), u"allstu1"_s)[0][allstu1::stud_name].toString(), u"ก"_s);
        const auto items = rowsOf(store.db(), u"answer"_s);
        QCOMPARE(items.size(), size_t(2));
        QCOMPARE(items[0][item::stem].toString(), u"แรก"_s);
        QCOMPARE(items[1][item::no1].toString(), u"007"_s);
        QCOMPARE(items[1][item::stem].toString(), u"เจ็ด"_s);
    }

    void replacingNeedsConfirmationAndMakesABackup() {
        if (m_mdb.isEmpty()) QSKIP("book5-legacy.mdb is not in shared/fixtures beside the checkout");
        test::TempStore store;
        QVERIFY2(store.isValid(), qPrintable(store.error()));
        store.addSubject(7, u"ส21101"_s, u"ม.1"_s);
        Bank bank(store.db(), store.settings().contentFolder(), kKey);
        Result<BankHoldings> holdings = bankHoldings(bank);
        QVERIFY(holdings.isOk());
        QCOMPARE(holdings->subjects, 1);
        QVERIFY(replaceQuestion(*holdings).contains(u"วิชา 1 วิชา"_s));
        const QString before = bankDump(store.db(), store.settings().contentFolder());

        Result<LegacyImportReport> refused = importLegacyBank(bank, m_mdb, oldContent(), options(store, false));
        QVERIFY(!refused.isOk());
        QVERIFY2(refused.message().contains(u"ยืนยันการแทนที่"_s), qPrintable(refused.message()));
        QCOMPARE(bankDump(store.db(), store.settings().contentFolder()), before);

        Result<LegacyImportReport> done = importLegacyBank(bank, m_mdb, oldContent(), options(store, true));
        QVERIFY2(done.isOk(), qPrintable(done.message()));
        QCOMPARE(QFileInfo(done->backup).fileName(), u"book5-before-import-20261213-093000.db"_s);
        auto backup = Database::open(done->backup, store.settings().storePassword, Database::OpenMode::Existing);
        QVERIFY2(backup.isOk(), qPrintable(backup.message()));
        QCOMPARE(rowsOf(*backup.value(), u"book"_s)[0][book::name_code].toString(), u"ส21101"_s);
        QCOMPARE(rowsOf(store.db(), u"book"_s).size(), size_t(2));
    }

    void importingTwiceGivesTheSameBank() {
        if (m_mdb.isEmpty()) QSKIP("book5-legacy.mdb is not in shared/fixtures beside the checkout");
        test::TempStore store;
        QVERIFY2(store.isValid(), qPrintable(store.error()));
        Bank bank(store.db(), store.settings().contentFolder(), kKey);
        QVERIFY(importLegacyBank(bank, m_mdb, oldContent(), options(store, false)).isOk());
        const QString first = bankDump(store.db(), store.settings().contentFolder());
        QVERIFY(first.contains(u"n1001.rtf = "_s));
        Result<LegacyImportReport> again = importLegacyBank(bank, m_mdb, oldContent(), options(store, true));
        QVERIFY2(again.isOk(), qPrintable(again.message()));
        QCOMPARE(bankDump(store.db(), store.settings().contentFolder()), first);
        Result<PasswordRecord> pw = Passwords(bank).read();
        QVERIFY(verifyPassword(u"teacher1"_s, pw->controllerHash));
    }

    void killInTheMiddleLeavesTheStoreAsItWas_data() {
        QTest::addColumn<QString>("step");
        QTest::addColumn<int>("at");
        QTest::addColumn<bool>("committed");
        QTest::newRow("checking the content") << u"checking"_s << 4 << false;
        QTest::newRow("copying the files") << u"staging"_s << 20 << false;
        QTest::newRow("clearing the tables") << u"records"_s << 100 << false;
        QTest::newRow("in the middle of the rows") << u"records"_s << 240 << false;
        QTest::newRow("naming the files after the commit") << u"files"_s << 10 << true;
    }

    void killInTheMiddleLeavesTheStoreAsItWas() {
        if (m_mdb.isEmpty()) QSKIP("book5-legacy.mdb is not in shared/fixtures beside the checkout");
        QFETCH(QString, step);
        QFETCH(int, at);
        QFETCH(bool, committed);
        test::TempStore store;
        QVERIFY2(store.isValid(), qPrintable(store.error()));
        store.addSubject(1, u"เดิม"_s, u"ม.3"_s);
        store.addStudent(u"99"_s, u"นาย"_s, u"คนเดิม"_s, u"1"_s, u"ม.3"_s);
        const QString content = store.settings().contentFolder();
        QVERIFY(writeContentFile(QDir(content).filePath(u"n1001.rtf"_s), test::legacyRtf(u"ของเดิม"_s), kKey).isOk());
        const QString before = bankDump(store.db(), content);

        QProcess child;
        child.start(QStringLiteral(VELLOQ_BINARY_DIR "/tests/bank/legacy_import_child"),
                    {store.settings().storeFile, store.settings().storePassword, content, m_mdb, oldContent(),
                     store.settings().backupFolder(), step, QString::number(at)});
        QVERIFY(child.waitForFinished(60000));
        QCOMPARE(child.exitCode(), 3);  // killed itself where it was told

        // The next start completes a committed change and clears what an unfinished one left.
        auto db =
            Database::open(store.settings().storeFile, store.settings().storePassword, Database::OpenMode::Existing);
        QVERIFY2(db.isOk(), qPrintable(db.message()));
        QVERIFY(recoverBankChanges(*db.value(), content).isOk());
        const QString after = bankDump(*db.value(), content);
        if (!committed) {
            QCOMPARE(after, before);
            return;
        }
        test::TempStore reference;
        Bank bank(reference.db(), reference.settings().contentFolder(), kKey);
        QVERIFY(importLegacyBank(bank, m_mdb, oldContent(), options(reference, false)).isOk());
        QCOMPARE(after, bankDump(reference.db(), reference.settings().contentFolder()));
    }
};

QTEST_GUILESS_MAIN(TestLegacyImport)
#include "tst_legacy_import.moc"
