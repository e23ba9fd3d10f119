// Exams in progress kept in the store: a run with its choice orders, answers replaced and taken back, the time
// used, a second start replacing the first, and the end leaving nothing behind.
#include <QtTest>

#include "bank/bank.h"
#include "bank/exam_progress.h"
#include "store/database.h"
#include "temp_store.h"

using namespace velloq;

namespace {

// Checks ExamProgress against a temporary store. runOf builds a three-item run whose items, choice
// orders, limit and station serve as the expected values. start stores a run and returns its id,
// recordAnswer and recordTime change that run by id, and unfinished finds it again by examinee and
// subject. One case writes inside a block, then reads through a second Database opened on the same
// file, so only what reached the store is seen. Another keeps runs of different examinees and
// subjects apart, restarts one pair to replace its run, and expects finish to leave both run
// tables empty.
ExamRun runOf(const QString& student, const QString& subject) {
    ExamRun r;
    r.studentCode = student;
    r.subjectCode = subject;
    r.items = QStringList{QStringLiteral("007"), QStringLiteral("003"), QStringLiteral("105")};
    // Each item gets a different order row, so a mix-up between items fails the comparison after
    // reopening.
    r.orders = {{2, 0, 1, 3, 33}, {0, 1, 2, 3, 33}, {33, 3, 2, 1, 0}};
    r.limitSeconds = 5400;
    r.started = QStringLiteral("2026-12-13T09:30:00");
    r.station = QStringLiteral("lab-07");
    return r;
}

}  // namespace

class TestExamProgress : public QObject {
    Q_OBJECT

private slots:
    void runSurvivesReopening() {
        test::TempStore store;
        QVERIFY2(store.isValid(), qPrintable(store.error()));
        // The id is kept outside the block so the run can be matched once the writing Bank and
        // ExamProgress are gone.
        qint64 id = 0;
        {
            Bank bank(store.db(), store.folder(), QStringLiteral("k"));
            ExamProgress progress(bank);
            auto started = progress.start(runOf(QStringLiteral("12345"), QStringLiteral("ค21101")));
            QVERIFY2(started.isOk(), qPrintable(started.message()));
            id = started.value();
            QVERIFY(progress.recordAnswer(id, 1, QStringLiteral("3")).isOk());
            QVERIFY(progress.recordAnswer(id, 2, QStringLiteral("1")).isOk());
            QVERIFY(progress.recordAnswer(id, 2, QStringLiteral("4")).isOk());  // changed mind
            QVERIFY(progress.recordAnswer(id, 3, QStringLiteral("กรุงเทพ")).isOk());
            QVERIFY(progress.recordAnswer(id, 3, QString()).isOk());  // taken back
            QVERIFY(progress.recordTime(id, 1234).isOk());
        }
        // A second connection on the existing file, so the reads below see stored rows rather than
        // anything held by the first Bank.
        auto again = Database::open(store.settings().storeFile, store.settings().storePassword,
                                    Database::OpenMode::Existing);
        QVERIFY2(again.isOk(), qPrintable(again.message()));
        Bank bank(*again.value(), store.folder(), QStringLiteral("k"));
        auto found = ExamProgress(bank).unfinished(QStringLiteral("12345"), QStringLiteral("ค21101"));
        QVERIFY2(found.isOk(), qPrintable(found.message()));
        QVERIFY(found.value().has_value());
        const ExamRun& run = *found.value();
        const ExamRun expected = runOf(QStringLiteral("12345"), QStringLiteral("ค21101"));
        QCOMPARE(run.id, id);
        QCOMPARE(run.items, expected.items);
        QCOMPARE(run.orders, expected.orders);
        QCOMPARE(run.limitSeconds, 5400);
        QCOMPARE(run.usedSeconds, 1234);
        QCOMPARE(run.station, QStringLiteral("lab-07"));
        // Two answers remain: position 2 holds only its last value, and position 3, set then
        // emptied, has no entry at all, so an empty answer removes rather than stores.
        QCOMPARE(run.answers.size(), 2);
        QCOMPARE(run.answers.value(1), QStringLiteral("3"));
        QCOMPARE(run.answers.value(2), QStringLiteral("4"));
        QVERIFY(!run.answers.contains(3));
    }

    void runsAreKeptApartAndEndCleanly() {
        test::TempStore store;
        Bank bank(store.db(), store.folder(), QStringLiteral("k"));
        ExamProgress progress(bank);
        const qint64 a = progress.start(runOf(QStringLiteral("1"), QStringLiteral("ค21101"))).value();
        const qint64 b = progress.start(runOf(QStringLiteral("2"), QStringLiteral("ค21101"))).value();
        const qint64 c = progress.start(runOf(QStringLiteral("1"), QStringLiteral("ว21101"))).value();
        // Every id is non-zero and neighbouring starts get distinct ids.
        QVERIFY(a && b && c && a != b && b != c);
        QVERIFY(progress.recordAnswer(a, 1, QStringLiteral("2")).isOk());
        QVERIFY(progress.recordAnswer(b, 1, QStringLiteral("5")).isOk());
        // Both examinees answered position 1 with different values and each gets back its own, so
        // answers are kept per run.
        QCOMPARE(progress.unfinished(QStringLiteral("1"), QStringLiteral("ค21101")).value()->answers.value(1),
                 QStringLiteral("2"));
        QCOMPARE(progress.unfinished(QStringLiteral("2"), QStringLiteral("ค21101")).value()->answers.value(1),
                 QStringLiteral("5"));
        // An examinee with no run gets an empty optional inside a successful result, not an error.
        QVERIFY(!progress.unfinished(QStringLiteral("3"), QStringLiteral("ค21101")).value().has_value());

        // A new start of the same examinee and subject replaces the old run and its answers.
        ExamRun carried = runOf(QStringLiteral("1"), QStringLiteral("ค21101"));
        // The replacing run carries its own answer and time, which start must store in place of
        // run a's.
        carried.answers.insert(2, QStringLiteral("1"));
        carried.usedSeconds = 600;
        const qint64 a2 = progress.start(carried).value();
        const auto now = progress.unfinished(QStringLiteral("1"), QStringLiteral("ค21101")).value();
        QCOMPARE(now->id, a2);
        QCOMPARE(now->usedSeconds, 600);
        // Only the carried answer is left; run a's answer at position 1 went with the old run.
        QCOMPARE(now->answers.size(), 1);
        QCOMPARE(now->answers.value(2), QStringLiteral("1"));

        // Run a is not finished because the restart already replaced it; finishing the three live
        // runs must empty both tables, answers included.
        QVERIFY(progress.finish(a2).isOk());
        QVERIFY(progress.finish(b).isOk());
        QVERIFY(progress.finish(c).isOk());
        QCOMPARE(store.db().countRows(QStringLiteral("exam_run")), 0);
        QCOMPARE(store.db().countRows(QStringLiteral("exam_run_answer")), 0);
    }

    void ordersText() {
        const QVector<ChoiceOrder> orders{{0, 1, 2, 3, -1}, {33, 0, 1, 2, 3}};
        // Values in a row are joined by commas and rows by semicolons; -1 and two-digit values are
        // written as they are.
        QCOMPARE(ExamProgress::ordersText(orders), QStringLiteral("0,1,2,3,-1;33,0,1,2,3"));
        QCOMPARE(ExamProgress::ordersFromText(ExamProgress::ordersText(orders)), orders);
        // Empty text gives no rows rather than one empty row.
        QVERIFY(ExamProgress::ordersFromText(QString()).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestExamProgress)
#include "tst_exam_progress.moc"
