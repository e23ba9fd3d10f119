/*
 * Wraps a ScriptedDialogs so tests can check how dialogs were asked for as well as what they
 * answered. Every call is forwarded to the wrapped double, which supplies the answers. Open-file
 * calls also append their title, filter and folder, while font and colour calls are counted.
 * cancelFont and cancelColour arm a one-shot cancel: the next dialog of that kind returns nothing
 * without reaching the double, and the flag clears itself.
 */
#pragma once

#include <QString>
#include <vector>

#include "platform/dialogs.h"
#include "scripted_dialogs.h"

namespace velloq::test {

// Passes every dialog on to the scripted double and keeps what the open-file dialogs were asked with (title,
// filter, start folder), which the double itself does not record.
class RecordingDialogs final : public Dialogs {
  public:
    // One open-file request as asked, kept in call order in m_openFiles.
    struct OpenFile {
        QString title;
        QString filter;
        QString folder;
    };

    // Only a reference is kept, so the ScriptedDialogs must outlive this object.
    explicit RecordingDialogs(ScriptedDialogs& script) : m_script(script) {}

    const std::vector<OpenFile>& openFiles() const { return m_openFiles; }

    void message(QWidget* parent, const QString& text, const QString& title, Icon icon) override {
        m_script.message(parent, text, title, icon);
    }
    bool question(QWidget* parent, const QString& text, const QString& title) override {
        return m_script.question(parent, text, title);
    }
    std::optional<QString> input(QWidget* parent, const QString& prompt, const QString& title,
                                 const QString& initial) override {
        return m_script.input(parent, prompt, title, initial);
    }
    std::optional<QString> password(QWidget* parent, const QString& prompt, const QString& title) override {
        return m_script.password(parent, prompt, title);
    }
    QString openFile(QWidget* parent, const QString& title, const QString& filter, const QString& folder) override {
        // The request is recorded before the scripted answer is taken.
        m_openFiles.push_back({title, filter, folder});
        return m_script.openFile(parent, title, filter, folder);
    }
    QString saveFile(QWidget* parent, const QString& title, const QString& filter, const QString& folder) override {
        return m_script.saveFile(parent, title, filter, folder);
    }
    QString folder(QWidget* parent, const QString& title, const QString& start) override {
        return m_script.folder(parent, title, start);
    }
    std::optional<QFont> font(QWidget* parent, const QFont& initial) override {
        // The initial font and the count are kept before the cancel check, so a cancelled dialog
        // still counts as shown and still records its starting font.
        m_fontInitial = initial;
        ++m_fontsShown;
        if (m_cancelFont) {
            m_cancelFont = false;
            return std::nullopt;
        }
        return m_script.font(parent, initial);
    }
    std::optional<QColor> color(QWidget* parent, const QColor& initial) override {
        // Counted before the cancel check, so cancelled colour dialogs are counted too.
        ++m_coloursShown;
        if (m_cancelColour) {
            m_cancelColour = false;
            return std::nullopt;
        }
        return m_script.color(parent, initial);
    }
    bool print(QWidget* parent, const QString& title) override { return m_script.print(parent, title); }

    // The font the last font dialog started from.
    const QFont& fontInitial() const { return m_fontInitial; }
    int fontsShown() const { return m_fontsShown; }
    int coloursShown() const { return m_coloursShown; }
    // The next font (colour) dialog is cancelled.
    void cancelFont() { m_cancelFont = true; }
    void cancelColour() { m_cancelColour = true; }

  private:
    ScriptedDialogs& m_script;
    std::vector<OpenFile> m_openFiles;
    QFont m_fontInitial;
    int m_fontsShown = 0;
    int m_coloursShown = 0;
    // Set by cancelFont or cancelColour and cleared by the next dialog of that kind, so each call
    // cancels exactly one dialog.
    bool m_cancelFont = false;
    bool m_cancelColour = false;
};

}  // namespace velloq::test
