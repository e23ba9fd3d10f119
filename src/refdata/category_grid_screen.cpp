/*
 * Sets up the grid screen registered as screens::categoryGrid for Osubject, with a Thai title and
 * a close button.
 */
#include "refdata/category_grid_screen.h"

#include <QPushButton>

#include "ui/screen_host.h"
#include "ui/screen_names.h"

namespace velloq {

CategoryGridScreen::CategoryGridScreen(AppContext& context)
    : GridScreen(context, screens::categoryGrid, QStringLiteral("Osubject"), {QStringLiteral("subject_obj")}) {
    setWindowTitle(QStringLiteral("โปรแกรมคลังข้อสอบ"));
    auto* close = addButton(QStringLiteral("ปิดรูปภาพ"), "Command1");
    // The button calls leaveGrid before the host hides this screen by its form name.
    connect(close, &QPushButton::clicked, this, [this] {
        leaveGrid();
        ctx().host->hide(formName());
    });
}

}  // namespace velloq
