#pragma once

#include "ui/screen.h"

class QLineEdit;
class QPushButton;

namespace velloq {

// Opens or closes login for examinees (the access switch of the password record). Opened from the main menu.
class AccessSwitchScreen : public Screen {
    Q_OBJECT

  public:
    explicit AccessSwitchScreen(AppContext& context);
    void onLoad() override;

    void toggle();  // the switch button

  private:
    void showState(bool open);

    QLineEdit* m_state;
    QPushButton* m_switch;
};

}  // namespace velloq
