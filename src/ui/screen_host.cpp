/*
 * Keeps screen factories by form name and creates each screen lazily in load, calling onLoad once.
 * show and showOver both go through load. showOver also records an opener, which activateOpenerOf
 * activates again when the shown screen is hidden or unloaded. Loaded screens and openers are held
 * as QPointer, so a screen destroyed elsewhere reads as null.
 */
#include "ui/screen_host.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include "ui/screen.h"

namespace velloq {

// Registering in the shared context lets Screen::closeEvent reach this host.
ScreenHost::ScreenHost(AppContext& context) : m_ctx(context) { m_ctx.host = this; }

ScreenHost::~ScreenHost() {
    // Deleted at once here, unlike unload's deleteLater. A null QPointer yields nullptr, and
    // deleting nullptr does nothing.
    for (auto& [name, screen] : m_loaded) delete screen.data();
}

void ScreenHost::registerScreen(const QString& formName, Factory factory) {
    m_factories[formName] = std::move(factory);
}

bool ScreenHost::knows(const QString& formName) const { return m_factories.count(formName) > 0; }

Screen* ScreenHost::find(const QString& formName) const {
    auto it = m_loaded.find(formName);
    return it == m_loaded.end() ? nullptr : it->second.data();
}

bool ScreenHost::isVisible(const QString& formName) const {
    Screen* s = find(formName);
    return s && s->isVisible();
}

Screen* ScreenHost::load(const QString& formName) {
    if (Screen* s = find(formName)) return s;
    auto it = m_factories.find(formName);
    if (it == m_factories.end()) return nullptr;
    Screen* s = it->second(m_ctx);
    m_loaded[formName] = s;
    s->onLoad();
    return s;
}

Screen* ScreenHost::show(const QString& formName) {
    // Checked before load, because after load the screen is always found. A new or hidden screen
    // is sized and centred; an already visible one keeps its place.
    const bool fresh = find(formName) == nullptr;
    Screen* s = load(formName);
    if (!s) return nullptr;
    if (fresh || !s->isVisible()) {
        s->adjustSize();
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->availableGeometry();
            s->move(area.center() - QPoint(s->width() / 2, s->height() / 2));
        }
    }
    s->show();
    s->raise();
    s->activateWindow();
    s->onActivate();
    return s;
}

Screen* ScreenHost::showOver(const QString& formName, Screen* opener) {
    m_openers[formName] = opener;
    Screen* s = load(formName);
    if (!s) return nullptr;
    // Application-modal, so other windows take no input while this screen is shown.
    s->setWindowModality(Qt::ApplicationModal);
    return show(formName);
}

void ScreenHost::activateOpenerOf(const QString& formName) {
    auto it = m_openers.find(formName);
    if (it == m_openers.end()) return;
    QPointer<Screen> opener = it->second;
    // Erased before activation, so a second hide or unload of the same form does not activate the
    // opener again.
    m_openers.erase(it);
    if (opener && opener->isVisible()) opener->onActivate();
}

void ScreenHost::hide(const QString& formName) {
    Screen* s = find(formName);
    if (!s) return;
    s->hide();
    activateOpenerOf(formName);
}

void ScreenHost::unload(const QString& formName) {
    auto it = m_loaded.find(formName);
    if (it == m_loaded.end()) return;
    QPointer<Screen> s = it->second;
    // Erased before the hide and deleteLater, so a repeated unload of the same name returns at
    // once.
    m_loaded.erase(it);
    if (s) {
        s->hide();
        s->deleteLater();
    }
    activateOpenerOf(formName);
}

void ScreenHost::screenClosing(Screen* screen) {
    // The close box unloads the screen, as an unload from code does.
    unload(screen->formName());
}

void ScreenHost::quit() {
    m_quitRequested = true;
    std::vector<QString> names;
    // Names are copied first, because unload erases entries from m_loaded and would invalidate a
    // loop over the map itself.
    for (auto& [name, screen] : m_loaded) names.push_back(name);
    for (const QString& n : names) unload(n);
    if (m_quit) m_quit();
}

}  // namespace velloq
