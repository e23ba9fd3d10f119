// The exam session on a real store: positions by number with their keys, answers written as they are given and
// found again after a restart, the countdown's signals, scoring of choices and of fill-in answers.
#include <QSignalSpy>
#include <QtTest>

#include "app_fixture.h"
#include "bank/subject.h"
#include "delivery/exam_session.h"
#include "item_fixture.h"
#include "seeded_random.h"
#include "store/schema.h"

using namespace velloq;

namespace {

QString numberOf(int n) { return QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0')); }

// A subject of `kind` numbered 3 with items 001 … `count`; item n's correct choice is (n mod 5) + 1.
void fillSubject(test::AppFixture& app, const QString& kind, int count, const QString& choices = QStringLiteral("5")) {
    app.store.addSubject(3, QStringLiteral("ค21101"), QStringLiteral("ม.1"), kind, QStringLiteral("T"), choices);
    Subject s;
    s.no = 3;
    s.nameCode = QStringLiteral("ค21101");
    s.kind = kind;
    s.choices = choices;
    test::ItemFixture items(app.db(), app.bank.contentFolder(), app.bank.contentKey(), s);
    for (int n = 1; n <= count; ++n) QVERIFY(items.add(numberOf(n), QString::number(n), 1, false, (n % 5) + 1));
}

void setExam(SharedState& st, const QStringList& numbers, const QString& hours = QStringLiteral("1"),
             const QString& minutes = QStringLiteral("30"), int shuffle = 1) {
    st.student_code = QStringLiteral("12345");
    st.subject_no = 3;
    st.subject_code = st.exam_subject_code = QStringLiteral("ค21101");
    st.choice_count = QStringLiteral("5");
    st.exam_items = numbers;
    st.exam_items << QString();
    st.exam_item_count = static_cast<int>(numbers.size());
    st.exam_hours = hours;
    st.exam_minutes = minutes;
    st.shuffle_choices = shuffle;
}

}  // namespace

class TestExamSession : public QObject {
    Q_OBJECT

private slots:
    // Drawn in reverse table order, with a deleted item among them: every position gets its own item and the key
    // of the box that shows its correct choice; the deleted one has no key and counts as not answered.
    void keysFollowTheExamOrder() {
        test::AppFixture app;
        fillSubject(app, QStringLiteral("O"), 12);
        setExam(app.state, {numberOf(12), numberOf(9), QStringLiteral("050"), numberOf(4), numberOf(1)});
        test::SeededRandom random(99);
        app.ctx.random = &random;
        ExamSession session(app.ctx);
        QVERIFY2(session.open(), "open");
        QCOMPARE(session.positionCount(), 5);
        const SharedState& st = app.state;
        QCOMPARE(st.shown_choices.size(), 5);
        QCOMPARE(st.answer_key.size(), 5);
        for (int i : {0, 1, 3, 4}) {
            const ExamPosition& p = session.position(i);
            QVERIFY(p.item);
            const int key = st.answer_key[i].toInt();
            const int correct = (p.number.toInt() % 5) + 1;
            QCOMPARE(p.shown(key + 1).toString(), app.bank.paths().choice(3, p.number, correct));
            QCOMPARE(st.shown_choices[i], p.order);
        }
        QVERIFY(!session.position(2).item);
        QCOMPARE(st.answer_key[2], QString());
        QCOMPARE(st.choice_statistics[0].size(), 10);

        for (int pos = 1; pos <= 5; ++pos) QVERIFY(session.setAnswer(pos, QString::number(session.answerKey(pos - 1) + 1)));
        QVERIFY(session.setAnswer(4, QString()));  // taken back
        session.scoreChoices();
        QCOMPARE(st.correct_count, 3);
        QCOMPARE(st.item_verdicts[1], QStringLiteral("ข้อ1.ถูกต้อง  "));
        QCOMPARE(st.item_verdicts[3], QStringLiteral("ข้อ3.ไม่ได้ทำ  "));
        QCOMPARE(st.item_verdicts[4], QStringLiteral("ข้อ4.ไม่ได้ทำ  "));
        QCOMPARE(st.given_answers[4], QStringLiteral(" "));
        QCOMPARE(st.answered_item_numbers[1], QStringLiteral("12"));
        QCOMPARE(st.answered_item_numbers[5], QStringLiteral("1"));
    }

    // Every answer is in the store the moment it is given; a new session finds the run with the same choice order,
    // the answers and the time used, and finishing leaves nothing in progress.
    void runSurvivesARestart() {
        test::AppFixture app;
        fillSubject(app, QStringLiteral("O"), 6);
        setExam(app.state, {numberOf(3), numberOf(1), numberOf(6)});
        test::SeededRandom random(5);
        app.ctx.random = &random;
        QVector<QVector<int>> orders;
        {
            ExamSession session(app.ctx);
            QVERIFY(session.open());
            session.start();
            orders = app.state.shown_choices;
            QVERIFY(session.setAnswer(1, QStringLiteral("4")));
            QVERIFY(session.setAnswer(3, QStringLiteral("2")));
            app.clock.set(app.clock.now().addSecs(125));
            session.tick();
        }  // the program dies here: nothing is finished
        auto run = ExamSession::unfinishedRun(app.ctx);
        QVERIFY2(run.isOk(), qPrintable(run.message()));
        QVERIFY(run.value().has_value());
        QCOMPARE(run.value()->usedSeconds, 125);
        app.state.shown_choices.clear();
        ExamSession again(app.ctx);
        QVERIFY(again.open(run.value()));
        QCOMPARE(app.state.shown_choices, orders);
        QCOMPARE(again.answer(1), QStringLiteral("4"));
        QCOMPARE(again.answer(2), QString());
        QCOMPARE(again.answer(3), QStringLiteral("2"));
        again.start();
        QCOMPARE(again.remainingSeconds(), 5400 - 125);
        QVERIFY(again.finish());
        QCOMPARE(app.db().countRows(QStringLiteral("exam_run")), 0);
        QCOMPARE(app.db().countRows(QStringLiteral("exam_run_answer")), 0);
        QVERIFY(!ExamSession::unfinishedRun(app.ctx).value().has_value());
    }

    // A run of an exam saved before the one stored now is not offered.
    void runOfAnotherExamIsNotResumed() {
        test::AppFixture app;
        fillSubject(app, QStringLiteral("O"), 6);
        setExam(app.state, {numberOf(3), numberOf(1)});
        {
            ExamSession session(app.ctx);
            QVERIFY(session.open());
        }
        setExam(app.state, {numberOf(3), numberOf(2)});
        QVERIFY(!ExamSession::unfinishedRun(app.ctx).value().has_value());
    }

    void countdownSignals() {
        test::AppFixture app;
        fillSubject(app, QStringLiteral("O"), 2);
        setExam(app.state, {numberOf(1), numberOf(2)}, QStringLiteral("0"), QStringLiteral("10"));
        app.clock.set(QDateTime(QDate(2026, 12, 13), QTime(23, 58, 0)));
        ExamSession session(app.ctx);
        QVERIFY(session.open());
        QSignalSpy warned(&session, &ExamSession::warning);
        QSignalSpy up(&session, &ExamSession::timeUp);
        session.start();
        QVERIFY(session.isRunning());
        QCOMPARE(session.endTimeText(), QStringLiteral("00:08:00"));
        app.clock.set(QDateTime(QDate(2026, 12, 14), QTime(0, 2, 59)));
        session.tick();
        QCOMPARE(warned.count(), 0);
        app.clock.set(QDateTime(QDate(2026, 12, 14), QTime(0, 3, 0)));
        session.tick();
        QCOMPARE(warned.count(), 1);
        // The next tick comes late, two seconds after the end.
        app.clock.set(QDateTime(QDate(2026, 12, 14), QTime(0, 8, 2)));
        session.tick();
        QCOMPARE(up.count(), 1);
        QVERIFY(session.timeIsUp());
        QVERIFY(!session.isRunning());
        QCOMPARE(app.db().countRows(QStringLiteral("exam_run")), 1);
    }

    void unusableTimeIsRefused() {
        test::AppFixture app;
        fillSubject(app, QStringLiteral("O"), 2);
        setExam(app.state, {numberOf(1)}, QStringLiteral("0"), QStringLiteral("abc"));
        ExamSession session(app.ctx);
        const Status s = session.open();
        QVERIFY(!s);
        QVERIFY(s.message().contains(QStringLiteral("abc")));
        QCOMPARE(app.db().countRows(QStringLiteral("exam_run")), 0);
    }

    // Fill-in: each typed answer against the plain texts of the item's own variants, letter case ignored,
    // blanks counted, whatever was shown.
    void fillInScoring() {
        test::AppFixture app;
        fillSubject(app, QStringLiteral("S"), 4);
        setExam(app.state, {numberOf(2), numberOf(4), numberOf(1), numberOf(3)});
        ExamSession session(app.ctx);
        QVERIFY(session.open());
        QVERIFY(session.fillIn());
        QVERIFY(session.setAnswer(1, QStringLiteral("CHOICE 3 OF 2")));
        QVERIFY(session.setAnswer(2, QStringLiteral("choice 1 of 4 ")));
        QVERIFY(session.setAnswer(4, QStringLiteral("choice 4 of 3")));
        session.scoreFillIn();
        const SharedState& st = app.state;
        QCOMPARE(st.item_verdicts[1], QStringLiteral("ข้อ1.ถูกต้อง  "));
        QCOMPARE(st.item_verdicts[2], QStringLiteral("ข้อ2.ไม่ถูกต้อง  "));
        QCOMPARE(st.item_verdicts[3], QStringLiteral("ข้อ3.ไม่ได้ทำ  "));
        QCOMPARE(st.item_verdicts[4], QStringLiteral("ข้อ4.ถูกต้อง  "));
        QCOMPARE(st.correct_count, 2);
        QCOMPARE(st.accepted_answers.size(), 4);
        QCOMPARE(st.accepted_answers[0][2], app.bank.paths().choice(3, numberOf(2), 3));
    }
};

QTEST_MAIN(TestExamSession)
#include "tst_exam_session.moc"
