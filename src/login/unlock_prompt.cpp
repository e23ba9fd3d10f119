/*
 * Builds the password prompt as one row of label, hidden-text field and default OK button, and on
 * confirmation checks the text against the controller password hash kept in the shared state. When
 * the password matches, the prompt asks the host for the item selection screen and calls its
 * unlock hook by name, but only if that screen is loaded and its meta-object lists the method. In
 * every case the field is cleared and the prompt unloads itself.
 */
#include "login/unlock_prompt.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPushButton>

#include "ui/screen_host.h"
#include "ui/shared_state.h"
#include "platform/password_hash.h"
#include "ui/screen_names.h"

namespace velloq {

UnlockPrompt::UnlockPrompt(AppContext& context) : Screen(context, screens::unlockPrompt) {
    setWindowTitle(QStringLiteral("โปรแกรมคลังข้อสอบ"));
    auto* central = new QWidget(this);
    auto* layout = new QHBoxLayout(central);
    auto* label = new QLabel(QStringLiteral("รหัสผ่าน"), central);
    label->setObjectName(QStringLiteral("Label1"));
    m_password = new QLineEdit(central);
    m_password->setObjectName(QStringLiteral("Text1"));
    m_password->setEchoMode(QLineEdit::Password);
    auto* ok = new QPushButton(QStringLiteral("OK"), central);
    ok->setObjectName(QStringLiteral("Command2"));
    ok->setDefault(true);
    layout->addWidget(label);
    layout->addWidget(m_password, 1);
    layout->addWidget(ok);
    setCentralWidget(central);
    setMinimumWidth(320);
    connect(ok, &QPushButton::clicked, this, &UnlockPrompt::confirm);
    connect(m_password, &QLineEdit::returnPressed, this, &UnlockPrompt::confirm);
}

void UnlockPrompt::confirm() {
    // A wrong password gives no message: the prompt just closes.
    if (verifyPassword(m_password->text(), ctx().state->controller_password)) {
        if (Screen* selection = ctx().host->find(screens::itemSelection)) {
            // indexOfMethod looks up a full signature, so "()" is appended; the hook is only found
            // when it takes no arguments.
            const QByteArray hook = QByteArray(kUnlockHook) + "()";
            if (selection->metaObject()->indexOfMethod(hook.constData()) >= 0)
                QMetaObject::invokeMethod(selection, kUnlockHook, Qt::DirectConnection);
        }
    }
    // Clearing first keeps the typed password out of the field if the prompt is shown again.
    m_password->clear();
    ctx().host->unload(formName());
}

}  // namespace velloq
