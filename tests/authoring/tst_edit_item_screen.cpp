// The edit screen on a real store and content folder, in file mode and plain mode: showing, walking, finding,
// the answer matching, saving (all boxes checked first) and deleting with renumbering.
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QProgressDialog>
#include <QRadioButton>
#include <QtTest>

#include "authoring/bank_progress_dialog.h"
#include "authoring/font_menu.h"
#include "bank/renumber.h"
#include "authoring/rich_text_toolbar.h"

#include "authoring/edit_item_screen.h"
#include "bank/item_edit_rules.h"
#include "authoring/item_form.h"
#include "content/content_file.h"
#include "edit_bank.h"
#include "richtext/rich_text_box.h"
#include "store/record_set.h"

using namespace velloq;
using namespace Qt::StringLiterals;
using velloq::test::EditBank;

namespace {
// Object name of the edit screen's form. Every bank.click, bank.trigger and bank.control call on
// the edit screen passes it along with a control name.
const QString kForm = u"Form14"_s;

// Builds the part both modes show alike: the number, the stem and choices 1 to 4. For example
// item("002", "2") gives "002|stem of 2|choice 1 of 2|choice 2 of 2|choice 3 of 2|choice 4 of 2".
// The fifth choice is left to shown because it differs by mode.
QString item(const QString& number, const QString& tag) {
    QStringList parts{number, u"stem of "_s + tag};
    for (int k = 1; k <= 4; ++k) parts << u"choice %1 of %2"_s.arg(k).arg(tag);
    return parts.join(u'|');
}

// What the screen shows of a file-mode item (five choices and the answer) or of a plain-mode one (four choices, an
// empty fifth box, the answer text).
QString shown(bool fileMode, const QString& number, const QString& tag, int answer = 1) {
    // Plain mode puts an empty field between the separators. So shown(false, "001", "1") ends in
    // "||choice 1 of 1", and an empty screen reads as seven bars with nothing between them.
    return item(number, tag) + u'|' + (fileMode ? u"choice 5 of "_s + tag : QString()) + u'|' +
           u"choice %1 of %2"_s.arg(answer).arg(tag);
}

// The text of a content file as a rich-text box shows it.
QString contentText(const EditBank& bank, const QString& path) {
    // Reads and deciphers the file with the bank's key. On failure it returns the error text, so a
    // QCOMPARE mismatch shows why the read failed instead of an empty string.
    auto rtf = readContentFile(path, bank.items.key);
    if (!rtf) return rtf.message();
    // A fresh box turns the RTF into plain text, so the tests compare words and not markup.
    RichTextBox box;
    box.setTextRtf(rtf.value());
    return box.text();
}

// Shared _data body for tests that run once per mode. Each such test fetches "fileMode" and hands
// it to EditBank.
void addModeColumn() {
    QTest::addColumn<bool>("fileMode");
    QTest::newRow("file mode") << true;
    QTest::newRow("plain mode") << false;
}
}  // namespace

class TestEditItemScreen : public QObject {
    Q_OBJECT

private slots:
    void showsTheFirstItem_data() { addModeColumn(); }
    // Opening the screen with three items shows 001 at once and raises no message box.
    void showsTheFirstItem() {
        QFETCH(bool, fileMode);
        EditBank bank(fileMode);
        bank.addItems(3);
        EditItemScreen* screen = bank.openEditScreen();
        QVERIFY(screen);
        QCOMPARE(screen->windowTitle(), u"โปรแกรมคลังข้อสอบ "_s);
        QCOMPARE(bank.shownItem(), shown(fileMode, u"001"_s, u"1"_s));
        QCOMPARE(bank.control<QRadioButton>(kForm, u"Option2"_s)->text(), u"(ข)."_s);
        QCOMPARE(bank.edit(u"Text6"_s)->text(), u"(จ)."_s);
        // answerValue is compared with the stored correct field as a string. In file mode that
        // field holds a content-file path; in plain mode it holds the answer text.
        QCOMPARE(screen->answerValue(), bank.field(u"001"_s, item::correct).toString());
        QVERIFY(bank.app.dialogs.messages().isEmpty());
        VELLOQ_VERIFY_DIALOGS(bank.app.dialogs);
    }

    // With no items, opening reports one message and leaves the number box empty.
    void anEmptySubjectSaysSo() {
        EditBank bank(true);
        bank.openEditScreen();
        QCOMPARE(bank.app.dialogs.messages(), QStringList{u"ข้อสอบไม่มีในคลังข้อสอบ"_s});
        QCOMPARE(bank.edit(u"Text1"_s)->text(), QString());
        bank.click(kForm, u"Command3"_s);  // nothing to walk through: no message, no crash
        bank.click(kForm, u"Command1"_s);
        // The count is two because the next button added no message and the save added one of its
        // own.
        QCOMPARE(bank.app.dialogs.messages().size(), 2);
        VELLOQ_VERIFY_DIALOGS(bank.app.dialogs);
    }

    // Only choice 2's file of item 001 is removed, so one box goes empty while the rest still
    // load.
    void aMissingContentFileLeavesItsBoxEmpty() {
        EditBank bank(true);
        bank.addItems(2);
        const QString missing = bank.items.paths.choice(12, u"001"_s, 2);
        QVERIFY(QFile::remove(missing));
        bank.openEditScreen();
        const QStringList messages = bank.app.dialogs.messages();
        QCOMPARE(messages.size(), 1);
        // QVERIFY2 prints the actual message on failure. The message must name both the missing
        // file and the item number.
        QVERIFY2(messages[0].contains(u"m120012.rtf"_s) && messages[0].contains(u"001"_s), qPrintable(messages[0]));
        QCOMPARE(bank.box(u"RichTextBox3"_s)->text(), QString());
        // The neighbouring choice 1 box still loaded, so one failed read does not stop the others.
        QCOMPARE(bank.box(u"RichTextBox2"_s)->text(), u"choice 1 of 1"_s);
        bank.click(kForm, u"Command3"_s);  // the next item shows whole
        QCOMPARE(bank.shownItem(), shown(true, u"002"_s, u"2"_s));
        VELLOQ_VERIFY_DIALOGS(bank.app.dialogs);
    }

    void nextAndPreviousStopAtTheEnds_data() { addModeColumn(); }
    // Command3 moves to the next item and Command4 to the previous one. Stepping past either end
    // shows a message, keeps the item and disables that direction's button.
    void nextAndPreviousStopAtTheEnds() {
        QFETCH(bool, fileMode);
        EditBank bank(fileMode);
        bank.addItems(3);
        bank.openEditScreen();
        auto* next = bank.control<QPushButton>(kForm, u"Command3"_s);
        auto* previous = bank.control<QPushButton>(kForm, u"Command4"_s);
        QCOMPARE(next->text(), u"ข้อต่อไป"_s);
        QCOMPARE(next->toolTip(), u"ข้อถัดไป"_s);
        QCOMPARE(previous->toolTip(), u"ข้อย้อนกลับ"_s);
        QVERIFY(next->isEnabled() && previous->isEnabled());

        bank.click(kForm, u"Command3"_s);
        QCOMPARE(bank.shownItem(), shown(fileMode, u"002"_s, u"2"_s));
        bank.click(kForm, u"Command3"_s);
        QCOMPARE(bank.shownItem(), shown(fileMode, u"003"_s, u"3"_s));
        // Moves inside the range raise no message.
        QVERIFY(bank.app.dialogs.messages().isEmpty());
        bank.click(kForm, u"Command3"_s);
        QCOMPARE(bank.app.dialogs.messages(), QStringList{u"ข้อสุดท้าย"_s});
        QCOMPARE(bank.shownItem(), shown(fileMode, u"003"_s, u"3"_s));
        QVERIFY(!next->isEnabled());
        QVERIFY(previous->isEnabled());

        // One step back from the last item enables the next button again.
        bank.click(kForm, u"Command4"_s);
        QCOMPARE(bank.shownItem(), shown(fileMode, u"002"_s, u"2"_s));
        QVERIFY(next->isEnabled());
        bank.click(kForm, u"Command4"_s);
        QCOMPARE(bank.shownItem(), shown(fileMode, u"001"_s, u"1"_s));
        bank.click(kForm, u"Command4"_s);
        QCOMPARE(bank.app.dialogs.messages(), (QStringList{u"ข้อสุดท้าย"_s, u"ข้อแรกแล้ว"_s}));
        QCOMPARE(bank.shownItem(), shown(fileMode, u"001"_s, u"1"_s));
        QVERIFY(!previous->isEnabled());
        // The disabled previous button comes back once the walk moves forward.
        bank.click(kForm, u"Command3"_s);  // the way back works from the first item
        QCOMPARE(bank.shownItem(), shown(fileMode, u"002"_s, u"2"_s));
        QVERIFY(previous->isEnabled());
        VELLOQ_VERIFY_DIALOGS(bank.app.dialogs);
    }

    // Typed text is matched as a number within three digits. "5" and "05" both reach 005, but
    // "0005", "9" (beyond six items) and empty text find nothing.
    void findByNumber_data() {
        QTest::addColumn<bool>("fileMode");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shows");  // empty: no item has the number
        QTest::newRow("5, file") << true << u"5"_s << u"005"_s;
        QTest::newRow("5, plain") << false << u"5"_s << u"005"_s;
        QTest::newRow("05") << true << u"05"_s << u"005"_s;
        QTest::newRow("003") << true << u"003"_s << u"003"_s;
        QTest::newRow("0005, file") << true << u"0005"_s << QString();
        QTest::newRow("0005, plain") << false << u"0005"_s << QString();
        QTest::newRow("9") << true << u"9"_s << QString();
        QTest::newRow("empty") << true << QString() << QString();
    }
    // The walk starts from 002, so a failed find can be seen to keep the shown item rather than
    // fall back to 001.
    void findByNumber() {
        QFETCH(bool, fileMode);
        QFETCH(QString, typed);
        QFETCH(QString, shows);
        EditBank bank(fileMode);
        bank.addItems(6);
        bank.openEditScreen();
        bank.click(kForm, u"Command3"_s);  // on 002
        bank.app.dialogs.answerInput(typed);
        bank.trigger(kForm, u"search2"_s);
        // The input prompt is the first dialog recorded.
        const auto& input = bank.app.dialogs.shown().front();
        QCOMPARE(input.text, u"ป้อนหมายเลขข้อที่ต้องการค้นหา"_s);
        QCOMPARE(input.title, u"ค้นหาข้อสอบ"_s);
        if (shows.isEmpty()) {
            // The expected text is built with unknownItemNumberMessage from exactly what was
            // typed.
            QCOMPARE(bank.app.dialogs.messages(), QStringList{unknownItemNumberMessage(typed, u"ค21101"_s)});
            QCOMPARE(bank.edit(u"Text1"_s)->text(), u"002"_s);  // the shown item stays
            bank.click(kForm, u"Command3"_s);
            QCOMPARE(bank.edit(u"Text1"_s)->text(), u"003"_s);  // and the walk goes on from it
        } else {
            QVERIFY(bank.app.dialogs.messages().isEmpty());
            // The tag is the number without its zeros, as addItems wrote it: "005".toInt() is 5,
            // giving tag "5".
            QCOMPARE(bank.shownItem(), shown(fileMode, shows, QString::number(shows.toInt())));
        }
        VELLOQ_VERIFY_DIALOGS(bank.app.dialogs);
    }

    // Cancelling the number prompt leaves 001 shown and raises no message.
    void cancelledFindChangesNothing() {
        EditBank bank(true);
        bank.addItems(3);
        bank.openEditScreen();
        bank.app.dialogs.cancelInput();
        bank.trigger(kForm, u"search2"_s);
        QCOMPARE(bank.edit(u"Text1"_s)->text(), u"001"_s);
        QVERIFY(bank.app.dialogs.messages().isEmpty());
        VELLOQ_VERIFY_DIALOGS(bank.app.dialogs);
    }

    void pickingAChoiceShowsItAsTheAnswer_data() { addModeColumn(); }
    // Clicking an option copies that choice into the answer box. Option3 pairs with RichTextBox4,
    // so the box's plain text loses the bold markup.
    void pickingAChoiceShowsItAsTheAnswer() {
        QFETCH(bool, fileMode);
        EditBank bank(fileMode);
        bank.addItems(1);
        EditItemScreen* screen = bank.openEditScreen();
        bank.box(u"RichTextBox4"_s)->setTextRtf(QByteArrayLiteral("{\\rtf1\\ansi {\\b bold} choice\\par}"));
        bank.control<QRadioButton>(kForm, u"Option3"_s)->click();
        QCOMPARE(bank.box(u"RichTextBox6"_s)->text(), u"bold choice"_s);
        if (fileMode) {
            // The answer box takes the whole rich text; the answer is the choice's file.
            QCOMPARE(bank.box(u"RichTextBox6"_s)->textRtf(), bank.box(u"RichTextBox4"_s)->textRtf());
            // The stored answer is choice 3's file path held in ans2, just as ans1 holds choice
            // 2's text in the plain-mode save test.
            QCOMPARE(screen->answerValue(), bank.field(u"001"_s, item::ans2).toString());
        } else {
            QCOMPARE(screen->answerValue(), u"bold choice"_s);
        }
    }

    // The save compares the answer box with the choices 1 … 5: the last equal one is the answer; when none is
    // equal the last pick (or the stored answer when nothing was picked) stays.
    void answerMatchingOnSave_data() {
        QTest::addColumn<int>("pick");          // 0: no pick
        QTest::addColumn<int>("copyAnswerTo");  // a choice that gets the answer box's content (0: none)
        QTest::addColumn<int>("editChoice");    // a choice whose text is changed after the pick (0: none)
        QTest::addColumn<int>("stored");        // the choice the stored answer names afterwards
        // Pick 3 makes the answer box equal only to choice 3, so 3 is stored.
        QTest::newRow("pick 3") << 3 << 0 << 0 << 3;
        // With no pick, the answer box holds the stored choice 1, which stays equal to choice 1.
        QTest::newRow("no pick keeps the stored answer") << 0 << 0 << 0 << 1;
        // Copying the answer box into choice 4 makes choices 1 and 4 equal; the later one, 4, is
        // stored.
        QTest::newRow("two equal choices: the last wins") << 0 << 4 << 0 << 4;
        // Pick 2 fills the answer box from choice 2; copying it into choice 5 makes 2 and 5 equal,
        // so 5 is stored.
        QTest::newRow("pick 2, choice 5 equal too: 5 wins") << 2 << 5 << 0 << 5;
        // Editing choice 2 after picking it leaves no choice equal, so the pick, 2, stays.
        QTest::newRow("edited correct choice keeps the pick") << 2 << 0 << 2 << 2;
        QTest::newRow("edited stored answer keeps it") << 0 << 0 << 1 << 1;
    }
    // The setup steps run in order: pick, then copy, then edit. Each row's choice contents are
    // fixed before the save compares them.
    void answerMatchingOnSave() {
        QFETCH(int, pick);
        QFETCH(int, copyAnswerTo);
        QFETCH(int, editChoice);
        QFETCH(int, stored);
        EditBank bank(true);
        bank.addItems(2);
        EditItemScreen* screen = bank.openEditScreen();
        if (pick) bank.control<QRadioButton>(kForm, u"Option%1"_s.arg(pick))->click();
        // Copying the RTF, not the plain text, is what makes the choice compare equal to the
        // answer box.
        if (copyAnswerTo) screen->form()->choice(copyAnswerTo)->setTextRtf(bank.box(u"RichTextBox6"_s)->textRtf());
        if (editChoice) screen->form()->choice(editChoice)->setText(u"edited choice"_s);
        // Fills the fact boxes so the save is not stopped by an empty box before answer matching
        // runs.
        bank.fillFacts();
        bank.click(kForm, u"Command1"_s);
        QCOMPARE(bank.app.dialogs.messages(), QStringList{u"แก้ไขเรียบร้อยแล้วในแฟ้มข้อสอบแล้ว"_s});
        // In file mode the stored answer is a content-file path, so the expected value is the path
        // of the stored choice of 001.
        const QString path = bank.items.paths.choice(12, u"001"_s, stored);
        QCOMPARE(bank.field(u"001"_s, item::correct).toString(), path);
        QCOMPARE(screen->answerValue(), path);
        // No correct choice is selected after the save.
        QCOMPARE(screen->form()->picked(), 0);
        VELLOQ_VERIFY_DIALOGS(bank.app.dialogs);
    }

    // The old program stopped at the first empty box after the content files were rewritten; now every box is
    // checked first and a stopped save writes nothing at all.
    void aSaveWithAnEmptyBoxChangesNothing_data() {
        QTest::addColumn<bool>("fileMode");
        QTest::addColumn<QString>("emptyBox");
        QTest::addColumn<QString>("named");
        // Each row clears one required box. named is the caption the stop message must quote.
        QTest::newRow("P of choice 3, file") << true << u"Text19"_s << u"ค่าความยากของตัวเลือกที่ 3"_s;
        QTest::newRow("P of choice 3, plain") << false << u"Text19"_s << u"ค่าความยากของตัวเลือกที่ 3"_s;
        QTest::newRow("objective text, file") << true << u"Text4"_s << u"รายละเอียดจุดประสงค์"_s;
        QTest::newRow("R of choice 5, file") << true << u"Text8"_s << u"ค่าอำนาจจำแนกของตัวเลือกที่ 5"_s;
        QTest::newRow("answer box, plain") << false << u"RichTextBox6"_s << u"คำตอบที่ถูก"_s;
        QTest::newRow("stem, plain") << false << u"RichTextBox1"_s << u"โจทย์"_s;
    }
    // Several changes are staged before the box is emptied: a pending picture, new facts, a new
    // stem and a new choice 3. The test then shows that none of them reached files or record.
    void aSaveWithAnEmptyBoxChangesNothing() {
        QFETCH(bool, fileMode);
        QFETCH(QString, emptyBox);
        QFETCH(QString, named);
        EditBank bank(fileMode);
        bank.addItems(2);
        // The content files of 001 are captured before opening, to prove the stopped save rewrote
        // none of them.
        const QString contentBefore = fileMode ? bank.items.contentOf(u"001"_s) : QString();
        EditItemScreen* screen = bank.openEditScreen();
        bank.app.state.edit_picture_paths[2] = u"/pictures/new.png"_s;
        bank.fillFacts();
        // When the stem is the box under test it is simply cleared. Otherwise it gets new text,
        // and a written stem would then show in the file contents.
        if (emptyBox != u"RichTextBox1"_s) screen->form()->stem()->setText(u"a new stem"_s);
        screen->form()->choice(3)->setText(u"a new choice 3"_s);
        // Controls named Text… are line edits; the rest are rich-text boxes.
        if (emptyBox.startsWith(u"Text"_s))
            bank.edit(emptyBox)->clear();
        else
            bank.box(emptyBox)->clear();
        bank.click(kForm, u"Command1"_s);
        QCOMPARE(bank.app.dialogs.messages(), QStringList{emptyBoxMessage(named)});
        QVERIFY(bank.app.dialogs.messages()[0].contains(named));
        if (fileMode) QCOMPARE(bank.items.contentOf(u"001"_s), contentBefore);
        QCOMPARE(bank.field(u"001"_s, item::stem).toString(),
                 fileMode ? bank.items.paths.stem(12, u"001"_s) : u"stem of 1"_s);
        // The facts typed by fillFacts never reached the record, so p1 and pic2 are still unset.
        QVERIFY(!bank.field(u"001"_s, item::p1).isValid());
        QVERIFY(!bank.field(u"001"_s, item::pic2).isValid());
        // What the teacher typed and chose is still there for the next try.
        QCOMPARE(screen->form()->choice(3)->text(), u"a new choice 3"_s);
        // The pending picture for slot 2 survives the stopped save, ready for the next try.
        QCOMPARE(bank.app.state.edit_picture_paths[2], u"/pictures/new.png"_s);
        VELLOQ_VERIFY_DIALOGS(bank.app.dialogs);
    }

    void aSaveWritesFilesAndRecord_data() { addModeColumn(); }
    // Item 002 is edited in many ways at once: stem, choice 2, pick 2, date, category, a label and
    // the stem picture. The test then checks each lands in its own field.
    void aSaveWritesFilesAndRecord() {
        QFETCH(bool, fileMode);
        EditBank bank(fileMode);
        bank.addItems(3);
        EditItemScreen* screen = bank.openEditScreen();
        bank.click(kForm, u"Command3"_s);  // item 002
        // The text mixes Thai with symbols and superscripts, so the check covers a round trip of
        // non-ASCII text through the content file or the field.
        screen->form()->stem()->setText(u"ข้อใดคือค่าของ √16 + 2²"_s);
        screen->form()->choice(2)->setText(u"6"_s);
        bank.control<QRadioButton>(kForm, u"Option2"_s)->click();
        bank.fillFacts();
        bank.edit(u"Text22"_s)->setText(u"01/02/2026"_s);
        bank.control<QComboBox>(kForm, u"Combo1"_s)->setCurrentIndex(2);
        bank.edit(u"Text3"_s)->setText(u"(A)."_s);
        bank.app.state.edit_picture_paths[1] = u"/pictures/stem.png"_s;
        bank.click(kForm, u"Command1"_s);
        QCOMPARE(bank.app.dialogs.messages(), QStringList{u"แก้ไขเรียบร้อยแล้วในแฟ้มข้อสอบแล้ว"_s});

        const QString n = u"002"_s;
        if (fileMode) {
            // Every box was written over the file its field names: the names stay, the contents are new.
            QCOMPARE(bank.field(n, item::stem).toString(), bank.items.paths.stem(12, n));
            QCOMPARE(contentText(bank, bank.items.paths.stem(12, n)), u"ข้อใดคือค่าของ √16 + 2²"_s);
            // Choice 1 was not typed into, yet it was rewritten with its shown text.
            QCOMPARE(contentText(bank, bank.items.paths.choice(12, n, 1)), u"choice 1 of 2"_s);
            QCOMPARE(contentText(bank, bank.items.paths.choice(12, n, 2)), u"6"_s);
            QCOMPARE(bank.field(n, item::correct).toString(), bank.items.paths.choice(12, n, 2));
            // Label fields left alone keep the label the screen showed when the item opened.
            QCOMPARE(bank.field(n, item::an4).toString(), u"(จ)."_s);
            QCOMPARE(bank.field(n, item::pbi6).toString(), u"0.21"_s);
            QCOMPARE(bank.field(n, item::objtext).toString(), u"objective text"_s);
            QCOMPARE(bank.field(n, item::nonum).toInt(), 4);
            // The other items are untouched.
            QCOMPARE(bank.items.contentOf(u"001"_s),
                     u"stem of 1|choice 1 of 1|choice 2 of 1|choice 3 of 1|choice 4 of 1|choice 5 of 1"_s);
            QCOMPARE(bank.items.contentOf(u"003"_s),
                     u"stem of 3|choice 1 of 3|choice 2 of 3|choice 3 of 3|choice 4 of 3|choice 5 of 3"_s);
        } else {
            QCOMPARE(bank.field(n, item::stem).toString(), u"ข้อใดคือค่าของ √16 + 2²"_s);
            QCOMPARE(bank.field(n, item::ans1).toString(), u"6"_s);
            QCOMPARE(bank.field(n, item::correct).toString(), u"6"_s);
            // In plain mode rows 001 and 003 keep their tags, so only 002 was written.
            QCOMPARE(bank.itemsInTableOrder().mid(0, 1), QStringList{u"001=1"_s});
            QCOMPARE(bank.itemsInTableOrder().mid(2), QStringList{u"003=3"_s});
        }
        QCOMPARE(bank.field(n, item::pbi1).toString(), u"0.11"_s);
        QCOMPARE(bank.field(n, item::p5).toString(), u"0.2"_s);
        QCOMPARE(bank.field(n, item::an0).toString(), u"(A)."_s);
        // The typed date text is read day first.
        QCOMPARE(bank.field(n, item::anadate).toDate(), QDate(2026, 2, 1));
        // Combo index 2 stores the category at that index.
        QCOMPARE(bank.field(n, item::ana_detail1).toString(), EditBank::categories()[2]);
        QCOMPARE(bank.field(n, item::pic1).toString(), u"/pictures/stem.png"_s);
        // Only the slot with a pending path was written; slot 2 stays unset.
        QVERIFY(!bank.field(n, item::pic2).isValid());
        // After the save the pending stem picture is cleared and moved into picture_paths.
        QCOMPARE(bank.app.state.edit_picture_paths[1], QString());
        QCOMPARE(bank.app.state.picture_paths[1], u"/pictures/stem.png"_s);
        // The screen still shows the saved item, and the walk goes on from it.
        QCOMPARE(bank.edit(u"Text1"_s)->text(), n);
        bank.click(kForm, u"Command3"_s);
        QCOMPARE(bank.edit(u"Text1"_s)->text(), u"003"_s);
        VELLOQ_VERIFY_DIALOGS(bank.app.dialogs);
    }

    void deleteInTheMiddleRenumbers_data() { addModeColumn(); }
    // Deleting 003 of five renumbers 004 to 003 and 005 to 004, keeping their tags.
    void deleteInTheMiddleRenumbers() {
        QFETCH(bool, fileMode);
        EditBank bank(fileMode);
        bank.addItems(5);
        bank.openEditScreen();
        bank.app.dialogs.answerInput(u"3"_s);
        bank.trigger(kForm, u"search2"_s);
        bank.app.dialogs.answerQuestion(true);
        bank.click(kForm, u"Command2"_s);
        // The second dialog is the delete confirmation, since the first was the number prompt of
        // the find.
        const auto& question = bank.app.dialogs.shown()[1];
        QCOMPARE(question.kind, test::ScriptedDialogs::Kind::Question);
        QCOMPARE(question.text, u"ต้องการลบข้อมูลใช่หรือไม่"_s);
        QCOMPARE(question.title, u"ลบข้อมูล"_s);
        QCOMPARE(bank.app.dialogs.messages(), QStringList{u"ลบข้อมูลแล้ว"_s});
        QCOMPARE(bank.itemsInTableOrder(), (QStringList{u"001=1"_s, u"002=2"_s, u"003=4"_s, u"004=5"_s}));
        // The screen shows the item that took the deleted number.
        QCOMPARE(bank.shownItem(), shown(fileMode, u"003"_s, u"4"_s));
        if (fileMode) {
            QCOMPARE(bank.items.contentOf(u"003"_s),
                     u"stem of 4|choice 1 of 4|choice 2 of 4|choice 3 of 4|choice 4 of 4|choice 5 of 4"_s);
            // The renumbered item's correct field names a path under its new number, so the paths
            // were rewritten along with the files.
            QCOMPARE(bank.field(u"003"_s, item::correct).toString(), bank.items.paths.choice(12, u"003"_s, 1));
            // No file under the old last number is left behind.
            QVERIFY(!QFile::exists(bank.items.paths.stem(12, u"005"_s)));
        }
        VELLOQ_VERIFY_DIALOGS(bank.app.dialogs);
    }

    void deleteTheLastItem() {
        EditBank bank(true);
        bank.addItems(5);
        bank.openEditScreen();
        bank.app.dialogs.answerInput(u"5"_s);
        bank.trigger(kForm, u"search2"_s);
        bank.app.dialogs.answerQuestion(true);
        bank.click(kForm, u"Command2"_s);
        QCOMPARE(bank.app.dialogs.messages(), QStringList{u"ลบข้อมูลแล้ว"_s});
        QCOMPARE(bank.itemsInTableOrder(), (QStringList{u"001=1"_s, u"002=2"_s, u"003=3"_s, u"004=4"_s}));
        QCOMPARE(bank.shownItem(), shown(true, u"004"_s, u"4"_s));     // the new last item
        QVERIFY(!QFile::exists(bank.items.paths.stem(12, u"005"_s)));  // its files go with it
        VELLOQ_VERIFY_DIALOGS(bank.app.dialogs);
    }

    void deleteTheOnlyItem_data() { addModeColumn(); }
    // Deleting the only item shows no message at all, empties every box and leaves the subject's
    // table with zero rows.
    void deleteTheOnlyItem() {
        QFETCH(bool, fileMode);
        EditBank bank(fileMode);
        bank.addItems(1);
        bank.openEditScreen();
        bank.app.dialogs.answerQuestion(true);
        bank.click(kForm, u"Command2"_s);
        QVERIFY(bank.app.dialogs.messages().isEmpty());
        QCOMPARE(bank.shownItem(), u"|||||||"_s);
        QCOMPARE(bank.app.db().countRows(bank.subject.table()), 0);
        VELLOQ_VERIFY_DIALOGS(bank.app.dialogs);
    }

    // Answering no to the confirmation leaves the rows and the shown item as they were.
    void cancelledDeleteChangesNothing() {
        EditBank bank(true);
        bank.addItems(3);
        bank.openEditScreen();
        bank.click(kForm, u"Command3"_s);
        bank.app.dialogs.answerQuestion(false);
        bank.click(kForm, u"Command2"_s);
        QVERIFY(bank.app.dialogs.messages().isEmpty());
        QCOMPARE(bank.itemsInTableOrder(), (QStringList{u"001=1"_s, u"002=2"_s, u"003=3"_s}));
        QCOMPARE(bank.shownItem(), shown(true, u"002"_s, u"2"_s));
        VELLOQ_VERIFY_DIALOGS(bank.app.dialogs);
    }

    // Each box has its toolbar with the edit screen's button names; the font menu aims at the stem or choice 1 … 4
    // box that had the focus last, never at choice 5.
    void toolbarsAndFontMenu() {
        // The window is sized and made active so that setFocus takes effect, which the font menu
        // depends on.
        EditBank bank(true);
        bank.addItems(1);
        EditItemScreen* screen = bank.openEditScreen();
        screen->resize(1100, 820);
        QApplication::setActiveWindow(screen);
        QVERIFY(QTest::qWaitForWindowActive(screen));
        // Each frame pairs with the box at the same index, from the stem through choice 5.
        const QStringList frames{u"Frame6"_s, u"Frame2"_s, u"Frame3"_s, u"Frame4"_s, u"Frame5"_s, u"Frame7"_s};
        const QStringList boxes{u"RichTextBox1"_s, u"RichTextBox2"_s, u"RichTextBox3"_s,
                                u"RichTextBox4"_s, u"RichTextBox5"_s, u"RichTextBox7"_s};
        for (int i = 0; i < frames.size(); ++i) {
            auto* bar = bank.control<RichTextToolbar>(kForm, frames[i]);
            QVERIFY2(bar, qPrintable(frames[i]));
            QCOMPARE(bar->box(), bank.box(boxes[i]));
        }
        QCOMPARE(bank.control<RichTextToolbar>(kForm, u"Frame6"_s)->button(RichTextToolbar::Command::Object)->objectName(),
                 u"Command12"_s);
        QCOMPARE(bank.control<RichTextToolbar>(kForm, u"Frame7"_s)->button(RichTextToolbar::Command::Font)->objectName(),
                 u"Command77"_s);
        auto* menu = screen->findChild<QAction*>(u"mfont1"_s);
        QVERIFY(menu);
        QCOMPARE(menu->shortcut(), QKeySequence(u"Ctrl+Y"_s));
        // Before any box has had the focus, nothing is marked (-1).
        QCOMPARE(screen->focusMarks().marked(), -1);

        // Each box's contents are selected so the chosen font applies to the whole text.
        bank.box(u"RichTextBox3"_s)->setFocus();
        bank.box(u"RichTextBox3"_s)->selectAll();
        bank.box(u"RichTextBox7"_s)->setFocus();
        bank.box(u"RichTextBox7"_s)->selectAll();
        // Focusing choice 5 after choice 2 leaves the mark on choice 2's index, 2.
        QCOMPARE(screen->focusMarks().marked(), 2);
        QFont chosen(u"Garuda"_s);
        chosen.setPointSizeF(22);
        bank.app.dialogs.answerFont(chosen);
        bank.trigger(kForm, u"mfont1"_s);
        // Only choice 2's box takes the 22-point size from the scripted font dialog; choice 5's
        // box keeps its own size.
        QCOMPARE(bank.box(u"RichTextBox3"_s)->selFontSize(), std::optional<double>(22));
        QVERIFY(bank.box(u"RichTextBox7"_s)->selFontSize() != std::optional<double>(22));
        VELLOQ_VERIFY_DIALOGS(bank.app.dialogs);
    }

    // A picture changed in the picture-change window reaches the record with the next save; coming back from the
    // window keeps the item on screen with what was typed into it.
    void aChangedPictureIsSavedWithTheItem() {
        // Picture slots run stem = 1 and choice k = k + 1, so choice 2 uses slot 3, as pic3 shows.
        EditBank bank(true);
        bank.addItems(3);
        EditItemScreen* screen = bank.openEditScreen();
        bank.click(kForm, u"Command3"_s);  // item 002
        screen->form()->choice(2)->setText(u"typed before the picture"_s);
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::blue);
        // A real image file exists so the scripted open-file answer points at something that can
        // be loaded.
        const QString picture = bank.app.store.path(u"choice2.png"_s);
        QVERIFY(image.save(picture));

        // The picture button opens Form18 and raises the flag for slot 3.
        bank.click(kForm, u"Command8"_s);  // the picture of choice 2: slot 3
        QVERIFY(bank.app.host->isVisible(u"Form18"_s));
        QVERIFY(bank.app.state.picture_slot_flags[3]);
        bank.app.dialogs.answerOpenFile(picture);
        bank.click(u"Form18"_s, u"Command1"_s);
        bank.click(u"Form18"_s, u"Command2"_s);
        bank.click(u"Form18"_s, u"Command3"_s);
        QCOMPARE(bank.app.dialogs.messages(), QStringList{u"แก้ไขรูปภาพแล้ว"_s});
        // The picked file waits as a pending path for slot 3. The screen stays on 002 with the
        // typed choice.
        QCOMPARE(bank.app.state.edit_picture_paths[3], picture);
        QCOMPARE(bank.edit(u"Text1"_s)->text(), u"002"_s);
        QCOMPARE(screen->form()->choice(2)->text(), u"typed before the picture"_s);

        bank.fillFacts();
        bank.click(kForm, u"Command1"_s);
        // The save writes the pending picture to 002 only; 001's pic3 stays unset.
        QCOMPARE(bank.field(u"002"_s, item::pic3).toString(), picture);
        QVERIFY(!bank.field(u"001"_s, item::pic3).isValid());
        // The next item shows with no picture change pending.
        bank.click(kForm, u"Command3"_s);
        // Moving to the next item clears the pending path.
        QCOMPARE(bank.app.state.edit_picture_paths[3], QString());
        VELLOQ_VERIFY_DIALOGS(bank.app.dialogs);
    }

    // The passage button sets passage_edit_open and shows Form23.
    void passageButtonOpensTheEditor() {
        EditBank bank(true);
        bank.addItems(1);
        bank.openEditScreen();
        bank.click(kForm, u"Command11"_s);
        QVERIFY(bank.app.state.passage_edit_open);
        QVERIFY(bank.app.host->isVisible(u"Form23"_s));
    }

    // A delete that renumbers many items shows its progress once it takes longer than a blink.
    void progressDialogOnABigDelete() {
        // Calls deleteItemAndRenumber directly with the dialog's callback. Removing 001 of 30
        // renumbers the 29 items from 002 to 030.
        EditBank bank(true);
        bank.addItems(30);
        QWidget parent;
        BankProgressDialog progress(&parent, u"ลบข้อมูล"_s, 0);
        auto outcome = deleteItemAndRenumber(bank.app.db(), bank.subject, bank.items.content(),
                                             bank.items.idOf(u"001"_s), u"001"_s, progress.callback());
        QVERIFY(outcome.isOk());
        QCOMPARE(outcome.value().renumbered, 29);
        QVERIFY(progress.wasShown());
        auto* dialog = parent.findChild<QProgressDialog*>();
        QVERIFY(dialog);
        // The progress dialog ends at its maximum once the renumbering finishes.
        QCOMPARE(dialog->value(), dialog->maximum());
    }

    // The main-menu button closes the edit form, so find no longer returns it, and shows Form15.
    void mainMenuButtonOpensTheLogin() {
        EditBank bank(true);
        bank.addItems(1);
        bank.openEditScreen();
        bank.click(kForm, u"Command5"_s);
        QVERIFY(!bank.app.host->find(kForm));
        QVERIFY(bank.app.host->isVisible(u"Form15"_s));
    }
};

QTEST_MAIN(TestEditItemScreen)
#include "tst_edit_item_screen.moc"
