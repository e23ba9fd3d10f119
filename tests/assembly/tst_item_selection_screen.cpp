// The selection screen on a real store and content folder: the candidate list, the item on show with its
// statistics, walking through the items, picking and unpicking with the pick counter, and what a teacher sees.
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QtTest>

#include "assembly/item_selection_screen.h"
#include "bank/selection_rules.h"
#include "richtext/rich_text_box.h"
#include "selection_bank.h"

using namespace velloq;
using namespace Qt::StringLiterals;
using velloq::test::SelectionBank;

namespace {

// The texts of the stem and choice boxes, "|"-separated.
QString shownTexts(const SelectionBank& bank, int choices) {
    // The stem sits in RichTextBox2 and choice k in RichTextBox(k+2), so asking for five choices
    // reads boxes 2 through 7.
    QStringList parts{bank.box(u"RichTextBox2"_s)->text()};
    for (int k = 1; k <= choices; ++k) parts << bank.box(u"RichTextBox%1"_s.arg(k + 2))->text();
    return parts.join(u'|');
}

// These are the texts the bank gives item k, stem first and then five choices, in the form
// shownTexts returns. Compare them only with shownTexts(bank, 5).
QString shownItem(int k) {
    return u"stem of %1|choice 1 of %1|choice 2 of %1|choice 3 of %1|choice 4 of %1|choice 5 of %1"_s.arg(k);
}

}  // namespace

// Each slot opens its own bank, in file mode unless it passes a kind, and ends by passing the
// dialogs to VELLOQ_VERIFY_DIALOGS.
class TestItemSelectionScreen : public QObject {
    Q_OBJECT

private slots:
    void listsTheItemsAndShowsTheFirst() {
        SelectionBank bank;
        // Items 1 and 2 get objective 3 and item 3 gets objective 12. Each List1 entry shows the
        // padded number with its objective in brackets and again in the text that follows.
        bank.addItems(3, [](int k) { return k == 3 ? 12 : 3; });
        ItemSelectionScreen* screen = bank.open();
        QVERIFY(screen);
        QCOMPARE(screen->windowTitle(), u"เลือกข้อสอบ(เฉพาะอาจารย์,เจ้าหน้าที่) "_s);
        const QStringList expected{u"001(3) จุดประสงค์ที่ 3 | ความเข้าใจ"_s, u"002(3) จุดประสงค์ที่ 3 | ความเข้าใจ"_s,
                                   u"003(12) จุดประสงค์ที่ 12 | ความเข้าใจ"_s};
        QCOMPARE(bank.entries(u"List1"_s), expected);
        // candidateEntries must match exactly what List1 displays.
        QCOMPARE(screen->candidateEntries(), expected);
        QCOMPARE(bank.control<QLabel>(u"Label3"_s)->text(), u"1"_s);
        QCOMPARE(shownTexts(bank, 5), shownItem(1));
        // Choice label k sits in Label(k+3), so Label4 to Label8 carry the five labels. The same
        // list is published in the shared state.
        for (int k = 1; k <= 5; ++k)
            QCOMPARE(bank.control<QLabel>(u"Label%1"_s.arg(k + 3))->text(),
                     QStringList({u"(ก)."_s, u"(ข)."_s, u"(ค)."_s, u"(ง)."_s, u"(จ)."_s})[k - 1]);
        QCOMPARE(bank.app.state.choice_labels, (QStringList{u"(ก)."_s, u"(ข)."_s, u"(ค)."_s, u"(ง)."_s, u"(จ)."_s}));
        QVERIFY(bank.entries(u"List2"_s).isEmpty());
        QCOMPARE(bank.count(), u"0"_s);
        // File mode: item buttons, no page buttons, no page box; Command12 stands where Command6 does.
        for (const char* name : {"Command8", "Command9", "Command10", "Command12"})
            QVERIFY2(bank.button(QLatin1String(name))->isVisible(), name);
        for (const char* name : {"Command4", "Command5", "Command6"})
            QVERIFY2(!bank.button(QLatin1String(name))->isVisible(), name);
        QVERIFY(!bank.box(u"RichTextBox1"_s)->isVisible());
        QVERIFY(bank.box(u"RichTextBox2"_s)->isReadOnly());
        QVERIFY(bank.app.dialogs.messages().isEmpty());
        VELLOQ_VERIFY_DIALOGS(bank.app.dialogs);
    }

    // The statistics run to seven CR LF-ended lines. The first holds the item's pair of values and
    // the next five hold one line per choice. The last holds the pick date, pick count, analysis
    // date and type. Values print without trailing zeros (0.3), dates print day/month/year, and
    // the count follows its label after two spaces. The lines are pinned character for character.
    void showsTheStatisticsText() {
        SelectionBank bank;
        bank.addItems(2);
        bank.setFields(u"001"_s, {u"lastpick"_s, u"pickcount"_s, u"anadate"_s},
                       {QDate(2026, 3, 5), 4, QDate(2025, 11, 30)});
        ItemSelectionScreen* screen = bank.open();
        const QStringList lines = screen->statistics().split(u"\r\n"_s);
        // The final CR LF leaves an empty eighth part after the split.
        QCOMPARE(lines.size(), 8);  // seven lines, each ending with CR LF
        QCOMPARE(lines[0], u"ค่าอำนาจจำแนกของข้อ 1= 0.21 ค่าความยากของข้อ 1= 0.22"_s);
        QCOMPARE(lines[1], u"ค่าอำนาจจำแนกของ ก.= 0.23 ค่าความยากของ ก.= 0.24"_s);
        QCOMPARE(lines[2], u" ค่าอำนาจจำแนกของ ข= 0.25 ค่าความยากของ ข.= 0.26"_s);
        QCOMPARE(lines[3], u"ค่าอำนาจจำแนกของ ค.= 0.27 ค่าความยากของ ค.= 0.28"_s);
        QCOMPARE(lines[4], u" ค่าอำนาจจำแนกของ ง.= 0.29 ค่าความยากของ ง.= 0.3"_s);
        QCOMPARE(lines[5], u" ค่าอำนาจจำแนกของ จ.= 0.31 ค่าความยากของ จ.= 0.32"_s);
        QCOMPARE(lines[6],
                 u"วันที่เลือกทำข้อนี้ครั้งล่าสุด= 05/03/2026     จำนวนครั้งของข้อนี้ที่ถูกเลือก=  4"
                 u"  วันที่ทำการวิเคระห์= 30/11/2025 ประเภทของข้อสอบ ความเข้าใจ"_s);
        QCOMPARE(lines[7], QString());
        // The box shows the same lines.
        QCOMPARE(bank.control<QPlainTextEdit>(u"Text1"_s)->toPlainText().split(u'\n'), lines);

        // An item never picked nor dated.
        bank.click(u"Command10"_s);
        // Item 2 has no pick date, count or analysis date, so a placeholder text stands in for
        // each.
        QVERIFY(
            screen->statistics().endsWith(u"วันที่เลือกทำข้อนี้ครั้งล่าสุด= ยังไม่เคยเลือก     จำนวนครั้งของข้อนี้ที่ถูกเลือก= "
                                          u"ยังไม่เคยเลือก  วันที่ทำการวิเคระห์= ยังไม่ใส่วันที่ ประเภทของข้อสอบ ความเข้าใจ\r\n"_s));
        VELLOQ_VERIFY_DIALOGS(bank.app.dialogs);
    }

    // A null in any one of these three fields makes the item count as not analysed.
    void aMissingStatisticLeavesTheBoxEmpty_data() {
        QTest::addColumn<QString>("field");
        QTest::newRow("p3") << u"p3"_s;
        QTest::newRow("pbi1") << u"pbi1"_s;
        QTest::newRow("p5") << u"p5"_s;
    }
    // Only 002 loses the field, so item 1 still has statistics when the screen opens. Moving to
    // item 2 raises one message naming it unpadded and empties both the statistics and Text1. Its
    // stem and choices are still shown.
    void aMissingStatisticLeavesTheBoxEmpty() {
        QFETCH(QString, field);
        SelectionBank bank;
        bank.addItems(2);
        bank.setFields(u"002"_s, {field}, {QVariant()});
        ItemSelectionScreen* screen = bank.open();
        QVERIFY(!screen->statistics().isEmpty());
        bank.click(u"Command10"_s);
        QCOMPARE(bank.app.dialogs.messages(), QStringList{u"ข้อ2ไม่มีการวิเคราะห์เพราะไม่มีข้อมูล"_s});
        QCOMPARE(screen->statistics(), QString());
        QCOMPARE(bank.control<QPlainTextEdit>(u"Text1"_s)->toPlainText(), QString());
        QCOMPARE(shownTexts(bank, 5), shownItem(2));
        VELLOQ_VERIFY_DIALOGS(bank.app.dialogs);
    }

    // Clicking Command10 past the last item reports it, disables Command10 and leaves item 2 on
    // show with its statistics rewritten; Command8 then re-enables it. At item 1, Command8 does
    // the same on its own side. Messages collect in order.
    void nextAndPreviousStopAtTheEnds() {
        SelectionBank bank;
        bank.addItems(2);
        ItemSelectionScreen* screen = bank.open();
        QPushButton* next = bank.button(u"Command10"_s);
        QPushButton* previous = bank.button(u"Command8"_s);
        bank.click(u"Command10"_s);
        QCOMPARE(screen->currentIndex(), 1);
        QCOMPARE(shownTexts(bank, 5), shownItem(2));
        bank.click(u"Command10"_s);
        QCOMPARE(bank.app.dialogs.messages(), QStringList{u"ข้อสุดท้าย"_s});
        QVERIFY(!next->isEnabled());
        QCOMPARE(bank.control<QLabel>(u"Label3"_s)->text(), u"2"_s);
        QVERIFY(!screen->statistics().isEmpty());  // written again for the item that stays
        bank.click(u"Command8"_s);
        QVERIFY(next->isEnabled());
        QCOMPARE(shownTexts(bank, 5), shownItem(1));
        bank.click(u"Command8"_s);
        QCOMPARE(bank.app.dialogs.messages(), (QStringList{u"ข้อสุดท้าย"_s, u"ข้อแรกแล้ว"_s}));
        QVERIFY(!previous->isEnabled());
        QCOMPARE(screen->currentIndex(), 0);
        VELLOQ_VERIFY_DIALOGS(bank.app.dialogs);
    }

    // Item 002 starts with a count of 5, and the clock is fixed. It is picked twice, once by
    // double-click and once with Command2. Both picks add the number and count in the store,
    // taking it from 5 to 7 and setting the last pick to the clock's date. Item 001 is left
    // untouched.
    void pickingTwiceListsTheNumberTwice() {
        SelectionBank bank;
        bank.addItems(3);
        bank.setFields(u"002"_s, {u"pickcount"_s}, {5});
        bank.app.clock.set(QDateTime(QDate(2027, 1, 20), QTime(10, 0)));
        ItemSelectionScreen* screen = bank.open();
        bank.doubleClick(u"List1"_s, 1);
        // Command2 acts on List1's current row, so the row is made current first.
        bank.control<QListWidget>(u"List1"_s)->setCurrentRow(1);
        bank.click(u"Command2"_s);
        QCOMPARE(bank.entries(u"List2"_s), (QStringList{u"002"_s, u"002"_s}));
        QCOMPARE(screen->selectedNumbers(), (QStringList{u"002"_s, u"002"_s}));
        QCOMPARE(bank.count(), u"2"_s);
        QCOMPARE(bank.field(u"002"_s, u"pickcount"_s).toInt(), 7);
        QCOMPARE(bank.field(u"002"_s, u"lastpick"_s).toDate(), QDate(2027, 1, 20));
        QVERIFY(bank.field(u"001"_s, u"pickcount"_s).isNull());
        // The item shows its new count when it is shown again.
        bank.click(u"Command10"_s);
        // Moving to item 2 reads it again, so its statistics show the new date and count.
        QVERIFY2(screen->statistics().contains(u"วันที่เลือกทำข้อนี้ครั้งล่าสุด= 20/01/2027     จำนวนครั้งของข้อนี้ที่ถูกเลือก=  7"_s),
                 qPrintable(screen->statistics()));
        VELLOQ_VERIFY_DIALOGS(bank.app.dialogs);
    }

    // With no current row in either list, Command2 and Command1 each raise the same message and
    // change nothing.
    void pickingWithNothingChosenSaysSo() {
        SelectionBank bank;
        bank.addItems(1);
        bank.open();
        bank.click(u"Command2"_s);
        bank.click(u"Command1"_s);
        QCOMPARE(bank.app.dialogs.messages(), (QStringList{u"เลือกข้อมูลก่อน"_s, u"เลือกข้อมูลก่อน"_s}));
        QCOMPARE(bank.count(), u"0"_s);
        VELLOQ_VERIFY_DIALOGS(bank.app.dialogs);
    }

    // The screen keeps one remembered date. Each pick of an item that has a last pick date
    // overwrites it, and a pick of an item without one leaves it unchanged. An unpick writes the
    // remembered date into the item's last pick and lowers its count, so 001 goes from 3 back to
    // 2.
    void unpickingRestoresTheRememberedDate() {
        SelectionBank bank;
        bank.addItems(3);
        bank.setFields(u"001"_s, {u"lastpick"_s, u"pickcount"_s}, {QDate(2025, 6, 1), 2});
        bank.setFields(u"003"_s, {u"lastpick"_s, u"pickcount"_s}, {QDate(2024, 2, 9), 1});
        ItemSelectionScreen* screen = bank.open();
        bank.doubleClick(u"List1"_s, 0);  // remembers 01/06/2025
        bank.doubleClick(u"List1"_s, 1);  // never picked: the remembered date stays
        QCOMPARE(screen->rememberedDate().toDate(), QDate(2025, 6, 1));
        bank.doubleClick(u"List1"_s, 2);  // remembers 09/02/2024
        QCOMPARE(bank.count(), u"3"_s);
        // Unpicking item 001 gives it the date remembered at the most recent pick, that of item 003.
        bank.doubleClick(u"List2"_s, 0);
        QCOMPARE(bank.entries(u"List2"_s), (QStringList{u"002"_s, u"003"_s}));
        QCOMPARE(bank.count(), u"2"_s);
        QCOMPARE(bank.field(u"001"_s, u"pickcount"_s).toInt(), 2);
        QCOMPARE(bank.field(u"001"_s, u"lastpick"_s).toDate(), QDate(2024, 2, 9));
        // Command1 unpicks List2's current row. Item 002 goes from 1 back to 0 and also receives
        // the date remembered from 003.
        bank.control<QListWidget>(u"List2"_s)->setCurrentRow(0);
        bank.click(u"Command1"_s);
        QCOMPARE(bank.entries(u"List2"_s), QStringList{u"003"_s});
        QCOMPARE(bank.field(u"002"_s, u"pickcount"_s).toInt(), 0);
        QCOMPARE(bank.field(u"002"_s, u"lastpick"_s).toDate(), QDate(2024, 2, 9));
        VELLOQ_VERIFY_DIALOGS(bank.app.dialogs);
    }

    // The count is still lowered on unpick, from 3 to 2. No pick has set a remembered date, so the
    // stored last pick is cleared to null instead of kept.
    void anUnpickBeforeAnyPickWritesNoDate() {
        SelectionBank bank;
        bank.addItems(2);
        bank.setFields(u"002"_s, {u"lastpick"_s, u"pickcount"_s}, {QDate(2025, 6, 1), 3});
        ItemSelectionScreen* screen = bank.open();
        screen->appendSelected({u"002"_s});  // a drawn item: no pick was counted
        QCOMPARE(bank.count(), u"1"_s);
        QCOMPARE(bank.field(u"002"_s, u"pickcount"_s).toInt(), 3);
        bank.doubleClick(u"List2"_s, 0);
        QCOMPARE(bank.field(u"002"_s, u"pickcount"_s).toInt(), 2);
        QVERIFY(bank.field(u"002"_s, u"lastpick"_s).isNull());
        VELLOQ_VERIFY_DIALOGS(bank.app.dialogs);
    }

    // Deleting the row after the list is filled makes the store and the list disagree. Picking the
    // number reports it missing but still adds it. Unpicking reports it again yet removes it,
    // leaving the counter at 0.
    void aNumberWithoutItemStaysInTheList() {
        SelectionBank bank;
        bank.addItems(2);
        ItemSelectionScreen* screen = bank.open();
        // Another station deletes item 002 while the list shows it.
        QVERIFY(bank.app.db().deleteRows(bank.subject.table(), {equals(u"no1"_s, u"002"_s)}).isOk());
        bank.doubleClick(u"List1"_s, 1);
        QCOMPARE(bank.app.dialogs.messages(), QStringList{u"ไม่พบข้อมูล"_s});
        QCOMPARE(screen->selectedNumbers(), QStringList{u"002"_s});
        bank.doubleClick(u"List2"_s, 0);
        QCOMPARE(bank.app.dialogs.messages(), (QStringList{u"ไม่พบข้อมูล"_s, u"ไม่พบข้อมูล"_s}));
        QCOMPARE(bank.count(), u"0"_s);
        VELLOQ_VERIFY_DIALOGS(bank.app.dialogs);
    }

    // A failed pick adds nothing and a failed unpick removes nothing, so the selection keeps what
    // the store last recorded. Only each message's first line, naming the item, is pinned.
    void aFailedWriteLeavesTheListAsItWas() {
        SelectionBank bank;
        bank.addItems(2);
        ItemSelectionScreen* screen = bank.open();
        bank.doubleClick(u"List1"_s, 1);
        QCOMPARE(screen->selectedNumbers(), QStringList{u"002"_s});
        // The item table is gone: no write can be made, and the list stays as the bank has it.
        QVERIFY(bank.app.db().exec(u"DROP TABLE %1"_s.arg(bank.subject.table())).isOk());
        bank.doubleClick(u"List1"_s, 0);
        QCOMPARE(bank.app.dialogs.messages().size(), 1);
        QVERIFY2(bank.app.dialogs.lastMessage().startsWith(u"บันทึกการเลือกข้อ 001 ไม่ได้ ข้อนี้จึงไม่ถูกเพิ่มในข้อสอบ\n"_s),
                 qPrintable(bank.app.dialogs.lastMessage()));
        QCOMPARE(screen->selectedNumbers(), QStringList{u"002"_s});
        bank.doubleClick(u"List2"_s, 0);
        QCOMPARE(bank.app.dialogs.messages().size(), 2);
        QVERIFY2(bank.app.dialogs.lastMessage().startsWith(u"บันทึกการยกเลิกข้อ 002 ไม่ได้ ข้อนี้จึงยังอยู่ในข้อสอบ\n"_s),
                 qPrintable(bank.app.dialogs.lastMessage()));
        QCOMPARE(screen->selectedNumbers(), QStringList{u"002"_s});
        QCOMPARE(bank.count(), u"1"_s);
        VELLOQ_VERIFY_DIALOGS(bank.app.dialogs);
    }

    // pickAt is called directly 321 times on item 001. Nothing caps the picks: all 321 are added
    // and counted in the store. The limit message appears twice over the run; which picks raise it
    // is not pinned.
    void picksBeyond320AreAddedWithAMessage() {
        SelectionBank bank;
        bank.addItems(1);
        ItemSelectionScreen* screen = bank.open();
        for (int i = 0; i < 321; ++i) screen->pickAt(0);
        QCOMPARE(bank.count(), u"321"_s);
        QCOMPARE(bank.app.dialogs.messages(), QStringList(2, u"ทำข้อสอบได้ทั้งหมด 320 ข้อ"_s));
        QCOMPARE(bank.field(u"001"_s, u"pickcount"_s).toInt(), 321);
        VELLOQ_VERIFY_DIALOGS(bank.app.dialogs);
    }

    // rows is how many choice rows should be visible for each kind and choice count.
    void layoutFollowsTheSubject_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("choices");
        QTest::addColumn<int>("rows");
        QTest::newRow("five choices") << u"O"_s << u"5"_s << 5;
        QTest::newRow("four choices") << u"O"_s << u"4"_s << 4;
        QTest::newRow("true/false, four") << u"t"_s << u"4"_s << 4;
        QTest::newRow("fill-in: the stem alone") << u"S"_s << u"4"_s << 0;
    }
    // Choice row k, with label Label(k+3) and box RichTextBox(k+2), must be visible exactly when k
    // is at most rows. The stem box shows in every case.
    void layoutFollowsTheSubject() {
        QFETCH(QString, kind);
        QFETCH(QString, choices);
        QFETCH(int, rows);
        SelectionBank bank(kind, choices);
        bank.addItems(2);
        bank.open();
        QVERIFY(bank.box(u"RichTextBox2"_s)->isVisible());
        QCOMPARE(bank.box(u"RichTextBox2"_s)->text(), u"stem of 1"_s);
        for (int k = 1; k <= 5; ++k) {
            QCOMPARE(bank.control<QLabel>(u"Label%1"_s.arg(k + 3))->isVisible(), k <= rows);
            QCOMPARE(bank.box(u"RichTextBox%1"_s.arg(k + 2))->isVisible(), k <= rows);
        }
        VELLOQ_VERIFY_DIALOGS(bank.app.dialogs);
    }

    void screenshots_data() {
        QTest::addColumn<QString>("choices");
        QTest::newRow("five") << u"5"_s;
        QTest::newRow("four") << u"4"_s;
    }
    // choices sets the subject's choice count and also names the saved image.
    void screenshots() {
        QFETCH(QString, choices);
        SelectionBank bank(u"O"_s, choices);
        // Objective (k+3)/4 puts items 1–4 under 1, 5–8 under 2 and 9–12 under 3. For example,
        // item 5 gives (5+3)/4 = 2, which is what the List1 check below expects.
        bank.addItems(12, [](int k) { return (k + 3) / 4; });
        ItemSelectionScreen* screen = bank.open();
        // Rows 2 and 7 are items 003 and 008.
        bank.doubleClick(u"List1"_s, 2);
        bank.doubleClick(u"List1"_s, 7);
        screen->resize(1180, 720);
        // processEvents lets the resize and layout take effect before the checks and the
        // screenshot.
        QApplication::processEvents();
        // What the teacher sees: the title, the lists, the item with its labels and the statistics.
        QCOMPARE(bank.entries(u"List2"_s), (QStringList{u"003"_s, u"008"_s}));
        QCOMPARE(bank.count(), u"2"_s);
        QVERIFY(bank.control<QWidget>(u"Frame1"_s)->isVisible());
        QCOMPARE(bank.control<QGroupBox>(u"Frame1"_s)->title(), u"ข้อสอบที่เลือก"_s);
        QCOMPARE(bank.button(u"Command3"_s)->text(), u"ใส่เวลาข้อสอบ"_s);
        QCOMPARE(bank.button(u"Command11"_s)->text(), u"สุ่มข้อสอบ"_s);
        // Label8 holds the fifth choice label, so it shows only for a five-choice subject.
        QCOMPARE(bank.control<QLabel>(u"Label8"_s)->isVisible(), choices == u"5"_s);
        QVERIFY(bank.control<QPlainTextEdit>(u"Text1"_s)->toPlainText().startsWith(u"ค่าอำนาจจำแนกของข้อ 1= "_s));
        QCOMPARE(bank.entries(u"List1"_s).value(4), u"005(2) จุดประสงค์ที่ 2 | ความเข้าใจ"_s);
        test::saveScreenshot(screen, u"item_selection_%1_choices"_s.arg(choices));
        VELLOQ_VERIFY_DIALOGS(bank.app.dialogs);
    }
};

QTEST_MAIN(TestItemSelectionScreen)
#include "tst_item_selection_screen.moc"
