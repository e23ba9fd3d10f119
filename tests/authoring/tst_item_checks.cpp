// The checks the add and the edit screen run before they store an item, driven through the real screens on a real
// store: which choices may be the correct answer, the item number, the statistics and the analysis date; the edit
// screen's fifth label, category list and plain-mode answer; the menu shortcuts while a rich-text box has the focus.
#include <QApplication>
#include <QComboBox>
#include <QRadioButton>
#include <QtTest>

#include "add_fixture.h"
#include "authoring/edit_item_screen.h"
#include "authoring/item_form.h"
#include "edit_bank.h"
#include "store/record_set.h"

using namespace velloq;
using namespace Qt::StringLiterals;
using velloq::test::AddFixture;
using velloq::test::EditBank;

namespace {

const QString kEdit = u"Form14"_s;

QVector<int> enabledOptions(const std::function<QRadioButton*(int)>& option) {
    QVector<int> enabled;
    for (int k = 1; k <= 5; ++k)
        if (option(k)->isEnabled()) enabled << k;
    return enabled;
}

void activate(QWidget* screen) {
    QApplication::setActiveWindow(screen);
    QVERIFY(QTest::qWaitForWindowActive(screen));
}

}  // namespace

class TestItemChecks : public QObject {
    Q_OBJECT

private slots:
    // A four-choice subject offers no fifth pick, a true/false subject only the first two.
    void offeredPicks_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("choices");
        QTest::addColumn<QVector<int>>("offered");
        QTest::newRow("four choices") << "O" << "4" << QVector<int>{1, 2, 3, 4};
        QTest::newRow("five choices") << "O" << "5" << QVector<int>{1, 2, 3, 4, 5};
        QTest::newRow("true/false") << "T" << "5" << QVector<int>{1, 2};
        QTest::newRow("plain, five choices") << "" << "5" << QVector<int>{1, 2, 3, 4, 5};
    }
    void offeredPicks() {
        QFETCH(QString, kind);
        QFETCH(QString, choices);
        QFETCH(QVector<int>, offered);
        AddFixture f(12, kind, choices);
        QVERIFY(f.open());
        QCOMPARE(enabledOptions([&](int k) { return f.control<QRadioButton>(u"Option%1"_s.arg(k)); }), offered);
        // A click on a button that is not offered picks nothing.
        const int beyond = offered.size() + 1;
        if (beyond <= 5) {
            QTest::mouseClick(f.control<QRadioButton>(u"Option%1"_s.arg(beyond)), Qt::LeftButton);
            QCOMPARE(f.screen->form()->picked(), 0);
        }
    }

    // The edit screen offers the same picks, and refuses to keep a stored answer that names a choice the subject
    // does not offer.
    void editRefusesAnAnswerBeyondTheOfferedChoices() {
        EditBank bank(true, 12, u"4"_s);
        QVERIFY(bank.items.add(u"001"_s, u"1"_s, 0, false, 5));
        EditItemScreen* screen = bank.openEditScreen();
        QVERIFY(screen);
        QCOMPARE(enabledOptions([&](int k) { return screen->form()->option(k); }), (QVector<int>{1, 2, 3, 4}));
        QCOMPARE(bank.box(u"RichTextBox6"_s)->text(), u"choice 5 of 1"_s);
        bank.fillFacts();
        bank.click(kEdit, u"Command1"_s);
        QCOMPARE(bank.app.dialogs.messages().size(), 1);
        QVERIFY2(bank.app.dialogs.lastMessage().startsWith(u"วิชานี้มีตัวเลือก 4 ตัว"_s),
                 qPrintable(bank.app.dialogs.lastMessage()));
        QVERIFY(!bank.field(u"001"_s, item::p1).isValid());  // nothing stored
        // Picking choice 2 makes the save go through.
        bank.control<QRadioButton>(kEdit, u"Option2"_s)->click();
        bank.click(kEdit, u"Command1"_s);
        QCOMPARE(bank.app.dialogs.lastMessage(), u"แก้ไขเรียบร้อยแล้วในแฟ้มข้อสอบแล้ว"_s);
        QCOMPARE(bank.field(u"001"_s, item::correct).toString(), bank.items.paths.choice(12, u"001"_s, 2));
        VELLOQ_VERIFY_DIALOGS(bank.app.dialogs);
    }

    // Plain mode keeps the fifth choice when it is the correct one, so the answer names a stored choice; an empty
    // fifth choice cannot be the answer.
    void plainFifthChoiceAnswer_data() {
        QTest::addColumn<QString>("fifth");
        QTest::newRow("typed") << u"จ ห้า"_s;
        QTest::newRow("empty") << QString();
    }
    void plainFifthChoiceAnswer() {
        QFETCH(QString, fifth);
        AddFixture f(3, QString(), u"5"_s);
        QVERIFY(f.open());
        f.fill({u"โจทย์"_s, u"ก"_s, u"ข"_s, u"ค"_s, u"ง"_s, fifth}, 5);
        f.click(u"Command1"_s);
        if (fifth.isEmpty()) {
            QCOMPARE(f.app.dialogs.messages().size(), 1);
            QVERIFY(f.app.dialogs.lastMessage().startsWith(u"ตัวเลือกที่ 5 ซึ่งเลือกเป็นคำตอบที่ถูกต้องยังว่างอยู่"_s));
            QCOMPARE(f.app.db().countRows(f.subject.table()), 0);
            QCOMPARE(f.box(u"RichTextBox1"_s)->text(), u"โจทย์"_s);
        } else {
            QCOMPARE(f.app.dialogs.messages(), QStringList{u"ข้อสอบมีจำนวนข้อ001"_s});
            auto r = f.record(u"001"_s);
            QVERIFY(r);
            QCOMPARE(r->text(item::ans4), fifth);
            QCOMPARE(r->text(item::correct), fifth);
        }
        VELLOQ_VERIFY_DIALOGS(f.app.dialogs);
    }

    void numberZeroIsRefused() {
        AddFixture f;
        QVERIFY(f.open());
        f.type(u"Text1"_s, u"000"_s);
        f.fill({u"s"_s, u"1"_s, u"2"_s, u"3"_s, u"4"_s}, 1);
        f.click(u"Command1"_s);
        QCOMPARE(f.app.dialogs.messages(),
                 QStringList{u"หมายเลขข้อ 000 ใช้ไม่ได้ หมายเลขข้อต้องอยู่ระหว่าง 001 ถึง 999"_s});
        QCOMPARE(f.app.db().countRows(f.subject.table()), 0);
        QVERIFY(f.contentFiles().isEmpty());
        QCOMPARE(f.text(u"Text1"_s), u"000"_s);
        VELLOQ_VERIFY_DIALOGS(f.app.dialogs);
    }

    // Statistics typed on either screen: P from 0 to 1, R from -1 to 1, numbers only, a real date; otherwise a
    // message naming the box and nothing stored.
    void figuresAreChecked_data() {
        QTest::addColumn<bool>("edit");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("named");  // empty: stored
        QTest::newRow("add, item P 1.5") << false << u"Text21"_s << u"1.5"_s << u"ค่าความยากของข้อ"_s;
        QTest::newRow("add, item R -2") << false << u"Text20"_s << u"-2"_s << u"ค่าอำนาจจำแนกของข้อ"_s;
        QTest::newRow("add, choice 2 P text") << false << u"Text15"_s << u"ยาก"_s << u"ค่าความยากของตัวเลือกที่ 2"_s;
        QTest::newRow("add, choice 5 R") << false << u"Text25"_s << u"1.1"_s << u"ค่าอำนาจจำแนกของตัวเลือกที่ 5"_s;
        QTest::newRow("add, 31 April") << false << u"Text22"_s << u"31/04/2569"_s << u"วันที่วิเคราะห์"_s;
        QTest::newRow("add, R -0.25") << false << u"Text20"_s << u"-0.25"_s << QString();
        QTest::newRow("edit, item P 1.01") << true << u"Text13"_s << u"1.01"_s << u"ค่าความยากของข้อ"_s;
        QTest::newRow("edit, choice 5 R text") << true << u"Text8"_s << u"x"_s << u"ค่าอำนาจจำแนกของตัวเลือกที่ 5"_s;
        QTest::newRow("edit, date words") << true << u"Text22"_s << u"ภาคเรียนที่ 1"_s << u"วันที่วิเคราะห์"_s;
        QTest::newRow("edit, empty date") << true << u"Text22"_s << QString() << QString();
    }
    void figuresAreChecked() {
        QFETCH(bool, edit);
        QFETCH(QString, box);
        QFETCH(QString, value);
        QFETCH(QString, named);
        if (!edit) {
            AddFixture f;
            QVERIFY(f.open());
            f.fill({u"s"_s, u"1"_s, u"2"_s, u"3"_s, u"4"_s}, 1);
            f.type(box, value);
            f.click(u"Command1"_s);
            if (named.isEmpty()) {
                QCOMPARE(f.record(u"001"_s)->text(item::pbi1), value);
            } else {
                QCOMPARE(f.app.dialogs.messages().size(), 1);
                QVERIFY2(f.app.dialogs.lastMessage().startsWith(named), qPrintable(f.app.dialogs.lastMessage()));
                QVERIFY(f.app.dialogs.lastMessage().contains(value));
                QCOMPARE(f.app.db().countRows(f.subject.table()), 0);
                QVERIFY(f.contentFiles().isEmpty());
                QCOMPARE(f.text(box), value);  // the typed value stays to be corrected
            }
            VELLOQ_VERIFY_DIALOGS(f.app.dialogs);
            return;
        }
        EditBank bank(true);
        bank.addItems(1);
        bank.setField(u"001"_s, item::anadate, QDate(2026, 1, 5));
        const QString content = bank.items.contentOf(u"001"_s);
        EditItemScreen* screen = bank.openEditScreen();
        QVERIFY(screen);
        bank.fillFacts();
        screen->form()->stem()->setText(u"โจทย์ใหม่"_s);
        bank.edit(box)->setText(value);
        bank.click(kEdit, u"Command1"_s);
        if (named.isEmpty()) {
            QCOMPARE(bank.app.dialogs.messages(), QStringList{u"แก้ไขเรียบร้อยแล้วในแฟ้มข้อสอบแล้ว"_s});
            QVERIFY(!bank.field(u"001"_s, item::anadate).isValid());  // an empty date is stored as Null
        } else {
            QCOMPARE(bank.app.dialogs.messages().size(), 1);
            QVERIFY2(bank.app.dialogs.lastMessage().startsWith(named), qPrintable(bank.app.dialogs.lastMessage()));
            QCOMPARE(bank.items.contentOf(u"001"_s), content);
            QVERIFY(!bank.field(u"001"_s, item::p1).isValid());
            QCOMPARE(bank.field(u"001"_s, item::anadate).toDate(), QDate(2026, 1, 5));
        }
        VELLOQ_VERIFY_DIALOGS(bank.app.dialogs);
    }

    // The fifth label and the category are the shown item's own: nothing is carried over from the item before.
    void fifthLabelAndCategoryFollowTheItem() {
        EditBank bank(true);
        bank.addItems(3);
        bank.setField(u"001"_s, item::an4, u"(E)."_s);
        bank.setField(u"001"_s, item::ana_detail1, u"หมวดจากคลังเก่า"_s);
        bank.setField(u"002"_s, item::ana_detail1, EditBank::categories()[1]);
        bank.openEditScreen();
        auto* combo = bank.control<QComboBox>(kEdit, u"Combo1"_s);
        auto entries = [combo] {
            QStringList out;
            for (int i = 0; i < combo->count(); ++i) out << combo->itemText(i);
            return out;
        };
        QCOMPARE(bank.edit(u"Text6"_s)->text(), u"(E)."_s);
        QCOMPARE(combo->currentText(), u"หมวดจากคลังเก่า"_s);
        QCOMPARE(entries(), EditBank::categories() + QStringList{u"หมวดจากคลังเก่า"_s});

        bank.click(kEdit, u"Command3"_s);
        QCOMPARE(bank.edit(u"Text6"_s)->text(), u"(จ)."_s);
        QCOMPARE(combo->currentText(), EditBank::categories()[1]);
        QCOMPARE(entries(), EditBank::categories());

        bank.click(kEdit, u"Command3"_s);  // no category stored
        QCOMPARE(combo->currentIndex(), -1);
        bank.click(kEdit, u"Command4"_s);
        bank.click(kEdit, u"Command4"_s);
        QCOMPARE(bank.edit(u"Text6"_s)->text(), u"(E)."_s);
        QCOMPARE(combo->currentText(), u"หมวดจากคลังเก่า"_s);
        VELLOQ_VERIFY_DIALOGS(bank.app.dialogs);
    }

    // Plain mode: after the text of the correct choice is edited, the save stores the edited text as the answer.
    void plainSaveKeepsTheEditedCorrectChoice_data() {
        QTest::addColumn<int>("pick");  // 0: the stored answer (choice 1)
        QTest::addColumn<int>("answer");
        QTest::newRow("picked choice 2, edited") << 2 << 2;
        QTest::newRow("stored answer edited") << 0 << 1;
    }
    void plainSaveKeepsTheEditedCorrectChoice() {
        QFETCH(int, pick);
        QFETCH(int, answer);
        EditBank bank(false);
        bank.addItems(2);
        EditItemScreen* screen = bank.openEditScreen();
        if (pick) bank.control<QRadioButton>(kEdit, u"Option%1"_s.arg(pick))->click();
        screen->form()->choice(answer)->setText(u"ตัวเลือกที่แก้แล้ว"_s);
        bank.fillFacts();
        bank.click(kEdit, u"Command1"_s);
        QCOMPARE(bank.app.dialogs.messages(), QStringList{u"แก้ไขเรียบร้อยแล้วในแฟ้มข้อสอบแล้ว"_s});
        QCOMPARE(bank.field(u"001"_s, item::correct).toString(), u"ตัวเลือกที่แก้แล้ว"_s);
        QCOMPARE(bank.field(u"001"_s, item::ans0 + answer - 1).toString(), u"ตัวเลือกที่แก้แล้ว"_s);
        QCOMPARE(screen->answerValue(), u"ตัวเลือกที่แก้แล้ว"_s);
        VELLOQ_VERIFY_DIALOGS(bank.app.dialogs);
    }

    // Ctrl+A and Ctrl+Z belong to the add screen's menus even while a rich-text box, which would select all or
    // undo, has the focus.
    void menuShortcutsWinOverTheFocusedBox() {
        AddFixture f;
        test::ItemFixture items(f.app.db(), f.paths().folder(), f.key(), f.subject);
        QVERIFY(items.add(u"001"_s, u"A"_s));
        QVERIFY(f.open());
        activate(f.screen);
        RichTextBox* choice2 = f.box(u"RichTextBox3"_s);
        choice2->setFocus();
        QTest::keyClicks(choice2, u"abc"_s);
        QCOMPARE(choice2->text(), u"abc"_s);
        QTest::keyClick(choice2, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE((QStringList{f.text(u"Text3"_s), f.text(u"Text5"_s), f.text(u"Text7"_s), f.text(u"Text9"_s)}),
                 (QStringList{u"(A)."_s, u"(B)."_s, u"(C)."_s, u"(D)."_s}));
        QVERIFY(!choice2->textCursor().hasSelection());  // the box did not select all

        RichTextBox* stem = f.box(u"RichTextBox1"_s);
        stem->setFocus();
        QTest::keyClicks(stem, u"xyz"_s);
        f.app.dialogs.answerQuestion(false);
        QTest::keyClick(stem, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(f.app.dialogs.shown().size(), size_t(1));
        QCOMPARE(f.app.dialogs.shown().front().title, u"เรียงตามจุดประสงค์"_s);
        QCOMPARE(items.itemsInTableOrder(), QStringList{u"001=A"_s});
        QCOMPARE(stem->text(), u"xyz"_s);  // nothing undone
        // Keys that are no menu's shortcut still reach the box.
        QTest::keyClick(stem, Qt::Key_Backspace);
        QCOMPARE(stem->text(), u"xy"_s);
        VELLOQ_VERIFY_DIALOGS(f.app.dialogs);
    }
};

QTEST_MAIN(TestItemChecks)
#include "tst_item_checks.moc"
