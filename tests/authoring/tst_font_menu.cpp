// The font menu of the item screens and the focus marks it follows.
#include <QAction>
#include <QApplication>
#include <QVBoxLayout>
#include <QtTest>

#include "authoring/focus_marks.h"
#include "authoring/font_menu.h"
#include "richtext/rich_text_box.h"
#include "scripted_dialogs.h"

using namespace velloq;
using namespace Qt::StringLiterals;

namespace {

// An item screen's six boxes (stem, choices 1 … 5) with the font menu watching stem and choices 1 … 4.
struct ItemBoxes {
    // Builds six boxes that all hold the same mixed Thai and Latin text, so a test can select part
    // of one box and see that only that part and only that box change. Box 5 (choice 5) is added
    // to the layout but never tracked.
    ItemBoxes() {
        window.setObjectName(u"Form13"_s);
        auto* layout = new QVBoxLayout(&window);
        for (int i = 0; i < 6; ++i) {
            auto* box = new RichTextBox(&window);
            box->setText(u"กขค abc"_s);
            layout->addWidget(box);
            boxes << box;
        }
        // The menu gets the fixture's scripted dialogs, so triggering it uses the font queued with
        // answerFont instead of waiting on a real font dialog.
        menu = new FontMenu(dialogs, &window);
        // Each tracked box is registered with its own index, which is the value FocusMarks later
        // reports as the mark.
        for (int i = 0; i < FocusMarks::Count; ++i) menu->track(boxes.at(i), i);
        action = menu->createAction(u"mfont"_s, QKeySequence(u"Ctrl+H"_s));
        // The action is added to the window so that Ctrl+H sent to the window reaches it, as
        // eachMarkedBoxInTurn relies on.
        window.addAction(action);
        window.show();
        // Focus only moves inside the active window, so without this the focus helper below would
        // time out.
        QApplication::setActiveWindow(&window);
    }
    // Gives the focus to box i as a click would.
    bool focus(int i) {
        // The focus arrives through the event loop, so qWaitFor polls until the box has it and
        // returns false if it never does.
        boxes.at(i)->setFocus(Qt::MouseFocusReason);
        return QTest::qWaitFor([&] { return boxes.at(i)->hasFocus(); });
    }
    // Each box's RTF in layout order; a test compares this list before and after the menu runs to
    // see which boxes changed.
    QList<QByteArray> contents() const {
        QList<QByteArray> out;
        for (const RichTextBox* box : boxes) out << box->textRtf();
        return out;
    }

    test::ScriptedDialogs dialogs;
    QWidget window;
    QList<RichTextBox*> boxes;  // stem, choice 1 … choice 5
    FontMenu* menu = nullptr;
    QAction* action = nullptr;
};

// Every attribute is set away from its default, so each sel… check below proves that attribute
// came from the dialog's answer.
QFont chosenFont() {
    QFont f(u"Tlwg Typo"_s);
    f.setPointSizeF(22);
    f.setBold(true);
    f.setItalic(true);
    f.setStrikeOut(true);
    f.setUnderline(true);
    return f;
}

}  // namespace

class TestFontMenu : public QObject {
    Q_OBJECT

  private slots:
    void focusMarks_data();
    void focusMarks();
    void menuEntries_data();
    void menuEntries();
    void noFocusMarkChangesNothing();
    void appliesToTheMarkedBoxAfterChoiceFiveHadTheFocus();
    void eachMarkedBoxInTurn_data();
    void eachMarkedBoxInTurn();
};

void TestFontMenu::focusMarks_data() {
    QTest::addColumn<QList<int>>("focused");  // boxes in the order they get the focus: 0 stem … 5 choice 5
    QTest::addColumn<int>("marked");
    QTest::addRow("none") << QList<int>{} << -1;
    QTest::addRow("stem") << QList<int>{0} << 0;
    QTest::addRow("last wins") << QList<int>{1, 3, 2} << 2;
    // Index 5 is outside 0 … Count-1, so it leaves the earlier mark on 4 in place.
    QTest::addRow("choice 5 sets no mark") << QList<int>{4, 5} << 4;
    QTest::addRow("choice 5 alone") << QList<int>{5} << -1;
    // Both -1 and 9 are ignored, so the mark stays on 1.
    QTest::addRow("out of range") << QList<int>{1, -1, 9} << 1;
}

void TestFontMenu::focusMarks() {
    QFETCH(QList<int>, focused);
    QFETCH(int, marked);
    FocusMarks marks;
    for (const int i : focused) marks.focusReceived(i);
    QCOMPARE(marks.marked(), marked);
    // Checks every index, so exactly the expected box is marked and no other; with -1 none is.
    for (int i = 0; i < FocusMarks::Count; ++i) QCOMPARE(marks.isMarked(i), i == marked);
    marks.clear();
    QCOMPARE(marks.marked(), -1);
}

void TestFontMenu::menuEntries_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shortcut");
    QTest::addRow("add screen") << u"mfont"_s << u"Ctrl+H"_s;
    QTest::addRow("edit screen") << u"mfont1"_s << u"Ctrl+Y"_s;
}

void TestFontMenu::menuEntries() {
    QFETCH(QString, name);
    QFETCH(QString, shortcut);
    QWidget screen;
    test::ScriptedDialogs dialogs;
    FontMenu menu(dialogs, &screen);
    // The action is looked up as a child of the screen below, so createAction must parent it there
    // under the given object name.
    QAction* action = menu.createAction(name, QKeySequence(shortcut));
    QCOMPARE(action->objectName(), name);
    QCOMPARE(action->text(), u"เปลี่ยน &ฟอนต์"_s);
    QCOMPARE(action->shortcut(), QKeySequence(shortcut));
    QCOMPARE(screen.findChild<QAction*>(name), action);
}

void TestFontMenu::noFocusMarkChangesNothing() {
    ItemBoxes item;
    // The window's activation gave the stem the focus; the screen clears the marks when it opens.
    item.menu->marks().clear();
    QCOMPARE(item.menu->marks().marked(), -1);
    // Every box has a selection, so any box the menu wrongly changed would show up in the
    // comparison.
    for (RichTextBox* box : item.boxes) box->selectAll();
    const QList<QByteArray> before = item.contents();
    item.dialogs.answerFont(chosenFont());
    item.action->trigger();
    QCOMPARE(item.contents(), before);
    VELLOQ_VERIFY_DIALOGS(item.dialogs);  // the dialog was shown and answered
}

void TestFontMenu::appliesToTheMarkedBoxAfterChoiceFiveHadTheFocus() {
    ItemBoxes item;
    for (RichTextBox* box : item.boxes) box->selectAll();
    QVERIFY(item.focus(3));  // choice 3
    // The focus moves to choice 5, which is untracked, and the mark stays on choice 3.
    QVERIFY(item.focus(5));  // then choice 5: no mark of its own
    QCOMPARE(item.menu->marks().marked(), 3);
    const QList<QByteArray> before = item.contents();
    item.dialogs.answerFont(chosenFont());
    item.action->trigger();
    VELLOQ_VERIFY_DIALOGS(item.dialogs);
    RichTextBox* choice3 = item.boxes.at(3);
    QCOMPARE(choice3->selFontName(), std::optional<QString>(u"Tlwg Typo"_s));
    QCOMPARE(choice3->selFontSize(), std::optional<double>(22));
    QCOMPARE(choice3->selBold(), std::optional<bool>(true));
    QCOMPARE(choice3->selItalic(), std::optional<bool>(true));
    QCOMPARE(choice3->selStrikeThru(), std::optional<bool>(true));
    QCOMPARE(choice3->selUnderline(), std::optional<bool>(true));
    for (int i = 0; i < 6; ++i) {
        // The index is the failure message, so a failure names the box that changed.
        if (i != 3) QVERIFY2(item.boxes.at(i)->textRtf() == before.at(i), qPrintable(QString::number(i)));
    }
}

void TestFontMenu::eachMarkedBoxInTurn_data() {
    QTest::addColumn<int>("box");
    for (int i = 0; i < FocusMarks::Count; ++i) QTest::addRow("box %d", i) << i;
}

void TestFontMenu::eachMarkedBoxInTurn() {
    QFETCH(int, box);
    ItemBoxes item;
    RichTextBox* target = item.boxes.at(box);
    // The focus first goes to another box: box 1 when the target is the stem, which already got
    // the focus when the window was activated. Then the focus really moves onto the target.
    QVERIFY(item.focus(box == 0 ? 1 : 0));
    QVERIFY(item.focus(box));
    target->setSelStart(0);
    target->setSelLength(3);  // only the Thai word
    item.dialogs.answerFont(chosenFont());
    // The shortcut goes through the window instead of action->trigger(), so this also tests the
    // key binding.
    QTest::keySequence(&item.window, QKeySequence(u"Ctrl+H"_s));
    VELLOQ_VERIFY_DIALOGS(item.dialogs);
    QCOMPARE(target->selBold(), std::optional<bool>(true));
    // Characters 4 … 6 are "abc", outside the selection the font was applied to, so they must
    // still be not bold.
    target->setSelStart(4);
    target->setSelLength(3);
    QCOMPARE(target->selBold(), std::optional<bool>(false));
}

QTEST_MAIN(TestFontMenu)
#include "tst_font_menu.moc"
