#pragma once

#include "ui/screen.h"

class QComboBox;
class QLineEdit;

namespace velloq {

// The login screen: the examinee's identity and the password that decides the role.
class LoginScreen : public Screen {
    Q_OBJECT

public:
    explicit LoginScreen(AppContext& context);
    void onLoad() override;
    void onActivate() override;

    void lookUpExaminee();  // Enter in the code box
    void logIn();           // Enter in the password box
    void install();         // creates the program's folders
    void importLegacyBank();  // brings an old bank over (controllers)

private:
    void buildMenus();

    QLineEdit* m_code;
    QComboBox* m_title;
    QLineEdit* m_name;
    QComboBox* m_class;
    QLineEdit* m_number;
    QLineEdit* m_password;
};

}  // namespace velloq
