// The fill-in answer sheet as an examinee uses it on a fresh store: answers typed and judged against the item's
// accepted variants, one box per item however long the exam, answers kept in the store as they are typed, and no
// lock at the end of the time.
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

#include "../authoring/screenshot_check.h"
#include "platform/password_hash.h"
#include "sheet_exam.h"

using namespace velloq;
using velloq::test::SheetExam;
using velloq::test::SheetExamSetup;

namespace {

const QString kSheet = screens::fillInSheet;

SheetExamSetup fillIn(int items) { return SheetExamSetup::of(items).fillIn(); }

QLineEdit* box(SheetExam& exam, int position) {
    return exam.on<QLineEdit>(kSheet, QStringLiteral("Text%1").arg(position));
}

// Types as the keyboard does, one character a key press (Thai letters too, which QTest's key clicks do not take).
void type(SheetExam& exam, int position, const QString& text) {
    QLineEdit* target = box(exam, position);
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(target, &press);
        QCoreApplication::sendEvent(target, &release);
    }
}

// The accepted variants of item n are the texts of its choices 1 … 4: "choice k of n".
QString variant(int k, int n) { return QStringLiteral("choice %1 of %2").arg(k).arg(n); }

}  // namespace

class TestFillInSheet : public QObject {
    Q_OBJECT

private slots:
    void typedAnswerAtPositionThree_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("verdict");
        QTest::newRow("other letter case") << QStringLiteral("CHOICE 2 OF 3") << QStringLiteral("ข้อ3.ถูกต้อง  ");
        QTest::newRow("fourth variant") << QStringLiteral("Choice 4 of 3") << QStringLiteral("ข้อ3.ถูกต้อง  ");
        QTest::newRow("extra trailing blank") << QStringLiteral("choice 2 of 3 ") << QStringLiteral("ข้อ3.ไม่ถูกต้อง  ");
        QTest::newRow("fifth choice is no variant")
            << QStringLiteral("choice 5 of 3") << QStringLiteral("ข้อ3.ไม่ถูกต้อง  ");
        QTest::newRow("empty box") << QString() << QStringLiteral("ข้อ3.ไม่ได้ทำ  ");
    }

    void typedAnswerAtPositionThree() {
        QFETCH(QString, typed);
        QFETCH(QString, verdict);
        SheetExam exam(fillIn(3));
        Screen* sheet = exam.app.show(kSheet);
        QCOMPARE(sheet->windowTitle(), QStringLiteral("กระดาษคำตอบ"));
        type(exam, 1, variant(1, 1));
        type(exam, 2, variant(3, 2).toUpper());
        type(exam, 3, typed);
        if (typed.isEmpty()) exam.app.dialogs.answerQuestion(true);
        exam.press(kSheet, QStringLiteral("Command1"));
        const SharedState& st = exam.app.state;
        QCOMPARE(st.item_verdicts[1], QStringLiteral("ข้อ1.ถูกต้อง  "));
        QCOMPARE(st.item_verdicts[2], QStringLiteral("ข้อ2.ถูกต้อง  "));
        QCOMPARE(st.item_verdicts[3], verdict);
        const int correct = 2 + (verdict.contains(QStringLiteral("ไม่")) ? 0 : 1);
        QCOMPARE(st.correct_count, correct);
        QCOMPARE(exam.resultShown().mid(0, 2), (QStringList{QString::number(correct), QStringLiteral("3")}));
        QCOMPARE(exam.storedResults(), 1);
        QCOMPARE(exam.runs(), 0);
        QVERIFY(!exam.app.host->find(kSheet));
        QVERIFY(exam.app.host->isVisible(screens::results));
        VELLOQ_VERIFY_DIALOGS(exam.app.dialogs);
    }

    // Twelve items: twelve boxes, all in view, every one judged; nothing stands for positions 13 … 20.
    void twelveItems() {
        SheetExam exam(fillIn(12));
        Screen* sheet = exam.app.show(kSheet);
        QVERIFY(sheet->findChild<QLineEdit*>(QStringLiteral("Text12")));
        QVERIFY(!sheet->findChild<QLineEdit*>(QStringLiteral("Text13")));
        QCOMPARE(sheet->findChildren<QLineEdit*>().size(), 12);
        for (int n = 1; n <= 12; ++n) type(exam, n, n % 3 == 0 ? QStringLiteral("ไม่ทราบ") : variant(n % 4 + 1, n));
        QVERIFY(!exam.on<QScrollArea>(kSheet, QStringLiteral("AnswerArea"))->verticalScrollBar()->isVisible());
        test::saveScreenshot(sheet, QStringLiteral("fill_in_sheet"));
        for (int n : {1, 3, 12}) QVERIFY(test::inkPixels(box(exam, n)) > 20);
        QVERIFY(test::inkPixels(exam.on<QWidget>(kSheet, QStringLiteral("Command1"))) > 20);
        QCOMPARE(box(exam, 3)->text(), QStringLiteral("ไม่ทราบ"));

        exam.press(kSheet, QStringLiteral("Command1"));
        const SharedState& st = exam.app.state;
        QCOMPARE(st.item_verdicts.size(), 13);
        for (int n = 1; n <= 12; ++n)
            QCOMPARE(st.item_verdicts[n], QStringLiteral("ข้อ%1.%2  ")
                                              .arg(n)
                                              .arg(n % 3 == 0 ? QStringLiteral("ไม่ถูกต้อง") : QStringLiteral("ถูกต้อง")));
        QCOMPARE(st.correct_count, 8);
        QCOMPARE(exam.resultShown(), (QStringList{QStringLiteral("8"), QStringLiteral("12"), QStringLiteral("66.6666666666667")}));
        VELLOQ_VERIFY_DIALOGS(exam.app.dialogs);
    }

    // Forty-five items: forty-five boxes in the scrolling list, and positions past twenty are judged as well.
    void fortyFiveItems() {
        SheetExam exam(fillIn(45));
        Screen* sheet = exam.app.show(kSheet);
        QCOMPARE(sheet->findChildren<QLineEdit*>().size(), 45);
        test::AppFixture::settle();
        auto* area = exam.on<QScrollArea>(kSheet, QStringLiteral("AnswerArea"));
        QVERIFY(area->verticalScrollBar()->isVisible());
        for (int n = 1; n <= 45; ++n) {
            if (n == 44) continue;
            type(exam, n, n == 21 ? variant(5, n) : variant(1, n));
        }
        exam.app.dialogs.answerQuestion(true);
        exam.press(kSheet, QStringLiteral("Command1"));
        QCOMPARE(exam.app.dialogs.shown().front().text,
                 QStringLiteral("ยังไม่ได้ทำอีก 1 ข้อ จากทั้งหมด 45 ข้อ\nต้องการส่งคำตอบเลยหรือไม่"));
        const SharedState& st = exam.app.state;
        QCOMPARE(st.item_verdicts[20], QStringLiteral("ข้อ20.ถูกต้อง  "));
        QCOMPARE(st.item_verdicts[21], QStringLiteral("ข้อ21.ไม่ถูกต้อง  "));
        QCOMPARE(st.item_verdicts[44], QStringLiteral("ข้อ44.ไม่ได้ทำ  "));
        QCOMPARE(st.item_verdicts[45], QStringLiteral("ข้อ45.ถูกต้อง  "));
        QCOMPARE(st.correct_count, 43);
        VELLOQ_VERIFY_DIALOGS(exam.app.dialogs);
    }

    // What is typed is in the store at once, shows again on a sheet loaded anew, and the end of the time leaves
    // the sheet open for typing.
    void answersKeptAndNotLockedAtTimeUp() {
        SheetExam exam(fillIn(5));
        exam.app.show(kSheet);
        type(exam, 2, QStringLiteral("abc"));
        QCOMPARE(exam.storedAnswers(), 1);
        QCOMPARE(exam.session->answer(2), QStringLiteral("abc"));
        box(exam, 2)->selectAll();
        QTest::keyClick(box(exam, 2), Qt::Key_Backspace);
        QCOMPARE(exam.storedAnswers(), 0);
        type(exam, 2, QStringLiteral("choice 1 of 2"));
        QCOMPARE(exam.storedAnswers(), 1);

        exam.session->start();
        exam.app.clock.set(exam.app.clock.now().addSecs(90 * 60));
        exam.session->tick();
        QVERIFY(exam.session->timeIsUp());
        QVERIFY(box(exam, 4)->isEnabled());
        QVERIFY(exam.on<QWidget>(kSheet, QStringLiteral("Command1"))->isEnabled());
        type(exam, 4, QStringLiteral("late"));
        QCOMPARE(exam.storedAnswers(), 2);

        exam.app.host->unload(kSheet);
        test::AppFixture::settle();
        exam.app.show(kSheet);
        QCOMPARE(box(exam, 2)->text(), QStringLiteral("choice 1 of 2"));
        QCOMPARE(box(exam, 4)->text(), QStringLiteral("late"));
        QCOMPARE(box(exam, 1)->text(), QString());
        VELLOQ_VERIFY_DIALOGS(exam.app.dialogs);
    }

    // The close box during the exam: no password, no leaving; the controller's password abandons the exam.
    void closeBoxDuringTheExam() {
        SheetExam exam(fillIn(4));
        exam.app.state.controller_password = hashPassword(QStringLiteral("ครู1234"), PasswordHashCost::minimum());
        exam.app.show(kSheet);
        type(exam, 1, QStringLiteral("x"));
        exam.app.dialogs.cancelPassword();
        exam.app.host->find(kSheet)->close();
        test::AppFixture::settle();
        QVERIFY(exam.app.host->isVisible(kSheet));
        QCOMPARE(exam.runs(), 1);
        exam.app.dialogs.answerPassword(QStringLiteral("ครู1234"));
        exam.app.host->find(kSheet)->close();
        test::AppFixture::settle();
        QVERIFY(!exam.app.host->find(kSheet));
        QCOMPARE(exam.runs(), 0);
        QVERIFY(exam.app.host->isVisible(screens::login));
        QVERIFY(exam.app.dialogs.messages().isEmpty());
        VELLOQ_VERIFY_DIALOGS(exam.app.dialogs);
    }
};

QTEST_MAIN(TestFillInSheet)
#include "tst_fill_in_sheet.moc"
