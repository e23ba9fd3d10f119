/*
 * Base window of every screen. Its form name is kept as its objectName. It can hide its close box,
 * opens manual pages with a warning on failure, and hands its closing to the host.
 */
#include "ui/screen.h"

#include <QCloseEvent>

#include "platform/dialogs.h"
#include "platform/help_manual.h"
#include "ui/screen_host.h"

namespace velloq {

Screen::Screen(AppContext& context, const QString& formName) : m_ctx(context) {
    setObjectName(formName);
    // Qt does not delete the window on close. The host's unload deletes it instead.
    setAttribute(Qt::WA_DeleteOnClose, false);
}

void Screen::removeCloseBox() {
    setWindowFlags((windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint) &
                   ~Qt::WindowCloseButtonHint);
}

void Screen::showManual(const QString& page) {
    if (Status opened = openManual(page); !opened)
        m_ctx.dialogs->message(this, opened.message(), QString(), Dialogs::Icon::Warning);
}

void Screen::closeEvent(QCloseEvent* event) {
    event->accept();
    if (m_ctx.host) m_ctx.host->screenClosing(this);
}

}  // namespace velloq
