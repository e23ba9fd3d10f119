#pragma once

#include "refdata/grid_screen.h"

namespace velloq {

// The cognitive-domain categories (`Osubject`) in a grid.
class CategoryGridScreen : public GridScreen {
    Q_OBJECT

  public:
    explicit CategoryGridScreen(AppContext& context);
};

}  // namespace velloq
