#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include "app_fixture.h"
#include "bank/subject.h"
#include "item_fixture.h"

namespace velloq {
class ItemSelectionScreen;
}

namespace velloq::test {

// The whole program on a fresh store with one multiple-choice subject whose items live in enciphered content files,
// logged in as a controller with the subject chosen, for the screens that draw items into the selection screen.
class AssemblyBank {
  public:
    // `categories`: the rows of the category table, in order.
    explicit AssemblyBank(const QStringList& categories = defaultCategories());
    static QStringList defaultCategories();

    // Adds item `number` of objective `objective` with item P, R and category as given (a null QVariant stores
    // Null). Every choice statistic is set too, so that the selection screen shows the item without a notice.
    void addItem(int number, int objective, const QVariant& p, const QVariant& r = QStringLiteral("0.4"),
                 const QVariant& category = QVariant(), const QString& objectiveText = QString());

    // Opens the selection screen as the main menu does (it shows no dialog for these items).
    void openSelection();
    ItemSelectionScreen* selection() const;
    // Clicks a button of a loaded screen and lets the events run.
    void click(const QString& form, const QString& button) const;
    template <typename T>
    T* control(const QString& form, const QString& name) const {
        return app.control<T>(form, name);
    }
    // A field of the stored item with that number (Null when there is none).
    QVariant field(const QString& number, int ordinal) const;

    AppFixture app;
    Subject subject;
    ItemFixture items;
};

// "007" for 7.
QString itemNumber(int n);

}  // namespace velloq::test
