#pragma once

#include "ui/screen.h"

class QLabel;
class QLineEdit;
class QRadioButton;

namespace velloq {

// Changing the controller's or the examinees' password. Opened from the login screen.
class ChangePasswordScreen : public Screen {
    Q_OBJECT

  public:
    explicit ChangePasswordScreen(AppContext& context);
    void onLoad() override;

    void chooseControllerMode();
    void chooseExamineeMode();
    void accept();  // "ตกลง"
    void cancel();  // "ยกเลิก"

  private:
    QRadioButton* m_examinee;
    QRadioButton* m_controller;
    QLabel* m_oldLabel;
    QLabel* m_newLabel;
    QLabel* m_repeatLabel;
    QLabel* m_controllerLabel;
    QLineEdit* m_old;
    QLineEdit* m_new;
    QLineEdit* m_repeat;
    QLineEdit* m_controllerPassword;
};

}  // namespace velloq
