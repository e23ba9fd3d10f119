// The pages of the multiple-choice answer sheet as an examinee sees them on a fresh store: which rows, header
// labels and buttons each page shows for exams of different lengths, four or five options on every page, and
// pictures of the pages.
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "../authoring/screenshot_check.h"
#include "delivery/answer_sheet_page.h"
#include "sheet_exam.h"

using namespace velloq;
using velloq::test::SheetExam;
using velloq::test::SheetExamSetup;

namespace {

// What one page shows: the send and next-page buttons, the second header row, and the last position with a row.
struct PageLook {
    int page = 1;
    bool send = false;
    bool next = false;
    bool secondHeader = false;
    int lastRow = 0;
};

const QString kSend = QStringLiteral("ส่งคำตอบ");

}  // namespace

Q_DECLARE_METATYPE(QList<PageLook>)

class TestAnswerSheetLayout : public QObject {
    Q_OBJECT

private slots:
    void pageLayout_data() {
        QTest::addColumn<int>("items");
        QTest::addColumn<QList<PageLook>>("pages");
        QTest::newRow("19 items") << 19 << QList<PageLook>{{1, true, false, false, 19}};
        QTest::newRow("20 items") << 20 << QList<PageLook>{{1, true, false, true, 20}};
        QTest::newRow("40 items") << 40 << QList<PageLook>{{1, true, false, true, 40}};
        QTest::newRow("41 items") << 41 << QList<PageLook>{{1, false, true, true, 40}, {2, true, false, false, 41}};
        QList<PageLook> full;
        for (int q = 1; q <= 7; ++q) full << PageLook{q, false, true, true, 40 * q};
        full << PageLook{8, true, false, true, 320};
        QTest::newRow("320 items") << 320 << full;
    }

    // Every page reached shows the rows of its positions up to the last item, the second header row only when the
    // exam reaches far enough, the next-page button only when there are later positions and the send button only
    // on the page of the last position.
    void pageLayout() {
        QFETCH(int, items);
        QFETCH(QList<PageLook>, pages);
        SheetExam exam(SheetExamSetup::of(items));
        for (const PageLook& look : pages) {
            const QString form = screens::answerSheetPage(look.page);
            Screen* page = exam.showPage(look.page);
            QVERIFY(page);
            QCOMPARE(page->objectName(), QStringLiteral("Form%1").arg(look.page + 2));
            QCOMPARE(page->windowTitle(), QStringLiteral("กระดาษคำตอบ"));

            auto* send = exam.on<QPushButton>(form, QStringLiteral("Command1"));
            QCOMPARE(send->text(), kSend);
            QCOMPARE(send->isVisible(), look.send);
            QPushButton* next = nullptr;
            if (look.page == 1) {
                next = exam.on<QPushButton>(form, QStringLiteral("Command2"));
                QCOMPARE(next->text(), QStringLiteral("หน้าต่อไป"));
                QVERIFY(!page->findChild<QPushButton*>(QStringLiteral("Command3")));
            } else {
                auto* previous = exam.on<QPushButton>(form, QStringLiteral("Command2"));
                QCOMPARE(previous->text(), QStringLiteral("หน้าที่แล้ว"));
                QVERIFY(previous->isVisible());
                next = page->findChild<QPushButton*>(QStringLiteral("Command3"));
                QCOMPARE(next != nullptr, look.page < 8);
                if (next) QCOMPARE(next->text(), QStringLiteral("หน้าถัดไป"));
            }
            QCOMPARE(next && next->isVisible(), look.next);

            const int first = 40 * (look.page - 1) + 1;
            for (int n = first; n < first + 40; ++n) {
                auto* row = exam.on<QWidget>(form, QStringLiteral("Frame%1").arg(n));
                QVERIFY2(row->isVisible() == (n <= look.lastRow), qPrintable(QStringLiteral("row %1").arg(n)));
                QCOMPARE(exam.on<QLabel>(form, QStringLiteral("Number%1").arg(n))->text(), QString::number(n));
                // The row holds the position's five options, none marked.
                for (int element = 0; element < 5; ++element) {
                    auto* option = row->findChild<QRadioButton*>(QStringLiteral("Option%1_%2").arg(n).arg(element));
                    QVERIFY(option);
                    QVERIFY(!option->isChecked());
                }
            }
            const QStringList captions{QStringLiteral("(ก)."), QStringLiteral("(ข)."), QStringLiteral("(ค)."),
                                       QStringLiteral("(ง)."), QStringLiteral("(จ).")};
            for (int k = 0; k < 5; ++k) {
                auto* upper = exam.on<QLabel>(form, QStringLiteral("Label%1").arg(k + 1));
                auto* lower = exam.on<QLabel>(form, QStringLiteral("Label45_%1").arg(k));
                QVERIFY(upper->isVisible());
                QCOMPARE(upper->text(), captions[k]);
                QCOMPARE(lower->isVisible(), look.secondHeader);
                QCOMPARE(lower->text(), captions[k]);
            }
        }
        VELLOQ_VERIFY_DIALOGS(exam.app.dialogs);
    }

    void optionsOnEveryPage_data() {
        QTest::addColumn<QString>("choices");
        QTest::addColumn<int>("correctElement");  // of position 284: item 284's correct choice, unshuffled
        QTest::newRow("five choices") << QStringLiteral("5") << 4;
        QTest::newRow("four choices") << QStringLiteral("4") << 0;
    }

    // A five-choice subject has five options on every page, so a correct answer shown in box 5 can be marked on
    // the last page too; a four-choice subject has four everywhere, with the fifth header label gone.
    void optionsOnEveryPage() {
        QFETCH(QString, choices);
        QFETCH(int, correctElement);
        const int options = choices.toInt();
        SheetExam exam(SheetExamSetup::of(320).withChoices(choices));
        QCOMPARE(exam.session->answerKey(283), correctElement);
        for (int page = 1; page <= 8; ++page) {
            const QString form = screens::answerSheetPage(page);
            Screen* screen = exam.showPage(page);
            for (int n : {40 * (page - 1) + 1, 40 * page}) {
                auto* row = exam.on<QWidget>(form, QStringLiteral("Frame%1").arg(n));
                QCOMPARE(row->findChildren<QRadioButton*>().size(), options);
            }
            QCOMPARE(exam.on<QLabel>(form, QStringLiteral("Label5"))->isVisible(), options == 5);
            QCOMPARE(exam.on<QLabel>(form, QStringLiteral("Label45_4"))->isVisible(), options == 5);
            QVERIFY(exam.on<QLabel>(form, QStringLiteral("Label4"))->isVisible());
            if (page < 8) exam.app.host->hide(screen->formName());
        }
        exam.click(284, correctElement);
        QVERIFY(exam.option(284, correctElement)->isChecked());
        exam.app.dialogs.answerQuestion(true);  // 319 positions are unanswered
        exam.press(screens::answerSheetPage(8), QStringLiteral("Command1"));
        QCOMPARE(exam.app.state.item_verdicts[284], QStringLiteral("ข้อ284.ถูกต้อง  "));
        QCOMPARE(exam.app.state.given_answers[284], QString::number(correctElement + 1));
        QCOMPARE(exam.app.state.correct_count, 1);
        QCOMPARE(exam.resultShown(), (QStringList{QStringLiteral("1"), QStringLiteral("320"), QStringLiteral("0.3125")}));
        VELLOQ_VERIFY_DIALOGS(exam.app.dialogs);
    }

    // The header rows carry the subject's own choice labels (those of its first item).
    void headersFromTheSubjectLabels() {
        SheetExam exam(SheetExamSetup::of(45));
        QVERIFY(exam.app.db().exec(QStringLiteral("UPDATE answer2 SET an0 = ?, an1 = ?, an2 = ?, an3 = ?, an4 = ? "
                                                  "WHERE no1 = ?"),
                                   {QStringLiteral("ก"), QStringLiteral("ข"), QStringLiteral("ค"), QStringLiteral("ง"),
                                    QStringLiteral("จ"), QStringLiteral("001")}));
        exam.closeSession();
        exam.openSession();
        for (int page : {1, 2}) {
            const QString form = screens::answerSheetPage(page);
            exam.showPage(page);
            QCOMPARE(exam.on<QLabel>(form, QStringLiteral("Label1"))->text(), QStringLiteral("ก"));
            QCOMPARE(exam.on<QLabel>(form, QStringLiteral("Label5"))->text(), QStringLiteral("จ"));
            QCOMPARE(exam.on<QLabel>(form, QStringLiteral("Label45_2"))->text(), QStringLiteral("ค"));
        }
        VELLOQ_VERIFY_DIALOGS(exam.app.dialogs);
    }

    // Pictures of page 1 with marks and both header rows, and of page 3 of a 95-item exam (fifteen rows, the
    // second header row gone), with the Thai captions drawn.
    void screenshots() {
        SheetExam exam(SheetExamSetup::of(95));
        const QString first = screens::answerSheetPage(1);
        Screen* page1 = exam.showPage(1);
        exam.click(1, 0);
        exam.click(2, 3);
        exam.click(25, 4);
        test::saveScreenshot(page1, QStringLiteral("answer_sheet_page1"));
        for (const QString& part : {QStringLiteral("Label1"), QStringLiteral("Label45_0"), QStringLiteral("Number1"),
                                    QStringLiteral("Number40"), QStringLiteral("Command2")})
            QVERIFY2(test::inkPixels(exam.on<QWidget>(first, part)) > 20, qPrintable(part));
        QVERIFY(exam.option(2, 3)->isChecked());
        QVERIFY(exam.option(25, 4)->isChecked());
        QVERIFY(!exam.on<QWidget>(first, QStringLiteral("Command1"))->isVisible());

        exam.press(first, QStringLiteral("Command2"));
        exam.press(screens::answerSheetPage(2), QStringLiteral("Command3"));
        const QString third = screens::answerSheetPage(3);
        Screen* page3 = exam.app.host->find(third);
        QVERIFY(page3 && page3->isVisible());
        QVERIFY(!exam.app.host->isVisible(first));
        QVERIFY(!exam.app.host->isVisible(screens::answerSheetPage(2)));
        test::saveScreenshot(page3, QStringLiteral("answer_sheet_page3"));
        for (const QString& part : {QStringLiteral("Label1"), QStringLiteral("Number81"), QStringLiteral("Number95"),
                                    QStringLiteral("Command1"), QStringLiteral("Command2")})
            QVERIFY2(test::inkPixels(exam.on<QWidget>(third, part)) > 20, qPrintable(part));
        QVERIFY(!exam.on<QWidget>(third, QStringLiteral("Label45_0"))->isVisible());
        QVERIFY(!exam.on<QWidget>(third, QStringLiteral("Frame96"))->isVisible());
        VELLOQ_VERIFY_DIALOGS(exam.app.dialogs);
    }
};

QTEST_MAIN(TestAnswerSheetLayout)
#include "tst_answer_sheet_layout.moc"
