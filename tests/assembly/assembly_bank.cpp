/*
 * Builds the AssemblyBank fixture over a full AppFixture. The constructor adds subject 12 to the
 * store and fills the category table, then writes the controller role and that subject into the
 * app state for the screens to read. addItem adds an item through ItemFixture, then reopens its
 * row by no1 to write the item and choice statistics. openSelection shows the selection screen,
 * after which selection(), click and field inspect and drive it. Calls run in that order:
 * construct, add items, open the screen, then click and read fields.
 */
#include "assembly_bank.h"

#include <QPushButton>
#include <QtTest>

#include "assembly/item_selection_screen.h"
#include "store/database.h"
#include "store/record_set.h"
#include "ui/screen_names.h"

namespace velloq::test {

using namespace Qt::StringLiterals;

// Zero-pads to at least three decimal digits; QString::arg treats the width as a minimum. For
// example, 42 gives "042" and 1234 gives "1234".
QString itemNumber(int n) { return u"%1"_s.arg(n, 3, 10, QChar(u'0')); }

// items takes app.db() and subject, so it depends on app and subject being declared before it in
// the class.
AssemblyBank::AssemblyBank(const QStringList& categories)
    : subject{12, u"ค21101"_s, u"O"_s, u"4"_s},
      items(app.db(), app.store.settings().contentFolder(), app.store.settings().contentKey, subject) {
    app.store.addSubject(subject.no, subject.nameCode, u"ม.1"_s, subject.kind, u"T"_s, subject.choices);
    // Categories are inserted in list order, one Osubject row each.
    for (const QString& c : categories) QVERIFY(app.db().insertRow(u"Osubject"_s, {u"subject_obj"_s}, {c}).isOk());
    // These state fields mirror the chosen subject. Screens opened later read them instead of
    // asking the user to choose.
    app.state.user_role = true;
    app.state.subject_no = subject.no;
    app.state.subject_code = subject.nameCode;
    app.state.choice_count = subject.choices;
}

QStringList AssemblyBank::defaultCategories() { return {u"ความรู้ความจำ"_s, u"ความเข้าใจ"_s, u"การนำไปใช้"_s}; }

void AssemblyBank::addItem(int number, int objective, const QVariant& p, const QVariant& r, const QVariant& category,
                           const QString& objectiveText) {
    const QString no = itemNumber(number);
    // items.add stores the row under the padded number and the objective. The row is then reopened
    // by no1, and an empty result fails the test.
    QVERIFY(items.add(no, QString::number(number), objective));
    auto rs = app.db().openTable(subject.table(), {equals(u"no1"_s, no)});
    QVERIFY(rs && !rs.value()->eof());
    RecordSet& record = *rs.value();
    QVERIFY(record.edit().isOk());
    // An empty objectiveText falls back to a default text that ends with the objective number;
    // objective 3 gives text ending in 3.
    const QString text = objectiveText.isEmpty() ? u"จุดประสงค์ข้อ %1"_s.arg(objective) : objectiveText;
    // The caller's P and R go into p1 and pbi1. Choices 2 to 5 always get 0.2 and 0.3. Every value
    // is written by field ordinal inside one edit.
    const std::pair<int, QVariant> values[] = {{item::p1, p},
                                               {item::pbi1, r},
                                               {item::nonum, objective},
                                               {item::objtext, text},
                                               {item::ana_detail1, category},
                                               {item::pbi2, u"0.2"_s},
                                               {item::p2, u"0.3"_s},
                                               {item::pbi3, u"0.2"_s},
                                               {item::p3, u"0.3"_s},
                                               {item::pbi4, u"0.2"_s},
                                               {item::p4, u"0.3"_s},
                                               {item::pbi5, u"0.2"_s},
                                               {item::p5, u"0.3"_s}};
    // Each setField is checked. All the values are committed together by the single update that
    // follows.
    for (const auto& [ordinal, value] : values) QVERIFY(record.setField(ordinal, value).isOk());
    QVERIFY(record.update().isOk());
}

// settle lets queued events run before the screen is looked up. If a dialog opened, the failure
// message shows that dialog's last text.
void AssemblyBank::openSelection() {
    QVERIFY(app.show(screens::itemSelection));
    AppFixture::settle();
    QVERIFY(selection());
    QVERIFY2(app.dialogs.shown().empty(), qPrintable(app.dialogs.lastMessage()));
}

ItemSelectionScreen* AssemblyBank::selection() const {
    return app.host->findAs<ItemSelectionScreen>(screens::itemSelection);
}

// The button must be visible and enabled, so a button the screen has hidden or disabled fails the
// test instead of the click being lost.
void AssemblyBank::click(const QString& form, const QString& button) const {
    auto* b = app.control<QPushButton>(form, button);
    QVERIFY2(b, qPrintable(form + u'.' + button));
    QVERIFY2(b->isVisible() && b->isEnabled(), qPrintable(form + u'.' + button));
    QTest::mouseClick(b, Qt::LeftButton);
    AppFixture::settle();
}

// Returns a null QVariant when the table cannot be opened or no row has that no1. number must
// already be padded, as itemNumber gives it.
QVariant AssemblyBank::field(const QString& number, int ordinal) const {
    auto rs = items.db.openTable(subject.table(), {equals(u"no1"_s, number)});
    if (!rs || rs.value()->eof()) return {};
    return rs.value()->field(ordinal);
}

}  // namespace velloq::test
