/*
 * Lets the user change the controller's or the examinee's password; changing the examinee's
 * password also asks for the controller's password. The two radio buttons switch the mode, relabel
 * the three boxes, and show or hide the controller box. accept gathers all four boxes into a
 * PasswordChangeRequest for changePassword. On failure it shows the message and stays open; on
 * success it unloads the screen. cancel hides the screen instead and resets its boxes.
 */
#include "login/change_password_screen.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "ui/named_widget.h"
#include "ui/screen_host.h"
#include "bank/password_change.h"
#include "platform/dialogs.h"
#include "ui/screen_names.h"

namespace velloq {

namespace {
// Every password box masks its input.
QLineEdit* passwordBox(const QString& name, QWidget* parent) {
    auto* box = named<QLineEdit>(name, parent);
    box->setEchoMode(QLineEdit::Password);
    return box;
}
}  // namespace

ChangePasswordScreen::ChangePasswordScreen(AppContext& context) : Screen(context, screens::changePassword) {
    setWindowTitle(QStringLiteral("เปลี่ยน Password "));
    auto* central = new QWidget(this);
    auto* grid = new QGridLayout(central);

    m_examinee = new QRadioButton(QStringLiteral("ผู้ทำข้อสอบ"), central);
    m_examinee->setObjectName(QStringLiteral("Option1"));
    m_controller = new QRadioButton(QStringLiteral("ผู้ควบคุม"), central);
    m_controller->setObjectName(QStringLiteral("Option2"));
    auto* who = new QHBoxLayout;
    who->addWidget(m_examinee);
    who->addWidget(m_controller);
    who->addStretch(1);

    // These three labels start empty; chooseControllerMode or chooseExamineeMode gives them their
    // text, and onLoad always calls the first.
    m_oldLabel = named<QLabel>(QStringLiteral("Label1"), central, QString());
    m_newLabel = named<QLabel>(QStringLiteral("Label2"), central, QString());
    m_repeatLabel = named<QLabel>(QStringLiteral("Label3"), central, QString());
    m_controllerLabel = named<QLabel>(QStringLiteral("Label4"), central, QStringLiteral("รหัสผ่านผู้ควบคุม"));
    m_old = passwordBox(QStringLiteral("Text1"), central);
    m_new = passwordBox(QStringLiteral("Text2"), central);
    m_repeat = passwordBox(QStringLiteral("Text3"), central);
    m_controllerPassword = passwordBox(QStringLiteral("Text4"), central);

    auto* ok = new QPushButton(QStringLiteral("ตกลง"), central);
    ok->setObjectName(QStringLiteral("Command1"));
    // Return also submits from each of the four boxes through the returnPressed connections below.
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("ยกเลิก"), central);
    cancel->setObjectName(QStringLiteral("Command2"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    grid->addLayout(who, 0, 0, 1, 2);
    grid->addWidget(m_controllerLabel, 1, 0);
    grid->addWidget(m_controllerPassword, 1, 1);
    grid->addWidget(m_oldLabel, 2, 0);
    grid->addWidget(m_old, 2, 1);
    grid->addWidget(m_newLabel, 3, 0);
    grid->addWidget(m_new, 3, 1);
    grid->addWidget(m_repeatLabel, 4, 0);
    grid->addWidget(m_repeat, 4, 1);
    grid->addLayout(buttons, 5, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    setCentralWidget(central);
    setMinimumWidth(520);

    connect(m_controller, &QRadioButton::clicked, this, &ChangePasswordScreen::chooseControllerMode);
    connect(m_examinee, &QRadioButton::clicked, this, &ChangePasswordScreen::chooseExamineeMode);
    connect(ok, &QPushButton::clicked, this, &ChangePasswordScreen::accept);
    connect(cancel, &QPushButton::clicked, this, &ChangePasswordScreen::cancel);
    for (QLineEdit* box : {m_old, m_new, m_repeat, m_controllerPassword})
        connect(box, &QLineEdit::returnPressed, this, &ChangePasswordScreen::accept);
}

// Each load starts in controller mode.
void ChangePasswordScreen::onLoad() { chooseControllerMode(); }

void ChangePasswordScreen::chooseControllerMode() {
    m_controller->setChecked(true);
    // Only examinee mode shows the controller password box and its label.
    m_controllerPassword->hide();
    m_controllerLabel->hide();
    m_oldLabel->setText(QStringLiteral("รหัสผ่านเดิมของผู้ควบคุม"));
    m_newLabel->setText(QStringLiteral("รหัสผ่านใหม่ของของผู้ควบคุม"));
    m_repeatLabel->setText(QStringLiteral("ใส่รหัสผ่านใหม่อีกครั้งของของผู้ควบคุม"));
}

void ChangePasswordScreen::chooseExamineeMode() {
    m_examinee->setChecked(true);
    m_controllerPassword->show();
    m_controllerLabel->show();
    m_oldLabel->setText(QStringLiteral("รหัสผ่านเดิมของผู้ทำข้อสอบ"));
    m_newLabel->setText(QStringLiteral("รหัสผ่านใหม่ของผู้ทำข้อสอบ"));
    m_repeatLabel->setText(QStringLiteral("ใส่รหัสผ่านใหม่อีกครั้งของผู้ทำข้อสอบ"));
}

void ChangePasswordScreen::accept() {
    PasswordChangeRequest request;
    // The owner comes from whichever radio button is checked.
    request.owner = m_controller->isChecked() ? PasswordOwner::Controller : PasswordOwner::Examinee;
    request.oldPassword = m_old->text();
    request.newPassword = m_new->text();
    request.repeatedPassword = m_repeat->text();
    // The controller box is read in both modes. In controller mode it is hidden, but any text left
    // in it still goes into the request.
    request.controllerPassword = m_controllerPassword->text();
    const Status s = changePassword(*ctx().bank, request);
    if (!s) {
        ctx().dialogs->message(this, s.message());
        return;  // the screen stays open
    }
    // Only after a successful change is the confirmation shown and the screen unloaded.
    ctx().dialogs->message(this, passwordmsg::accepted());
    ctx().host->unload(formName());
}

void ChangePasswordScreen::cancel() {
    // The screen closes but stays loaded: reopened, its boxes hold a single space each and it starts again in
    // controller mode, as after a fresh load.
    const QString space = QStringLiteral(" ");
    m_old->setText(space);
    m_new->setText(space);
    m_repeat->setText(space);
    // Unlike the other three boxes, which are set to a single space, the controller box is
    // emptied.
    m_controllerPassword->clear();
    chooseControllerMode();
    // Hiding rather than unloading keeps the screen and its reset boxes for the next time it is
    // opened.
    ctx().host->hide(formName());
}

}  // namespace velloq
