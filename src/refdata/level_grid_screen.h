#pragma once

#include "refdata/grid_screen.h"

namespace velloq {

// The class levels and rooms (`level1`) in a grid. Opened from the main menu, which it reopens when left.
class LevelGridScreen : public GridScreen {
    Q_OBJECT

  public:
    explicit LevelGridScreen(AppContext& context);

    void returnToMenu();  // "เมนูหลัก"

  protected:
    // The screen has no close box; a close from the window system still goes back to the main menu, so that the
    // program is never left without a window.
    void closeEvent(QCloseEvent* event) override;
};

}  // namespace velloq
