#pragma once

#include "refdata/grid_screen.h"

namespace velloq {

// The class levels and rooms (`level1`) in a grid. Opened from the main menu, which it reopens when left.
class LevelGridScreen : public GridScreen {
    Q_OBJECT

public:
    explicit LevelGridScreen(AppContext& context);

private:
    int nextRecordNumber();
};

}  // namespace velloq
