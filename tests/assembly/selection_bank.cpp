/*
 * Sets up one subject in a fresh store, fills it with items whose texts and statistics follow from
 * their index, and drives the selection form by control name. The constructor registers the
 * subject and makes it the app's current one. addItems writes every item inside one transaction:
 * in file mode through the item fixture followed by an UPDATE, in plain mode as one full row.
 * field reads a stored value back. click, doubleClick and open each call AppFixture::settle before
 * returning, so the screen has reacted by the time a test looks at it.
 */
#include "selection_bank.h"

#include <QLabel>
#include <QtTest>

#include "assembly/item_selection_screen.h"
#include "richtext/rich_text_box.h"
#include "store/database.h"
#include "store/record_set.h"

namespace velloq::test {

using namespace Qt::StringLiterals;

namespace {
// Pairs pbiN with pN for N = 1 … 6, the same order in which statisticsOf yields its twelve values,
// so appending both lists keeps names and values aligned.
const QStringList kStatFields{u"pbi1"_s, u"p1"_s, u"pbi2"_s, u"p2"_s, u"pbi3"_s, u"p3"_s,
                              u"pbi4"_s, u"p4"_s, u"pbi5"_s, u"p5"_s, u"pbi6"_s, u"p6"_s};
}

// items is built from app's store and settings and from subject, so it depends on app and subject
// being declared before it, since members initialise in declaration order.
SelectionBank::SelectionBank(const QString& kind, const QString& choices, int subjectNo)
    : subject{subjectNo, u"ค21101"_s, kind, choices},
      items(app.db(), app.store.settings().contentFolder(), app.store.settings().contentKey, subject) {
    app.store.addSubject(subjectNo, subject.nameCode, u"ม.1"_s, kind, u"T"_s, choices);
    // From here on, screens opened through app work on this subject.
    app.state.subject_no = subjectNo;
    app.state.subject_code = subject.nameCode;
    app.state.choice_count = choices;
    app.state.user_role = true;
}

// Values repeat every 8 items: item 8 gives (0 + 1) × 10 + i, which is "0.11" … "0.22", and item 9
// gives the same values as item 1.
QVariantList SelectionBank::statisticsOf(int k) {
    QVariantList out;
    // Typed texts, as the item screens store them: "0.21" … "0.32" for item 1.
    for (int i = 1; i <= 12; ++i) out << u"0.%1"_s.arg((k % 8 + 1) * 10 + i);
    return out;
}

void SelectionBank::addItems(int n, const std::function<int(int)>& objectiveOf) {
    Transaction tx(app.db());
    for (int k = 1; k <= n; ++k) {
        // Three digits, zero-padded: item 7 is "007" with tag "7".
        const QString number = u"%1"_s.arg(k, 3, 10, QChar(u'0'));
        const QString tag = QString::number(k);
        const int objective = objectiveOf ? objectiveOf(k) : 1;
        QStringList fields{u"an0"_s, u"an1"_s, u"an2"_s, u"an3"_s, u"an4"_s, u"objtext"_s, u"ana_detail1"_s};
        QVariantList values{u"(ก)."_s,     u"(ข)."_s, u"(ค)."_s, u"(ง)."_s, u"(จ)."_s, u"จุดประสงค์ที่ %1"_s.arg(objective),
                            u"ความเข้าใจ"_s};
        fields << kStatFields;
        values << statisticsOf(k);
        // File mode creates the item through the fixture and then overwrites the listed fields on
        // its row. Plain mode adds number, stem, objective and four choices, and writes everything
        // in a single insert.
        if (subject.fileMode()) {
            QVERIFY(items.add(number, tag, objective));
            setFields(number, fields, values);
        } else {
            fields << u"no1"_s << u"stem"_s << u"nonum"_s << u"ans0"_s << u"ans1"_s << u"ans2"_s << u"ans3"_s;
            values << number << u"stem of "_s + tag << objective;
            for (int c = 1; c <= 4; ++c) values << u"choice %1 of %2"_s.arg(c).arg(tag);
            const Status s = app.db().insertRow(subject.table(), fields, values);
            QVERIFY2(s.isOk(), qPrintable(s.message()));
        }
    }
    QVERIFY(tx.commit().isOk());
}

void SelectionBank::setFields(const QString& number, const QStringList& fields, const QVariantList& values) {
    QStringList sets;
    // For fields {a, b} this builds "UPDATE t SET a = ?, b = ? WHERE no1 = ?", with the values
    // bound in order and the number last; values must match fields one for one.
    for (const QString& f : fields) sets << f + u" = ?"_s;
    QVariantList params = values;
    params << number;
    const Status s =
        app.db().exec(u"UPDATE %1 SET %2 WHERE no1 = ?"_s.arg(subject.table(), sets.join(u", "_s)), params);
    QVERIFY2(s.isOk(), qPrintable(s.message()));
}

QVariant SelectionBank::field(const QString& number, const QString& name) const {
    auto rs = items.db.openTable(subject.table(), {equals(u"no1"_s, number)});
    // A null QVariant stands both for a table that could not be opened and for a number with no
    // row.
    if (!rs || rs.value()->eof()) return QVariant();
    return rs.value()->field(name);
}

ItemSelectionScreen* SelectionBank::open() {
    auto* s = qobject_cast<ItemSelectionScreen*>(app.show(kSelectionForm));
    AppFixture::settle();
    return s;
}

ItemSelectionScreen* SelectionBank::screen() const { return app.host->findAs<ItemSelectionScreen>(kSelectionForm); }

RichTextBox* SelectionBank::box(const QString& name) const { return control<RichTextBox>(name); }

void SelectionBank::click(const QString& name) const {
    QPushButton* b = button(name);
    QVERIFY2(b, qPrintable(name));
    QVERIFY2(b->isVisible() && b->isEnabled(), qPrintable(name));
    QTest::mouseClick(b, Qt::LeftButton);
    AppFixture::settle();
}

void SelectionBank::doubleClick(const QString& list, int row) const {
    auto* w = control<QListWidget>(list);
    QVERIFY2(w && w->item(row), qPrintable(list));
    w->scrollToItem(w->item(row));
    const QPoint at = w->visualItemRect(w->item(row)).center();
    // A double-click as the mouse makes it: a click, then the second press that the view takes as a double-click.
    QTest::mouseClick(w->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(w->viewport(), Qt::LeftButton, {}, at);
    AppFixture::settle();
}

QStringList SelectionBank::entries(const QString& list) const {
    QStringList out;
    auto* w = control<QListWidget>(list);
    // A missing list gives an empty result rather than a failure.
    for (int i = 0; w && i < w->count(); ++i) out << w->item(i)->text();
    return out;
}

QString SelectionBank::count() const { return control<QLabel>(u"Label1"_s)->text(); }

}  // namespace velloq::test
