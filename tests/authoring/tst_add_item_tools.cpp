// The add screen's tools beside the save, on a real store and content folder: pictures and passages that go with
// one item, the font menu, the zero button, choice letters, the pick of the answer and the ordering by objective.
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "add_fixture.h"
#include "app_fixture.h"
#include "authoring/add_item_screen.h"
#include "authoring/font_menu.h"
#include "authoring/item_form.h"
#include "authoring/passage_window.h"
#include "authoring/picture_window.h"
#include "item_fixture.h"
#include "richtext/rich_text_box.h"
#include "store/record_set.h"
#include "test_files.h"

using namespace velloq;
using namespace velloq::test;
using namespace Qt::StringLiterals;

namespace {

// The picture and passage windows of the add screen, registered when the program does not register them yet.
void registerWindows(AppFixture& app) {
    // Each window is registered only when the host does not know its name yet, so a registration
    // the program already made is kept. Each factory builds its window in the Add kind.
    if (!app.host->knows(u"Form17"_s))
        app.host->registerScreen(
            u"Form17"_s, [](AppContext& c) -> Screen* { return new PictureWindow(c, PictureWindow::Kind::Add); });
    if (!app.host->knows(u"Form21"_s))
        app.host->registerScreen(
            u"Form21"_s, [](AppContext& c) -> Screen* { return new PassageWindow(c, PassageWindow::Kind::Add); });
}

}  // namespace

// Every slot builds its own AddFixture with a fresh store and content folder, so no state passes
// from one test to the next.
class TestAddItemTools : public QObject {
    Q_OBJECT

  private slots:
    // The picture and passage paths are put straight into the shared state, outside the content
    // folder. The first save must store them as given and then clear them, so that item 002, saved
    // right after, gets nulls.
    void picturesAndPassageGoWithOneItemOnly() {
        AddFixture f;
        QVERIFY(f.open());
        // The test never creates graph.png. Only its path is put into the state and compared in
        // the record.
        QTemporaryDir outside;
        const QString passage = outside.filePath(u"story.rtf"_s);
        {
            QFile file(passage);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("{\\rtf1\\ansi outside\\par}");
        }
        // Index 5 of picture_paths goes to item::pic5. The other slots stay empty and come out
        // null, as pic4 shows.
        f.app.state.picture_paths[5] = outside.filePath(u"graph.png"_s);
        f.app.state.passage_path = passage;
        f.fill({u"s"_s, u"1"_s, u"2"_s, u"3"_s, u"4"_s}, 1);
        f.click(u"Command1"_s);
        auto r = f.record(u"001"_s);
        QCOMPARE(r->text(item::pic5), outside.filePath(u"graph.png"_s));
        QVERIFY(isNull(r->field(item::pic4)));
        QCOMPARE(r->text(item::richt), passage);
        // The save records the outside passage by its path and leaves the file's bytes as they
        // were.
        QCOMPARE(fileBytes(passage), QByteArray("{\\rtf1\\ansi outside\\par}"));
        // The state is emptied by the save. This is why the second item below inherits neither the
        // picture nor the passage.
        QVERIFY(f.app.state.picture_paths[5].isEmpty());
        QVERIFY(f.app.state.passage_path.isEmpty());

        f.fill({u"s"_s, u"1"_s, u"2"_s, u"3"_s, u"4"_s}, 2);
        f.click(u"Command1"_s);
        r = f.record(u"002"_s);
        QVERIFY(isNull(r->field(item::pic5)));
        QVERIFY(isNull(r->field(item::richt)));
    }

    // A passage typed in the passage window waits in the state, flagged by passage_for_add, until
    // the item is saved. Only then is it written to the content folder under subject 12 and the
    // item's number.
    void typedPassageIsWrittenWithTheItem() {
        AddFixture f;
        registerWindows(f.app);
        QVERIFY(f.open());
        f.type(u"Text1"_s, u"007"_s);
        f.click(u"Command8"_s);
        QVERIFY(f.app.host->isVisible(u"Form21"_s));
        QVERIFY(f.app.state.passage_for_add);
        auto* passageBox = f.app.control<RichTextBox>(u"Form21"_s, u"RichTextBox1"_s);
        // Thai text, a math symbol and a subscript go through the RTF round trip, which the byte
        // comparison after the save checks.
        passageBox->setText(u"กาลครั้งหนึ่ง ∑ aᵢ = 1"_s);
        // The RTF is captured while the window is still open, so it can be compared byte for byte
        // with the file written at save time.
        const QByteArray passageRtf = passageBox->textRtf();
        f.app.control<QPushButton>(u"Form21"_s, u"Command2"_s)->click();
        QCOMPARE(f.app.dialogs.messages(), QStringList{u"เก็บข้อมูลแล้ว"_s});
        // Nothing is written before the item is stored.
        QVERIFY(!QFile::exists(f.paths().passage(12, u"007"_s)));
        // Command3 closes the window. settle lets the queued activation of the add screen run
        // before the checks.
        f.app.control<QPushButton>(u"Form21"_s, u"Command3"_s)->click();
        AppFixture::settle();
        QVERIFY(!f.app.state.passage_for_add);
        // Closing the window activates the add screen again, which proposes the next number anew.
        QCOMPARE(f.text(u"Text1"_s), u"001"_s);
        // The number has to be typed again, because activation replaced it with the proposed one.
        f.type(u"Text1"_s, u"007"_s);
        f.fill({u"s"_s, u"1"_s, u"2"_s, u"3"_s, u"4"_s}, 1);
        f.click(u"Command1"_s);
        auto r = f.record(u"007"_s);
        QVERIFY(r);
        // The stored path is built from subject 12 and the typed number 007, not from the proposed
        // 001.
        QCOMPARE(r->text(item::richt), f.paths().passage(12, u"007"_s));
        QCOMPARE(fileBytes(f.paths().passage(12, u"007"_s)), passageRtf);  // plain RTF, not enciphered
        QVERIFY(f.app.state.passage_rtf.isEmpty());
        QVERIFY(f.app.state.passage_path.isEmpty());
        VELLOQ_VERIFY_DIALOGS(f.app.dialogs);
    }

    // Each picture button opens the picture window with six slot flags. The flag that is set
    // decides which pic field the chosen file ends up in.
    void pictureWindowFillsTheSlotOfItsButton() {
        AddFixture f;
        registerWindows(f.app);
        QVERIFY(f.open());
        const QString picture = f.app.store.path(u"graph.png"_s);
        f.click(u"Command6"_s);  // choice 3
        QVERIFY(f.app.host->isVisible(u"Form17"_s));
        // For Command6 only index 4 is set. The chosen file therefore goes to slot 4, and from
        // there to item::pic4, as the record check below shows.
        QCOMPARE(f.app.state.picture_slot_flags, (QVector<bool>{false, false, false, false, true, false}));
        // The scripted answer stands in for the file dialog that Command1 opens, so no real dialog
        // is shown.
        f.app.dialogs.answerOpenFile(picture);
        f.app.control<QPushButton>(u"Form17"_s, u"Command1"_s)->click();
        f.app.control<QPushButton>(u"Form17"_s, u"Command2"_s)->click();
        f.app.control<QPushButton>(u"Form17"_s, u"Command3"_s)->click();
        AppFixture::settle();
        f.fill({u"s"_s, u"1"_s, u"2"_s, u"3"_s, u"4"_s}, 1);
        f.click(u"Command1"_s);
        auto r = f.record(u"001"_s);
        QCOMPARE(r->text(item::pic4), picture);
        for (int field : {item::pic1, item::pic2, item::pic3, item::pic5}) QVERIFY(isNull(r->field(field)));
        // The slot is emptied by the save, as slot 5 was in the first test.
        QVERIFY(f.app.state.picture_paths[4].isEmpty());
    }

    // The font menu acts on the box holding the mark. That is not always the last box to take the
    // focus.
    void fontMenuAimsAtTheMarkedBox() {
        AddFixture f;
        QVERIFY(f.open());
        // The screen must be the active window, so that focus changes really happen and reach the
        // mark tracking.
        QApplication::setActiveWindow(f.screen);
        QVERIFY(QTest::qWaitForWindowActive(f.screen));
        f.fill({u"โจทย์"_s, u"หนึ่ง"_s, u"สอง"_s, u"สาม"_s, u"สี่"_s, u"ห้า"_s}, 0);
        QFont chosen(u"Garuda"_s);
        chosen.setPointSizeF(20);
        f.screen->onActivate();  // the focus goes to the stem box, which gets the mark
        QCOMPARE(f.screen->fontMenu()->marks().marked(), 0);
        // Choice 2 gets the mark; choice 5 taking the focus afterwards leaves it there.
        f.box(u"RichTextBox3"_s)->setFocus();
        f.box(u"RichTextBox3"_s)->selectAll();
        f.box(u"RichTextBox7"_s)->setFocus();
        f.box(u"RichTextBox7"_s)->selectAll();
        QCOMPARE(f.screen->fontMenu()->marks().marked(), 2);
        f.app.dialogs.answerFont(chosen);
        // The scripted font is applied only to the marked box. RichTextBox3 gets Garuda at 20
        // points, while RichTextBox7, although its text is selected, keeps its size.
        f.trigger(u"mfont"_s);
        QCOMPARE(f.box(u"RichTextBox3"_s)->selFontSize(), std::optional<double>(20));
        QCOMPARE(f.box(u"RichTextBox3"_s)->selFontName(), std::optional<QString>(u"Garuda"_s));
        QVERIFY(f.box(u"RichTextBox7"_s)->selFontSize() != std::optional<double>(20));
        VELLOQ_VERIFY_DIALOGS(f.app.dialogs);
    }

    // Command9 writes "0" into the ten boxes Text12 through Text21 and leaves Text25 and Text26
    // empty.
    void zeroButtonFillsItemAndChoicesOneToFour() {
        AddFixture f;
        QVERIFY(f.open());
        f.click(u"Command9"_s);
        for (int t = 12; t <= 21; ++t) QCOMPARE(f.text(u"Text%1"_s.arg(t)), u"0"_s);
        QVERIFY(f.text(u"Text25"_s).isEmpty());
        QVERIFY(f.text(u"Text26"_s).isEmpty());
    }

    void choiceLetters() {
        AddFixture f;
        QVERIFY(f.open());
        // mchoice1 sets the labels Text3, Text5, Text7 and Text9 to Latin letters. The fifth
        // label, Text27, keeps the same letter that the Option5 caption shows.
        f.trigger(u"mchoice1"_s);
        QCOMPARE((QStringList{f.text(u"Text3"_s), f.text(u"Text5"_s), f.text(u"Text7"_s), f.text(u"Text9"_s),
                              f.text(u"Text27"_s)}),
                 (QStringList{u"(A)."_s, u"(B)."_s, u"(C)."_s, u"(D)."_s, u"(จ)."_s}));
        QCOMPARE(f.control<QRadioButton>(u"Option1"_s)->text(), u"(ก)."_s);  // captions untouched
        f.fill({u"s"_s, u"1"_s, u"2"_s, u"3"_s, u"4"_s}, 1);
        f.click(u"Command1"_s);
        // Field an3 holds the fourth label, Text9, so after mchoice1 it is "(D).".
        QCOMPARE(f.record(u"001"_s)->text(item::an3), u"(D)."_s);
        // mchoice2 switches the labels to the other letter set. Text7, the third label, becomes
        // "(ค).".
        f.trigger(u"mchoice2"_s);
        QCOMPARE(f.text(u"Text7"_s), u"(ค)."_s);
        // On activation the labels (and the captions) continue the last stored item.
        f.screen->onActivate();
        QCOMPARE(f.text(u"Text7"_s), u"(C)."_s);
        QCOMPARE(f.control<QRadioButton>(u"Option3"_s)->text(), u"(C)."_s);
        QCOMPARE(f.control<QRadioButton>(u"Option5"_s)->text(), u"(จ)."_s);
    }

    // Subject 12 stores answers as plain text; subject 107 stores them rich, as the two rows
    // check.
    void pickShowsTheAnswer_data() {
        QTest::addColumn<int>("subjectNo");
        QTest::addColumn<bool>("rich");
        QTest::newRow("plain answer") << 12 << false;
        QTest::newRow("rich answer subject") << 107 << true;
    }
    // Picking Option2 copies choice 2 into the answer box RichTextBox6. In the rich subject the
    // whole RTF, bold included, is copied, and answerValue is the path of choice 2's file for item
    // 001. In the plain subject only the text is copied, bold is dropped, and answerValue is "x²"
    // itself.
    void pickShowsTheAnswer() {
        QFETCH(int, subjectNo);
        QFETCH(bool, rich);
        AddFixture f(subjectNo);
        QVERIFY(f.open());
        f.fill({u"s"_s, u"1"_s, u"x²"_s}, 0);
        RichTextBox* choice2 = f.box(u"RichTextBox3"_s);
        choice2->selectAll();
        choice2->setSelBold(true);
        f.control<QRadioButton>(u"Option2"_s)->click();
        RichTextBox* answer = f.box(u"RichTextBox6"_s);
        QCOMPARE(answer->text(), u"x²"_s);
        if (rich) {
            QCOMPARE(answer->textRtf(), choice2->textRtf());
            QCOMPARE(f.screen->answerValue(), f.paths().choice(subjectNo, u"001"_s, 2));
        } else {
            QCOMPARE(answer->selBold(), std::optional<bool>(false));
            QCOMPARE(f.screen->answerValue(), u"x²"_s);
        }
    }

    // The teacher is asked first, with the number of items that take new numbers; Cancel changes nothing.
    void orderByObjective_data() {
        QTest::addColumn<bool>("agree");
        QTest::newRow("OK") << true;
        QTest::newRow("Cancel") << false;
    }
    // The third argument of add decides the order. The values 2, 1, 1 give B, C, A, which take
    // 001, 002 and 003, and the tie keeps B before C. The rows stay in their table order; only
    // their numbers and content change. All three items change number, so the question counts 3.
    void orderByObjective() {
        QFETCH(bool, agree);
        AddFixture f;
        test::ItemFixture items(f.app.db(), f.paths().folder(), f.key(), f.subject);
        QVERIFY(items.add(u"001"_s, u"A"_s, 2));
        QVERIFY(items.add(u"002"_s, u"B"_s, 1));
        QVERIFY(items.add(u"003"_s, u"C"_s, 1));
        // The file list is taken before opening, so that the Cancel case can show no content file
        // was touched.
        const QStringList files = f.contentFiles();
        QVERIFY(f.open());
        QCOMPARE(f.text(u"Text1"_s), u"004"_s);
        f.app.dialogs.answerQuestion(agree);
        f.trigger(u"mbeo1"_s);
        const auto& question = f.app.dialogs.shown().front();
        QCOMPARE(question.kind, test::ScriptedDialogs::Kind::Question);
        QCOMPARE(question.title, u"เรียงตามจุดประสงค์"_s);
        QVERIFY2(question.text.contains(u"ทั้ง 3 ข้อ"_s), qPrintable(question.text));
        if (agree) {
            QCOMPARE(f.app.dialogs.messages(), QStringList{u"เรียบร้อยแล้ว"_s});
            QCOMPARE(items.itemsInTableOrder(), (QStringList{u"003=A"_s, u"001=B"_s, u"002=C"_s}));
            // Number 001 now reads B's stem and first choice, so the content files moved along
            // with the numbers.
            QCOMPARE(items.contentOf(u"001"_s).section(u'|', 0, 1), u"stem of B|choice 1 of B"_s);
        } else {
            QVERIFY(f.app.dialogs.messages().isEmpty());
            QCOMPARE(items.itemsInTableOrder(), (QStringList{u"001=A"_s, u"002=B"_s, u"003=C"_s}));
            QCOMPARE(items.contentOf(u"001"_s).section(u'|', 0, 1), u"stem of A|choice 1 of A"_s);
            QCOMPARE(f.contentFiles(), files);
        }
        // After the ordering the most recently stored record is 002; the proposal follows the highest number.
        QCOMPARE(f.text(u"Text1"_s), u"004"_s);
        VELLOQ_VERIFY_DIALOGS(f.app.dialogs);
    }

    // The third choice file of item 001 is removed before the screen opens. After the question is
    // answered OK, a warning naming that file follows, and both items keep their numbers.
    void orderingReportsAMissingFile() {
        AddFixture f;
        test::ItemFixture items(f.app.db(), f.paths().folder(), f.key(), f.subject);
        QVERIFY(items.add(u"001"_s, u"A"_s, 2));
        QVERIFY(items.add(u"002"_s, u"B"_s, 1));
        QVERIFY(QFile::remove(f.paths().choice(12, u"001"_s, 3)));
        QVERIFY(f.open());
        f.app.dialogs.answerQuestion(true);
        f.trigger(u"mbeo1"_s);
        // There are exactly two dialogs: the question and the warning.
        QCOMPARE(f.app.dialogs.shown().size(), size_t(2));
        QCOMPARE(f.app.dialogs.shown().back().icon, Dialogs::Icon::Warning);
        QVERIFY(f.app.dialogs.lastMessage().contains(u"m120013.rtf"_s));
        QCOMPARE(items.itemsInTableOrder(), (QStringList{u"001=A"_s, u"002=B"_s}));
        VELLOQ_VERIFY_DIALOGS(f.app.dialogs);
    }

    // With no items there is nothing to renumber. No question is asked, and the only dialog is the
    // done message.
    void orderingAnEmptySubjectAsksNothing() {
        AddFixture f;
        QVERIFY(f.open());
        f.trigger(u"mbeo1"_s);
        QCOMPARE(f.app.dialogs.messages(), QStringList{u"เรียบร้อยแล้ว"_s});
        QCOMPARE(f.app.dialogs.shown().size(), size_t(1));
        VELLOQ_VERIFY_DIALOGS(f.app.dialogs);
    }
};

QTEST_MAIN(TestAddItemTools)
#include "tst_add_item_tools.moc"
