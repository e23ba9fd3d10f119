#pragma once

#include "ui/screen.h"

class QLineEdit;

namespace velloq {

// Asks for the controller password and, when it is right, unlocks the item selection screen ("Form1"). The selection
// screen takes part by offering an invokable method named by kUnlockHook, which shows and enables its locked
// buttons; when it is not loaded, or offers no such method, the prompt just closes.
class UnlockPrompt : public Screen {
    Q_OBJECT

  public:
    static constexpr const char* kUnlockHook = "unlockButtons";

    explicit UnlockPrompt(AppContext& context);

    void confirm();  // the OK button

  private:
    QLineEdit* m_password;
};

}  // namespace velloq
