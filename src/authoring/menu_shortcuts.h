#pragma once

#include <QObject>

class QWidget;

namespace velloq {

// A rich-text box takes some key combinations for itself (Ctrl+A selects all, Ctrl+Z undoes) before the window's
// menus see them. Watching a box with this filter gives the window's menu shortcuts the first claim: a key
// combination that one of the window's actions has as its shortcut goes to that action, any other to the box.
class MenuShortcutsFirst : public QObject {
    Q_OBJECT

  public:
    // `window` holds the actions; the filter belongs to it.
    explicit MenuShortcutsFirst(QWidget* window);

    void watch(QWidget* box);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget* m_window;
};

}  // namespace velloq
