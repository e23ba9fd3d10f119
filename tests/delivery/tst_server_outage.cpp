// A computer room whose server stops in the middle of an exam: the station goes on, keeps every answer in memory and
// in its journal, says so on the answer sheet, and writes everything when the server is back — nothing lost,
// nothing written twice. The test runs against a throwaway server of its own, which it halts and resumes.
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QtTest>

#include "bank/answer_journal.h"
#include "bank/exam_progress.h"
#include "bank/result_rows.h"
#include "delivery/question_paper_screen.h"
#include "delivery/server_notice.h"
#include "richtext/rich_text_box.h"
#include "results/results_screen.h"
#include "sheet_exam.h"
#include "store/database.h"

using namespace velloq;
using velloq::test::SheetExam;
using velloq::test::SheetExamSetup;

namespace {

const QString kPage1 = screens::answerSheetPage(1);

// Halts the test server (as a crash or a pulled cable would) and resumes it; a server still halted at the end of a
// test is resumed, so that the store of the test can be dropped.
class ServerSwitch {
public:
    ~ServerSwitch() {
        if (m_halted) resume();
    }
    void halt() {
        run(QStringLiteral("halt"));
        m_halted = true;
    }
    void resume() {
        run(QStringLiteral("resume"));
        m_halted = false;
    }

private:
    static void run(const QString& command) {
        QProcess script;
        script.start(QStringLiteral(VELLOQ_SOURCE_DIR "/scripts/pg-test-server.sh"),
                     {command, qEnvironmentVariable("VELLOQ_TEST_PG_STATE")});
        if (!script.waitForFinished(90000) || script.exitCode() != 0)
            qFatal("pg-test-server.sh %s failed: %s", qPrintable(command), script.readAllStandardError().constData());
    }
    bool m_halted = false;
};

// The answers the bank holds for the run, read on a connection of its own, and how many rows hold them.
struct StoredAnswers {
    QMap<int, QString> answers;
    int rows = 0;
};

StoredAnswers storedAnswers(Database& db, qint64 run) {
    StoredAnswers out;
    const Status s = db.query(QStringLiteral("SELECT position, answer FROM exam_run_answer WHERE run_id = ?"), {run},
                              [&out](const QVariantList& row) {
                                  out.answers.insert(row[0].toInt(), row[1].toString());
                                  ++out.rows;
                              });
    if (!s) qFatal("answers not read: %s", qPrintable(s.message()));
    return out;
}

AnswerJournal journalOf(SheetExam& exam, qint64 run) {
    const SharedState& st = exam.app.state;
    return AnswerJournal(AnswerJournal::folderOf(exam.app.store.settings().programFolder),
                         JournalRun{exam.app.bank.location(), run, st.student_code, st.subject_code});
}

// The first dialog shown, for messages; empty when none was.
QString firstShown(SheetExam& exam) {
    const auto& shown = exam.app.dialogs.shown();
    return shown.empty() ? QString() : shown.front().text;
}

ServerNotice* noticeOn(SheetExam& exam) { return exam.on<ServerNotice>(kPage1, QStringLiteral("ServerNotice")); }

}  // namespace

class TestServerOutage : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        if (!test::onServer()) QSKIP("the server's outage needs the bank on a server (VELLOQ_TEST_BACKEND=postgresql)");
    }

    // Marks given while the server is away reach it when it is back: the last mark of every position, once.
    void marksWaitForTheServer() {
        SheetExam exam(SheetExamSetup::of(10));
        Screen* page = exam.showPage(1);
        const qint64 run = exam.session->runId();
        exam.click(1, 0);
        exam.click(2, 1);
        QCOMPARE(storedAnswers(exam.app.db(), run).answers, (QMap<int, QString>{{1, u"1"_qs}, {2, u"2"_qs}}));
        QVERIFY(noticeOn(exam)->isHidden());

        ServerSwitch server;
        server.halt();
        exam.click(3, 2);
        exam.click(4, 3);
        exam.click(2, 4);  // changed while the server is away
        exam.session->tick();  // the time used is not written either, and nothing waits on it
        QVERIFY(exam.session->serverLost());
        QCOMPARE(exam.session->unsentCount(), 3);
        // No box stops the examinee: the sheet says it, and every mark stays on it.
        QVERIFY2(exam.app.dialogs.shown().empty(), qPrintable(firstShown(exam)));
        QVERIFY(noticeOn(exam)->isVisible());
        QCOMPARE(noticeOn(exam)->text(), ServerNotice::lostText());
        test::saveScreenshot(page, QStringLiteral("server_lost_answer_sheet"));
        QVERIFY(exam.option(2, 4)->isChecked());
        QVERIFY(exam.option(4, 3)->isChecked());
        // The station keeps them on its own disk as well.
        QCOMPARE(journalOf(exam, run).answers().value(),
                 (QMap<int, QString>{{1, u"1"_qs}, {2, u"5"_qs}, {3, u"3"_qs}, {4, u"4"_qs}}));

        // A retry while the server is still away changes nothing.
        exam.session->retryServer();
        QVERIFY(exam.session->serverLost());
        QCOMPARE(exam.session->unsentCount(), 3);

        server.resume();
        exam.session->retryServer();
        QVERIFY(!exam.session->serverLost());
        QCOMPARE(exam.session->unsentCount(), 0);
        QVERIFY(noticeOn(exam)->isHidden());
        const StoredAnswers stored = storedAnswers(exam.app.db(), run);
        QCOMPARE(stored.answers, (QMap<int, QString>{{1, u"1"_qs}, {2, u"5"_qs}, {3, u"3"_qs}, {4, u"4"_qs}}));
        QCOMPARE(stored.rows, 4);
        // Marks given after the server is back go straight to it again.
        exam.click(5, 0);
        QCOMPARE(storedAnswers(exam.app.db(), run).answers.value(5), u"1"_qs);
        QVERIFY(exam.app.dialogs.failures().isEmpty());
    }

    // The answers are sent while the server is away: the result waits on the results screen, which says so, and
    // is stored once when the server is back; the run ends and the journal goes.
    void resultWaitsForTheServer() {
        SheetExam exam(SheetExamSetup::of(4));
        exam.showPage(1);
        const qint64 run = exam.session->runId();
        exam.click(1, 1);  // item 001's correct choice is 2
        ServerSwitch server;
        server.halt();
        exam.click(2, 2);  // item 002's correct choice is 3
        exam.click(3, 0);
        exam.click(4, 0);
        exam.press(kPage1, QStringLiteral("Command1"));
        auto* results = qobject_cast<ResultsScreen*>(exam.app.host->find(screens::results));
        QVERIFY(results && results->isVisible());
        QVERIFY(results->resultPending());
        QVERIFY(!exam.session->inProgress());  // sent: its end waits for the server, the exam is over
        QVERIFY(exam.session->serverLost());
        auto* pending = exam.on<QLabel>(screens::results, QStringLiteral("ResultPending"));
        QVERIFY(pending->isVisible());
        QVERIFY(pending->text().startsWith(u"ยังเก็บผลสอบไม่ได้ เพราะติดต่อเครื่องแม่ข่ายไม่ได้"_qs));
        QCOMPARE(exam.resultShown().front(), u"2"_qs);  // the score shows all the same
        QVERIFY2(exam.app.dialogs.shown().empty(), qPrintable(firstShown(exam)));
        test::saveScreenshot(results, QStringLiteral("server_lost_results"));

        // Leaving now asks first; the examinee stays.
        exam.app.dialogs.answerQuestion(false);
        exam.press(screens::results, QStringLiteral("Command24"));
        QVERIFY(results->isVisible());
        QCOMPARE(exam.app.dialogs.shown().back().text,
                 u"ผลสอบยังไม่ได้เก็บลงคลังข้อสอบ เพราะติดต่อเครื่องแม่ข่ายไม่ได้\nถ้าออกตอนนี้ ผลสอบครั้งนี้จะไม่ถูกเก็บ\n"
                 u"ต้องการออกหรือไม่"_qs);

        server.resume();
        results->retryPendingResult();
        exam.session->retryServer();
        QVERIFY(!results->resultPending());
        QVERIFY(pending->isHidden());
        QCOMPARE(exam.storedResults(), 1);
        QCOMPARE(exam.app.state.attempt_no, 1);
        QCOMPARE(exam.runs(), 0);
        QCOMPARE(exam.storedAnswers(), 0);
        QVERIFY(!QFile::exists(journalOf(exam, run).path()));
        // The answers stored with the attempt are the four given, two of them while the server was away.
        auto answers = ResultTables(exam.app.bank).answersOf(0, u"12345"_qs, u"ค21101"_qs, 1);
        QVERIFY(answers);
        QStringList given;
        for (const AttemptAnswer& a : answers.value()) given << a.answer;
        QCOMPARE(given, (QStringList{u"2"_qs, u"3"_qs, u"1"_qs, u"1"_qs}));
        QVERIFY(exam.app.dialogs.failures().isEmpty());
    }

    // The server committed the result but its reply never came: the retry finds the row and stores no second one.
    void aResultIsNeverStoredTwice() {
        SheetExam exam(SheetExamSetup::of(2));
        exam.showPage(1);
        exam.click(1, 1);
        exam.click(2, 2);
        ServerSwitch server;
        server.halt();
        exam.press(kPage1, QStringLiteral("Command1"));
        auto* results = qobject_cast<ResultsScreen*>(exam.app.host->find(screens::results));
        QVERIFY(results && results->resultPending());
        server.resume();
        // What the lost reply had committed: the same examinee, subject, score, date and time.
        ResultRow committed;
        committed.code = u"12345"_qs;
        committed.title = u"ด.ญ."_qs;
        committed.name = u"สมศรี ใจดี"_qs;
        committed.number = u"7"_qs;
        committed.klass = u"ม.1"_qs;
        committed.subject = u"ค21101"_qs;
        committed.score = u"2"_qs;
        committed.full = u"2"_qs;
        committed.date = exam.app.clock.now().date();
        committed.time = exam.app.clock.now().time();
        QCOMPARE(ResultTables(exam.app.bank).store(0, committed, {}).value(), 1);
        results->retryPendingResult();
        QVERIFY(!results->resultPending());
        QCOMPARE(exam.storedResults(), 1);
        QCOMPARE(exam.app.state.attempt_no, 1);
    }

    // The content of the exam's items is on the server; the exam holds it, so the questions still show, with their
    // choices, while the server is away.
    void questionsShowWhileTheServerIsAway() {
        test::AppFixture app;
        const Subject subject = test::addExamSubject(app.store, 3, u"ค21101"_qs, u"O"_qs);
        QVERIFY(test::addNamedItems(app.bank, subject, 1, 6));
        test::prepareExam(app.state, app.bank, subject, test::itemNumbers(1, 6));
        app.show(screens::questionPaper);
        test::AppFixture::settle();
        auto* paper = app.host->findAs<QuestionPaperScreen>(screens::questionPaper);
        QVERIFY(paper);
        auto box = [&app](int k) {
            return app.control<RichTextBox>(screens::questionPaper, u"RichTextBox%1"_qs.arg(k))->text();
        };
        QCOMPARE(box(2), test::stemText(1));
        ServerSwitch server;
        server.halt();
        for (int n = 2; n <= 6; ++n) {
            QTest::mouseClick(app.control<QPushButton>(screens::questionPaper, u"Command10"_qs), Qt::LeftButton);
            test::AppFixture::settle();
            QCOMPARE(box(2), test::stemText(n));
            const ExamPosition& p = paper->session()->position(n - 1);
            QCOMPARE(box(3), test::choiceText(p.order[0] + 1, n));
        }
        QVERIFY2(app.dialogs.shown().empty(), qPrintable(app.dialogs.shown().empty() ? QString()
                                                                                 : app.dialogs.shown().front().text));
        server.resume();
    }

    // The station dies while the server is away: the answers it kept in its journal are taken up with the run when
    // the examinee comes back, and written.
    void theJournalOutlivesTheStation() {
        SheetExam exam(SheetExamSetup::of(10));
        exam.showPage(1);
        const qint64 run = exam.session->runId();
        exam.click(1, 0);
        ServerSwitch server;
        server.halt();
        exam.click(2, 1);
        exam.click(1, 3);
        exam.closeSession();  // the station goes down before the server comes back
        server.resume();

        auto left = ExamProgress(exam.app.bank).unfinished(exam.app.state.student_code, exam.app.state.subject_code);
        QVERIFY2(left, qPrintable(left.message()));
        QVERIFY(left.value());
        QCOMPARE(left.value()->answers, (QMap<int, QString>{{1, u"1"_qs}}));  // the bank missed the rest
        exam.openSession(left.value());
        QCOMPARE(exam.session->answers(), (QMap<int, QString>{{1, u"4"_qs}, {2, u"2"_qs}}));
        QVERIFY(!exam.session->serverLost());
        const StoredAnswers stored = storedAnswers(exam.app.db(), run);
        QCOMPARE(stored.answers, (QMap<int, QString>{{1, u"4"_qs}, {2, u"2"_qs}}));
        QCOMPARE(stored.rows, 2);
        exam.showPage(1);
        QVERIFY(exam.option(1, 3)->isChecked());
        QVERIFY(exam.option(2, 1)->isChecked());
    }
};

QTEST_MAIN(TestServerOutage)
#include "tst_server_outage.moc"
