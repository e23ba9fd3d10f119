/*
 * Shows a list that check fills from subjectsWithItems, clearing it first so a failed check leaves
 * it empty, with progress shown in the status bar. The second button calls backToLogin. That
 * method unloads any open main menu, shows the login screen and then unloads this one.
 */
#include "refdata/subject_check_screen.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>

#include "ui/screen_host.h"
#include "platform/dialogs.h"
#include "refdata/busy_progress.h"
#include "bank/subject_check.h"
#include "ui/screen_names.h"

namespace velloq {

SubjectCheckScreen::SubjectCheckScreen(AppContext& context) : Screen(context, screens::subjectCheck) {
    setWindowTitle(QStringLiteral("โปรแกรมคลังข้อสอบ"));
    auto* central = new QWidget(this);
    auto* grid = new QGridLayout(central);
    auto* heading = new QLabel(QStringLiteral("รายชื่อวิชาที่มีข้อสอบแล้ว"), central);
    heading->setObjectName(QStringLiteral("Label1"));
    m_list = new QListWidget(central);
    m_list->setObjectName(QStringLiteral("List1"));
    auto* run = new QPushButton(QStringLiteral("ตรวจสอบรายชื่อวิชา"), central);
    run->setObjectName(QStringLiteral("Command1"));
    auto* back = new QPushButton(QStringLiteral("เมนูหลัก"), central);
    back->setObjectName(QStringLiteral("Command2"));
    back->setToolTip(QStringLiteral("กลับเมนูหลัก"));
    grid->addWidget(heading, 0, 0, 1, 2);
    grid->addWidget(m_list, 1, 0, 1, 2);
    grid->addWidget(run, 2, 0);
    grid->addWidget(back, 2, 1);
    setCentralWidget(central);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("ProgressBar1"));
    m_progress->hide();
    statusBar()->addPermanentWidget(m_progress, 1);
    setMinimumSize(420, 360);

    connect(run, &QPushButton::clicked, this, &SubjectCheckScreen::check);
    connect(back, &QPushButton::clicked, this, &SubjectCheckScreen::backToLogin);
}

void SubjectCheckScreen::check() {
    m_list->clear();
    // The lambda scopes BusyProgress so the bar is released before the result is checked; unlike
    // the import screen, this callback drops report's return value.
    Result<QStringList> found = [this] {
        BusyProgress busy(m_progress);
        return subjectsWithItems(*ctx().bank, [&busy](int done, int total) { busy.report(done, total); });
    }();
    if (!found) {
        ctx().dialogs->message(this, found.message(), QString(), Dialogs::Icon::Critical);
        return;
    }
    m_list->addItems(found.value());
}

void SubjectCheckScreen::backToLogin() {
    // Back to the login screen, where the next person logs in: a main menu left open behind goes with it.
    ScreenHost* host = ctx().host;
    // The host unloads the main menu only when it finds it loaded.
    if (host->find(screens::mainMenu)) host->unload(screens::mainMenu);
    // The login screen is shown before this screen is unloaded, so a window stays open throughout.
    host->show(screens::login);
    host->unload(formName());
}

}  // namespace velloq
