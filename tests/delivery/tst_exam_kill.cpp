// An exam survives its program being killed: a child program takes the exam on the real question paper, answers
// 17 positions and is killed with SIGKILL; the question paper opened again for the same examinee asks for the
// controller's password and goes on with the same choices, the answers and the time that was left. Without the
// password the exam does not go on, and the run stays in the store.
#include <QProcess>
#include <QtTest>
#include <cstdlib>

#include "app_fixture.h"
#include "bank/exam_progress.h"
#include "delivery/exam_session.h"
#include "delivery/question_paper_screen.h"
#include "kill_exam.h"
#include "store/delivered_passwords.h"
#include "ui/screen_names.h"

using namespace velloq;
using velloq::test::AppFixture;

namespace {

struct ChildReport {
    QString choices;
    int remaining = -1;
};

// Fills the store with the kill test's subject, then runs the child on it until it is ready and kills it.
ChildReport takeExamAndKill(AppFixture& app) {
    ChildReport report;
    QProcess child;
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.start(QStringLiteral(EXAM_CHILD), {app.store.folder()});
    if (!child.waitForStarted(30000)) qFatal("the child did not start");
    QString output;
    while (!output.contains(QStringLiteral("READY\n")) && !output.contains(QStringLiteral("FAIL"))) {
        if (!child.waitForReadyRead(60000)) break;
        output += QString::fromUtf8(child.readAllStandardOutput());
    }
    child.kill();  // SIGKILL: nothing of the program runs after this
    child.waitForFinished(30000);
    if (!output.contains(QStringLiteral("READY\n"))) {
        qWarning("child said: %s %s", qPrintable(output), child.readAllStandardError().constData());
        return report;
    }
    for (const QString& line : output.split(u'\n')) {
        if (line.startsWith(QStringLiteral("CHOICES "))) report.choices = line.mid(8);
        if (line.startsWith(QStringLiteral("REMAINING "))) report.remaining = line.mid(10).toInt();
    }
    return report;
}

void fillStore(AppFixture& app) {
    app.store.addSubject(test::kill::subject().no, test::kill::subject().nameCode, QStringLiteral("ม.1"),
                         test::kill::subject().kind, QStringLiteral("T"), test::kill::subject().choices);
    const Status s = test::addNamedItems(app.bank, test::kill::subject(), 1, test::kill::kItems);
    QVERIFY2(s, qPrintable(s.message()));
}

// The same examinee comes back to the same exam, hours later by the time of day.
QuestionPaperScreen* reopen(AppFixture& app) {
    app.clock.set(test::kill::start().addSecs(3 * 3600));
    test::prepareExam(app.state, app.bank, test::kill::subject(), test::kill::examNumbers(), QStringLiteral("1"),
                      QStringLiteral("0"), 1);
    app.state.shown_choices.clear();
    app.show(screens::questionPaper);
    AppFixture::settle();
    return app.host->findAs<QuestionPaperScreen>(screens::questionPaper);
}

}  // namespace

class TestExamKill : public QObject {
    Q_OBJECT

  private slots:
    void resumedAfterKill() {
        AppFixture app;
        fillStore(app);
        const ChildReport child = takeExamAndKill(app);
        QVERIFY(!child.choices.isEmpty());
        QCOMPARE(child.remaining, 3600 - test::kill::kUsedSeconds);
        QCOMPARE(app.db().countRows(QStringLiteral("exam_run")), 1);

        app.dialogs.answerPassword(deliveredControllerPassword());
        auto* paper = reopen(app);
        QVERIFY(paper && paper->session());
        const auto& asked = app.dialogs.shown().front();
        QCOMPARE(asked.kind, test::ScriptedDialogs::Kind::Password);
        QCOMPARE(asked.title, QStringLiteral("สอบต่อจากที่ค้างไว้"));
        QVERIFY(asked.text.contains(QStringLiteral("หยุดไปกลางคัน")));
        ExamSession* session = paper->session();
        QCOMPARE(ExamProgress::ordersText(app.state.shown_choices), child.choices);
        QCOMPARE(session->answers().size(), 17);
        for (int p : test::kill::answeredPositions()) QCOMPARE(session->answer(p), test::kill::answerAt(p));
        QVERIFY(std::abs(session->remainingSeconds() - child.remaining) <= 2);
        QVERIFY(session->isRunning());
        QVERIFY(app.host->isVisible(screens::answerSheetPage(1)));
        QCOMPARE(app.db().countRows(QStringLiteral("exam_run")), 1);  // the same run goes on
        QCOMPARE(app.dialogs.messages(), QStringList());
        VELLOQ_VERIFY_DIALOGS(app.dialogs);
    }

    // A wrong password or a cancel: no exam (neither the old one nor a fresh one with the full time), back to
    // login, and the run with its answers stays for the teacher.
    void refusedWithoutTheControllerPassword_data() {
        QTest::addColumn<QString>("typed");  // "<cancel>" cancels
        QTest::newRow("examinee password") << deliveredExamineePassword();
        QTest::newRow("cancelled") << "<cancel>";
    }
    void refusedWithoutTheControllerPassword() {
        QFETCH(QString, typed);
        AppFixture app;
        fillStore(app);
        const ChildReport child = takeExamAndKill(app);
        QVERIFY(!child.choices.isEmpty());
        if (typed == QLatin1String("<cancel>"))
            app.dialogs.cancelPassword();
        else
            app.dialogs.answerPassword(typed);
        QVERIFY(!reopen(app));
        QVERIFY(!app.ctx.exam);
        QVERIFY(app.host->isVisible(screens::login));
        QVERIFY(!app.host->find(screens::answerSheetPage(1)));
        QCOMPARE(app.dialogs.messages().size(), 1);
        QVERIFY(app.dialogs.lastMessage().contains(QStringLiteral("กรุณาเรียกอาจารย์ผู้ควบคุมการสอบ")));
        QCOMPARE(app.dialogs.lastMessage().startsWith(QStringLiteral("รหัสผ่านไม่ถูกต้อง")),
                 typed != QLatin1String("<cancel>"));
        QCOMPARE(app.db().countRows(QStringLiteral("exam_run")), 1);
        auto run = ExamSession::unfinishedRun(app.ctx);
        QVERIFY(run && run.value());
        QCOMPARE(run.value()->answers.size(), 17);
        QCOMPARE(ExamProgress::ordersText(run.value()->orders), child.choices);
        VELLOQ_VERIFY_DIALOGS(app.dialogs);
    }
};

QTEST_MAIN(TestExamKill)
#include "tst_exam_kill.moc"
