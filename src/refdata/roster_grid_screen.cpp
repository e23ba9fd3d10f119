/*
 * Edits five student fields of allstu1, ordered by room, then number, then code, and passes each
 * stored row through checkRosterRow. Its first, last and search buttons submit the pending row
 * before moving the caret. A menu action deletes the whole roster after a count and a question.
 * Another menu action opens the import screen over this one.
 */
#include "refdata/roster_grid_screen.h"

#include <QMenuBar>
#include <QPushButton>
#include <QTableView>

#include "bank/roster.h"
#include "platform/dialogs.h"
#include "ui/record_set_model.h"
#include "ui/screen_host.h"
#include "ui/screen_names.h"

namespace velloq {

RosterGridScreen::RosterGridScreen(AppContext& context)
    : GridScreen(context, screens::rosterGrid, QStringLiteral("allstu1"),
                 {QStringLiteral("stud_code"), QStringLiteral("stud_prename"), QStringLiteral("stud_name"),
                  QStringLiteral("stud_no1"), QStringLiteral("stud_room")},
                 {QStringLiteral("stud_room"), QStringLiteral("stud_no1"), QStringLiteral("stud_code")}) {
    setWindowTitle(QStringLiteral("โปรแกรมคลังข้อสอบ"));
    model()->setRowCheck([this](const QVariantList& before, QVariantList& after, bool isNew) {
        return checkRosterRow(*ctx().bank, before, after, isNew);
    });
    connect(addButton(QStringLiteral("แถวแรก"), "Command8"), &QPushButton::clicked, this, &RosterGridScreen::goFirst);
    connect(addButton(QStringLiteral("แถวสุดท้าย"), "Command10"), &QPushButton::clicked, this, &RosterGridScreen::goLast);
    connect(addButton(QStringLiteral("ค้นหา"), "Command9"), &QPushButton::clicked, this, &RosterGridScreen::search);

    QMenu* erase = menuBar()->addMenu(QStringLiteral("ลบฐานข้อมูลนักเรียนหรือนักศึกษา"));
    erase->setObjectName(QStringLiteral("mdelete"));
    QAction* all = erase->addAction(QStringLiteral("ลบข้อมูลนักเรียนหรือนักศึกษาทั้งหมด"), this, &RosterGridScreen::deleteAll);
    all->setObjectName(QStringLiteral("mdeleteall"));
    all->setShortcut(QKeySequence(QStringLiteral("Ctrl+D")));
    QMenu* transfer = menuBar()->addMenu(QStringLiteral("ถ่ายโอนข้อมูล"));
    transfer->setObjectName(QStringLiteral("mtransfer"));
    // The pending row is stored before the import screen opens over this one; the action is
    // enabled only when the host knows that screen.
    QAction* import = transfer->addAction(QStringLiteral("ส่งข้อมูลผู้เข้าสอบจาก Excel "), this, [this] {
        leaveGrid();
        ctx().host->showOver(screens::rosterImport, this);
    });
    import->setObjectName(QStringLiteral("mimport"));
    import->setEnabled(ctx().host->knows(screens::rosterImport));
}

void RosterGridScreen::goFirst() {
    // On an empty grid goToRow(0) is out of range and does nothing.
    if (leaveGrid()) goToRow(0);
}

void RosterGridScreen::goLast() {
    // An empty grid gives -1 here, which goToRow ignores.
    if (leaveGrid()) goToRow(model()->rowCount() - 1);
}

void RosterGridScreen::search() {
    const auto code = ctx().dialogs->input(this, QStringLiteral("ป้อนรหัสที่ต้องการค้นหา"), QStringLiteral("ค้นหารหัส"));
    // A cancelled input returns no value and nothing else happens.
    if (!code) return;
    // Read before leaveGrid, which clears the current index; without this the fallback would
    // always be -1.
    const int was = grid()->currentIndex().row();
    if (!leaveGrid()) return;
    // A code that is not in the roster leaves the grid where it was, without a message.
    const int row = model()->findFirst({equals(QStringLiteral("stud_code"), *code)});
    goToRow(row >= 0 ? row : was);
}

void RosterGridScreen::deleteAll() {
    // The result is ignored; the whole roster is removed from the store regardless of a refused
    // pending row.
    leaveGrid();
    Roster roster(*ctx().bank);
    auto count = roster.count();
    // A failed count is an error; a count of zero is reported separately as nothing to delete.
    if (!count) {
        ctx().dialogs->message(this, count.message(), QString(), Dialogs::Icon::Critical);
        return;
    }
    if (count.value() == 0) {
        ctx().dialogs->message(this, rostermsg::nothingToDelete());
        return;
    }
    if (!ctx().dialogs->question(this, rostermsg::deleteAllQuestion(count.value()),
                                 QStringLiteral("ลบข้อมูลนักเรียนหรือนักศึกษาทั้งหมด")))
        return;
    const Status s = roster.removeAll();
    // Reloads whether or not the removal succeeded, so the grid shows what the store holds before
    // any message appears.
    reload();
    if (!s) {
        ctx().dialogs->message(this, s.message(), QString(), Dialogs::Icon::Critical);
        return;
    }
    ctx().dialogs->message(this, QStringLiteral("เรียบร้อยแล้ว"));
}

}  // namespace velloq
