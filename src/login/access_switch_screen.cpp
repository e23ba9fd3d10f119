/*
 * Shows whether examinee login is open or closed, as stored in the password record's access
 * switch, and flips it. onLoad reads the switch through Passwords and disables the button if the
 * read fails. toggle works out the current state from the text in m_state, writes the opposite
 * value, and redraws only after the write succeeds.
 */
#include "login/access_switch_screen.h"

#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

#include "bank/passwords.h"
#include "platform/dialogs.h"
#include "ui/screen_host.h"
#include "ui/screen_names.h"

namespace velloq {

namespace {
// toggle compares the state box's text with openText(), so these two texts are the only record of
// the current state the screen keeps.
QString openText() { return QStringLiteral("รหัสผ่านถูกเปิด"); }
QString closedText() { return QStringLiteral("รหัสผ่านถูกปิด"); }
}  // namespace

AccessSwitchScreen::AccessSwitchScreen(AppContext& context) : Screen(context, screens::accessSwitch) {
    setWindowTitle(QStringLiteral("โปรแกรมคลังข้อสอบ"));
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    m_state = new QLineEdit(central);
    m_state->setObjectName(QStringLiteral("Text2"));
    m_state->setReadOnly(true);
    m_state->setAlignment(Qt::AlignCenter);
    QFont f = m_state->font();
    f.setPointSize(f.pointSize() + 4);
    f.setBold(true);
    m_state->setFont(f);
    m_switch = new QPushButton(central);
    m_switch->setObjectName(QStringLiteral("Command1"));
    auto* close = new QPushButton(QStringLiteral("ปิดหน้าต่าง"), central);
    close->setObjectName(QStringLiteral("Command4"));
    layout->addWidget(m_state);
    layout->addWidget(m_switch);
    layout->addWidget(close);
    setCentralWidget(central);
    setMinimumWidth(320);

    connect(m_switch, &QPushButton::clicked, this, &AccessSwitchScreen::toggle);
    // Closing unloads the screen, so the next opening runs onLoad and reads the switch again.
    connect(close, &QPushButton::clicked, this, [this] { ctx().host->unload(formName()); });
}

void AccessSwitchScreen::showState(bool open) {
    m_state->setText(open ? openText() : closedText());
    QPalette p = m_state->palette();
    // An open switch is shown in red, a closed one in black.
    p.setColor(QPalette::Text, open ? Qt::red : Qt::black);
    m_state->setPalette(p);
}

void AccessSwitchScreen::onLoad() {
    auto value = Passwords(*ctx().bank).accessSwitch();
    if (!value) {
        ctx().dialogs->message(this, value.message(), QString(), Dialogs::Icon::Critical);
        m_state->clear();
        m_switch->setEnabled(false);
        return;
    }
    // Any stored value other than kAccessClosed is shown as open.
    const bool closed = value.value() == QLatin1String(kAccessClosed);
    showState(!closed);
    // The caption is set here only; switching leaves it as it is.
    m_switch->setText(closed ? QStringLiteral("เปิดรหัสผ่าน") : QStringLiteral("ปิดรหัสผ่าน"));
}

void AccessSwitchScreen::toggle() {
    // If the box reads "รหัสผ่านถูกปิด", open is true and kAccessOpen is written.
    const bool open = m_state->text() != openText();  // the state to switch to
    const Status s = Passwords(*ctx().bank).setAccessSwitch(QLatin1String(open ? kAccessOpen : kAccessClosed));
    // On a failed write the displayed state stays as it was.
    if (!s) {
        ctx().dialogs->message(this, s.message(), QString(), Dialogs::Icon::Critical);
        return;
    }
    showState(open);
}

}  // namespace velloq
