#pragma once

#include <QListWidget>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

#include "app_fixture.h"
#include "bank/subject.h"
#include "item_fixture.h"

namespace velloq {
class ItemSelectionScreen;
class RichTextBox;
}  // namespace velloq

namespace velloq::test {

inline const QString kSelectionForm = QStringLiteral("Form1");

// The whole program on a fresh store with one subject for the selection screen. File-mode items carry enciphered
// content files whose texts name the item ("stem of 3", "choice 2 of 3"); plain-mode items carry the same texts in
// their records. A controller is logged in unless a test says otherwise.
class SelectionBank {
public:
    // kind: the subject's tag1 ("O", "T", "S" file mode, anything else plain mode); choices: tag3.
    explicit SelectionBank(const QString& kind = QStringLiteral("O"), const QString& choices = QStringLiteral("5"),
                           int subjectNo = 12);

    // Items "001" … n tagged "1" … n, with the labels "(ก)." … "(จ).", the category "ความเข้าใจ", full statistics
    // (statisticsOf) and the objective `objectiveOf(k)` with the text "จุดประสงค์ที่ k" (objective 1 when not given).
    void addItems(int n, const std::function<int(int)>& objectiveOf = {});
    // The statistics item k gets: pbi1, p1, … pbi6, p6 as "0.21" … "0.32" for item 1, "0.31" … for item 2.
    static QVariantList statisticsOf(int k);
    // Sets fields of the stored item with that number, by name, through one bound statement.
    void setFields(const QString& number, const QStringList& fields, const QVariantList& values);
    QVariant field(const QString& number, const QString& name) const;

    ItemSelectionScreen* open();
    ItemSelectionScreen* screen() const;
    template <typename T>
    T* control(const QString& name) const {
        return app.control<T>(kSelectionForm, name);
    }
    QPushButton* button(const QString& name) const { return control<QPushButton>(name); }
    RichTextBox* box(const QString& name) const;
    void click(const QString& name) const;
    void doubleClick(const QString& list, int row) const;
    // The texts of a list's entries.
    QStringList entries(const QString& list) const;
    QString count() const;

    AppFixture app;
    Subject subject;
    ItemFixture items;
};

}  // namespace velloq::test
