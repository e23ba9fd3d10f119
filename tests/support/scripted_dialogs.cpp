/*
 * Plays the dialog service for tests: each call first logs what was shown, then, except for
 * message boxes, takes its answer from the front of a queue through take(). Answers must be queued
 * in the order the dialogs appear. A dialog that finds an answer of another kind, or none at all,
 * is logged as a failure and answered as cancelled.
 */
#include "scripted_dialogs.h"

namespace velloq::test {

QStringList ScriptedDialogs::messages() const {
    QStringList out;
    for (const Shown& s : m_shown)
        if (s.kind == Kind::Message) out << s.text;
    return out;
}

// Folder choosers also store their start folder in `initial`, but only input boxes are collected
// here.
QStringList ScriptedDialogs::inputDefaults() const {
    QStringList out;
    for (const Shown& s : m_shown)
        if (s.kind == Kind::Input) out << s.initial;
    return out;
}

QString ScriptedDialogs::lastMessage() const {
    const QStringList all = messages();
    return all.isEmpty() ? QString() : all.last();
}

// Clearing the queue, the log and the failures together lets a test start a new script partway
// through.
void ScriptedDialogs::clear() {
    m_queue.clear();
    m_shown.clear();
    m_failures.clear();
}

// Only the front answer is checked, and a mismatch leaves it queued. With [Question, Input]
// queued, an input box that comes first fails, and the question answer is still waiting.
QVariant ScriptedDialogs::take(Kind kind, const QString& what) {
    if (m_queue.empty() || m_queue.front().kind != kind) {
        m_failures << QStringLiteral("unexpected dialog: ") + what;
        // An invalid QVariant reads as false, an empty string, or nullopt in the callers, so an
        // unexpected dialog behaves as cancelled.
        return QVariant();
    }
    QVariant v = m_queue.front().value;
    m_queue.pop_front();
    return v;
}

void ScriptedDialogs::message(QWidget*, const QString& text, const QString& title, Icon icon) {
    // Message boxes are only logged and never use a queued answer.
    m_shown.push_back({Kind::Message, text, title, icon});
}

bool ScriptedDialogs::question(QWidget*, const QString& text, const QString& title) {
    // The dialog is logged before its answer is taken, so shown() lists it even when it was
    // unexpected.
    m_shown.push_back({Kind::Question, text, title, Icon::Question});
    return take(Kind::Question, QStringLiteral("question: ") + text).toBool();
}

std::optional<QString> ScriptedDialogs::input(QWidget*, const QString& prompt, const QString& title,
                                              const QString& initial) {
    m_shown.push_back({Kind::Input, prompt, title, Icon::None, initial});
    QVariant v = take(Kind::Input, QStringLiteral("input: ") + prompt);
    // cancelInput queues an invalid QVariant, so a cancel and an unexpected box both give nullopt,
    // while an empty-string answer still gives "".
    if (!v.isValid()) return std::nullopt;
    return v.toString();
}

std::optional<QString> ScriptedDialogs::password(QWidget*, const QString& prompt, const QString& title) {
    m_shown.push_back({Kind::Password, prompt, title, Icon::None});
    QVariant v = take(Kind::Password, QStringLiteral("password: ") + prompt);
    if (!v.isValid()) return std::nullopt;
    return v.toString();
}

QString ScriptedDialogs::openFile(QWidget*, const QString& title, const QString&, const QString&) {
    m_shown.push_back({Kind::OpenFile, QString(), title, Icon::None});
    // A missing or mismatched answer gives an empty path.
    return take(Kind::OpenFile, QStringLiteral("open file: ") + title).toString();
}

QString ScriptedDialogs::saveFile(QWidget*, const QString& title, const QString&, const QString&) {
    m_shown.push_back({Kind::SaveFile, QString(), title, Icon::None});
    return take(Kind::SaveFile, QStringLiteral("save file: ") + title).toString();
}

QString ScriptedDialogs::folder(QWidget*, const QString& title, const QString& start) {
    m_shown.push_back({Kind::Folder, QString(), title, Icon::None, start});
    return take(Kind::Folder, QStringLiteral("folder: ") + title).toString();
}

std::optional<QFont> ScriptedDialogs::font(QWidget*, const QFont&) {
    m_shown.push_back({Kind::Font, QString(), QString(), Icon::None});
    QVariant v = take(Kind::Font, QStringLiteral("font"));
    if (!v.isValid()) return std::nullopt;
    return v.value<QFont>();
}

std::optional<QColor> ScriptedDialogs::color(QWidget*, const QColor&) {
    m_shown.push_back({Kind::Color, QString(), QString(), Icon::None});
    QVariant v = take(Kind::Color, QStringLiteral("colour"));
    if (!v.isValid()) return std::nullopt;
    return v.value<QColor>();
}

bool ScriptedDialogs::print(QWidget*, const QString& title) {
    m_shown.push_back({Kind::Print, QString(), title, Icon::None});
    return take(Kind::Print, QStringLiteral("print: ") + title).toBool();
}

}  // namespace velloq::test
