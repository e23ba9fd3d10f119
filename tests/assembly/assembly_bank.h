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

// Passes every dialog on to the scripted double and keeps the texts the input boxes were opened with, which the
// double itself does not record.
class InputRecordingDialogs final : public Dialogs {
  public:
    explicit InputRecordingDialogs(ScriptedDialogs& script) : m_script(script) {}
    const QStringList& inputDefaults() const { return m_defaults; }

    void message(QWidget* parent, const QString& text, const QString& title, Icon icon) override {
        m_script.message(parent, text, title, icon);
    }
    bool question(QWidget* parent, const QString& text, const QString& title) override {
        return m_script.question(parent, text, title);
    }
    std::optional<QString> input(QWidget* parent, const QString& prompt, const QString& title,
                                 const QString& initial) override {
        m_defaults << initial;
        return m_script.input(parent, prompt, title, initial);
    }
    QString openFile(QWidget* parent, const QString& title, const QString& filter, const QString& folder) override {
        return m_script.openFile(parent, title, filter, folder);
    }
    QString saveFile(QWidget* parent, const QString& title, const QString& filter, const QString& folder) override {
        return m_script.saveFile(parent, title, filter, folder);
    }
    std::optional<QFont> font(QWidget* parent, const QFont& initial) override { return m_script.font(parent, initial); }
    std::optional<QColor> color(QWidget* parent, const QColor& initial) override {
        return m_script.color(parent, initial);
    }
    bool print(QWidget* parent, const QString& title) override { return m_script.print(parent, title); }

  private:
    ScriptedDialogs& m_script;
    QStringList m_defaults;
};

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
    InputRecordingDialogs dialogs{app.dialogs};  // what the screens use: app.dialogs with the input defaults kept
    Subject subject;
    ItemFixture items;
};

// "007" for 7.
QString itemNumber(int n);

}  // namespace velloq::test
