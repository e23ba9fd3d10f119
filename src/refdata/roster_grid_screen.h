#pragma once

#include "refdata/grid_screen.h"

namespace velloq {

// The examinee roster (`allstu1`) in a grid, ordered by room, number and code; with moves to the first and last
// row, a search by code, deletion of the whole roster and the import from a workbook.
class RosterGridScreen : public GridScreen {
    Q_OBJECT

  public:
    explicit RosterGridScreen(AppContext& context);

    void goFirst();    // "แถวแรก"
    void goLast();     // "แถวสุดท้าย"
    void search();     // "ค้นหา"
    void deleteAll();  // deletes the whole roster
};

}  // namespace velloq
