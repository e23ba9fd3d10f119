// The question paper driven as an examinee and a controller would, on a fresh store with items written as the add
// screen writes them: the choice boxes at every position, the buttons, the countdown, the end of the time, the
// plain-mode text, and closing a running exam.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <algorithm>

#include "../authoring/screenshot_check.h"
#include "app_fixture.h"
#include "bank/bank_change.h"
#include "bank/exam_paper.h"
#include "delivery/exam_session.h"
#include "delivery/question_paper_screen.h"
#include "exam_setup.h"
#include "platform/safe_file.h"
#include "richtext/rich_text_box.h"
#include "richtext/rtf.h"
#include "seeded_random.h"
#include "store/delivered_passwords.h"
#include "store/schema.h"
#include "ui/screen_names.h"

using namespace velloq;
using velloq::test::AppFixture;

namespace {

const QString kCode = QStringLiteral("ค21101");
const ChoiceOrder kUnshuffled5{item::ans0, item::ans1, item::ans2, item::ans3, item::ans4};

// The fixture of these tests: the program on a fresh store, a subject of `kind` with items 001 … `count`.
struct PaperTest {
    explicit PaperTest(const QString& kind = QStringLiteral("O"), int count = 12,
                       const QString& choices = QStringLiteral("5"))
        : random(7) {
        app.ctx.random = &random;
        subject = test::addExamSubject(app.store, 3, kCode, kind, choices);
        if (count > 0) {
            const Status s = test::addNamedItems(app.bank, subject, 1, count, choices.toInt());
            if (!s) qFatal("items: %s", qPrintable(s.message()));
        }
    }

    QuestionPaperScreen* open(const QStringList& numbers, int shuffle = 0, const QString& hours = QStringLiteral("1"),
                              const QString& minutes = QStringLiteral("30"), bool controller = false) {
        test::prepareExam(app.state, app.bank, subject, numbers, hours, minutes, shuffle, controller);
        app.show(screens::questionPaper);
        AppFixture::settle();
        return app.host->findAs<QuestionPaperScreen>(screens::questionPaper);
    }
    template <typename T = QWidget>
    T* w(const char* name) {
        T* found = app.control<T>(screens::questionPaper, QLatin1String(name));
        if (!found) qFatal("control %s missing", name);
        return found;
    }
    QString box(int k) { return w<RichTextBox>(qPrintable(QStringLiteral("RichTextBox%1").arg(k)))->text(); }
    QString shown() { return w<QLabel>("Label3")->text(); }
    void click(const char* name) {
        QTest::mouseClick(w<QPushButton>(name), Qt::LeftButton);
        AppFixture::settle();
    }
    // The texts of the choice boxes must be what the position's order names.
    void checkBoxesShow(QuestionPaperScreen* paper, int position) {
        const ExamPosition& p = paper->session()->position(position - 1);
        const int n = p.number.toInt();
        QCOMPARE(box(2), test::stemText(n));
        for (int k = 1; k <= p.order.size(); ++k) {
            const int field = p.order[k - 1];
            const int choice = field == item::ans4 ? 5 : field + 1;
            QCOMPARE(box(k + 2), field == kNoChoice ? QString() : test::choiceText(choice, n));
        }
    }

    AppFixture app;
    test::SeededRandom random;
    Subject subject;
};

void advanceTo(AppFixture& app, ExamSession* session, const QDateTime& when) {
    app.clock.set(when);
    session->tick();
    AppFixture::settle();
}

}  // namespace

class TestQuestionPaper : public QObject {
    Q_OBJECT

  private slots:
    // Unshuffled, box k shows field k-1 (box 5: ans4) everywhere; shuffled, every position shows a permutation of
    // the item's choices, drawn once; labels stay ก. … จ. while the contents move. Page 1 of the answer sheet shows.
    void shownChoices_data() {
        QTest::addColumn<int>("shuffle");
        QTest::newRow("kept") << 0;
        QTest::newRow("shuffled") << 1;
    }
    void shownChoices() {
        QFETCH(int, shuffle);
        PaperTest t;
        auto* paper = t.open(test::itemNumbers(1, 12), shuffle);
        QVERIFY(paper && paper->session());
        QCOMPARE(t.app.ctx.exam, paper->session());
        const auto& shownChoices = t.app.state.shown_choices;
        QCOMPARE(shownChoices.size(), 12);
        int moved = 0;
        for (const ChoiceOrder& order : shownChoices) {
            ChoiceOrder sorted = order;
            std::sort(sorted.begin(), sorted.end());
            QCOMPARE(sorted, kUnshuffled5);
            if (order != kUnshuffled5) ++moved;
        }
        QCOMPARE(moved > 0, shuffle == 1);
        QVERIFY(t.app.host->isVisible(screens::answerSheetPage(1)));
        QVERIFY(!t.app.host->find(screens::fillInSheet));
        for (int p = 1; p <= 12; ++p) {
            if (p > 1) t.click("Command10");
            QCOMPARE(t.shown(), QString::number(p));
            t.checkBoxesShow(paper, p);
            QCOMPARE(t.w<QLabel>("Label4")->text(), QStringLiteral("ก."));
            QCOMPARE(t.w<QLabel>("Label8")->text(), QStringLiteral("จ."));
        }
        VELLOQ_VERIFY_DIALOGS(t.app.dialogs);
    }

    // Four choices: box 5 and its label are hidden and empty, shuffled orders hold the four choices only.
    void fourChoiceSubject() {
        PaperTest t(QStringLiteral("O"), 6, QStringLiteral("4"));
        auto* paper = t.open(test::itemNumbers(1, 6), 1);
        QVERIFY(paper && paper->session());
        for (const ChoiceOrder& order : t.app.state.shown_choices) {
            QCOMPARE(order.size(), 5);
            QCOMPARE(order[4], kNoChoice);
            ChoiceOrder first4 = order.mid(0, 4);
            std::sort(first4.begin(), first4.end());
            QCOMPARE(first4, (ChoiceOrder{item::ans0, item::ans1, item::ans2, item::ans3}));
        }
        QVERIFY(!t.w("RichTextBox7")->isVisible());
        QVERIFY(!t.w("Label8")->isVisible());
        QCOMPARE(t.box(7), QString());
        t.checkBoxesShow(paper, 1);
        test::saveScreenshot(paper, QStringLiteral("question_paper_four_choices"));
        for (const char* part : {"RichTextBox2", "RichTextBox3", "RichTextBox6", "Label4", "Label7", "Command10"})
            QVERIFY2(test::inkPixels(t.w(part)) > 20, part);
        VELLOQ_VERIFY_DIALOGS(t.app.dialogs);
    }

    // Drawn in reverse table order with a deleted item among them: every position shows its own item by number; the
    // deleted one says so in the stem box, with empty choices, and counts as not answered.
    void positionsByNumberAndDeletedItem() {
        PaperTest t;
        const QStringList numbers{QStringLiteral("012"), QStringLiteral("009"), QStringLiteral("050"),
                                  QStringLiteral("004"), QStringLiteral("001")};
        auto* paper = t.open(numbers);
        QVERIFY(paper && paper->session());
        const int expected[] = {12, 9, 0, 4, 1};
        for (int p = 1; p <= 5; ++p) {
            if (p > 1) t.click("Command10");
            if (expected[p - 1] == 0) {
                QCOMPARE(t.box(2), missingItemMessage(QStringLiteral("050")));
                for (int k = 3; k <= 7; ++k) QCOMPARE(t.box(k), QString());
            } else {
                t.checkBoxesShow(paper, p);
            }
        }
        test::saveScreenshot(paper, QStringLiteral("question_paper_five_choices"));
        for (const char* part : {"RichTextBox2", "RichTextBox3", "RichTextBox7", "Label3", "Label8", "Text3"})
            QVERIFY2(test::inkPixels(t.w(part)) > 20, part);
        QVERIFY(!t.w<QPushButton>("Command10")->isEnabled());

        ExamSession* session = paper->session();
        for (int p = 1; p <= 5; ++p) QVERIFY(session->setAnswer(p, QStringLiteral("1")));
        session->scoreChoices();
        QCOMPARE(t.app.state.item_verdicts[3], QStringLiteral("ข้อ3.ไม่ได้ทำ  "));
        VELLOQ_VERIFY_DIALOGS(t.app.dialogs);
    }

    // A content file that is gone or damaged shows a Thai message in its own box; the rest of the item shows and
    // no dialog stops the exam.
    void brokenContentShowsInItsBox() {
        PaperTest t(QStringLiteral("O"), 3);
        // Spoilt where the bank keeps its content: the content folder, or the table of a bank on a server.
        const ContentStore& content = t.app.bank.content();
        BankChange spoil(t.app.db(), content);
        QVERIFY(spoil.stage(content.locate(t.app.bank.paths().stem(3, QStringLiteral("002"))), QByteArray(300, 'x'),
                            QString()));
        spoil.remove(content.locate(t.app.bank.paths().choice(3, QStringLiteral("002"), 3)));
        QVERIFY(spoil.commit([] { return Status::ok(); }));
        auto* paper = t.open(test::itemNumbers(1, 3));
        QVERIFY(paper);
        t.click("Command10");
        QVERIFY2(t.box(2).contains(QStringLiteral("ไม่ได้")), qPrintable(t.box(2)));
        QVERIFY2(t.box(5).contains(QStringLiteral("ไม่พบ")) || t.box(5).contains(QStringLiteral("ไม่ได้")),
                 qPrintable(t.box(5)));
        QCOMPARE(t.box(4), test::choiceText(2, 2));
        QVERIFY(t.app.dialogs.shown().empty());
        t.click("Command10");
        t.checkBoxesShow(paper, 3);  // nothing of item 2 stays behind
        VELLOQ_VERIFY_DIALOGS(t.app.dialogs);
    }

    // Previous on position 1 disables previous and keeps the display, next then shows 1 again; a search does not
    // move the current position; the last position disables next; empty and impossible searches change nothing.
    void navigation() {
        PaperTest t(QStringLiteral("O"), 10);
        auto* paper = t.open(test::itemNumbers(1, 10));
        QVERIFY(paper);
        auto* next = t.w<QPushButton>("Command10");
        auto* previous = t.w<QPushButton>("Command8");
        QVERIFY(next->isEnabled());
        QVERIFY(previous->isEnabled());
        t.click("Command8");
        QVERIFY(!previous->isEnabled());
        QCOMPARE(t.shown(), QStringLiteral("1"));
        QCOMPARE(t.box(2), test::stemText(1));
        t.click("Command10");
        QCOMPARE(paper->currentPosition(), 1);
        QCOMPARE(t.box(2), test::stemText(1));
        QVERIFY(previous->isEnabled());
        t.click("Command10");
        QCOMPARE(t.shown(), QStringLiteral("2"));

        t.app.dialogs.answerInput(QStringLiteral("7"));
        t.click("Command4");
        QCOMPARE(t.shown(), QStringLiteral("7"));
        QCOMPARE(t.box(2), test::stemText(7));
        QCOMPARE(paper->currentPosition(), 2);
        QCOMPARE(t.app.dialogs.shown().back().text, QStringLiteral("ป้อนหมายเลขข้อที่ต้องการค้นหา"));
        QCOMPARE(t.app.dialogs.shown().back().title, QStringLiteral("ค้นหาข้อสอบ"));
        t.click("Command10");
        QCOMPARE(t.shown(), QStringLiteral("3"));
        QCOMPARE(t.box(2), test::stemText(3));

        t.app.dialogs.answerInput(QString());
        t.click("Command4");
        QCOMPARE(t.app.dialogs.lastMessage(), QStringLiteral("ไม่ได้เลือกข้อ"));
        for (const QString& wrong : {QStringLiteral("11"), QStringLiteral("0"), QStringLiteral("สาม")}) {
            t.app.dialogs.answerInput(wrong);
            t.click("Command4");
            QCOMPARE(t.app.dialogs.lastMessage(),
                     QStringLiteral("ข้อสอบชุดนี้ไม่มีข้อที่ \"%1\" กรุณาป้อนหมายเลขข้อตั้งแต่ 1 ถึง 10").arg(wrong));
        }
        QCOMPARE(t.shown(), QStringLiteral("3"));
        QCOMPARE(paper->currentPosition(), 3);

        for (int p = 4; p <= 10; ++p) {
            QVERIFY(next->isEnabled());
            t.click("Command10");
        }
        QCOMPARE(t.shown(), QStringLiteral("10"));
        QVERIFY(!next->isEnabled());
        t.click("Command8");
        QCOMPARE(t.shown(), QStringLiteral("9"));
        QVERIFY(next->isEnabled());
        VELLOQ_VERIFY_DIALOGS(t.app.dialogs);
    }

    void singleItemStartsWithNextDisabled() {
        PaperTest t(QStringLiteral("O"), 2);
        auto* paper = t.open({QStringLiteral("002")});
        QVERIFY(paper);
        QVERIFY(!t.w<QPushButton>("Command10")->isEnabled());
        QCOMPARE(t.box(2), test::stemText(2));
        VELLOQ_VERIFY_DIALOGS(t.app.dialogs);
    }

    // The countdown on the time of day of the start: the end time shows at once, the clock every tick, the warning
    // once at five minutes before the end (never for an exam of five minutes or less), and a tick that comes late
    // still ends the exam.
    void countdown_data() {
        QTest::addColumn<QString>("hours");
        QTest::addColumn<QString>("minutes");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("warnAt");  // invalid: no warning
        QTest::addColumn<QString>("end");
        const QDate day(2026, 12, 13);
        QTest::newRow("over midnight") << "1"
                                       << "30" << QDateTime(day, QTime(23, 10, 5))
                                       << QDateTime(day.addDays(1), QTime(0, 35, 5)) << "00:40:05";
        QTest::newRow("ends 10:03:00") << "1"
                                       << "0" << QDateTime(day, QTime(9, 3, 0)) << QDateTime(day, QTime(9, 58, 0))
                                       << "10:03:00";
        QTest::newRow("four minutes") << "0"
                                      << "4" << QDateTime(day, QTime(8, 0, 0)) << QDateTime() << "08:04:00";
    }
    void countdown() {
        QFETCH(QString, hours);
        QFETCH(QString, minutes);
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, warnAt);
        QFETCH(QString, end);
        PaperTest t(QStringLiteral("O"), 3);
        t.app.clock.set(start);
        auto* paper = t.open(test::itemNumbers(1, 3), 0, hours, minutes);
        QVERIFY(paper && paper->session());
        ExamSession* session = paper->session();
        QVERIFY(session->isRunning());
        QCOMPARE(t.w<QLineEdit>("Text3")->text(), end);
        QCOMPARE(t.w<QLineEdit>("Text1")->text(), start.time().toString(QStringLiteral("HH:mm:ss")));
        const QString warning = QStringLiteral("เหลือเวลาสอบอีก 5 นาที");
        if (warnAt.isValid()) {
            advanceTo(t.app, session, warnAt.addSecs(-1));
            QVERIFY(t.app.dialogs.messages().isEmpty());
            advanceTo(t.app, session, warnAt);
            QCOMPARE(t.app.dialogs.messages(), QStringList{warning});
            QCOMPARE(t.w<QLineEdit>("Text1")->text(), warnAt.time().toString(QStringLiteral("HH:mm:ss")));
            advanceTo(t.app, session, warnAt.addSecs(1));
            QCOMPARE(t.app.dialogs.messages().size(), 1);
        }
        const QDateTime endsAt = start.addSecs(hours.toInt() * 3600 + minutes.toInt() * 60);
        advanceTo(t.app, session, endsAt.addSecs(-1));
        QVERIFY(!paper->timeIsUp());
        // The next tick comes two seconds after the end.
        advanceTo(t.app, session, endsAt.addSecs(2));
        QVERIFY(paper->timeIsUp());
        QVERIFY(!session->isRunning());
        QCOMPARE(t.app.dialogs.lastMessage(), QStringLiteral("หมดเวลาแล้วกรุณาส่งคำตอบ"));
        QVERIFY(!t.app.dialogs.messages().contains(warning) || warnAt.isValid());
        QCOMPARE(t.app.beeper.count, 100);
        VELLOQ_VERIFY_DIALOGS(t.app.dialogs);
    }

    // At the end of the time with 95 items, pages 1-3 of the answer sheet are loaded (page 3 unseen) and the
    // question paper's moving buttons are off.
    void timeUpLoadsEveryPage() {
        PaperTest t(QStringLiteral("O"), 95);
        auto* paper = t.open(test::itemNumbers(1, 95), 1, QStringLiteral("0"), QStringLiteral("50"));
        QVERIFY(paper && paper->session());
        QVERIFY(!t.app.host->find(screens::answerSheetPage(3)));
        advanceTo(t.app, paper->session(), t.app.clock.now().addSecs(50 * 60));
        QVERIFY(paper->timeIsUp());
        for (int q = 1; q <= 3; ++q) QVERIFY(t.app.host->find(screens::answerSheetPage(q)));
        QVERIFY(!t.app.host->isVisible(screens::answerSheetPage(3)));
        QVERIFY(!t.app.host->find(screens::answerSheetPage(4)));
        for (const char* b : {"Command10", "Command8", "Command4", "Command2", "Command5", "Command1"})
            QVERIFY2(!t.w<QPushButton>(b)->isEnabled(), b);
        QCOMPARE(t.app.dialogs.messages(), QStringList{QStringLiteral("หมดเวลาแล้วกรุณาส่งคำตอบ")});
        test::saveScreenshot(paper, QStringLiteral("question_paper_time_up"));
        for (const char* part : {"RichTextBox2", "RichTextBox3", "Text1", "Text3", "Command10"})
            QVERIFY2(test::inkPixels(t.w(part)) > 20, part);
        VELLOQ_VERIFY_DIALOGS(t.app.dialogs);
    }

    // True/false items have two choices: the other boxes are empty, never the previous item's.
    void trueFalseSubject() {
        PaperTest t(QStringLiteral("T"), 0, QStringLiteral("4"));
        for (int n = 1; n <= 2; ++n) {
            test::TestItem it{test::itemNumber(n),
                              QStringLiteral("ข้อความที่ %1 ถูกหรือผิด").arg(n),
                              {QStringLiteral("ถูก"), QStringLiteral("ผิด")},
                              n,
                              {},
                              {},
                              {}};
            QVERIFY(test::addExamItem(t.app.bank, t.subject, it));
        }
        auto* paper = t.open(test::itemNumbers(1, 2));
        QVERIFY(paper);
        QCOMPARE(t.box(3), QStringLiteral("ถูก"));
        QCOMPARE(t.box(4), QStringLiteral("ผิด"));
        QCOMPARE(t.box(5), QString());
        QCOMPARE(t.box(6), QString());
        QVERIFY(t.app.host->isVisible(screens::answerSheetPage(1)));
        test::saveScreenshot(paper, QStringLiteral("question_paper_true_false"));
        for (const char* part : {"RichTextBox2", "RichTextBox3", "RichTextBox4"})
            QVERIFY2(test::inkPixels(t.w(part)) > 20, part);
        QCOMPARE(test::inkPixels(t.w("RichTextBox5")), 0);
        VELLOQ_VERIFY_DIALOGS(t.app.dialogs);
    }

    // A fill-in exam shows the stem alone, with the fill-in sheet; its accepted answers are never put in a box.
    void fillInSubject() {
        PaperTest t(QStringLiteral("S"), 3);
        auto* paper = t.open(test::itemNumbers(1, 3));
        QVERIFY(paper);
        QVERIFY(t.w("RichTextBox2")->isVisible());
        for (int k = 3; k <= 7; ++k) {
            QVERIFY(!t.w(qPrintable(QStringLiteral("RichTextBox%1").arg(k)))->isVisible());
            QCOMPARE(t.box(k), QString());
        }
        QVERIFY(t.app.host->isVisible(screens::fillInSheet));
        QVERIFY(!t.app.host->find(screens::answerSheetPage(1)));
        test::saveScreenshot(paper, QStringLiteral("question_paper_fill_in"));
        QVERIFY(test::inkPixels(t.w("RichTextBox2")) > 20);
        VELLOQ_VERIFY_DIALOGS(t.app.dialogs);
    }

    // Plain mode: the whole exam in one box, each position's shuffle asked; the text saved as RTF (cancel saves
    // nothing); next, previous and search are not there; print only for a controller with the document editor.
    void plainModeExam() {
        PaperTest t(QStringLiteral("X"), 0, QStringLiteral("4"));
        for (int n = 1; n <= 3; ++n) {
            test::TestItem it{test::itemNumber(n), test::stemText(n), {}, 1, {}, {}, {}};
            for (int k = 1; k <= 4; ++k) it.choices << test::choiceText(k, n);
            it.labels = {QStringLiteral("(ก)"), QStringLiteral("(ข)"), QStringLiteral("(ค)"), QStringLiteral("(ง)")};
            QVERIFY(test::addExamItem(t.app.bank, t.subject, it));
        }
        t.app.dialogs.answerQuestion(true);
        t.app.dialogs.answerQuestion(false);
        t.app.dialogs.answerQuestion(true);
        auto* paper = t.open(test::itemNumbers(1, 3), 0);
        QVERIFY(paper && paper->session());
        QCOMPARE(t.app.dialogs.shown().size(), size_t(3));
        QCOMPARE(t.app.dialogs.shown()[1].text, QStringLiteral("ต้องการสุ่มตัวเลือกหรือไม่ ข้อที่ 2"));
        QCOMPARE(t.app.dialogs.shown()[1].title, QStringLiteral("สุ่มตัวเลือก"));
        QCOMPARE(t.app.state.shuffle_choices, 1);
        QCOMPARE(t.app.state.shown_choices[1],
                 (ChoiceOrder{item::ans0, item::ans1, item::ans2, item::ans3, kNoChoice}));
        const QString text = t.w<RichTextBox>("RichTextBox1")->text();
        QVERIFY2(text.startsWith(QStringLiteral("1.") + test::stemText(1) + u'\n'), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("2.%1\n(ก)%2\n(ข)%3\n(ค)%4\n(ง)%5\n")
                                  .arg(test::stemText(2), test::choiceText(1, 2), test::choiceText(2, 2),
                                       test::choiceText(3, 2), test::choiceText(4, 2))));
        QVERIFY(t.w("RichTextBox1")->isVisible());
        QVERIFY(!t.w("RichTextBox2")->isVisible());
        for (const char* hidden : {"Command10", "Command8", "Command4", "Command1"})
            QVERIFY2(!t.w(hidden)->isVisible(), hidden);
        QVERIFY(t.w("Command3")->isVisible());
        QVERIFY(t.app.host->isVisible(screens::answerSheetPage(1)));
        test::saveScreenshot(paper, QStringLiteral("question_paper_plain"));
        QVERIFY(test::inkPixels(t.w("RichTextBox1")) > 200);

        t.app.dialogs.answerSaveFile(QString());
        t.click("Command3");
        const QString path = t.app.store.path(QStringLiteral("ข้อสอบ"));
        t.app.dialogs.answerSaveFile(path);
        t.click("Command3");
        auto saved = readWholeFile(path + QStringLiteral(".rtf"));
        QVERIFY2(saved, qPrintable(saved.message()));
        QVERIFY(rtf::looksLikeRtf(saved.value()));
        QCOMPARE(rtf::plainText(saved.value()), text);
        QVERIFY(t.app.dialogs.messages().isEmpty());
        VELLOQ_VERIFY_DIALOGS(t.app.dialogs);
    }

    // Closing the paper of a running exam needs the controller's password: right, the exam is abandoned (its run
    // leaves the store) and login shows; wrong or cancelled, the exam goes on.
    void closingNeedsTheControllerPassword_data() {
        QTest::addColumn<QString>("typed");  // "<cancel>" cancels
        QTest::addColumn<bool>("closes");
        QTest::newRow("right password") << deliveredControllerPassword() << true;
        QTest::newRow("examinee password") << deliveredExamineePassword() << false;
        QTest::newRow("cancelled") << "<cancel>" << false;
    }
    void closingNeedsTheControllerPassword() {
        QFETCH(QString, typed);
        QFETCH(bool, closes);
        PaperTest t(QStringLiteral("O"), 3);
        auto* paper = t.open(test::itemNumbers(1, 3));
        QVERIFY(paper && paper->session());
        QVERIFY(paper->session()->setAnswer(2, QStringLiteral("3")));
        QCOMPARE(t.app.db().countRows(QStringLiteral("exam_run")), 1);
        if (typed == QLatin1String("<cancel>"))
            t.app.dialogs.cancelPassword();
        else
            t.app.dialogs.answerPassword(typed);
        paper->close();
        AppFixture::settle();
        QCOMPARE(t.app.dialogs.shown().front().kind, test::ScriptedDialogs::Kind::Password);
        QCOMPARE(!t.app.host->find(screens::questionPaper), closes);
        QCOMPARE(t.app.host->isVisible(screens::login), closes);
        QCOMPARE(t.app.db().countRows(QStringLiteral("exam_run")), closes ? 0 : 1);
        if (closes) {
            QVERIFY(!t.app.ctx.exam);
            QVERIFY(!t.app.host->find(screens::answerSheetPage(1)));
        } else {
            QVERIFY(t.app.host->isVisible(screens::questionPaper));
            QCOMPARE(t.app.ctx.exam, paper->session());
        }
        QCOMPARE(t.app.dialogs.messages().size(), typed == deliveredExamineePassword() ? 1 : 0);
        VELLOQ_VERIFY_DIALOGS(t.app.dialogs);
    }

    // An exam that cannot start (a time limit the store should never have held) says why and goes back to login.
    void unusableExamGoesBackToLogin() {
        PaperTest t(QStringLiteral("O"), 3);
        auto* paper = t.open(test::itemNumbers(1, 3), 0, QStringLiteral("1"), QStringLiteral("ครึ่ง"));
        QVERIFY(!paper);
        QVERIFY(t.app.dialogs.lastMessage().contains(QStringLiteral("ครึ่ง")));
        QVERIFY(t.app.host->isVisible(screens::login));
        QVERIFY(!t.app.ctx.exam);
        QCOMPARE(t.app.db().countRows(QStringLiteral("exam_run")), 0);
        VELLOQ_VERIFY_DIALOGS(t.app.dialogs);
    }
};

QTEST_MAIN(TestQuestionPaper)
#include "tst_question_paper.moc"
