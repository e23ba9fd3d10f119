#pragma once

#include "refdata/grid_screen.h"

namespace velloq {

// The subjects (`book`) in a grid, with the legend of the item-type and permission letters.
class SubjectGridScreen : public GridScreen {
    Q_OBJECT

  public:
    explicit SubjectGridScreen(AppContext& context);
};

}  // namespace velloq
