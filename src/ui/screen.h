#pragma once

#include <QMainWindow>

#include "ui/app_context.h"

namespace velloq {

// A window of the program. The screen host creates it (load), shows it, tells it when it becomes the active
// screen (activate), hides it and unloads it. Closing the window with its close box unloads it.
class Screen : public QMainWindow {
    Q_OBJECT

public:
    Screen(AppContext& context, const QString& formName);

    AppContext& ctx() { return m_ctx; }
    QString formName() const { return objectName(); }

    // Called once after construction, before the first show.
    virtual void onLoad() {}
    // Called each time the screen becomes the active one: when shown, and when a window it opened closes.
    virtual void onActivate() {}

    // Hides the close box (screens that must be left through their own buttons).
    void removeCloseBox();

    // Opens a page of the Thai manual ("bank.html#items") in the system's web browser; a failure is shown as a
    // message.
    void showManual(const QString& page);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    AppContext& m_ctx;
};

}  // namespace velloq
