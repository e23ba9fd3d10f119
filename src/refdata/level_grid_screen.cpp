#include "refdata/level_grid_screen.h"

#include <QCloseEvent>
#include <QPushButton>

#include "ui/record_set_model.h"
#include "ui/screen_host.h"
#include "store/database.h"
#include "store/record_set.h"
#include "ui/screen_names.h"

namespace velloq {

LevelGridScreen::LevelGridScreen(AppContext& context)
    : GridScreen(context, screens::levelGrid, QStringLiteral("level1"),
                 {QStringLiteral("id_no"), QStringLiteral("subclass"), QStringLiteral("class")}) {
    setWindowTitle(QStringLiteral("โปรแกรมคลังข้อสอบ"));
    removeCloseBox();
    // The record number is kept by the program: a new row gets the number after the highest.
    model()->setReadOnlyFields({QStringLiteral("id_no")});
    model()->setRowCheck([this](const QVariantList&, QVariantList& after, bool isNew) {
        if (isNew) after[level1::id_no] = nextRecordNumber();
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
    event->ignore();
    returnToMenu();
}

int LevelGridScreen::nextRecordNumber() {
    int highest = 0;
    if (auto rs = ctx().db->openTable(QStringLiteral("level1")); rs) {
        for (RecordSet& r = *rs.value(); !r.eof(); r.moveNext())
            highest = std::max(highest, r.field(level1::id_no).toInt());
    }
    return highest + 1;
}

}  // namespace velloq
