#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <deque>
#include <vector>

#include "platform/dialogs.h"

namespace velloq::test {

// The Dialogs double: records every dialog shown and answers from a queue. A dialog that finds no answer of its
// kind at the front of the queue is unexpected: it is recorded in failures() and answered with "cancel".
// Messages need no answer unless one is queued for them.
class ScriptedDialogs final : public Dialogs {
public:
    enum class Kind { Message, Question, Input, Password, OpenFile, SaveFile, Folder, Font, Color, Print };

    struct Shown {
        Kind kind;
        QString text;
        QString title;
        Icon icon = Icon::None;
        QString initial = {};  // the text an input box, or the folder a folder chooser, opened with
    };

    // Queue the answer for the next dialog of that kind.
    void answerQuestion(bool ok) { m_queue.push_back({Kind::Question, ok}); }
    void answerInput(const QString& text) { m_queue.push_back({Kind::Input, text}); }
    void cancelInput() { m_queue.push_back({Kind::Input, QVariant()}); }
    void answerPassword(const QString& text) { m_queue.push_back({Kind::Password, text}); }
    void cancelPassword() { m_queue.push_back({Kind::Password, QVariant()}); }
    void answerOpenFile(const QString& path) { m_queue.push_back({Kind::OpenFile, path}); }
    void answerSaveFile(const QString& path) { m_queue.push_back({Kind::SaveFile, path}); }
    void answerFolder(const QString& path) { m_queue.push_back({Kind::Folder, path}); }
    void answerFont(const QFont& f) { m_queue.push_back({Kind::Font, f}); }
    void answerColor(const QColor& c) { m_queue.push_back({Kind::Color, c}); }
    void answerPrint(bool ok) { m_queue.push_back({Kind::Print, ok}); }

    const std::vector<Shown>& shown() const { return m_shown; }
    QStringList messages() const;  // texts of the message boxes, in order
    QString lastMessage() const;
    QStringList inputDefaults() const;  // the texts the input boxes opened with, in order
    bool queueEmpty() const { return m_queue.empty(); }
    const QStringList& failures() const { return m_failures; }
    void clear();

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

private:
    struct Answer {
        Kind kind;
        QVariant value;
    };
    QVariant take(Kind kind, const QString& what);

    std::deque<Answer> m_queue;
    std::vector<Shown> m_shown;
    QStringList m_failures;
};

}  // namespace velloq::test

// Fails the current test when the dialog script was not used up or a dialog came unexpectedly.
#define VELLOQ_VERIFY_DIALOGS(d)                                                        \
    do {                                                                                \
        QVERIFY2((d).failures().isEmpty(), qPrintable((d).failures().join(u'\n')));     \
        QVERIFY2((d).queueEmpty(), "dialog answers left unused");                       \
    } while (false)
