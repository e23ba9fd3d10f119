#include "authoring/menu_shortcuts.h"

#include <QAction>
#include <QKeyEvent>
#include <QWidget>

namespace velloq {

MenuShortcutsFirst::MenuShortcutsFirst(QWidget* window) : QObject(window), m_window(window) {}

void MenuShortcutsFirst::watch(QWidget* box) { box->installEventFilter(this); }

bool MenuShortcutsFirst::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::ShortcutOverride) return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const QKeySequence pressed(key->keyCombination());
    const QList<QAction*> actions = m_window->findChildren<QAction*>();
    for (const QAction* action : actions) {
        if (action->isEnabled() && !action->shortcut().isEmpty() && action->shortcut() == pressed) {
            // Left unaccepted, the key combination goes on to the shortcut of the action; the box never sees it.
            event->ignore();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace velloq
