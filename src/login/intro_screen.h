#pragma once

#include "ui/screen.h"

class QPushButton;
class QTextEdit;

namespace velloq {

// The intro screen: what the program does, the delivered passwords while they are in force, first steps.
class IntroScreen : public Screen {
    Q_OBJECT

public:
    explicit IntroScreen(AppContext& context);
    void onActivate() override;

    // The intro text; the password lines appear only while the delivered passwords are still in force.
    static QString introText(bool controllerDelivered, bool examineeDelivered);

private:
    void closeIntro();

    QTextEdit* m_text;
    QPushButton* m_close;
};

}  // namespace velloq
