// Bringing an old bank over: the real old store file with content files the test writes, rows that break the bank's
// rules, a second import, the question before replacing with its backup, and a kill in the middle of an import. On a
// store file and on a bank on a server, whose content is read through the bank's content store.
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "bank/bank.h"
#include "bank/bank_change.h"
#include "bank/bank_copy.h"
#include "bank/content_store.h"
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

// Both the content files the tests write and the bank that reads them use this key, so a file put
// in under another key is reported as undecipherable.
const QString kKey = u"Lanterns"_s;
// Stored item paths keep this Windows folder as their prefix, so the tests compare paths as text
// with it and do not resolve them on the test machine.
const QString kWin = u"C:\\Program Files\\Velloq\\emathpic\\"_s;

// Every row of a table, in table order, as lists of values.
std::vector<QVariantList> rowsOf(Database& db, const QString& table) {
    std::vector<QVariantList> rows;
    auto rs = db.openTable(table);
    // A table that cannot be opened gives no rows instead of failing, so in a dump it looks the
    // same as an empty table.
    if (!rs) return rows;
    for (; !rs.value()->eof(); rs.value()->moveNext()) {
        QVariantList row;
        // Fields are read by position in table order, so callers index these lists with the column
        // constants (item::, book::, results::).
        for (int f = 0; f < rs.value()->fieldCount(); ++f) row << rs.value()->field(f);
        rows.push_back(row);
    }
    return rows;
}

// The whole bank as text: every table's rows (the password hashes left out, as each hash has its own salt) and
// every content file the bank keeps (its content folder, or its content table on a server) with its bytes.
QString bankDump(Database& db, const QString& contentFolder) {
    QStringList out;
    for (const TableDef& t : storeTables()) {
        for (QVariantList row : rowsOf(db, t.name)) {
            // Clearing these two cells lets two equal banks produce equal dumps even though each
            // hash was made with a fresh salt.
            if (t.name == u"password1") row[0] = row[4] = QVariant();
            QStringList cells;
            // Null is written as <null> so that a Null field and an empty text field give
            // different dump lines.
            for (const QVariant& v : row) cells << (v.isValid() ? v.toString() : u"<null>"_s);
            out << t.name + u": "_s + cells.join(u'|');
        }
    }
    const auto content = ContentStore::forBank(db, contentFolder);
    Result<QStringList> locations = content->locations();
    // A listing failure comes back as the dump text itself, so any comparison against a good dump
    // fails and shows the reason.
    if (!locations) return u"content not listed: "_s + locations.message();
    for (const QString& location : *locations) {
        Result<QByteArray> bytes = content->read(location);
        // The bytes are written as hex so that binary or enciphered content compares as plain
        // text, and a read failure puts its message into the dump.
        out << ContentStore::nameOf(location) + u" = "_s +
                   (bytes ? QString::fromLatin1(bytes->toHex()) : u"not read: "_s + bytes.message());
    }
    return out.join(u'\n');
}

// The files of bank changes in progress left in a content folder (none once a change is done or recovered).
QStringList changeFiles(const QString& contentFolder) {
    // The Hidden flag is needed because these names start with a dot, and the Dirs flag makes
    // leftover folders count as well as files.
    return QDir(contentFolder).entryList({u".velloq-*"_s}, QDir::Files | QDir::Hidden | QDir::Dirs);
}

// Puts a content file into the bank the way the program does, whichever store keeps it.
Status putContent(Database& db, const QString& contentFolder, const QString& name, const QByteArray& rtf) {
    const auto content = ContentStore::forBank(db, contentFolder);
    BankChange change(db, *content);
    // The file is staged under the location the content store gives the bare name, enciphered with
    // kKey, and only the commit makes it part of the bank.
    if (Status s = change.stage(content->locate(name), rtf, kKey); !s) return s;
    return change.commit({});
}

// The name of the backup made before an import replaces the bank: after the store file, or after the database on
// the server.
QString backupName(test::TempStore& store) {
    // With options() fixing now at 2026-12-13 09:30, a store file bank gives
    // "book5-before-import-20261213-093000.db", and a server bank puts its database name in front
    // instead.
    const QString bank = test::onServer() ? store.settings().server.database : u"book5"_s;
    return bank + u"-before-import-20261213-093000.db"_s;
}

// This builds an in-memory old table with every column typed as Text of size 255, so tests can
// feed rows to importLegacyTables without an old store file.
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
    // This stays empty when the fixture file is not found, and every test that needs it then
    // skips.
    QString m_mdb;
    // The folder is removed when the test object is destroyed, so each run writes the old content
    // again.
    QTemporaryDir m_old;  // the old content folder the tests write

    QString oldContent() const { return m_old.filePath(u"emathpic"_s); }

    // Every import gets a fixed clock, which makes the backup name predictable, and uses the
    // store's own backup folder and password, so the backup opens with the same password.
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
        // This returns an empty path when the fixture is absent, and the tests then skip.
        m_mdb = test::legacyFixtureFile(QStringLiteral(VELLOQ_SOURCE_DIR));
        // Item 002 of subject 12 lacks its second choice; the stem of its item 003 was enciphered with another key.
        const QStringList written = test::writeLegacyContent(oldContent(), kKey, {u"m120022.rtf"_s}, {u"n12003.rtf"_s});
        // The expected count is 5 × 6 + 3 × 3 + 1 − 1 = 39. The minus one is the second choice of
        // item 002 that is not written, and the same 39 appears again as filesCopied and as the
        // files listed in the old folder.
        QCOMPARE(written.size(), 5 * 6 + 3 * 3 + 1 - 1);
    }

    void fixtureRowsArriveFieldByField() {
        if (m_mdb.isEmpty()) QSKIP("book5-legacy.mdb is not in shared/fixtures beside the checkout");
        test::TempStore store;
        QVERIFY2(store.isValid(), qPrintable(store.error()));
        // The bank reads content with the same key the old files were written with.
        Bank bank(store.db(), store.settings().contentFolder(), kKey);
        Result<LegacyImportReport> report = importLegacyBank(bank, m_mdb, oldContent(), options(store, false));
        QVERIFY2(report.isOk(), qPrintable(report.message()));
        Database& db = store.db();

        const auto book = rowsOf(db, u"book"_s);
        QCOMPARE(book.size(), size_t(2));
        // The code arrives as a number and the other fields as text, in the old column order.
        QCOMPARE(book[0], (QVariantList{1, u"ค21101"_s, u"ม.1"_s, u"O"_s, u"T"_s, u"5"_s}));
        // An empty tag in the old row stays Null and does not become an empty string.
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
        // Only the first nine fields are compared by position, and the attempt number arrives as
        // the integer 1; the date, time and objective report are looked up by name below.
        QCOMPARE(results[0].mid(0, 9), (QVariantList{u"10001"_s, u"ด.ช."_s, u"สมชาย ใจดี"_s, u"1"_s, u"ม.1"_s,
                                                     u"ค21101"_s, u"4"_s, u"5"_s, 1}));
        QCOMPARE(results[0][results::std_date], QVariant(QDate(2024, 6, 14)));
        QCOMPARE(results[0][results::std_time], QVariant(QTime(10, 35)));
        // The objective report is compared as exact text, spaces included, because the import does
        // not reformat it.
        QCOMPARE(results[0][results::std_objective].toString(),
                 u"BO  1 คะแนน  2  เต็ม  2 BO  2 คะแนน  1  เต็ม  2 BO  3 คะแนน  1  เต็ม  1 "_s);

        // Items: paths as stored, labels, numbers, statistics, dates, counters, objectives and categories.
        const auto items = rowsOf(db, u"answer"_s);
        QCOMPARE(items.size(), size_t(5));
        const QVariantList& first = items[0];
        // Content paths are stored as they were in the old bank, with the Windows prefix, and they
        // are not rewritten to the new content folder.
        QCOMPARE(first[item::ans0].toString(), kWin + u"m10011.rtf"_s);
        QCOMPARE(first[item::ans4].toString(), kWin + u"m10015.rtf"_s);
        QCOMPARE(first[item::stem].toString(), kWin + u"n1001.rtf"_s);
        QCOMPARE(first[item::correct].toString(), kWin + u"m10013.rtf"_s);
        QCOMPARE(first[item::an2].toString(), u"(ค)."_s);
        QCOMPARE(first[item::an4].toString(), u"(จ)."_s);
        QCOMPARE(first[item::no1].toString(), u"001"_s);
        // QCOMPARE on doubles is fuzzy, so values read back from the store match these literals.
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
        // Item 001 has no picture or passage, so both fields stay Null; item 003 has a passage
        // path.
        QVERIFY(!first[item::pic1].isValid());
        QVERIFY(!first[item::richt].isValid());
        QCOMPARE(items[2][item::richt].toString(), kWin + u"mass1003.rtf"_s);
        const auto trueFalse = rowsOf(db, u"answer11"_s);
        QCOMPARE(trueFalse.size(), size_t(3));
        // True/false items leave these fields Null, so the import does not fill them with
        // defaults.
        QVERIFY(!trueFalse[0][item::lastpick].isValid());
        QVERIFY(!trueFalse[0][item::pickcount].isValid());
        QVERIFY(!trueFalse[0][item::ans2].isValid());
        QCOMPARE(trueFalse[2][item::objtext].toString(), u"จำแนกสารบริสุทธิ์และสารผสมได้"_s);

        // The stored exam: five positions, the rest Null, and the named fields.
        const auto exam = rowsOf(db, u"DOMEN"_s);
        QCOMPARE(exam.size(), size_t(1));
        // The exam stores item numbers by position: five are filled in and the sixth position is
        // Null.
        QCOMPARE(exam[0].mid(0, 6), (QVariantList{u"003"_s, u"001"_s, u"005"_s, u"002"_s, u"004"_s, QVariant()}));
        // Columns past the positions are looked up by name through the table definition, so a
        // change in column order does not break these checks.
        const TableDef& domen = *findTable(u"DOMEN"_s);
        QCOMPARE(exam[0][domen.ordinalOf(u"TIMEH100"_s)].toString(), u"0"_s);
        QCOMPARE(exam[0][domen.ordinalOf(u"TIMES100"_s)].toString(), u"30"_s);
        QCOMPARE(exam[0][domen.ordinalOf(u"rand11"_s)], QVariant(0));
        QCOMPARE(exam[0][domen.ordinalOf(u"Dsubject"_s)].toString(), u"ค21101"_s);

        // Passwords became hashes that log in by the bank's rules; the analysis file paths are kept.
        Result<PasswordRecord> pw = Passwords(bank).read();
        QVERIFY2(pw.isOk(), qPrintable(pw.message()));
        // The stored value must not contain the plain password, and it must still pass judgeLogin
        // below.
        QVERIFY(!pw->controllerHash.contains(u"teacher1"_s));
        QCOMPARE(judgeLogin(u"teacher1"_s, pw->accessSwitch, pw->controllerHash, pw->examineeHash),
                 LoginVerdict::Controller);
        QCOMPARE(judgeLogin(u"student1"_s, pw->accessSwitch, pw->controllerHash, pw->examineeHash),
                 LoginVerdict::Examinee);
        // A prefix of the controller password gives Wrong, so the check is against the whole
        // password and not a partial match.
        QCOMPARE(judgeLogin(u"teacher"_s, pw->accessSwitch, pw->controllerHash, pw->examineeHash), LoginVerdict::Wrong);
        QCOMPARE(pw->keyFile, u"C:\\Program Files\\analysis\\key.txt"_s);
        QCOMPARE(pw->responseFile, u"C:\\Program Files\\analysis\\answers.txt"_s);
        QCOMPARE(pw->statisticsFile, u"C:\\Program Files\\analysis\\stats.txt"_s);

        // The report: every table, the files copied, the missing file and the one enciphered with another key.
        QCOMPARE(report->tables.size(), size_t(9));
        QCOMPARE(report->count(u"answer"_s)->read, 5);
        QCOMPARE(report->count(u"answer"_s)->stored, 5);
        QCOMPARE(report->count(u"allstu1"_s)->stored, 3);
        // The file enciphered with another key is still copied, so the count equals every written
        // file.
        QCOMPARE(report->filesCopied, 39);
        QCOMPARE(report->missing.size(), size_t(1));
        QCOMPARE(report->missing[0].subject, 12);
        QCOMPARE(report->missing[0].item, u"002"_s);
        QCOMPARE(report->missing[0].file, u"m120022.rtf"_s);
        QCOMPARE(report->undecipherable.size(), size_t(1));
        QCOMPARE(report->undecipherable[0].item, u"003"_s);
        QCOMPARE(report->undecipherable[0].file, u"n12003.rtf"_s);
        // The fixture's rows keep every rule, so nothing is listed here;
        // rowsBreakingTheRulesAreListed covers the other case.
        QVERIFY(report->ruleBreaks.isEmpty());
        QVERIFY(report->backup.isEmpty());  // the store was empty: nothing to back up
        // The report text names the subject, the item and the file that was not found.
        QVERIFY(report->text().contains(u"วิชาที่ 12 ข้อ 002: ไม่พบแฟ้ม m120022.rtf"_s));

        // The content files are copied byte for byte, and the stored Windows paths find them by file name.
        const QStringList oldNames = QDir(oldContent()).entryList(QDir::Files);
        QCOMPARE(oldNames.size(), 39);
        for (const QString& name : oldNames) {
            // locate maps a bare file name to its location in whichever store the bank uses, so
            // the same loop checks a content folder and a server content table.
            Result<QByteArray> copied = bank.content().read(bank.content().locate(name));
            QVERIFY2(copied.isOk(), qPrintable(copied.message()));
            QCOMPARE(copied.value(), test::fileBytes(QDir(oldContent()).filePath(name)));
        }
        // Reading through the stored Windows path proves the bank finds the file by its name alone
        // and deciphers it with kKey into the stem of subject 1, item 001.
        Result<QByteArray> stem = bank.content().readContent(first[item::stem].toString(), kKey);
        QVERIFY2(stem.isOk(), qPrintable(stem.message()));
        QCOMPARE(stem.value(), test::legacyRtf(test::legacyStemWords(1, u"001"_s)));
    }

    // These rows are built in memory, so this test runs without the fixture file.
    void rowsBreakingTheRulesAreListed() {
        test::TempStore store;
        QVERIFY2(store.isValid(), qPrintable(store.error()));
        Bank bank(store.db(), store.settings().contentFolder(), kKey);
        LegacySource source;
        source.fileName = u"book5.mdb"_s;
        // Of these four subjects only the first is stored: code 0 and code 220 fall outside 1–219,
        // and the second code 1 repeats the first.
        source.tables.push_back(table(u"book"_s,
                                      {u"code"_s, u"name_code"_s, u"class"_s, u"tag1"_s, u"tag2"_s, u"tag3"_s},
                                      {{1, u"ค1"_s, u"ม.1"_s, u"P"_s, u"T"_s, u"4"_s},
                                       {0, u"ศูนย์"_s, u"ม.1"_s, u"P"_s, u"T"_s, u"4"_s},
                                       {220, u"เกิน"_s, u"ม.1"_s, u"P"_s, u"T"_s, u"4"_s},
                                       {1, u"ซ้ำ"_s, u"ม.1"_s, u"P"_s, u"T"_s, u"4"_s}}));
        // Both students have code 1, so the second one (ข) is reported and dropped.
        source.tables.push_back(
            table(u"allstu1"_s, {u"stud_code"_s, u"stud_prename"_s, u"stud_name"_s, u"stud_no1"_s, u"stud_room"_s},
                  {{u"1"_s, u"นาย"_s, u"ก"_s, u"1"_s, u"ม.1"_s}, {u"1"_s, u"นาย"_s, u"ข"_s, u"2"_s, u"ม.1"_s}}));
        QStringList itemColumns;
        for (const ColumnDef& c : findTable(u"answer"_s)->columns) itemColumns << c.name;
        // Every field is Null except the item number and the stem, which keeps each row to one
        // rule at a time.
        auto itemRow = [&](const QVariant& number, const QString& stem) {
            QVariantList row;
            for (int f = 0; f < itemColumns.size(); ++f) row << QVariant();
            row[item::no1] = number;
            row[item::stem] = stem;
            return row;
        };
        // Traced in order: 001 is kept, the second 001 repeats it, 7 is padded to 007 and kept,
        // 1234 is too long, ก1 is not a number, and the last 007 repeats the padded 7, so two rows
        // are stored.
        source.tables.push_back(table(
            u"answer"_s, itemColumns,
            {itemRow(u"001"_s, u"แรก"_s), itemRow(u"001"_s, u"ซ้ำ"_s), itemRow(u"7"_s, u"เจ็ด"_s),
             itemRow(u"1234"_s, u"ยาว"_s), itemRow(u"ก1"_s, u"ไม่ใช่ตัวเลข"_s), itemRow(u"007"_s, u"ซ้ำหลังเติมศูนย์"_s)}));
        // A table the bank does not know is listed as skipped and is not counted as a rule break.
        source.tables.push_back(table(u"notes"_s, {u"x"_s}, {{u"?"_s}}));

        // The old content folder is empty because these rows name no content files.
        Result<LegacyImportReport> report = importLegacyTables(bank, source, {}, options(store, false));
        QVERIFY2(report.isOk(), qPrintable(report.message()));
        const QStringList& breaks = report->ruleBreaks;
        // Nine breaks: three subjects, one student and five items, listed in table order and then
        // in row order.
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
        // read counts every source row and stored counts the rows kept: 4 read, 1 stored.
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
        // The second stored item is the padded 7 with its stem, which shows that the later "007"
        // row was the duplicate dropped.
        QCOMPARE(items[1][item::no1].toString(), u"007"_s);
        QCOMPARE(items[1][item::stem].toString(), u"เจ็ด"_s);
    }

    void replacingNeedsConfirmationAndMakesABackup() {
        if (m_mdb.isEmpty()) QSKIP("book5-legacy.mdb is not in shared/fixtures beside the checkout");
        test::TempStore store;
        QVERIFY2(store.isValid(), qPrintable(store.error()));
        // A subject and one content file make the bank non-empty, so an import has to ask before
        // it replaces the bank.
        store.addSubject(7, u"ส21101"_s, u"ม.1"_s);
        const QString content = store.settings().contentFolder();
        const QByteArray oldStem = test::legacyRtf(u"โจทย์ของเดิม"_s);
        QVERIFY(putContent(store.db(), content, u"n7001.rtf"_s, oldStem).isOk());
        Bank bank(store.db(), content, kKey);
        Result<BankHoldings> holdings = bankHoldings(bank);
        QVERIFY(holdings.isOk());
        QCOMPARE(holdings->subjects, 1);
        // The question shown before replacing states how many subjects the bank holds.
        QVERIFY(replaceQuestion(*holdings).contains(u"วิชา 1 วิชา"_s));
        const QString before = bankDump(store.db(), content);
        QVERIFY(before.contains(u"n7001.rtf = "_s));

        // Without replaceConfirmed the import refuses, and the dump shows that nothing changed.
        Result<LegacyImportReport> refused = importLegacyBank(bank, m_mdb, oldContent(), options(store, false));
        QVERIFY(!refused.isOk());
        QVERIFY2(refused.message().contains(u"ยืนยันการแทนที่"_s), qPrintable(refused.message()));
        QCOMPARE(bankDump(store.db(), content), before);

        // With confirmation the import replaces the bank after making a backup named from the
        // fixed clock in the store's backup folder.
        Result<LegacyImportReport> done = importLegacyBank(bank, m_mdb, oldContent(), options(store, true));
        QVERIFY2(done.isOk(), qPrintable(done.message()));
        QCOMPARE(QFileInfo(done->backup).fileName(), backupName(store));
        QCOMPARE(QFileInfo(done->backup).absolutePath(), QFileInfo(store.settings().backupFolder()).absoluteFilePath());
        // Masking out the owner and user read/write bits must leave nothing, so the backup file
        // may not carry group, other or execute permissions.
        QCOMPARE(QFile::permissions(done->backup) & ~(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                      QFileDevice::ReadUser | QFileDevice::WriteUser),
                 QFileDevice::Permissions());
        // The backup opens with the store's password and holds the single subject that was there
        // before, while the live store now has the fixture's two.
        auto backup = Database::open(done->backup, store.settings().storePassword, Database::OpenMode::Existing);
        QVERIFY2(backup.isOk(), qPrintable(backup.message()));
        QCOMPARE(rowsOf(*backup.value(), u"book"_s).size(), size_t(1));
        QCOMPARE(rowsOf(*backup.value(), u"book"_s)[0][book::name_code].toString(), u"ส21101"_s);
        QCOMPARE(rowsOf(store.db(), u"book"_s).size(), size_t(2));
        if (!test::onServer()) return;  // the copy of a store file is the file; its content folder stays in place

        // A server bank's backup holds its content in the folder beside the file, and copies back whole.
        const QString backupContent = contentFolderBeside(done->backup);
        // The folder name is the backup's base name with ".db" dropped and ".emathpic" added, for
        // example "<database>-before-import-20261213-093000.emathpic".
        QCOMPARE(QFileInfo(backupContent).fileName(), QFileInfo(backupName(store)).completeBaseName() + u".emathpic"_s);
        // Execute is allowed for a folder, since it is needed to enter it, but group and other
        // bits must still be clear.
        QCOMPARE(QFile::permissions(backupContent) &
                     ~(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                       QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser),
                 QFileDevice::Permissions());
        // Hidden files are listed too, so a leftover change file would make this fail; the folder
        // holds exactly the one old content file.
        QCOMPARE(QDir(backupContent).entryList(QDir::Files | QDir::Hidden), QStringList{u"n7001.rtf"_s});
        Result<QByteArray> kept = readContentFile(QDir(backupContent).filePath(u"n7001.rtf"_s), kKey);
        QVERIFY2(kept.isOk(), qPrintable(kept.message()));
        QCOMPARE(kept.value(), oldStem);
        // Copying the backup and its content folder back over the store must give exactly the dump
        // taken before the import.
        BankCopyOptions restore;
        restore.replace = true;
        restore.content = true;
        restore.sourceContentFolder = backupContent;
        Result<BankCopyReport> restored = copyBank(*backup.value(), store.db(), restore);
        QVERIFY2(restored.isOk(), qPrintable(restored.message()));
        QCOMPARE(bankDump(store.db(), content), before);
    }

    // The backup before a replace cannot be made: nothing is imported, and the message says so (not the daily
    // backup's message).
    void aFailedBackupChangesNothing_data() {
        // Each row makes the backup fail in one way: the backups folder path is an existing file,
        // or a file already has the backup's name.
        QTest::addColumn<bool>("folderIsAFile");
        QTest::newRow("the backups folder cannot be made") << true;
        QTest::newRow("the backup's name is taken") << false;
    }
    void aFailedBackupChangesNothing() {
        if (m_mdb.isEmpty()) QSKIP("book5-legacy.mdb is not in shared/fixtures beside the checkout");
        QFETCH(bool, folderIsAFile);
        test::TempStore store;
        QVERIFY2(store.isValid(), qPrintable(store.error()));
        store.addSubject(7, u"ส21101"_s, u"ม.1"_s);
        const QString content = store.settings().contentFolder();
        QVERIFY(putContent(store.db(), content, u"n7001.rtf"_s, test::legacyRtf(u"โจทย์ของเดิม"_s)).isOk());
        Bank bank(store.db(), content, kKey);
        const QString before = bankDump(store.db(), content);
        LegacyImportOptions o = options(store, true);
        if (folderIsAFile) {
            o.backupFolder = store.path(u"not-a-folder"_s);
            // Writing a plain file at the folder path keeps the backups folder from being created.
            QVERIFY(test::writeRaw(o.backupFolder, "x"));
        } else {
            QVERIFY(QDir().mkpath(o.backupFolder));
            // The backup name is taken by a file with known bytes, so the checks below can show it
            // was not overwritten.
            QVERIFY(test::writeRaw(QDir(o.backupFolder).filePath(backupName(store)), "taken"));
        }

        Result<LegacyImportReport> report = importLegacyBank(bank, m_mdb, oldContent(), o);
        QVERIFY(!report.isOk());
        // The message has to begin with this exact first line, and the reason follows after the
        // newline.
        QVERIFY2(
            report.message().startsWith(u"สำรองคลังข้อสอบก่อนนำเข้าไม่สำเร็จ จึงยังไม่ได้นำเข้าและยังไม่ได้เปลี่ยนแปลงข้อมูลใด ๆ\n"_s),
            qPrintable(report.message()));
        QVERIFY2(!report.message().contains(u"ประจำวัน"_s), qPrintable(report.message()));
        QCOMPARE(bankDump(store.db(), content), before);
        // The file that was already there keeps its bytes, and nothing else, such as a backup
        // under another name, is left in the folder.
        if (!folderIsAFile) {
            QCOMPARE(test::fileBytes(QDir(o.backupFolder).filePath(backupName(store))), QByteArray("taken"));
            QCOMPARE(QDir(o.backupFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                     QStringList{backupName(store)});
        }
    }

    void importingTwiceGivesTheSameBank() {
        if (m_mdb.isEmpty()) QSKIP("book5-legacy.mdb is not in shared/fixtures beside the checkout");
        test::TempStore store;
        QVERIFY2(store.isValid(), qPrintable(store.error()));
        Bank bank(store.db(), store.settings().contentFolder(), kKey);
        // The first import runs on an empty store and needs no confirmation, but the second
        // replaces a full bank and does.
        QVERIFY(importLegacyBank(bank, m_mdb, oldContent(), options(store, false)).isOk());
        const QString first = bankDump(store.db(), store.settings().contentFolder());
        QVERIFY(first.contains(u"n1001.rtf = "_s));
        Result<LegacyImportReport> again = importLegacyBank(bank, m_mdb, oldContent(), options(store, true));
        QVERIFY2(again.isOk(), qPrintable(again.message()));
        // The dumps leave the hashes out, so equal dumps mean equal rows and content; the password
        // is then checked by login instead of by text.
        QCOMPARE(bankDump(store.db(), store.settings().contentFolder()), first);
        Result<PasswordRecord> pw = Passwords(bank).read();
        QVERIFY(verifyPassword(u"teacher1"_s, pw->controllerHash));
    }

    // Each row names the step where the child process kills itself, how far into that step it
    // gets, and whether the import had committed by then.
    void killInTheMiddleLeavesTheStoreAsItWas_data() {
        QTest::addColumn<QString>("step");
        QTest::addColumn<int>("at");
        QTest::addColumn<bool>("committed");
        QTest::newRow("checking the content") << u"checking"_s << 4 << false;
        QTest::newRow("copying the files") << u"staging"_s << 20 << false;
        QTest::newRow("clearing the tables") << u"records"_s << 100 << false;
        QTest::newRow("in the middle of the rows") << u"records"_s << 240 << false;
        QTest::newRow("naming the files after the commit") << u"files"_s << 10 << true;
        QTest::newRow("after the import is done") << u"done"_s << 1 << true;
    }

    void killInTheMiddleLeavesTheStoreAsItWas() {
        if (m_mdb.isEmpty()) QSKIP("book5-legacy.mdb is not in shared/fixtures beside the checkout");
        QFETCH(QString, step);
        QFETCH(int, at);
        QFETCH(bool, committed);
        // A bank on a server names its content inside the transaction of the records: a kill before that commit
        // leaves everything as it was.
        if (test::onServer() && step == u"files"_s) committed = false;
        test::TempStore store;
        QVERIFY2(store.isValid(), qPrintable(store.error()));
        // The old subject, student and content file make a partial import visible, and n1001.rtf
        // has the same name as an imported file, so a half-finished overwrite shows up in the
        // dump.
        store.addSubject(1, u"เดิม"_s, u"ม.3"_s);
        store.addStudent(u"99"_s, u"นาย"_s, u"คนเดิม"_s, u"1"_s, u"ม.3"_s);
        const QString content = store.settings().contentFolder();
        QVERIFY(putContent(store.db(), content, u"n1001.rtf"_s, test::legacyRtf(u"ของเดิม"_s)).isOk());
        const QString before = bankDump(store.db(), content);
        QVERIFY(before.contains(u"n1001.rtf = "_s));

        QProcess child;
        // The arguments are the store file, password, content folder, fixture file, old content
        // folder, backup folder, step and count, in the order the child reads them.
        child.start(QStringLiteral(VELLOQ_BINARY_DIR "/tests/bank/legacy_import_child"),
                    {store.settings().storeFile, store.settings().storePassword, content, m_mdb, oldContent(),
                     store.settings().backupFolder(), step, QString::number(at)});
        // The wait is capped at 60 seconds, after which the test fails instead of hanging.
        QVERIFY(child.waitForFinished(60000));
        QCOMPARE(child.exitCode(), 3);  // killed itself where it was told

        // The next start completes a committed change and clears what an unfinished one left.
        auto db =
            Database::open(store.settings().storeFile, store.settings().storePassword, Database::OpenMode::Existing);
        QVERIFY2(db.isOk(), qPrintable(db.message()));
        // Recovery must run before the dump, because only then are committed changes finished and
        // unfinished ones cleared, and no change files may remain.
        QVERIFY(recoverBankChanges(*db.value(), content).isOk());
        const QString after = bankDump(*db.value(), content);
        QCOMPARE(changeFiles(content), QStringList());
        if (!committed) {
            QCOMPARE(after, before);
            return;
        }
        // A committed kill must end in the same bank as an uninterrupted import into a fresh
        // store, which is built here for comparison.
        test::TempStore reference;
        Bank bank(reference.db(), reference.settings().contentFolder(), kKey);
        QVERIFY(importLegacyBank(bank, m_mdb, oldContent(), options(reference, false)).isOk());
        QCOMPARE(after, bankDump(reference.db(), reference.settings().contentFolder()));
    }
};

QTEST_GUILESS_MAIN(TestLegacyImport)
#include "tst_legacy_import.moc"
