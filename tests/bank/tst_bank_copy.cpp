// Copying a whole bank into a new store file, on both engines as the source: every table identical, a target that
// holds a bank refused unless replaced, and a source that changes during the copy failing the count check with the
// target left as it was. Checking a bank: its content files and its result tables.
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include "bank/bank.h"
#include "bank/bank_check.h"
#include "bank/bank_copy.h"
#include "bank_copy_fixture.h"
#include "temp_store.h"

using namespace velloq;
using namespace Qt::StringLiterals;

class TestBankCopy : public QObject {
    Q_OBJECT

    // A new store file: the target of a copy.
    static std::unique_ptr<Database> newFile(const QTemporaryDir& dir, test::TempStore& store) {
        auto db = Database::create(dir.filePath(u"copy.db"_s), store.settings().storePassword);
        if (!db) qWarning("%s", qPrintable(db.message()));
        return db ? std::move(db).value() : nullptr;
    }

  private slots:
    void copiesEveryTable() {
        test::TempStore store;
        QVERIFY2(store.isValid(), qPrintable(store.error()));
        test::fillCopyBank(store.db(), store.settings().contentFolder(), store.settings().contentKey);
        QTemporaryDir dir;
        auto target = newFile(dir, store);
        QVERIFY(target);
        qint64 last = 0, total = 0;
        BankCopyOptions options;
        options.progress = [&](qint64 done, qint64 all) {
            last = done;
            total = all;
        };
        options.content = true;
        options.sourceContentFolder = store.settings().contentFolder();
        options.targetContentFolder = dir.filePath(u"emathpic"_s);
        Result<BankCopyReport> report = copyBank(store.db(), *target, options);
        QVERIFY2(report.isOk(), qPrintable(report.message()));
        QCOMPARE(test::firstDifference(store.db(), *target), QString());
        // book, two items, two levels, an examinee, the passwords, a category, a result, its answer, a run and its
        // answer; and eleven content files (ten enciphered texts and a picture).
        QCOMPARE(report->rows, 23);
        QCOMPARE(last, 23);
        QCOMPARE(total, 23);
        QVERIFY2(report->text().contains(u"  answer: 2 / 2\n"_s), qPrintable(report->text()));
        QVERIFY2(report->text().contains(u"  content_file: 11 / 11\n"_s), qPrintable(report->text()));
        // The store file keeps the content in the folder beside it, byte for byte; its table stays empty.
        const QStringList content = test::contentOf(store.db(), store.settings().contentFolder());
        QCOMPARE(content.size(), 11);
        QCOMPARE(test::contentOf(*target, dir.filePath(u"emathpic"_s)), content);
        QCOMPARE(target->countRows(u"content_file"_s), 0);
        QCOMPARE(report->tables.size(), storeTables().size());
    }

    void filledTargetRefusedUnlessReplaced() {
        test::TempStore store;
        QVERIFY2(store.isValid(), qPrintable(store.error()));
        test::fillCopyBank(store.db(), store.settings().contentFolder(), store.settings().contentKey);
        QTemporaryDir dir;
        auto target = newFile(dir, store);
        QVERIFY(target);
        QCOMPARE(bankCopyTargetHoldings(*target).value(), QString());
        QVERIFY(target->insertRow(u"class3"_s, {u"std_code"_s, u"tota"_s}, {u"30003"_s, 1}));
        Result<BankCopyReport> refused = copyBank(store.db(), *target, {});
        QVERIFY(!refused.isOk());
        QVERIFY2(refused.message().contains(u"มีข้อมูลอยู่แล้ว"_s), qPrintable(refused.message()));
        QCOMPARE(target->countRows(u"answer"_s), 0);
        QCOMPARE(target->countRows(u"class3"_s), 1);

        BankCopyOptions replace;
        replace.replace = true;
        Result<BankCopyReport> replaced = copyBank(store.db(), *target, replace);
        QVERIFY2(replaced.isOk(), qPrintable(replaced.message()));
        QCOMPARE(target->countRows(u"class3"_s), 0);
        QCOMPARE(test::firstDifference(store.db(), *target), QString());
    }

    void sourceChangedDuringTheCopyRollsBack() {
        test::TempStore store;
        QVERIFY2(store.isValid(), qPrintable(store.error()));
        test::fillCopyBank(store.db(), store.settings().contentFolder(), store.settings().contentKey);
        QTemporaryDir dir;
        auto target = newFile(dir, store);
        QVERIFY(target);
        BankCopyOptions options;
        // Another station adds a subject after `book` was copied.
        options.progress = [&](qint64 done, qint64 total) {
            if (done == total) store.addSubject(2, u"ภาษาไทย ม.1"_s, u"ม.1"_s);
        };
        Result<BankCopyReport> report = copyBank(store.db(), *target, options);
        QVERIFY(!report.isOk());
        QVERIFY2(report.message().startsWith(u"จำนวนแถวของตาราง book ไม่ตรงกัน (ต้นทาง 2 แถว ปลายทาง 1 แถว)"_s),
                 qPrintable(report.message()));
        QCOMPARE(target->transactionDepth(), 0);
        QCOMPARE(bankCopyTargetHoldings(*target).value(), QString());
        QCOMPARE(target->countRows(u"answer"_s), 0);
    }

    void checkFindsMissingFilesAndMisplacedResults() {
        test::TempStore store;
        QVERIFY2(store.isValid(), qPrintable(store.error()));
        test::fillCopyBank(store.db(), store.settings().contentFolder(), store.settings().contentKey);
        Bank bank(store.db(), store.settings().contentFolder(), store.settings().contentKey);
        Result<BankCheckReport> clean = checkBank(bank);
        QVERIFY2(clean.isOk(), qPrintable(clean.message()));
        QVERIFY2(clean->ok(), qPrintable(clean->text()));
        QCOMPARE(clean->items, 2);
        QCOMPARE(clean->contentFiles, 11);
        QCOMPARE(clean->results, 1);

        // The picture gone, a stem enciphered with another key, a result whose level is in no list.
        QVERIFY(test::dropContent(store.db(), store.settings().contentFolder(), u"รูปที่1.bmp"_s));
        QVERIFY(test::putEnciphered(store.db(), store.settings().contentFolder(), u"n1002.rtf"_s,
                                    test::legacyRtf(u"โจทย์อื่น"_s), u"another key"_s));
        QVERIFY(store.db().insertRow(u"class1"_s,
                                     {u"std_code"_s, u"std_name"_s, u"std_class"_s, u"std_subject"_s, u"tota"_s},
                                     {u"10001"_s, u"สมศรี ใจดี"_s, u"ม.6"_s, u"คณิตศาสตร์ ม.1"_s, 2}));
        Result<BankCheckReport> found = checkBank(bank);
        QVERIFY2(found.isOk(), qPrintable(found.message()));
        QCOMPARE(found->problems.size(), 3);
        QVERIFY2(found->problems[0].startsWith(u"วิชาที่ 1 ข้อ 001: ไม่พบแฟ้ม "_s), qPrintable(found->problems[0]));
        QVERIFY2(found->problems[1].startsWith(u"อ่านโจทย์ข้อ 002 วิชาที่ 1ไม่ได้"_s), qPrintable(found->problems[1]));
        QCOMPARE(found->problems[2],
                 u"ตาราง class1: ผลสอบของ 10001 สมศรี ใจดี วิชา คณิตศาสตร์ ม.1 ครั้งที่ 2 มีระดับชั้น "
                 u"\"ม.6\" ที่ไม่อยู่ในรายชื่อระดับชั้น"_s);
        QVERIFY(found->text().contains(u"พบปัญหา 3 รายการ:\n"_s));
    }
};

QTEST_GUILESS_MAIN(TestBankCopy)
#include "tst_bank_copy.moc"
