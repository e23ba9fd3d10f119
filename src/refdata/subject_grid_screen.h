#pragma once

#include "refdata/grid_screen.h"

namespace velloq {

// The subjects (`book`) in a grid, with the legend of the item-type and permission letters.
class SubjectGridScreen : public GridScreen {
    Q_OBJECT

  public:
    explicit SubjectGridScreen(AppContext& context);

    // A subject whose items would go with its row is deleted only after a question that names them; the row,
    // its items and their content files then go together.
    void deleteRow() override;
};

}  // namespace velloq
