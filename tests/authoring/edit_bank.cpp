/*
 * Builds a fresh store holding one subject of items and drives the edit screen for tests. The
 * constructor registers the subject and its categories and points the app state at it. addItems
 * then writes each item one of two ways. In file mode it adds content files through ItemFixture
 * and sets choice labels in the record. In plain mode it inserts whole records with inline texts.
 * Reads go back through ItemFixture in file mode or straight to the records. click and trigger
 * call AppFixture::settle after acting, before the caller checks the screen.
 */
#include "edit_bank.h"

#include <QAction>
#include <QtTest>

#include "authoring/edit_item_screen.h"
#include "bank/item_edit_rules.h"
#include "richtext/rich_text_box.h"
#include "store/database.h"
#include "store/record_set.h"

namespace velloq::test {

using namespace Qt::StringLiterals;

// items is built from app and subject, which the header declares before it, so both exist when it
// is constructed. Reordering those members would hand it an unconstructed subject.
EditBank::EditBank(bool fileMode, int subjectNo, const QString& choices)
    : subject{subjectNo, u"ค21101"_s, fileMode ? u"O"_s : u"P"_s, choices},
      items(app.db(), app.store.settings().contentFolder(), app.store.settings().contentKey, subject) {
    app.store.addSubject(subjectNo, subject.nameCode, u"ม.1"_s, subject.kind, u"T"_s, choices);
    // One Osubject row per category. A failed insert fails the test and returns from the
    // constructor before the state is set.
    for (const QString& c : categories())
        QVERIFY(app.db().insertRow(u"Osubject"_s, {u"subject_obj"_s}, {c}).isOk());
    app.state.subject_no = subjectNo;
    app.state.subject_code = subject.nameCode;
}

QStringList EditBank::categories() { return {u"ความรู้ความจำ"_s, u"ความเข้าใจ"_s, u"การนำไปใช้"_s}; }

void EditBank::addItems(int n) {
    for (int i = 1; i <= n; ++i) {
        // Zero-padded to three digits: i = 7 gives "007", i = 12 gives "012". The tag is the bare
        // number.
        const QString number = u"%1"_s.arg(i, 3, 10, QChar(u'0'));
        if (subject.fileMode()) {
            QVERIFY(items.add(number, QString::number(i)));
            setLabels(number);
        } else {
            addPlainItem(number, QString::number(i));
        }
    }
}

void EditBank::setLabels(const QString& number) {
    // Fields and labels pair by index, so only the four labels an0 … an3 are set.
    const int fields[] = {item::an0, item::an1, item::an2, item::an3};
    const QString labels[] = {u"(ก)."_s, u"(ข)."_s, u"(ค)."_s, u"(ง)."_s};
    for (int k = 0; k < 4; ++k) setField(number, fields[k], labels[k]);
}

void EditBank::setField(const QString& number, int ordinal, const QVariant& value) {
    // Filters the subject table on no1. An item that is not stored fails the test before any edit.
    auto rs = app.db().openTable(subject.table(), {equals(u"no1"_s, number)});
    QVERIFY(rs && !rs.value()->eof());
    RecordSet& r = *rs.value();
    // edit, setField and update must run in this order. The value reaches the table only through
    // update.
    QVERIFY(r.edit().isOk());
    QVERIFY(r.setField(ordinal, value).isOk());
    QVERIFY(r.update().isOk());
}

void EditBank::addPlainItem(const QString& number, const QString& tag) {
    // correct holds the same text as choice 1, which makes choice 1 the right answer. Only ans0 …
    // ans3 are written below, so a fifth choice stays unset.
    QStringList fields{u"no1"_s, u"stem"_s, u"correct"_s, u"an0"_s, u"an1"_s, u"an2"_s, u"an3"_s};
    QVariantList values{number, u"stem of "_s + tag, u"choice 1 of "_s + tag, u"(ก)."_s, u"(ข)."_s, u"(ค)."_s,
                        u"(ง)."_s};
    const char* choiceFields[] = {"ans0", "ans1", "ans2", "ans3"};
    for (int k = 1; k <= 4; ++k) {
        fields << QLatin1String(choiceFields[k - 1]);
        values << u"choice %1 of %2"_s.arg(k).arg(tag);
    }
    // On failure the store's status message becomes the test's failure text.
    const Status s = app.db().insertRow(subject.table(), fields, values);
    QVERIFY2(s.isOk(), qPrintable(s.message()));
}

EditItemScreen* EditBank::openEditScreen() { return qobject_cast<EditItemScreen*>(app.show(kEditForm)); }

RichTextBox* EditBank::box(const QString& name) const { return app.control<RichTextBox>(kEditForm, name); }

QLineEdit* EditBank::edit(const QString& name) const { return app.control<QLineEdit>(kEditForm, name); }

// The button is pressed through QTest like a user click, and settle runs before control returns to
// the test.
void EditBank::click(const QString& form, const QString& name) const {
    auto* button = app.control<QPushButton>(form, name);
    QVERIFY2(button, qPrintable(name));
    QTest::mouseClick(button, Qt::LeftButton);
    AppFixture::settle();
}

void EditBank::trigger(const QString& form, const QString& action) const {
    // A missing screen or action fails the test, naming the action.
    Screen* screen = app.host->find(form);
    QVERIFY(screen);
    auto* a = screen->findChild<QAction*>(action);
    QVERIFY2(a, qPrintable(action));
    a->trigger();
    AppFixture::settle();
}

QString EditBank::shownItem() const {
    // The number comes first, then stem, choices 1 … 5 and answer (RichTextBox6 last). Item 1
    // reads "001|stem of 1|…".
    QStringList parts{edit(u"Text1"_s)->text()};
    for (const char* name :
         {"RichTextBox1", "RichTextBox2", "RichTextBox3", "RichTextBox4", "RichTextBox5", "RichTextBox7", "RichTextBox6"})
        parts << box(QLatin1String(name))->text();
    return parts.join(u'|');
}

QStringList EditBank::itemsInTableOrder() const {
    // In plain mode the tag is cut from the stem text. mid(8) drops the eight characters of "stem
    // of ", so "stem of 3" on item 003 gives "003=3".
    if (subject.fileMode()) return items.itemsInTableOrder();
    QStringList out;
    auto table = items.db.openTable(subject.table());
    if (!table) return out;
    for (RecordSet& r = *table.value(); !r.eof(); r.moveNext())
        out << r.text(item::no1) + u'=' + r.text(item::stem).mid(8);
    return out;
}

QVariant EditBank::field(const QString& number, int ordinal) const {
    auto rs = items.db.openTable(subject.table(), {equals(u"no1"_s, number)});
    // No matching record gives a null QVariant, not an error.
    if (!rs || rs.value()->eof()) return QVariant();
    return rs.value()->field(ordinal);
}

void EditBank::fillFacts() const {
    // n starts at 11 and advances only for number boxes: the first gets "0.11", the next "0.12".
    // The objective box gets fixed text and uses no number. Text2 is then set to "4".
    int n = 11;
    for (const FieldBox& b : editStatisticsBoxes()) {
        QLineEdit* e = edit(QLatin1String(b.box));
        QVERIFY2(e, b.box);
        e->setText(b.field == item::objtext ? u"objective text"_s : u"0.%1"_s.arg(n++));
    }
    edit(u"Text2"_s)->setText(u"4"_s);
}

}  // namespace velloq::test
