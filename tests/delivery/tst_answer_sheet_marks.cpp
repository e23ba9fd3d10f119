// Marking the multiple-choice answer sheet as an examinee does, on a fresh store: the verdicts the marks earn,
// shuffled choices, page changes, the end of the time, every mark kept in the store at once, the close box during
// the exam and sending the answers.
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "../authoring/screenshot_check.h"
#include "bank/exam_progress.h"
#include "delivery/answer_sheet_page.h"
#include "platform/password_hash.h"
#include "sheet_exam.h"
#include "store/schema.h"

using namespace velloq;
using velloq::test::SheetExam;
using velloq::test::SheetExamSetup;

namespace {

const QString kPage1 = screens::answerSheetPage(1);
const QString kPage2 = screens::answerSheetPage(2);
const QString kPage3 = screens::answerSheetPage(3);
const QString kSend = QStringLiteral("Command1");
const QString kControllerPassword = QStringLiteral("ครู1234");

// The options of the rows of a page that hold a position of the exam.
QList<QRadioButton*> optionsOf(SheetExam& exam, int page) {
    QList<QRadioButton*> out;
    const int positions = exam.session->positionCount();
    for (int n = 40 * (page - 1) + 1; n <= std::min(40 * page, positions); ++n)
        out << exam.on<QWidget>(screens::answerSheetPage(page), QStringLiteral("Frame%1").arg(n))
                   ->findChildren<QRadioButton*>();
    return out;
}

// The answers the store holds for the run in progress.
QMap<int, QString> storedRun(SheetExam& exam) {
    auto run = ExamProgress(exam.app.bank).unfinished(exam.app.state.student_code, exam.app.state.subject_code);
    if (!run || !run.value()) return {};
    return run.value()->answers;
}

bool isCorrectVerdict(const QString& verdict) {
    return verdict.contains(QStringLiteral("ถูกต้อง")) && !verdict.contains(QStringLiteral("ไม่"));
}

}  // namespace

class TestAnswerSheetMarks : public QObject {
    Q_OBJECT

private slots:
    void verdictAtPositionSeven_data() {
        QTest::addColumn<int>("element");
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("verdict");
        QTest::addColumn<int>("unanswered");
        // Item 007's correct choice is choice 3, shown unshuffled in box 3 (element 2).
        QTest::newRow("nothing marked") << -1 << QStringLiteral(" ") << QStringLiteral("ข้อ7.ไม่ได้ทำ  ") << 10;
        QTest::newRow("wrong mark") << 0 << QStringLiteral("1") << QStringLiteral("ข้อ7.ไม่ถูกต้อง  ") << 9;
        QTest::newRow("correct mark") << 2 << QStringLiteral("3") << QStringLiteral("ข้อ7.ถูกต้อง  ") << 9;
    }

    void verdictAtPositionSeven() {
        QFETCH(int, element);
        QFETCH(QString, given);
        QFETCH(QString, verdict);
        QFETCH(int, unanswered);
        SheetExam exam(SheetExamSetup::of(10));
        exam.showPage(1);
        if (element >= 0) exam.click(7, element);
        exam.app.dialogs.answerQuestion(true);
        exam.press(kPage1, kSend);
        const SharedState& st = exam.app.state;
        QCOMPARE(exam.app.dialogs.shown().front().text,
                 QStringLiteral("ยังไม่ได้ทำอีก %1 ข้อ จากทั้งหมด 10 ข้อ\nต้องการส่งคำตอบเลยหรือไม่").arg(unanswered));
        QCOMPARE(st.given_answers[7], given);
        QCOMPARE(st.item_verdicts[7], verdict);
        QCOMPARE(st.answered_item_numbers[7], QStringLiteral("7"));
        QCOMPARE(st.item_verdicts[1], QStringLiteral("ข้อ1.ไม่ได้ทำ  "));
        const int correct = element == 2 ? 1 : 0;
        QCOMPARE(st.correct_count, correct);
        // The exam is over: its run left the store and the results screen shows the score, stored.
        QCOMPARE(exam.resultShown(), (QStringList{QString::number(correct), QStringLiteral("10"),
                                                  correct ? QStringLiteral("10") : QStringLiteral("0")}));
        QCOMPARE(exam.storedResults(), 1);
        QCOMPARE(exam.runs(), 0);
        QVERIFY(!exam.app.host->isVisible(kPage1));
        QVERIFY(exam.app.host->isVisible(screens::results));
        VELLOQ_VERIFY_DIALOGS(exam.app.dialogs);
    }

    void shuffledKey_data() {
        QTest::addColumn<int>("element");
        for (int e = 0; e < 5; ++e) QTest::addRow("element %d", e) << e;
    }

    // Shuffled so that position 12 shows its correct choice (choice 4) in box 3: the key is 2 and only element 2
    // of position 12 scores.
    void shuffledKey() {
        QFETCH(int, element);
        // The fixture's generator draws zeros: every position shows choices 2, 3, 4, 5, 1 in boxes 1 … 5.
        SheetExam exam(SheetExamSetup::of(12).shuffled().withCorrect([](int n) { return n == 12 ? 4 : 1; }));
        const ExamPosition& p = exam.session->position(11);
        QCOMPARE(p.shown(3).toString(), exam.app.bank.paths().choice(SheetExam::kSubject, QStringLiteral("012"), 4));
        QCOMPARE(exam.app.state.answer_key[11], QStringLiteral("2"));
        exam.showPage(1);
        exam.click(12, element);
        exam.app.dialogs.answerQuestion(true);
        exam.press(kPage1, kSend);
        const bool scores = element == 2;
        QCOMPARE(exam.app.state.item_verdicts[12],
                 scores ? QStringLiteral("ข้อ12.ถูกต้อง  ") : QStringLiteral("ข้อ12.ไม่ถูกต้อง  "));
        QCOMPARE(exam.app.state.given_answers[12], QString::number(element + 1));
        QCOMPARE(exam.app.state.correct_count, scores ? 1 : 0);
        VELLOQ_VERIFY_DIALOGS(exam.app.dialogs);
    }

    // Marks given, changed and left over while paging back and forth through three pages: every position counts
    // once, with its last mark.
    void correctCountAfterPageChanges() {
        SheetExam exam(SheetExamSetup::of(100));
        // Item n's correct choice is (n mod 5) + 1: element n mod 5, unshuffled.
        QMap<int, int> marks;
        auto mark = [&](int n, int element) {
            exam.click(n, element);
            marks[n] = element;
        };
        exam.showPage(1);
        for (int n = 1; n <= 40; ++n) mark(n, n % 3 == 0 ? n % 5 : (n + 1) % 5);
        exam.press(kPage1, QStringLiteral("Command2"));
        QVERIFY(exam.app.host->isVisible(kPage2));
        QVERIFY(!exam.app.host->isVisible(kPage1));
        for (int n = 41; n <= 80; n += 2) mark(n, n % 5);
        exam.press(kPage2, QStringLiteral("Command2"));  // back: page 1 comes up, page 2 stays
        QVERIFY(exam.app.host->isVisible(kPage1));
        for (int n = 1; n <= 10; ++n) mark(n, n % 5);  // some answers mended
        exam.press(kPage1, QStringLiteral("Command2"));
        exam.press(kPage2, QStringLiteral("Command3"));
        QVERIFY(exam.app.host->isVisible(kPage3));
        for (int n = 81; n <= 100; ++n) mark(n, n % 4 == 0 ? 4 - n % 5 : n % 5);
        exam.press(kPage3, QStringLiteral("Command2"));
        exam.press(kPage2, QStringLiteral("Command3"));
        int expected = 0;
        for (auto it = marks.cbegin(); it != marks.cend(); ++it)
            if (it.value() == it.key() % 5) ++expected;
        QVERIFY(expected > 30);
        exam.app.dialogs.answerQuestion(true);  // positions 42, 44, … 80 are unanswered
        exam.press(kPage3, kSend);

        const SharedState& st = exam.app.state;
        int correctVerdicts = 0;
        for (int n = 1; n <= 100; ++n) {
            if (isCorrectVerdict(st.item_verdicts[n])) ++correctVerdicts;
            QCOMPARE(st.given_answers[n], marks.contains(n) ? QString::number(marks[n] + 1) : QStringLiteral(" "));
        }
        QCOMPARE(correctVerdicts, expected);
        QCOMPARE(st.correct_count, expected);
        QVERIFY(exam.app.dialogs.shown().front().text.startsWith(QStringLiteral("ยังไม่ได้ทำอีก 20 ข้อ")));
        VELLOQ_VERIFY_DIALOGS(exam.app.dialogs);
    }

    // At the end of the time every position of a 95-item exam is locked, on pages 1 and 2 that were open and on
    // page 3 opened afterwards; the marks stay and are sent.
    void timeUpLocksEveryPage() {
        SheetExam exam(SheetExamSetup::of(95));
        exam.showPage(1);
        exam.click(5, 0);  // item 005's correct choice is choice 1
        exam.press(kPage1, QStringLiteral("Command2"));
        exam.click(50, 3);
        QVERIFY(!exam.app.host->find(kPage3));
        exam.session->start();
        exam.app.clock.set(exam.app.clock.now().addSecs(90 * 60 - 1));
        exam.session->tick();
        QVERIFY(!exam.session->timeIsUp());
        for (QRadioButton* o : optionsOf(exam, 2)) QVERIFY(o->isEnabled());
        exam.app.clock.set(exam.app.clock.now().addSecs(1));
        exam.session->tick();
        QVERIFY(exam.session->timeIsUp());

        for (int page : {1, 2}) {
            QCOMPARE(optionsOf(exam, page).size(), 200);
            for (QRadioButton* o : optionsOf(exam, page)) QVERIFY2(!o->isEnabled(), qPrintable(o->objectName()));
            QVERIFY(exam.app.host->findAs<AnswerSheetPage>(screens::answerSheetPage(page))->isLocked());
        }
        QVERIFY(exam.option(5, 0)->isChecked());
        QVERIFY(exam.option(50, 3)->isChecked());
        exam.press(kPage2, QStringLiteral("Command3"));
        QVERIFY(exam.app.host->isVisible(kPage3));
        const QList<QRadioButton*> third = optionsOf(exam, 3);
        QCOMPARE(third.size(), 75);
        for (QRadioButton* o : third) QVERIFY2(!o->isEnabled(), qPrintable(o->objectName()));
        auto* note = exam.on<QLabel>(kPage3, QStringLiteral("TimeUpNote"));
        QVERIFY(note->isVisible());
        QCOMPARE(note->text(), QStringLiteral("หมดเวลาแล้วกรุณาส่งคำตอบ"));
        test::saveScreenshot(exam.app.host->find(kPage3), QStringLiteral("answer_sheet_time_up"));
        QVERIFY(test::inkPixels(note) > 20);
        QVERIFY(test::inkPixels(exam.on<QWidget>(kPage3, QStringLiteral("Frame81"))) > 20);

        // A locked option takes no mark.
        QTest::mouseClick(exam.option(90, 1), Qt::LeftButton);
        QVERIFY(!exam.option(90, 1)->isChecked());
        QCOMPARE(exam.session->answer(90), QString());

        exam.app.dialogs.answerQuestion(true);
        exam.press(kPage3, kSend);
        QCOMPARE(exam.app.state.item_verdicts[5], QStringLiteral("ข้อ5.ถูกต้อง  "));
        QCOMPARE(exam.app.state.item_verdicts[50], QStringLiteral("ข้อ50.ไม่ถูกต้อง  "));
        QCOMPARE(exam.app.state.correct_count, 1);
        VELLOQ_VERIFY_DIALOGS(exam.app.dialogs);
    }

    // Every mark is in the store the moment it is given; a page loaded anew and an exam taken up again after the
    // program died show every mark given.
    void marksGoToTheStoreAtOnce() {
        SheetExam exam(SheetExamSetup::of(45));
        exam.showPage(1);
        QCOMPARE(exam.storedAnswers(), 0);
        exam.click(3, 1);
        QCOMPARE(exam.storedAnswers(), 1);
        QCOMPARE(storedRun(exam).value(3), QStringLiteral("2"));
        exam.click(3, 2);
        QCOMPARE(exam.storedAnswers(), 1);
        QCOMPARE(storedRun(exam).value(3), QStringLiteral("3"));
        exam.click(3, 2);  // a second click keeps the mark
        QVERIFY(exam.option(3, 2)->isChecked());
        QCOMPARE(storedRun(exam).value(3), QStringLiteral("3"));
        exam.press(kPage1, QStringLiteral("Command2"));
        exam.click(45, 0);
        QCOMPARE(exam.storedAnswers(), 2);
        QCOMPARE(storedRun(exam).value(45), QStringLiteral("1"));

        exam.app.host->unload(kPage1);
        test::AppFixture::settle();
        QVERIFY(!exam.app.host->find(kPage1));
        exam.showPage(1);
        QVERIFY(exam.option(3, 2)->isChecked());
        QVERIFY(!exam.option(3, 1)->isChecked());
        QVERIFY(!exam.option(4, 0)->isChecked());

        exam.closeSession();  // the program dies
        auto run = ExamSession::unfinishedRun(exam.app.ctx);
        QVERIFY2(run.isOk(), qPrintable(run.message()));
        QVERIFY(run.value().has_value());
        exam.openSession(run.value());
        exam.showPage(1);
        QVERIFY(exam.option(3, 2)->isChecked());
        exam.showPage(2);
        QVERIFY(exam.option(45, 0)->isChecked());
        QVERIFY(!exam.option(44, 0)->isChecked());
        VELLOQ_VERIFY_DIALOGS(exam.app.dialogs);
    }

    // A mark the store refuses stays on the page and in the session, and the examinee is told.
    void refusedMarkIsShown() {
        SheetExam exam(SheetExamSetup::of(10));
        exam.showPage(1);
        QVERIFY(exam.app.db().exec(QStringLiteral("DROP TABLE exam_run_answer")));
        exam.click(4, 0);
        QCOMPARE(exam.app.dialogs.messages().size(), 1);
        QVERIFY(exam.app.dialogs.lastMessage().startsWith(QStringLiteral("บันทึกคำตอบข้อ 4 ลงคลังข้อสอบไม่ได้")));
        QCOMPARE(exam.app.dialogs.shown().back().icon, Dialogs::Icon::Warning);
        QVERIFY(exam.option(4, 0)->isChecked());
        QCOMPARE(exam.session->answer(4), QStringLiteral("1"));
        VELLOQ_VERIFY_DIALOGS(exam.app.dialogs);
    }

    void closeBoxDuringTheExam_data() {
        QTest::addColumn<QString>("password");  // empty: the password box is cancelled
        QTest::addColumn<bool>("leaves");
        QTest::addColumn<QString>("message");
        QTest::newRow("controller password") << kControllerPassword << true << QString();
        QTest::newRow("wrong password") << QStringLiteral("1234") << false
                                        << QStringLiteral("รหัสผ่านไม่ถูกต้อง การสอบยังดำเนินต่อไป");
        QTest::newRow("cancelled") << QString() << false << QString();
    }

    // The close box of a page during the exam needs the controller's password; with it the exam is abandoned,
    // without it the page stays and nothing is lost. Turning pages asks nothing.
    void closeBoxDuringTheExam() {
        QFETCH(QString, password);
        QFETCH(bool, leaves);
        QFETCH(QString, message);
        SheetExam exam(SheetExamSetup::of(45));
        exam.app.state.controller_password = hashPassword(kControllerPassword, PasswordHashCost::minimum());
        exam.showPage(1);
        exam.press(kPage1, QStringLiteral("Command2"));
        exam.click(41, 1);
        if (password.isEmpty())
            exam.app.dialogs.cancelPassword();
        else
            exam.app.dialogs.answerPassword(password);
        exam.app.host->find(kPage2)->close();
        test::AppFixture::settle();
        QCOMPARE(exam.app.dialogs.shown().front().kind, test::ScriptedDialogs::Kind::Password);
        QCOMPARE(exam.app.dialogs.messages().join(u'|'), message);
        if (leaves) {
            QCOMPARE(exam.runs(), 0);
            QCOMPARE(exam.storedAnswers(), 0);
            QVERIFY(!exam.app.host->find(kPage1));
            QVERIFY(!exam.app.host->find(kPage2));
            QVERIFY(exam.app.host->isVisible(screens::login));
        } else {
            QCOMPARE(exam.runs(), 1);
            QVERIFY(exam.app.host->isVisible(kPage2));
            QVERIFY(exam.option(41, 1)->isChecked());
            QCOMPARE(storedRun(exam).value(41), QStringLiteral("2"));
        }
        VELLOQ_VERIFY_DIALOGS(exam.app.dialogs);
    }

    void sendAsksAboutUnansweredPositions_data() {
        QTest::addColumn<int>("marked");  // positions 1 … marked get a mark, of 3
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("go");
        QTest::newRow("one unanswered, go on answering") << 2 << true << false;
        QTest::newRow("one unanswered, send") << 2 << true << true;
        QTest::newRow("all answered") << 3 << false << true;
    }

    void sendAsksAboutUnansweredPositions() {
        QFETCH(int, marked);
        QFETCH(bool, asked);
        QFETCH(bool, go);
        SheetExam exam(SheetExamSetup::of(3));
        exam.showPage(1);
        for (int n = 1; n <= marked; ++n) exam.click(n, n % 5);  // all correct
        if (asked) exam.app.dialogs.answerQuestion(go);
        exam.press(kPage1, kSend);
        if (asked) {
            QCOMPARE(exam.app.dialogs.shown().front().kind, test::ScriptedDialogs::Kind::Question);
            QCOMPARE(exam.app.dialogs.shown().front().title, QStringLiteral("ส่งคำตอบ"));
            QCOMPARE(exam.app.dialogs.shown().front().text,
                     QStringLiteral("ยังไม่ได้ทำอีก 1 ข้อ จากทั้งหมด 3 ข้อ\nต้องการส่งคำตอบเลยหรือไม่"));
        }
        if (!go) {
            QVERIFY(exam.app.dialogs.messages().isEmpty());
            QCOMPARE(exam.runs(), 1);
            QVERIFY(exam.app.host->isVisible(kPage1));
            QVERIFY(exam.app.state.item_verdicts.isEmpty());
        } else {
            QCOMPARE(exam.runs(), 0);
            QCOMPARE(exam.app.state.correct_count, marked);
            QCOMPARE(exam.resultShown(),
                     (QStringList{QString::number(marked), QStringLiteral("3"),
                                  marked == 3 ? QStringLiteral("100") : QStringLiteral("66.6666666666667")}));
        }
        VELLOQ_VERIFY_DIALOGS(exam.app.dialogs);
    }

    // Sending from page 2 shows the results screen; the question paper and every page go out of sight (page 1 stays loaded for the results screen to close, the sending page goes).
    void sendHandsOverToTheResultsScreen() {
        SheetExam exam(SheetExamSetup::of(45));
        exam.showPage(1);
        for (int n = 1; n <= 40; ++n) exam.click(n, n % 5);
        exam.press(kPage1, QStringLiteral("Command2"));
        for (int n = 41; n <= 45; ++n) exam.click(n, 0);
        exam.press(kPage2, QStringLiteral("Command2"));  // back to page 1; page 2 stays up
        QVERIFY(exam.app.host->isVisible(kPage1));
        QVERIFY(exam.app.host->isVisible(kPage2));
        exam.app.host->find(kPage2)->raise();
        exam.press(kPage2, kSend);
        QVERIFY(exam.app.host->isVisible(screens::results));
        QVERIFY(exam.app.host->find(kPage1));
        QVERIFY(!exam.app.host->isVisible(kPage1));
        QVERIFY(!exam.app.host->find(kPage2));
        QCOMPARE(exam.runs(), 0);
        QCOMPARE(exam.app.state.correct_count, 41);  // positions 1–40 and 45 (item 045: choice 1)
        QCOMPARE(exam.resultShown().first(), QStringLiteral("41"));
        QVERIFY(exam.app.dialogs.shown().empty());
        VELLOQ_VERIFY_DIALOGS(exam.app.dialogs);
    }
};

QTEST_MAIN(TestAnswerSheetMarks)
#include "tst_answer_sheet_marks.moc"
