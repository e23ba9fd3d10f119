/*
 * Builds the whole program for a test around a fresh store: the constructor points each context
 * slot at a fixture member, then creates the screen host and registers the screens, and teardown
 * destroys the host before letting queued events run.
 */
#include "app_fixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QPixmap>
#include <QtTest>

#include "app/screen_registry.h"

namespace velloq::test {

AppFixture::AppFixture()
    : bank(store.db(), store.settings().contentFolder(), store.settings().contentKey) {
    ctx.state = &state;
    ctx.db = &store.db();
    ctx.bank = &bank;
    ctx.dialogs = &dialogs;
    ctx.clock = &clock;
    ctx.random = &random;
    ctx.beeper = &beeper;
    ctx.printing = &printing;
    ctx.settings = &store.settings();
    host = std::make_unique<ScreenHost>(ctx);
    registerAllScreens(*host);
}

AppFixture::~AppFixture() {
    // The host is destroyed before settle() so any deletions it defers still run while the rest of
    // the fixture exists.
    host.reset();
    settle();
}

void AppFixture::settle() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

void saveScreenshot(QWidget* widget, const QString& name) {
    const QString dir = QStringLiteral(VELLOQ_BINARY_DIR) + QStringLiteral("/screenshots");
    QDir().mkpath(dir);
    widget->grab().save(dir + u'/' + name + QStringLiteral(".png"));
}

}  // namespace velloq::test
