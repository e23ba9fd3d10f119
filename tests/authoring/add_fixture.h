#pragma once

// The add screen of one subject on a real store and content folder, driven as a teacher drives it.
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <memory>

#include "app_fixture.h"
#include "authoring/add_item_screen.h"
#include "bank/subject.h"
#include "content/content_paths.h"
#include "platform/settings.h"
#include "richtext/rich_text_box.h"
#include "store/database.h"
#include "store/record_set.h"

namespace velloq::test {

using namespace Qt::StringLiterals;

inline const QString kAddForm = u"Form13"_s;

// A controller on the add screen of one subject, with two categories in Osubject.
class AddFixture {
  public:
    explicit AddFixture(int subjectNo = 12, const QString& kind = u"O"_s, const QString& choices = u"4"_s) {
        app.store.addSubject(subjectNo, u"ค21101"_s, u"ม.1"_s, kind, u"T"_s, choices);
        for (const QString& c : {u"ความรู้ความจำ"_s, u"ความเข้าใจ"_s, u"ความรู้ความจำ"_s})
            QVERIFY(app.db().insertRow(u"Osubject"_s, {u"subject_obj"_s}, {c}).isOk());
        app.state.user_role = true;
        app.state.subject_no = subjectNo;
        subject = Subject{subjectNo, u"ค21101"_s, kind, choices};
    }

    AddItemScreen* open() {
        screen = qobject_cast<AddItemScreen*>(app.show(kAddForm));
        return screen;
    }
    template <typename T = QLineEdit>
    T* control(const QString& name) const {
        return app.control<T>(kAddForm, name);
    }
    RichTextBox* box(const QString& name) const { return control<RichTextBox>(name); }
    QString text(const QString& name) const { return control<QLineEdit>(name)->text(); }
    void type(const QString& name, const QString& text) const { control<QLineEdit>(name)->setText(text); }
    void click(const QString& name) const { control<QPushButton>(name)->click(); }
    void trigger(const QString& action) const {
        QAction* a = screen->findChild<QAction*>(action);
        QVERIFY2(a, qPrintable(action));
        a->trigger();
    }
    ContentPaths paths() { return ContentPaths(app.store.settings().contentFolder()); }
    QString key() { return app.store.settings().contentKey; }

    // Fills stem and choices (index 0 the stem, 1 … 5 the choices; a missing entry stays empty) and picks `picked`.
    void fill(const QStringList& texts, int picked) const {
        const QString boxes[] = {u"RichTextBox1"_s, u"RichTextBox2"_s, u"RichTextBox3"_s,
                                 u"RichTextBox4"_s, u"RichTextBox5"_s, u"RichTextBox7"_s};
        for (int i = 0; i < 6; ++i) box(boxes[i])->setText(texts.value(i));
        if (picked > 0) control<QRadioButton>(u"Option%1"_s.arg(picked))->click();
    }

    // The one record of the subject with that number.
    std::unique_ptr<RecordSet> record(const QString& number) {
        auto rs = app.db().openTable(subject.table(), {equals(u"no1"_s, number)});
        if (!rs || rs.value()->eof()) return nullptr;
        return std::move(rs.value());
    }
    QStringList contentFiles() { return QDir(paths().folder()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

    AppFixture app;
    Subject subject;
    AddItemScreen* screen = nullptr;
};

}  // namespace velloq::test
