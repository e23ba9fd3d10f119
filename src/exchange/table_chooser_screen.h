#pragma once

#include "ui/screen.h"

class QListWidget;

namespace velloq {

// The table chooser (Form31): lists the tables of the item-analysis database the transfer screen reads (without
// the engine's own "MSys" tables); "เลือกตาราง" keeps the chosen name in `analysis_table` and closes.
class TableChooserScreen : public Screen {
    Q_OBJECT

  public:
    explicit TableChooserScreen(AppContext& context);

    void onLoad() override;
    // Command1 "เลือกตาราง".
    void choose();

  private:
    QListWidget* m_list = nullptr;  // List1
};

}  // namespace velloq
