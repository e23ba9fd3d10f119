#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

namespace velloq {

// Every message box, question, input box and common dialog of the program goes through this interface, so that
// tests can answer them from a script.
class Dialogs {
public:
    enum class Icon { None, Information, Warning, Critical, Question };

    virtual ~Dialogs() = default;

    // A modal message with an OK button.
    virtual void message(QWidget* parent, const QString& text, const QString& title = QString(),
                         Icon icon = Icon::None) = 0;
    // An OK/Cancel question with the question icon; true for OK.
    virtual bool question(QWidget* parent, const QString& text, const QString& title = QString()) = 0;
    // An input box; nullopt when cancelled.
    virtual std::optional<QString> input(QWidget* parent, const QString& prompt, const QString& title = QString(),
                                         const QString& initial = QString()) = 0;
    // An input box whose text is hidden as it is typed (a password); nullopt when cancelled.
    virtual std::optional<QString> password(QWidget* parent, const QString& prompt, const QString& title = QString()) = 0;
    // Common dialogs; an empty string / nullopt when cancelled.
    virtual QString openFile(QWidget* parent, const QString& title, const QString& filter,
                             const QString& folder = QString()) = 0;
    virtual QString saveFile(QWidget* parent, const QString& title, const QString& filter,
                             const QString& folder = QString()) = 0;
    // A folder chooser opened on `start`; the chosen folder, or an empty string when cancelled.
    virtual QString folder(QWidget* parent, const QString& title, const QString& start = QString()) = 0;
    virtual std::optional<QFont> font(QWidget* parent, const QFont& initial) = 0;
    virtual std::optional<QColor> color(QWidget* parent, const QColor& initial) = 0;
    // The print dialog; true when the user chose to print.
    virtual bool print(QWidget* parent, const QString& title) = 0;
};

// The production implementation over Qt's dialogs.
class QtDialogs final : public Dialogs {
public:
    void message(QWidget* parent, const QString& text, const QString& title, Icon icon) override;
    bool question(QWidget* parent, const QString& text, const QString& title) override;
    std::optional<QString> input(QWidget* parent, const QString& prompt, const QString& title,
                                 const QString& initial) override;
    std::optional<QString> password(QWidget* parent, const QString& prompt, const QString& title) override;
    QString openFile(QWidget* parent, const QString& title, const QString& filter, const QString& folder) override;
    QString saveFile(QWidget* parent, const QString& title, const QString& filter, const QString& folder) override;
    QString folder(QWidget* parent, const QString& title, const QString& start) override;
    std::optional<QFont> font(QWidget* parent, const QFont& initial) override;
    std::optional<QColor> color(QWidget* parent, const QColor& initial) override;
    bool print(QWidget* parent, const QString& title) override;
};

}  // namespace velloq
