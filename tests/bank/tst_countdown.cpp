// The exam countdown: the end time of day, the five-minute warning, and time-up measured as time elapsed, so
// that midnight or a late tick cannot make an exam run on.
#include <QtTest>

#include "bank/countdown.h"

using namespace velloq;

namespace {
qint64 at(const QDateTime& t) { return t.toMSecsSinceEpoch(); }
}  // namespace

class TestCountdown : public QObject {
    Q_OBJECT

private slots:
    // 1 h 30 min started at 23:10:05 ends at 00:40:05 and warns at 00:35:05, across midnight.
    void acrossMidnight() {
        const QDateTime start(QDate(2026, 12, 13), QTime(23, 10, 5));
        Countdown c(5400, 0, at(start), start.time());
        QCOMPARE(c.endTimeText(), QStringLiteral("00:40:05"));
        const QDateTime beforeWarning(QDate(2026, 12, 14), QTime(0, 35, 4));
        QVERIFY(!c.tick(at(start.addSecs(60))).warn);
        QVERIFY(!c.tick(at(beforeWarning)).warn);
        const auto warning = c.tick(at(beforeWarning.addSecs(1)));
        QVERIFY(warning.warn);
        QVERIFY(!warning.timeUp);
        QVERIFY(!c.tick(at(beforeWarning.addSecs(2))).warn);  // once
        const QDateTime end(QDate(2026, 12, 14), QTime(0, 40, 5));
        QVERIFY(!c.tick(at(end.addSecs(-1))).timeUp);
        QCOMPARE(c.remainingSeconds(at(end.addSecs(-1))), 1);
        QVERIFY(c.tick(at(end)).timeUp);
        QVERIFY(c.isOver());
        QVERIFY(!c.tick(at(end.addSecs(1))).timeUp);  // once
    }

    // A tick that comes late — the clock is two seconds past the end when it arrives — still ends the exam; a
    // tick that skips past the warning straight to the end gives time-up alone.
    void lateTickStillEnds() {
        const QDateTime start(QDate(2026, 12, 13), QTime(10, 0, 0));
        Countdown c(600, 0, at(start), start.time());
        QVERIFY(!c.tick(at(start.addSecs(200))).warn);
        const auto late = c.tick(at(start.addSecs(602)));
        QVERIFY(late.timeUp);
        QVERIFY(!late.warn);
        QCOMPARE(c.remainingSeconds(at(start.addSecs(602))), 0);
    }

    void warningTime_data() {
        QTest::addColumn<int>("limit");
        QTest::addColumn<bool>("warns");
        QTest::newRow("four minutes") << 240 << false;
        QTest::newRow("five minutes") << 300 << false;
        QTest::newRow("six minutes") << 360 << true;
    }
    void warningTime() {
        QFETCH(int, limit);
        QFETCH(bool, warns);
        const QDateTime start(QDate(2026, 12, 13), QTime(9, 58, 0));
        Countdown c(limit, 0, at(start), start.time());
        bool warned = false;
        for (int s = 1; s <= limit; ++s) warned = c.tick(at(start.addSecs(s))).warn || warned;
        QCOMPARE(warned, warns);
        QVERIFY(c.isOver());
    }

    // An exam resumed after a crash with 50 minutes used of 60 ends ten minutes after the resume.
    void resumedExamKeepsItsTimeUsed() {
        const QDateTime resume(QDate(2026, 12, 13), QTime(9, 0, 0));
        Countdown c(3600, 3000, at(resume), resume.time());
        QCOMPARE(c.endTimeText(), QStringLiteral("09:10:00"));
        QCOMPARE(c.usedSeconds(at(resume.addSecs(30))), 3030);
        QVERIFY(c.tick(at(resume.addSecs(300))).warn);
        QVERIFY(c.tick(at(resume.addSecs(600))).timeUp);
    }
};

QTEST_APPLESS_MAIN(TestCountdown)
#include "tst_countdown.moc"
