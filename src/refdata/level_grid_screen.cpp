/*
 * Shows level1's id_no, subclass and class fields with id_no read-only, and has the row check fill
 * id_no on new rows. Leaving, by the button or by a window close, stores the pending row, unloads
 * this screen and shows the main menu.
 */
#include "refdata/level_grid_screen.h"

#include <QCloseEvent>
#include <QPushButton>

#include "bank/levels.h"
#include "store/schema.h"
#include "ui/record_set_model.h"
#include "ui/screen_host.h"
#include "ui/screen_names.h"

namespace velloq {

LevelGridScreen::LevelGridScreen(AppContext& context)
    : GridScreen(context, screens::levelGrid, QStringLiteral("level1"),
                 {QStringLiteral("id_no"), QStringLiteral("subclass"), QStringLiteral("class")}) {
    setWindowTitle(QStringLiteral("โปรแกรมคลังข้อสอบ"));
    removeCloseBox();
    // The record number is kept by the program: a new row gets the number after the highest.
    model()->setReadOnlyFields({QStringLiteral("id_no")});
    // Existing rows pass with an empty message; a new row receives the next record number, or the
    // lookup's failure message is returned instead of a number.
    model()->setRowCheck([this](const QVariantList&, QVariantList& after, bool isNew) {
        if (!isNew) return QString();
        auto next = ClassLevels(*ctx().bank).nextRecordNumber();
        if (!next) return next.message();
        after[level1::id_no] = next.value();
        return QString();
    });
    auto* back = addButton(QStringLiteral("เมนูหลัก"), "Command1", QStringLiteral("กลับเมนูหลัก"));
    connect(back, &QPushButton::clicked, this, &LevelGridScreen::returnToMenu);
}

void LevelGridScreen::returnToMenu() {
    leaveGrid();
    ctx().host->unload(formName());
    ctx().host->show(screens::mainMenu);
}

void LevelGridScreen::closeEvent(QCloseEvent* event) {
    // The event is ignored so the window system does not close the window; returnToMenu unloads it
    // through the host instead.
    event->ignore();
    returnToMenu();
}

}  // namespace velloq
