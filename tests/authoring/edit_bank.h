#pragma once

#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "app_fixture.h"
#include "bank/subject.h"
#include "item_fixture.h"

namespace velloq {
class EditItemScreen;
class RichTextBox;
}  // namespace velloq

namespace velloq::test {

inline const QString kEditForm = QStringLiteral("Form14");

// The whole program on a fresh store with one subject of items, for the edit screen and the subject-delete window.
// File-mode items carry enciphered content files whose texts name the item ("stem of 3", "choice 2 of 3"); plain-
// mode items carry the same texts in their records.
class EditBank {
public:
    // The category table holds the texts of categories().
    explicit EditBank(bool fileMode, int subjectNo = 12, const QString& choices = QStringLiteral("5"));
    static QStringList categories();

    // Items "001" … n tagged "1" … n; the correct choice is 1.
    void addItems(int n);
    void addPlainItem(const QString& number, const QString& tag);
    // Gives a file-mode item the choice labels "(ก)." … "(ง).".
    void setLabels(const QString& number);
    // Sets one field of the stored item with that number.
    void setField(const QString& number, int ordinal, const QVariant& value);

    EditItemScreen* openEditScreen();
    template <typename T>
    T* control(const QString& form, const QString& name) const {
        return app.control<T>(form, name);
    }
    RichTextBox* box(const QString& name) const;
    QLineEdit* edit(const QString& name) const;
    void click(const QString& form, const QString& name) const;
    void trigger(const QString& form, const QString& action) const;

    // What the edit screen shows: the number and the texts of stem, choices 1 … 5 and answer, "|"-separated.
    QString shownItem() const;
    // "number=tag" of every item in table order, read from the stem files (file mode) or the records.
    QStringList itemsInTableOrder() const;
    // A field of the item with that number (Null when there is no such item).
    QVariant field(const QString& number, int ordinal) const;
    // Fills the P/R and objective boxes of the edit screen with distinct values ("0.11", "0.12", …).
    void fillFacts() const;

    AppFixture app;
    Subject subject;
    ItemFixture items;
};

}  // namespace velloq::test
