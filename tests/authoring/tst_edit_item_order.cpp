// The edit screen over a bank whose rows are not stored in item-number order, as a bank written by the old program
// may be, and as ordering by objective leaves one (it renumbers the rows where they stand). The walk, the ordering
// and the delete follow the item numbers, and every number shows its own content files.
#include <QtTest>

#include "authoring/edit_item_screen.h"
#include "edit_bank.h"
#include "richtext/rich_text_box.h"

using namespace velloq;
using namespace Qt::StringLiterals;
using velloq::test::EditBank;
using velloq::test::kEditForm;

namespace {
// The shown item as "number=tag", the tag read from the text of the stem box ("stem of B" → "B").
QString shownStem(const EditBank& bank) {
    const QString stem = bank.box(u"RichTextBox1"_s)->text();
    const QString tag = stem.startsWith(u"stem of "_s) ? stem.mid(8) : u"<"_s + stem + u'>';
    return bank.edit(u"Text1"_s)->text() + u'=' + tag;
}

// Stores the items "number=tag" in the order given, each with its enciphered stem and choice files; the objective
// of each is the number after the tag (":3"), 0 when there is none.
void store(EditBank& bank, const QStringList& rows) {
    for (const QString& row : rows) {
        const QString number = row.section(u'=', 0, 0);
        const QString tag = row.section(u'=', 1).section(u':', 0, 0);
        QVERIFY(bank.items.add(number, tag, row.section(u':', 1).toInt()));
        bank.setLabels(number);
    }
}

// Walks from the shown item to the last with the next button and returns what each step showed.
QStringList walkToTheEnd(EditBank& bank) {
    QStringList seen{shownStem(bank)};
    const qsizetype before = bank.app.dialogs.messages().size();
    for (int step = 0; step < 10 && bank.app.dialogs.messages().size() == before; ++step) {
        bank.click(kEditForm, u"Command3"_s);
        if (bank.app.dialogs.messages().size() == before) seen << shownStem(bank);
    }
    return seen;
}
}  // namespace

class TestEditItemOrder : public QObject {
    Q_OBJECT

private slots:
    void walksInNumberOrder() {
        EditBank bank(true);
        store(bank, {u"003=C"_s, u"001=A"_s, u"002=B"_s});
        QCOMPARE(bank.items.itemsInTableOrder(), (QStringList{u"003=C"_s, u"001=A"_s, u"002=B"_s}));
        bank.openEditScreen();
        QCOMPARE(bank.shownItem(),
                 u"001|stem of A|choice 1 of A|choice 2 of A|choice 3 of A|choice 4 of A|"
                 u"choice 5 of A|choice 1 of A"_s);
        QCOMPARE(walkToTheEnd(bank), (QStringList{u"001=A"_s, u"002=B"_s, u"003=C"_s}));
        QCOMPARE(bank.app.dialogs.messages(), QStringList{u"ข้อสุดท้าย"_s});
        bank.click(kEditForm, u"Command4"_s);
        QCOMPARE(shownStem(bank), u"002=B"_s);
        bank.click(kEditForm, u"Command4"_s);
        QCOMPARE(shownStem(bank), u"001=A"_s);
        bank.click(kEditForm, u"Command4"_s);
        QCOMPARE(bank.app.dialogs.messages(), (QStringList{u"ข้อสุดท้าย"_s, u"ข้อแรกแล้ว"_s}));
        QCOMPARE(shownStem(bank), u"001=A"_s);
        VELLOQ_VERIFY_DIALOGS(bank.app.dialogs);
    }

    // The add screen's ordering gives C (objective 1) the number 001 in the row that held 003, and A (objective 3)
    // the number 003 in the row that held 001: the rows are now 001, 003, 002 in table order.
    void walksInNumberOrderAfterOrderingByObjective() {
        EditBank bank(true);
        store(bank, {u"003=C:1"_s, u"001=A:3"_s, u"002=B:2"_s});
        bank.app.show(u"Form13"_s);
        bank.app.dialogs.answerQuestion(true);
        bank.trigger(u"Form13"_s, u"mbeo1"_s);
        QCOMPARE(bank.app.dialogs.messages(), QStringList{u"เรียบร้อยแล้ว"_s});
        QCOMPARE(bank.items.itemsInTableOrder(), (QStringList{u"001=C"_s, u"003=A"_s, u"002=B"_s}));
        bank.app.host->hide(u"Form13"_s);

        bank.openEditScreen();
        QCOMPARE(walkToTheEnd(bank), (QStringList{u"001=C"_s, u"002=B"_s, u"003=A"_s}));
        // The choices and the answer came along with the stem.
        QCOMPARE(bank.shownItem(),
                 u"003|stem of A|choice 1 of A|choice 2 of A|choice 3 of A|choice 4 of A|"
                 u"choice 5 of A|choice 1 of A"_s);
        // Found by number, each item is its own too.
        bank.app.dialogs.answerInput(u"2"_s);
        bank.trigger(kEditForm, u"search2"_s);
        QCOMPARE(shownStem(bank), u"002=B"_s);
        VELLOQ_VERIFY_DIALOGS(bank.app.dialogs);
    }

    // After a delete the screen shows the item that took the deleted number, or the new last item when the last
    // number went; the walk goes on in number order over the renumbered items.
    void deleteShowsTheItemInItsPlace_data() {
        QTest::addColumn<QString>("deleted");
        QTest::addColumn<QStringList>("shownThenWalked");
        QTest::newRow("001, stored second") << u"1"_s << QStringList{u"001=B"_s, u"002=C"_s};
        QTest::newRow("002, stored last") << u"2"_s << QStringList{u"002=C"_s};
        QTest::newRow("003, stored first") << u"3"_s << QStringList{u"002=B"_s};
    }
    void deleteShowsTheItemInItsPlace() {
        QFETCH(QString, deleted);
        QFETCH(QStringList, shownThenWalked);
        EditBank bank(true);
        store(bank, {u"003=C"_s, u"001=A"_s, u"002=B"_s});
        bank.openEditScreen();
        bank.app.dialogs.answerInput(deleted);
        bank.trigger(kEditForm, u"search2"_s);
        bank.app.dialogs.answerQuestion(true);
        bank.click(kEditForm, u"Command2"_s);
        QCOMPARE(bank.app.dialogs.messages(), QStringList{u"ลบข้อมูลแล้ว"_s});
        QCOMPARE(walkToTheEnd(bank), shownThenWalked);
        QCOMPARE(bank.app.dialogs.messages(), (QStringList{u"ลบข้อมูลแล้ว"_s, u"ข้อสุดท้าย"_s}));
        // Every remaining item, walked back from the end, shows its own stem and choices.
        QStringList remaining = bank.items.itemsInNumberOrder();
        QCOMPARE(remaining.size(), 2);
        for (qsizetype i = remaining.size() - 1; i >= 0; --i) {
            QCOMPARE(shownStem(bank), remaining[i]);
            const QString tag = remaining[i].section(u'=', 1);
            QCOMPARE(bank.box(u"RichTextBox3"_s)->text(), u"choice 2 of "_s + tag);
            if (i > 0) bank.click(kEditForm, u"Command4"_s);
        }
        VELLOQ_VERIFY_DIALOGS(bank.app.dialogs);
    }
};

QTEST_MAIN(TestEditItemOrder)
#include "tst_edit_item_order.moc"
