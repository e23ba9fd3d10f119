#pragma once

#include <QPointer>
#include <QString>

#include <functional>
#include <map>

#include "ui/app_context.h"

namespace velloq {

class Screen;

// Creates, shows, hides and unloads the program's screens by their form names ("Form15"), so that screens need
// not know each other's classes and tests can open any screen directly.
class ScreenHost {
public:
    using Factory = std::function<Screen*(AppContext&)>;

    explicit ScreenHost(AppContext& context);
    ~ScreenHost();

    void registerScreen(const QString& formName, Factory factory);
    bool knows(const QString& formName) const;

    // The screen, created and loaded if needed (not shown).
    Screen* load(const QString& formName);
    // Loads, centres on first show, shows and activates the screen.
    Screen* show(const QString& formName);
    // Shows a screen over its opener; when it hides or unloads, the opener is activated again.
    Screen* showOver(const QString& formName, Screen* opener);
    void hide(const QString& formName);
    // Destroys the screen (a later show creates it anew).
    void unload(const QString& formName);
    // The screen if it is loaded, else nullptr.
    Screen* find(const QString& formName) const;
    template <typename T>
    T* findAs(const QString& formName) const {
        return qobject_cast<T*>(find(formName));
    }
    bool isVisible(const QString& formName) const;

    // Ends the program (unloads every screen, then calls the quit handler).
    void quit();
    void setQuitHandler(std::function<void()> handler) { m_quit = std::move(handler); }
    bool quitRequested() const { return m_quitRequested; }

    // Used by Screen when its window is closed or hidden.
    void screenClosing(Screen* screen);

private:
    void activateOpenerOf(const QString& formName);

    AppContext& m_ctx;
    std::map<QString, Factory> m_factories;
    std::map<QString, QPointer<Screen>> m_loaded;
    std::map<QString, QPointer<Screen>> m_openers;
    std::function<void()> m_quit;
    bool m_quitRequested = false;
};

}  // namespace velloq
