#pragma once

#include "ui/screen.h"

class QLineEdit;

namespace velloq {

// The result-file settings (Form37): where the item-analysis files go after every exam (the answer keys, the
// answers given, the items' statistics). The paths are read at the next login.
class AnalysisFileSettingsScreen : public Screen {
    Q_OBJECT

  public:
    explicit AnalysisFileSettingsScreen(AppContext& context);
    void onLoad() override;

    void store();  // "เก็บผล" and "แก้ไข": the boxes that are not empty
    void clear();  // "ลบข้อสอบ": no files any more
    void back();   // "เมนูหลัก"

  private:
    QLineEdit* m_keyFile;
    QLineEdit* m_responseFile;
    QLineEdit* m_statisticsFile;
};

}  // namespace velloq
