// Stations writing the same rows at once: pick counts added to in the store, and attempt numbers that a unique key
// keeps apart (texts compared ignoring the case of ASCII letters, as everywhere in the store). On the store file and
// on the server alike.

#include <QThread>
#include <QtTest>
#include <atomic>

#include "bank/bank.h"
#include "bank/items.h"
#include "bank/result_rows.h"
#include "store/database.h"
#include "store/record_set.h"
#include "temp_store.h"

using namespace velloq;

namespace {
const Subject kSubject{3, QStringLiteral("ค21101"), QStringLiteral("O"), QStringLiteral("4")};

ResultRow attempt(const QString& code, int number) {
    ResultRow r;
    r.code = code;
    r.subject = QStringLiteral("ค21101");
    r.score = QStringLiteral("3");
    r.full = QStringLiteral("5");
    r.attempt = number;
    r.date = QDate(2026, 12, 13);
    r.time = QTime(10, 0, 0);
    return r;
}
}  // namespace

class TestStationCounts : public QObject {
    Q_OBJECT

  private slots:
    // The same attempt number of one examinee in one subject is refused the second time, whatever the case of
    // the letters in the code; another examinee or another number is not.
    void anAttemptNumberIsStoredOnce() {
        test::TempStore store;
        QVERIFY2(store.isValid(), qPrintable(store.error()));
        Bank bank(store.db(), store.settings().contentFolder(), store.settings().contentKey);
        ResultTables results(bank);
        QVERIFY(results.insert(0, attempt(QStringLiteral("ab01"), 1)).isOk());
        const Status twice = results.insert(0, attempt(QStringLiteral("AB01"), 1));
        QVERIFY(!twice.isOk());
        QVERIFY(store.db().lastFailedOnDuplicate());
        QVERIFY2(twice.message().startsWith(storemsg::duplicateKey()), qPrintable(twice.message()));
        QVERIFY(results.insert(0, attempt(QStringLiteral("AB01"), 2)).isOk());
        QVERIFY(results.insert(0, attempt(QStringLiteral("ab02"), 1)).isOk());
        QVERIFY(results.insert(1, attempt(QStringLiteral("ab01"), 1)).isOk());  // another level's table
        QCOMPARE(results.count(0).value(), 3);
        // Storing numbers the next attempt above the highest, counting both spellings of the code as one examinee.
        auto next = results.store(0, attempt(QStringLiteral("Ab01"), 0), {});
        QVERIFY2(next.isOk(), qPrintable(next.message()));
        QCOMPARE(next.value(), 3);
    }

    // Four stations pick the same item twenty-five times each: every pick is counted.
    void picksFromManyStationsAreAllCounted() {
        constexpr int kStations = 4;
        constexpr int kPicks = 25;
        test::TempStore store;
        QVERIFY2(store.isValid(), qPrintable(store.error()));
        QVERIFY(store.db()
                    .insertRow(kSubject.table(), {QStringLiteral("no1"), QStringLiteral("stem")},
                               {QStringLiteral("001"), QStringLiteral("ข้อแรก")})
                    .isOk());
        const Settings settings = store.settings();
        std::atomic<int> failures{0};
        auto station = [&]() {
            auto db = Database::open(settings, Database::OpenMode::Existing);
            if (!db) {
                ++failures;
                return;
            }
            db.value()->setBusyTimeout(20000);
            Bank bank(*db.value(), settings.contentFolder(), settings.contentKey);
            SubjectItems items(bank, kSubject);
            for (int i = 0; i < kPicks; ++i)
                if (!items.recordPick(QStringLiteral("001"), QDate(2026, 12, 13)).isOk()) ++failures;
        };
        std::vector<QThread*> threads;
        for (int s = 0; s < kStations; ++s) threads.push_back(QThread::create(station));
        for (QThread* t : threads) t->start();
        for (QThread* t : threads) {
            QVERIFY(t->wait(60000));
            delete t;
        }
        QCOMPARE(failures.load(), 0);
        auto rs = store.db().openTable(kSubject.table());
        QVERIFY(rs.isOk());
        QCOMPARE(rs.value()->field(item::pickcount).toInt(), kStations * kPicks);
        QCOMPARE(rs.value()->field(item::lastpick).toDate(), QDate(2026, 12, 13));
        // Taking a pick back counts down in the store as well, and the date given back is stored.
        Bank bank(store.db(), settings.contentFolder(), settings.contentKey);
        auto back = SubjectItems(bank, kSubject).recordUnpick(QStringLiteral("001"), QDate(2026, 1, 5));
        QVERIFY(back.isOk());
        QCOMPARE(back.value().pickcount.toInt(), kStations * kPicks);
        QVERIFY(rs.value()->refresh().isOk());
        QCOMPARE(rs.value()->field(item::pickcount).toInt(), kStations * kPicks - 1);
        QCOMPARE(rs.value()->field(item::lastpick).toDate(), QDate(2026, 1, 5));
    }
};

QTEST_GUILESS_MAIN(TestStationCounts)
#include "tst_station_counts.moc"
