// Results kept in the store: attempt numbers counted per examinee and subject, unique when two connections store
// at the same moment, the answers stored with each attempt, the objective summary, and deletions that say how
// many rows went.
#include <QtTest>

#include <QThread>
#include <atomic>

#include "bank/bank.h"
#include "bank/result_rows.h"
#include "store/database.h"
#include "temp_store.h"

using namespace velloq;

namespace {

// Only the examinee code, the subject and the score vary. The other fields are fixed, so the
// stored rows can be compared field by field.
ResultRow rowOf(const QString& code, const QString& subject, int score = 3) {
    ResultRow r;
    r.code = code;
    r.title = QStringLiteral("ด.ญ.");
    r.name = QStringLiteral("สมศรี ใจดี");
    r.number = QStringLiteral("12");
    r.klass = QStringLiteral("ม.1");
    r.subject = subject;
    r.score = QString::number(score);
    r.full = QStringLiteral("5");
    r.date = QDate(2026, 12, 13);
    r.time = QTime(10, 15, 0);
    return r;
}

// Builds n answers. Position p gets item number 2p padded to three digits (p = 2 gives "004"), key
// p % 5 and the answer (p % 5) + 1. The exception is position 2, which has no answer and is the
// only incorrect one. For p = 5 this gives key 0 and answer "1".
std::vector<AttemptAnswer> answersOf(int n) {
    std::vector<AttemptAnswer> out;
    for (int p = 1; p <= n; ++p)
        out.push_back({p, QStringLiteral("%1").arg(p * 2, 3, 10, QLatin1Char('0')), p % 5,
                       p == 2 ? QString() : QString::number((p % 5) + 1), p != 2});
    return out;
}

}  // namespace

class TestResultStore : public QObject {
    Q_OBJECT

private slots:
    void attemptsCountPerExamineeAndSubject() {
        test::TempStore store;
        Bank bank(store.db(), store.folder(), QStringLiteral("k"));
        ResultTables results(bank);
        // Store returns the attempt number, counted separately for each level, examinee code and
        // subject. The 1001/ค21101 pair in level 0 gets 1, then 2, then 3 on the last call. Every
        // other combination starts again at 1.
        QCOMPARE(results.store(0, rowOf(QStringLiteral("1001"), QStringLiteral("ค21101")), answersOf(5)).value(), 1);
        QCOMPARE(results.store(0, rowOf(QStringLiteral("1001"), QStringLiteral("ค21101")), {}).value(), 2);
        QCOMPARE(results.store(0, rowOf(QStringLiteral("1002"), QStringLiteral("ค21101")), {}).value(), 1);
        QCOMPARE(results.store(0, rowOf(QStringLiteral("1001"), QStringLiteral("ว21101")), {}).value(), 1);
        QCOMPARE(results.store(1, rowOf(QStringLiteral("1001"), QStringLiteral("ค21101")), {}).value(), 1);
        QCOMPARE(results.store(0, rowOf(QStringLiteral("1001"), QStringLiteral("ค21101")), {}).value(), 3);

        // Level 0 holds five rows: the level 1 row is not included. The first row stored comes
        // first.
        const auto rows = results.rows(0).value();
        QCOMPARE(int(rows.size()), 5);
        QCOMPARE(rows[0].attempt, 1);
        QCOMPARE(rows[0].name, QStringLiteral("สมศรี ใจดี"));
        QCOMPARE(rows[0].date, QDate(2026, 12, 13));
        QCOMPARE(rows[0].time, QTime(10, 15, 0));

        // The answers are fetched by level, code, subject and attempt. answers[1] is position 2,
        // the one built with an empty answer.
        const auto answers = results.answersOf(0, QStringLiteral("1001"), QStringLiteral("ค21101"), 1).value();
        QCOMPARE(int(answers.size()), 5);
        QCOMPARE(answers[1].position, 2);
        QCOMPARE(answers[1].itemNumber, QStringLiteral("004"));
        QCOMPARE(answers[1].answer, QString());
        QVERIFY(!answers[1].correct);
        QCOMPARE(answers[4].key, 0);
        QCOMPARE(answers[4].answer, QStringLiteral("1"));
        // Attempt 2 was stored with an empty answer list, so it has no answers.
        QVERIFY(results.answersOf(0, QStringLiteral("1001"), QStringLiteral("ค21101"), 2).value().empty());
    }

    void objectiveSummaryGoesToItsAttempt() {
        test::TempStore store;
        Bank bank(store.db(), store.folder(), QStringLiteral("k"));
        ResultTables results(bank);
        results.store(2, rowOf(QStringLiteral("1001"), QStringLiteral("ค21101")), {});
        results.store(2, rowOf(QStringLiteral("1001"), QStringLiteral("ค21101")), {});
        // The summary is set on attempt 2 only.
        QVERIFY(results.setObjectiveSummary(2, QStringLiteral("1001"), QStringLiteral("ค21101"), 2,
                                            QStringLiteral("BO  1 คะแนน  2  เต็ม  3 "))
                    .value());
        // Attempt 9 does not exist, so the call succeeds but reports false.
        QVERIFY(!results.setObjectiveSummary(2, QStringLiteral("1001"), QStringLiteral("ค21101"), 9, QStringLiteral("x"))
                     .value());
        const auto rows = results.rows(2).value();
        // Attempt 1 keeps an empty objective summary.
        QCOMPARE(rows[0].objective, QString());
        QCOMPARE(rows[1].objective, QStringLiteral("BO  1 คะแนน  2  เต็ม  3 "));
    }

    // Two connections to one store file store results of the same examinee and subject at the same moment:
    // every attempt number is given once, and they run 1 … 2 × kEach.
    void concurrentStoresGetUniqueNumbers() {
        constexpr int kEach = 150;
        test::TempStore store;
        const QString path = store.settings().storeFile;
        const QString password = store.settings().storePassword;
        std::atomic<int> failures{0};
        // Each list is written only by its own thread and read only after both threads have been
        // waited for.
        QList<int> numbers[2];
        auto worker = [&](int w) {
            // Each thread opens its own connection to the same file, so the two stores race on the
            // database and not on one object.
            auto db = Database::open(path, password, Database::OpenMode::Existing);
            if (!db) {
                ++failures;
                return;
            }
            Bank bank(*db.value(), QString(), QStringLiteral("k"));
            ResultTables results(bank);
            for (int i = 0; i < kEach; ++i) {
                auto n = results.store(0, rowOf(QStringLiteral("1001"), QStringLiteral("ค21101")), answersOf(3));
                if (!n) {
                    ++failures;
                    continue;
                }
                numbers[w] << n.value();
            }
        };
        QThread* a = QThread::create(worker, 0);
        QThread* b = QThread::create(worker, 1);
        a->start();
        b->start();
        QVERIFY(a->wait(60000));
        QVERIFY(b->wait(60000));
        delete a;
        delete b;
        QCOMPARE(failures.load(), 0);
        // Once sorted, the numbers from both connections must be exactly 1 to 300: none skipped
        // and none given twice.
        QList<int> all = numbers[0] + numbers[1];
        std::sort(all.begin(), all.end());
        QList<int> expected;
        for (int i = 1; i <= 2 * kEach; ++i) expected << i;
        QCOMPARE(all, expected);
        // Each connection saw its own numbers rise.
        for (const QList<int>& mine : numbers) QVERIFY(std::is_sorted(mine.begin(), mine.end()));
        // 300 attempts with 3 answers each make 900 answer rows.
        QCOMPARE(store.db().countRows(QStringLiteral("result_answer")), 2 * kEach * 3);
    }

    void removalsSayHowManyWent() {
        test::TempStore store;
        Bank bank(store.db(), store.folder(), QStringLiteral("k"));
        ResultTables results(bank);
        // Five attempts with two answers each: three for 1001 in level 0, one for 1002 in level 0
        // and one for 1001 in level 1, giving ten answer rows.
        for (int i = 0; i < 3; ++i) results.store(0, rowOf(QStringLiteral("1001"), QStringLiteral("ค21101")), answersOf(2));
        results.store(0, rowOf(QStringLiteral("1002"), QStringLiteral("ค21101")), answersOf(2));
        results.store(1, rowOf(QStringLiteral("1001"), QStringLiteral("ค21101")), answersOf(2));
        QCOMPARE(results.countOf(0, QStringLiteral("1001"), QStringLiteral("ค21101")).value(), 3);
        // Removing 1001's three attempts also removes their six answers. Repeating the call finds
        // nothing and returns 0, not a failure.
        QCOMPARE(results.removeOf(0, QStringLiteral("1001"), QStringLiteral("ค21101")).value(), 3);
        QCOMPARE(results.removeOf(0, QStringLiteral("1001"), QStringLiteral("ค21101")).value(), 0);
        QCOMPARE(results.count(0).value(), 1);
        QCOMPARE(store.db().countRows(QStringLiteral("result_answer")), 4);  // 1002 in level 0, 1001 in level 1
        // Clearing level 0 removes 1002's attempt and its two answers, which leaves only level 1's
        // two answers.
        QCOMPARE(results.removeLevel(0).value(), 1);
        QCOMPARE(results.count(0).value(), 0);
        QCOMPARE(results.count(1).value(), 1);
        QCOMPARE(store.db().countRows(QStringLiteral("result_answer")), 2);
        // Level 6 gives a failed result, not a count of 0.
        QVERIFY(!results.removeLevel(6));
    }
};

QTEST_GUILESS_MAIN(TestResultStore)
#include "tst_result_store.moc"
