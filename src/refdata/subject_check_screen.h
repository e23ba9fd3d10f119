#pragma once

#include "ui/screen.h"

class QListWidget;
class QProgressBar;

namespace velloq {

// Lists the subjects that already hold items. Opened from the login screen and from the main menu.
class SubjectCheckScreen : public Screen {
    Q_OBJECT

  public:
    explicit SubjectCheckScreen(AppContext& context);

    void check();        // "ตรวจสอบรายชื่อวิชา"
    void backToLogin();  // "เมนูหลัก"

  private:
    QListWidget* m_list;
    QProgressBar* m_progress;
};

}  // namespace velloq
