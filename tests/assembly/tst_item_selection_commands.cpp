// The selection screen's commands on a real store: finding an item, the pages of a plain-mode subject, the random
// draw, the buttons an examinee finds locked and the unlock, and the hand-over to the other assembly screens.
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

#include "assembly/item_selection_screen.h"
#include "delivery/passage_viewer.h"
#include "delivery/picture_viewer.h"
#include "platform/password_hash.h"
#include "platform/services.h"
#include "richtext/rich_text_box.h"
#include "selection_bank.h"
#include "store/database.h"
#include "ui/screen_names.h"
#include "seeded_random.h"

using namespace velloq;
using namespace Qt::StringLiterals;
using velloq::test::SeededRandom;
using velloq::test::SelectionBank;

namespace {

// Buttons an examinee should find disabled when the screen opens and enabled once the controller
// password is accepted. anExamineeFindsButtonsLocked walks this list before and after the unlock,
// so a name added here is checked in both states.
const char* const kLocked[] = {"Command4", "Command6", "Command8", "Command9", "Command10", "Command14"};

}  // namespace

// Every slot builds its own SelectionBank and opens the screen afresh, so nothing carries over
// between slots. Each slot ends by handing the bank's dialogs to VELLOQ_VERIFY_DIALOGS after its
// own checks on them.
class TestItemSelectionCommands : public QObject {
    Q_OBJECT

private slots:
    // Each row gives the answer typed into the search prompt, the item number expected on show
    // afterwards, and the one message expected, where empty means none. A failed search keeps item
    // 1 on show, so every failing row expects 1.
    void findItem_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("shown");  // item number on show afterwards
        QTest::addColumn<QString>("message");
        // Leading zeros and surrounding blanks are accepted: "08" lands on item 8, "003" on item 3
        // and " 6 " on item 6.
        QTest::newRow("one digit") << u"7"_s << 7 << QString();
        QTest::newRow("two digits") << u"08"_s << 8 << QString();
        QTest::newRow("blanks around") << u" 6 "_s << 6 << QString();
        QTest::newRow("three digits") << u"003"_s << 3 << QString();
        // With only eight items, both the four-digit number and 9 fail. The message quotes the
        // typed text back, so it differs from row to row.
        QTest::newRow("four digits") << u"1234"_s << 1
                                     << u"ไม่พบข้อที่ 1234 ในวิชา ค21101 (หมายเลขข้อมีสามหลัก เช่น 005 หรือพิมพ์เพียง 5)"_s;
        QTest::newRow("no such item") << u"9"_s << 1
                                      << u"ไม่พบข้อที่ 9 ในวิชา ค21101 (หมายเลขข้อมีสามหลัก เช่น 005 หรือพิมพ์เพียง 5)"_s;
        // This null answer is given as an answer, not a cancel, and raises its own message.
        QTest::newRow("empty") << QString() << 1 << u"เลือกข้อก่อน"_s;
    }
    // The answer is queued before Command9 is clicked because the prompt is raised and read inside
    // that click. Three views of the position must agree: Label3 shows the one-based number,
    // RichTextBox2 shows that item's stem, and currentIndex is zero-based. Typing "08" therefore
    // gives "8", "stem of 8" and 7.
    void findItem() {
        QFETCH(QString, typed);
        QFETCH(int, shown);
        QFETCH(QString, message);
        SelectionBank bank;
        bank.addItems(8);
        ItemSelectionScreen* screen = bank.open();
        bank.app.dialogs.answerInput(typed);
        bank.click(u"Command9"_s);
        // The prompt is the first dialog the click raises, so any message comes after front().
        const auto& input = bank.app.dialogs.shown().front();
        QCOMPARE(input.text, u"ป้อนหมายเลขข้อที่ต้องการค้นหา"_s);
        QCOMPARE(input.title, u"ค้นหาข้อสอบ"_s);
        QCOMPARE(bank.app.dialogs.messages(), message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(bank.control<QLabel>(u"Label3"_s)->text(), QString::number(shown));
        QCOMPARE(bank.box(u"RichTextBox2"_s)->text(), u"stem of %1"_s.arg(shown));
        QCOMPARE(screen->currentIndex(), shown - 1);
        VELLOQ_VERIFY_DIALOGS(bank.app.dialogs);
    }

    // On item 1, Command8 can only report the first item and disable itself. The search to item 2
    // must enable both directions. The cancelled search must then leave item 2 on show and add no
    // message, so only the message from the first click remains.
    void findReopensBothDirections() {
        SelectionBank bank;
        bank.addItems(3);
        bank.open();
        bank.click(u"Command8"_s);  // "ข้อแรกแล้ว" disables the way back
        QVERIFY(!bank.button(u"Command8"_s)->isEnabled());
        bank.app.dialogs.answerInput(u"2"_s);
        bank.click(u"Command9"_s);
        QVERIFY(bank.button(u"Command8"_s)->isEnabled());
        QVERIFY(bank.button(u"Command10"_s)->isEnabled());
        bank.app.dialogs.cancelInput();  // a cancelled search changes nothing
        bank.click(u"Command9"_s);
        QCOMPARE(bank.app.dialogs.messages(), QStringList{u"ข้อแรกแล้ว"_s});
        QCOMPARE(bank.control<QLabel>(u"Label3"_s)->text(), u"2"_s);
        VELLOQ_VERIFY_DIALOGS(bank.app.dialogs);
    }

    // Plain mode renders items into RichTextBox1 a page at a time, at one hundred numbers per
    // page. With 250 items, page 1 holds 1–100, page 2 holds 101–200, page 3 holds 201–250 and
    // page 4 is empty. The type text appears once in each item's block, so its count on a page
    // equals the number of items on that page.
    void plainModeFillsPages() {
        SelectionBank bank(u"P"_s, u"4"_s);
        bank.addItems(250);
        ItemSelectionScreen* screen = bank.open();
        // In plain mode, List1 entries are the padded numbers alone, without the objective that
        // file-mode entries carry.
        QCOMPARE(bank.entries(u"List1"_s).size(), 250);
        QCOMPARE(bank.entries(u"List1"_s).first(), u"001"_s);
        QCOMPARE(bank.entries(u"List1"_s).last(), u"250"_s);
        for (const char* name : {"Command4", "Command5", "Command6"})
            QVERIFY2(bank.button(QLatin1String(name))->isVisible(), name);
        for (const char* name : {"Command8", "Command9", "Command10", "Command12"})
            QVERIFY2(!bank.button(QLatin1String(name))->isVisible(), name);
        QVERIFY(bank.box(u"RichTextBox1"_s)->isVisible());
        QVERIFY(!bank.box(u"RichTextBox2"_s)->isVisible());
        QCOMPARE(bank.app.state.choice_labels.mid(0, 4), (QStringList{u"(ก)."_s, u"(ข)."_s, u"(ค)."_s, u"(ง)."_s}));
        QVERIFY(!bank.button(u"Command4"_s)->isEnabled());

        // The lambda re-reads the box on every call, so each check sees the page currently
        // rendered.
        auto page = [&] { return bank.box(u"RichTextBox1"_s)->toPlainText(); };
        const QString first = page();
        // A block runs the number, a dot and the stem, then each label with its choice, a blank
        // line, and the item's statistics line. The number loses its padding here: "1.", not
        // "001.".
        QVERIFY2(first.startsWith(u"1.stem of 1\n(ก).choice 1 of 1\n(ข).choice 2 of 1\n(ค).choice 3 of 1\n"
                                  u"(ง).choice 4 of 1\n\nค่าอำนาจจำแนกของข้อ 1= 0.21 ค่าความยากของข้อ 1= 0.22\n"_s),
                 qPrintable(first.left(300)));
        QVERIFY(first.contains(u"\n100.stem of 100\n"_s));
        QVERIFY(!first.contains(u"101.stem"_s));
        QVERIFY(!first.contains(u"ค่าอำนาจจำแนกของ จ."_s));  // plain mode has no fifth choice line
        QCOMPARE(first.count(u"ประเภทของข้อสอบ"_s), 100);

        bank.click(u"Command5"_s);
        QCOMPARE(screen->currentPage(), 2);
        QVERIFY(page().startsWith(u"101.stem of 101\n"_s));
        QVERIFY(bank.button(u"Command4"_s)->isEnabled());
        bank.click(u"Command5"_s);
        QVERIFY(page().startsWith(u"201.stem of 201\n"_s));
        // Page 3 holds items 201 to 250, which is fifty blocks.
        QCOMPARE(page().count(u"ประเภทของข้อสอบ"_s), 50);
        bank.click(u"Command5"_s);
        QCOMPARE(screen->currentPage(), 4);
        // Page 4 is the last page, and it is empty for these numbers; Command5 is disabled there.
        QCOMPARE(page(), QString());
        QVERIFY(!bank.button(u"Command5"_s)->isEnabled());
        // Calling nextPage directly bypasses the disabled button, so the page bound is checked in
        // the screen itself.
        screen->nextPage();  // no fifth page
        QCOMPARE(screen->currentPage(), 4);
        for (int p = 3; p >= 1; --p) {
            bank.click(u"Command4"_s);
            QCOMPARE(screen->currentPage(), p);
        }
        QVERIFY(!bank.button(u"Command4"_s)->isEnabled());
        QVERIFY(bank.button(u"Command5"_s)->isEnabled());
        // Returning to page 1 must render exactly what the first rendering produced.
        QCOMPARE(page(), first);
        // Picking works on plain-mode numbers too.
        bank.doubleClick(u"List1"_s, 4);
        // Row 4 is item 005. The pick is counted in the store just as a file-mode pick is.
        QCOMPARE(screen->selectedNumbers(), QStringList{u"005"_s});
        QCOMPARE(bank.field(u"005"_s, u"pickcount"_s).toInt(), 1);
        VELLOQ_VERIFY_DIALOGS(bank.app.dialogs);
    }

    // The rows are inserted directly with only a number and a stem, so none of them has
    // statistics. Pages follow the item number, not the list position: 050 goes on page 1, while
    // 401 and 999 both land on page 4 even though there are only three items.
    void plainModeKeepsItemsBeyond400OnPage4() {
        SelectionBank bank(u"P"_s, u"4"_s);
        for (const QString& n : {u"050"_s, u"401"_s, u"999"_s}) {
            const Status s =
                bank.app.db().insertRow(bank.subject.table(), {u"no1"_s, u"stem"_s}, {n, u"stem of "_s + n});
            QVERIFY(s.isOk());
        }
        // Opening reports all three missing analyses in one message, with lines joined by newlines
        // and numbers unpadded.
        ItemSelectionScreen* screen = bank.open();
        // None of them has statistics: one message names each.
        QCOMPARE(bank.app.dialogs.messages(),
                 QStringList{u"ข้อ50ไม่มีการวิเคราะห์เพราะไม่มีข้อมูล\nข้อ401ไม่มีการวิเคราะห์เพราะไม่มีข้อมูล\n"
                             u"ข้อ999ไม่มีการวิเคราะห์เพราะไม่มีข้อมูล"_s});
        QVERIFY(bank.box(u"RichTextBox1"_s)->toPlainText().startsWith(u"50.stem of 050\n"_s));
        // Three calls from page 1 reach page 4; the pages in between render nothing for these
        // numbers.
        for (int i = 0; i < 3; ++i) screen->nextPage();
        const QString last = bank.box(u"RichTextBox1"_s)->toPlainText();
        QVERIFY2(last.startsWith(u"401.stem of 401\n"_s) && last.contains(u"\n999.stem of 999\n"_s), qPrintable(last));
        VELLOQ_VERIFY_DIALOGS(bank.app.dialogs);
    }

    // The fixed seed makes the draw repeat from run to run. Even so, the checks rest only on
    // properties: the count, distinctness, exclusion of the hand picks, and that draws are not
    // counted. They never depend on which numbers come out.
    void randomDrawTakesDistinctUnselectedItems() {
        SelectionBank bank;
        bank.addItems(10);
        SeededRandom seeded(20261213);
        // The seeded source is installed before the screen opens, so the screen's draws use it.
        bank.app.ctx.random = &seeded;
        ItemSelectionScreen* screen = bank.open();
        // Rows 0 and 4 are items 001 and 005, picked by hand before the draw.
        bank.doubleClick(u"List1"_s, 0);
        bank.doubleClick(u"List1"_s, 4);
        bank.app.dialogs.answerInput(u"5"_s);
        bank.click(u"Command11"_s);
        const auto& input = bank.app.dialogs.shown().front();
        QCOMPARE(input.text, u"ใส่จำนวนข้อที่ต้องการทำ"_s);
        QCOMPARE(input.title, u"เลือกจำนวนข้อสอบ"_s);
        QStringList selected = screen->selectedNumbers();
        QCOMPARE(selected.size(), 7);
        QCOMPARE(bank.count(), u"7"_s);
        // Drawn numbers are appended after the two hand picks, so they start at position 2.
        const QStringList drawn = selected.mid(2);
        QCOMPARE(QSet<QString>(drawn.begin(), drawn.end()).size(), 5);
        QVERIFY(!drawn.contains(u"001"_s) && !drawn.contains(u"005"_s));
        for (const QString& n : drawn) QVERIFY2(bank.field(n, u"pickcount"_s).isNull(), qPrintable(n));  // not counted

        // Five asked, three left: those three are drawn and the message says how many.
        bank.app.dialogs.answerInput(u"5"_s);
        // Asking for 5 when 3 of the 10 are left is not refused, unlike asking for more than all
        // the items. The draw takes what remains and the message states the count.
        bank.click(u"Command11"_s);
        selected = screen->selectedNumbers();
        QCOMPARE(selected.size(), 10);
        // All ten being distinct confirms that the second draw never repeats a number already
        // selected.
        QCOMPARE(QSet<QString>(selected.begin(), selected.end()).size(), 10);
        QCOMPARE(bank.app.dialogs.lastMessage(), u"จำนวนข้อที่เลือกมากกว่าจำนวนข้อสอบที่มีอยู่(เลือกได้ 3)"_s);
        // Nothing left: the draw stops and says so.
        bank.app.dialogs.answerInput(u"1"_s);
        bank.click(u"Command11"_s);
        QCOMPARE(screen->selectedNumbers().size(), 10);
        QCOMPARE(bank.app.dialogs.lastMessage(), u"ข้อสอบทุกข้อถูกเลือกไว้แล้ว ไม่มีข้อให้สุ่มเพิ่ม"_s);
        VELLOQ_VERIFY_DIALOGS(bank.app.dialogs);
    }

    // Asking for more than the ten items is refused. Unlike the partial draw above, its message
    // gives no count. A non-number and zero share one message. The null row cancels the prompt,
    // and nothing is said.
    void randomDrawRefusesBadRequests_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("more than the items") << u"11"_s << u"จำนวนข้อที่เลือกมากกว่าจำนวนข้อสอบที่มีอยู่"_s;
        QTest::newRow("not a number") << u"สิบ"_s << u"กรุณาใส่จำนวนข้อเป็นตัวเลขตั้งแต่ 1 ขึ้นไป"_s;
        QTest::newRow("zero") << u"0"_s << u"กรุณาใส่จำนวนข้อเป็นตัวเลขตั้งแต่ 1 ขึ้นไป"_s;
        QTest::newRow("cancelled") << QString() << QString();
    }
    void randomDrawRefusesBadRequests() {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        SelectionBank bank;
        bank.addItems(10);
        ItemSelectionScreen* screen = bank.open();
        // isNull, not isEmpty, decides whether to cancel, so only the null row cancels.
        typed.isNull() ? bank.app.dialogs.cancelInput() : bank.app.dialogs.answerInput(typed);
        bank.click(u"Command11"_s);
        QCOMPARE(bank.app.dialogs.messages(), message.isEmpty() ? QStringList() : QStringList{message});
        // Every refusal, and the cancel too, leaves the selection empty.
        QVERIFY(screen->selectedNumbers().isEmpty());
        VELLOQ_VERIFY_DIALOGS(bank.app.dialogs);
    }

    // With the user role false and a controller password set, the screen opens with kLocked
    // disabled and Command17 shown in place of Command16. Clicking Command17 shows Command16 and
    // opens the unlock prompt. Entering the password there closes the prompt and enables the whole
    // list. Moving to item 2 with Command10 then shows that an enabled button really acts.
    void anExamineeFindsButtonsLocked() {
        SelectionBank bank;
        bank.addItems(2);
        bank.app.state.user_role = false;
        // The state keeps only the hash, so the plain text typed into the prompt must hash to this
        // value to unlock.
        bank.app.state.controller_password = hashPassword(u"kru"_s);
        bank.open();
        for (const char* name : kLocked) QVERIFY2(!bank.button(QLatin1String(name))->isEnabled(), name);
        QVERIFY(bank.button(u"Command17"_s)->isVisible());
        QVERIFY(!bank.button(u"Command16"_s)->isVisible());
        QCOMPARE(bank.button(u"Command17"_s)->text(), u"ปลดล็อก"_s);
        QVERIFY(!bank.button(u"Command17"_s)->toolTip().isEmpty());

        bank.click(u"Command17"_s);
        // Command16 appears as soon as the unlock is requested, before any password is entered.
        QVERIFY(bank.button(u"Command16"_s)->isVisible());
        QVERIFY(bank.app.host->isVisible(screens::unlockPrompt));
        bank.app.control<QLineEdit>(screens::unlockPrompt, u"Text1"_s)->setText(u"kru"_s);
        QTest::mouseClick(bank.app.control<QPushButton>(screens::unlockPrompt, u"Command2"_s), Qt::LeftButton);
        // settle() lets the prompt finish closing, so the find below sees it unloaded.
        test::AppFixture::settle();
        QVERIFY(!bank.app.host->find(screens::unlockPrompt));
        for (const char* name : kLocked) QVERIFY2(bank.button(QLatin1String(name))->isEnabled(), name);
        QVERIFY(!bank.button(u"Command16"_s)->isEnabled());  // a marker, no action
        bank.click(u"Command10"_s);
        QCOMPARE(bank.control<QLabel>(u"Label3"_s)->text(), u"2"_s);
        VELLOQ_VERIFY_DIALOGS(bank.app.dialogs);
    }

    // With the bank's default state, the item buttons start enabled and Command16 is shown instead
    // of Command17. Only three of the kLocked buttons are checked here.
    void aControllerFindsThemOpen() {
        SelectionBank bank;
        bank.addItems(1);
        bank.open();
        for (const char* name : {"Command8", "Command9", "Command10"})
            QVERIFY2(bank.button(QLatin1String(name))->isEnabled(), name);
        QVERIFY(bank.button(u"Command16"_s)->isVisible());
        QVERIFY(!bank.button(u"Command17"_s)->isVisible());
        QVERIFY(bank.button(u"Command14"_s)->isVisible());
        QVERIFY(bank.button(u"Command7"_s)->isVisible());
        VELLOQ_VERIFY_DIALOGS(bank.app.dialogs);
    }

    // An item with a passage and a picture opens both viewers on the item shown; the buttons open them on demand,
    // and the viewers show the item the selection screen shows.
    void viewersShowTheShownItem() {
        // Only item 002 gets files, so opening on item 001 must not raise a viewer. Moving to 002
        // with Command10 opens both viewers without any button press.
        SelectionBank bank;
        bank.addItems(3);
        // The temporary folder and its files live until the slot returns, so they outlast both
        // viewers' reads.
        QTemporaryDir dir;
        const QString passage = dir.filePath(u"passage.rtf"_s);
        QFile f(passage);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // This is a minimal RTF document whose only text is the phrase the passage viewer check
        // looks for.
        f.write("{\\rtf1\\ansi passage of two\\par}");
        f.close();
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::red);
        const QString picturePath = dir.filePath(u"p.png"_s);
        QVERIFY(picture.save(picturePath));
        // Names and values pair by position: richt takes the passage path and pic1 the picture
        // path.
        bank.setFields(u"002"_s, {u"richt"_s, u"pic1"_s}, {passage, picturePath});
        bank.open();
        QVERIFY(!bank.app.host->find(screens::passageViewer));  // item 001 has neither
        bank.click(u"Command10"_s);
        auto* passageViewer = bank.app.host->findAs<PassageViewer>(screens::passageViewer);
        auto* pictureViewer = bank.app.host->findAs<PictureViewer>(screens::pictureViewer);
        QVERIFY(passageViewer && pictureViewer);
        QVERIFY(passageViewer->findChild<RichTextBox*>(u"RichTextBox1"_s)->toPlainText().contains(u"passage of two"_s));
        QCOMPARE(passageViewer->findChild<QLineEdit*>(u"Text1"_s)->text(), u"2"_s);
        // Only the first picture slot was filled, so slot 2 must stay empty.
        QVERIFY(!pictureViewer->picture(1).isNull());
        QVERIFY(pictureViewer->picture(2).isNull());
        // Unloading the viewer first means the visibility check below depends on Command14 alone.
        bank.app.host->unload(screens::passageViewer);
        bank.click(u"Command14"_s);
        QVERIFY(bank.app.host->isVisible(screens::passageViewer));
        VELLOQ_VERIFY_DIALOGS(bank.app.dialogs);
    }

    // Rows 2, 0 and 2 pick 003, 001 and 003, so the same item may be picked twice and the order
    // follows the clicks. Command3 copies the selection into the shared state, where exam_items
    // has one more entry than the count, left empty. It opens the exam settings while the
    // selection screen stays visible.
    void handOverSetsTheExam() {
        SelectionBank bank;
        bank.addItems(4);
        bank.open();
        bank.doubleClick(u"List1"_s, 2);
        bank.doubleClick(u"List1"_s, 0);
        bank.doubleClick(u"List1"_s, 2);
        bank.click(u"Command3"_s);
        QCOMPARE(bank.app.state.exam_item_count, 3);
        QCOMPARE(bank.app.state.exam_items, (QStringList{u"003"_s, u"001"_s, u"003"_s, QString()}));
        QVERIFY(bank.app.host->isVisible(screens::examSettings));
        QVERIFY(bank.app.host->isVisible(screens::itemSelection));
        VELLOQ_VERIFY_DIALOGS(bank.app.dialogs);
    }

    // Command13 writes the groups into the shared state. Index 0 of each array holds a placeholder
    // (0 or an empty string), so group g sits at index g. First and last items are unpadded
    // numbers.
    void criteriaGetTheObjectiveGroups() {
        SelectionBank bank;
        // Objectives 1 1 2 3 3 3 12: groups 1–2, 3, 4–6, 7.
        bank.addItems(7, [](int k) { return QList<int>{1, 1, 2, 3, 3, 3, 12}[k - 1]; });
        bank.open();
        bank.click(u"Command13"_s);
        const SharedState& st = bank.app.state;
        QCOMPARE(st.objective_count, 4);
        QCOMPARE(st.objective_numbers, (QVector<int>{0, 1, 2, 3, 12}));
        QCOMPARE(st.objective_first_items, (QStringList{QString(), u"1"_s, u"3"_s, u"4"_s, u"7"_s}));
        QCOMPARE(st.objective_last_items, (QStringList{QString(), u"2"_s, u"3"_s, u"6"_s, u"7"_s}));
        QVERIFY(bank.app.host->isVisible(screens::criteria));
        VELLOQ_VERIFY_DIALOGS(bank.app.dialogs);
    }

    void opensTheOtherAssemblyScreens_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("form");
        QTest::newRow("objective list") << u"Command15"_s << screens::objectiveList;
        QTest::newRow("blueprint") << u"cmdBlueprint"_s << screens::blueprint;
    }
    // The opened screen must be visible, and the selection screen must still exist; only its
    // presence is checked, not its visibility.
    void opensTheOtherAssemblyScreens() {
        QFETCH(QString, button);
        QFETCH(QString, form);
        SelectionBank bank;
        bank.addItems(2);
        bank.open();
        bank.click(button);
        QVERIFY(bank.app.host->isVisible(form));
        QVERIFY(bank.app.host->find(screens::itemSelection));
        VELLOQ_VERIFY_DIALOGS(bank.app.dialogs);
    }

    void mainMenuGoesBackToLogin_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("button");
        QTest::newRow("file mode") << u"O"_s << u"Command12"_s;
        QTest::newRow("plain mode") << u"P"_s << u"Command6"_s;
    }
    // The main-menu button differs by mode but carries the same label. Clicking it must unload the
    // selection screen, not merely hide it, and show the login screen.
    void mainMenuGoesBackToLogin() {
        QFETCH(QString, kind);
        QFETCH(QString, button);
        SelectionBank bank(kind);
        bank.addItems(1);
        bank.open();
        QCOMPARE(bank.button(button)->text(), u"เมนูหลัก"_s);
        bank.click(button);
        QVERIFY(!bank.app.host->find(screens::itemSelection));
        QVERIFY(bank.app.host->isVisible(screens::login));
        VELLOQ_VERIFY_DIALOGS(bank.app.dialogs);
    }
};

QTEST_MAIN(TestItemSelectionCommands)
#include "tst_item_selection_commands.moc"
