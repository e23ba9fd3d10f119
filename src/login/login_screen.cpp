/*
 * Handles login: the examinee's identity fields and a password that decides the role. Enter in the
 * code box looks the code up in the roster and fills the other fields. Enter in the password box
 * judges the password and, on success, writes identity, role and (for examinees) the stored exam
 * into SharedState before handing over to the main menu. onLoad reads the password record for the
 * item-analysis file paths and fills the titles. onActivate refills the class list and level names
 * from the bank. Menus are built once; some entries appear only for screens the host knows.
 */
#include "login/login_screen.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QVBoxLayout>

#include "bank/levels.h"
#include "bank/login_rules.h"
#include "bank/passwords.h"
#include "bank/roster.h"
#include "bank/stored_exam.h"
#include "login/legacy_import_dialog.h"
#include "platform/dialogs.h"
#include "platform/settings.h"
#include "ui/named_widget.h"
#include "ui/screen_host.h"
#include "ui/screen_names.h"
#include "ui/shared_state.h"

namespace velloq {

LoginScreen::LoginScreen(AppContext& context) : Screen(context, screens::login) {
    setWindowTitle(QStringLiteral("โปรแกรมคลังข้อสอบ "));
    auto* central = new QWidget(this);
    auto* outer = new QVBoxLayout(central);

    auto* who = new QGroupBox(QStringLiteral("ผู้เข้าสอบ/ผู้ควบคุม"), central);
    who->setObjectName(QStringLiteral("Frame1"));
    auto* grid = new QGridLayout(who);
    m_code = new QLineEdit(who);
    m_code->setObjectName(QStringLiteral("Text1"));
    m_code->setToolTip(QStringLiteral("รหัสนักเรียน"));
    m_title = new QComboBox(who);
    m_title->setObjectName(QStringLiteral("Combo1"));
    m_title->setEditable(true);
    m_name = new QLineEdit(who);
    m_name->setObjectName(QStringLiteral("Text3"));
    m_class = new QComboBox(who);
    m_class->setObjectName(QStringLiteral("Combo2"));
    m_class->setEditable(true);
    // The class box is editable, but typed text is never added to the list; what is typed is still
    // read as currentText at login.
    m_class->setInsertPolicy(QComboBox::NoInsert);
    m_class->setToolTip(QStringLiteral("ระดับชั้น"));
    m_number = new QLineEdit(who);
    m_number->setObjectName(QStringLiteral("Text5"));
    m_number->setToolTip(QStringLiteral("เลขที่"));
    grid->addWidget(named<QLabel>(QStringLiteral("Label1"), who, QStringLiteral("รหัสผู้สอบ")), 0, 0);
    grid->addWidget(m_code, 0, 1, 1, 2);
    grid->addWidget(named<QLabel>(QStringLiteral("Label2"), who, QStringLiteral("ชื่อผู้สอบ")), 1, 0);
    grid->addWidget(m_title, 1, 1);
    grid->addWidget(m_name, 1, 2);
    grid->addWidget(named<QLabel>(QStringLiteral("Label3"), who, QStringLiteral("สาขาวิชา/ระดับ")), 2, 0);
    grid->addWidget(m_class, 2, 1, 1, 2);
    grid->addWidget(named<QLabel>(QStringLiteral("Label4"), who, QStringLiteral("คณะ/เลขที่")), 3, 0);
    grid->addWidget(m_number, 3, 1, 1, 2);
    grid->setColumnStretch(2, 1);

    auto* pass = new QGroupBox(QStringLiteral("ผู้เข้าสอบ/ผู้ควบคุม"), central);
    pass->setObjectName(QStringLiteral("Frame2"));
    auto* passGrid = new QGridLayout(pass);
    m_password = new QLineEdit(pass);
    m_password->setObjectName(QStringLiteral("Text6"));
    // Password echo mode hides the typed characters.
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setToolTip(QStringLiteral("รหัสผ่าน"));
    passGrid->addWidget(named<QLabel>(QStringLiteral("Label5"), pass, QStringLiteral("รหัสผ่าน")), 0, 0);
    passGrid->addWidget(m_password, 0, 1);
    passGrid->addWidget(named<QLabel>(QStringLiteral("Label6"), pass, QStringLiteral("ใส่รหัสผ่าน แล้วกด Enter")), 1, 1);

    outer->addWidget(who);
    outer->addWidget(pass);
    setCentralWidget(central);
    setMinimumWidth(520);

    // The code box and password box each act on Enter only; there is no login button.
    connect(m_code, &QLineEdit::returnPressed, this, &LoginScreen::lookUpExaminee);
    connect(m_password, &QLineEdit::returnPressed, this, &LoginScreen::logIn);
    buildMenus();
}

// The subject-check and change-password entries are added only when the host knows those screens,
// so a build without them shows no dead menu items. The lambdas capture the host pointer taken
// here.
void LoginScreen::buildMenus() {
    ScreenHost* host = ctx().host;
    QMenu* file = menuBar()->addMenu(QStringLiteral("แฟ้มข้อมูล"));
    file->setObjectName(QStringLiteral("mfile"));
    QAction* install = file->addAction(QStringLiteral("ติดตั้งฐานข้อมูล"), this, &LoginScreen::install);
    install->setObjectName(QStringLiteral("minstall"));
    install->setShortcut(QKeySequence(QStringLiteral("Ctrl+L")));
    QAction* legacy = file->addAction(QStringLiteral("นำเข้าคลังข้อสอบเดิม"), this, &LoginScreen::importLegacyBank);
    legacy->setObjectName(QStringLiteral("mimportlegacy"));
    QAction* about = file->addAction(QStringLiteral("ผู้จัดทำโปรแกรม"), this,
                                     [this, host] { host->showOver(screens::about, this); });
    about->setObjectName(QStringLiteral("mabout"));
    about->setShortcut(QKeySequence(QStringLiteral("Ctrl+E")));
    if (host->knows(screens::subjectCheck)) {
        QAction* check = file->addAction(QStringLiteral("ตรวจสอบรายชื่อวิชา"), this,
                                         [this, host] { host->showOver(screens::subjectCheck, this); });
        check->setObjectName(QStringLiteral("mcheck"));
        check->setShortcut(QKeySequence(QStringLiteral("Ctrl+F")));
    }
    QAction* quit = file->addAction(QStringLiteral("ออกจากโปรแกรม"), this, [host] { host->quit(); });
    quit->setObjectName(QStringLiteral("mexit"));
    quit->setShortcut(QKeySequence(QStringLiteral("Ctrl+O")));
    if (host->knows(screens::changePassword)) {
        QMenu* pw = menuBar()->addMenu(QStringLiteral("เปลี่ยนรหัสผ่าน"));
        pw->setObjectName(QStringLiteral("mpass"));
        QAction* change = pw->addAction(QStringLiteral("เปลี่ยน&รหัสผ่าน"), this,
                                        [this, host] { host->showOver(screens::changePassword, this); });
        change->setObjectName(QStringLiteral("mchangepass"));
        change->setShortcut(QKeySequence(QStringLiteral("Ctrl+Y")));
    }
}

// Either failing to read the password record shows an error and leaves the analysis-file state as
// it was, or the record has no analysis files and they are disabled, or all three paths are copied
// and enabled together.
void LoginScreen::onLoad() {
    SharedState& st = *ctx().state;
    auto record = Passwords(*ctx().bank).read();
    if (!record) {
        ctx().dialogs->message(this, record.message(), QString(), Dialogs::Icon::Critical);
    } else if (!record.value().analysisFilesSet()) {
        st.analysis_files_enabled = false;
    } else {
        st.key_file_path = record.value().keyFile;
        st.response_file_path = record.value().responseFile;
        st.statistics_file_path = record.value().statisticsFile;
        st.analysis_files_enabled = true;
    }
    // The title list is cleared before filling, so repeated loads (such as after an import) do not
    // duplicate the four titles.
    m_title->clear();
    m_title->addItems({QStringLiteral("นาย"), QStringLiteral("นางสาว"), QStringLiteral("ด.ช."), QStringLiteral("ด.ญ.")});
}

void LoginScreen::onActivate() {
    SharedState& st = *ctx().state;
    m_code->setFocus();
    ClassLevels levels(*ctx().bank);
    // The class list is refilled on every activation, never appended to.
    auto stored = levels.rooms();
    // A failed read gives an empty list instead of an error message.
    QStringList rooms = stored ? stored.value() : QStringList();
    rooms.sort();
    // The typed class text is saved because clear() would wipe it, and it is put back after the
    // refill.
    const QString typed = m_class->currentText();
    m_class->clear();
    m_class->addItems(rooms);
    m_class->setCurrentText(typed);
    // Entries beyond the number of levels keep what they held.
    if (auto names = levels.levelNames(); names)
        for (int k = 0; k < names.value().size(); ++k) st.level_names[k] = names.value()[k];
    // Each activation starts again on the first title.
    m_title->setCurrentIndex(0);
}

// Returns silently when the roster cannot be read or has no examinee with that code.
void LoginScreen::lookUpExaminee() {
    auto found = Roster(*ctx().bank).find(m_code->text());
    if (!found || !found.value()) return;
    const Examinee& e = *found.value();
    // Fields left empty (Null) in the roster keep what the examinee typed.
    if (!e.code.isNull()) m_code->setText(e.code);
    if (!e.title.isNull()) m_title->setCurrentText(e.title);
    if (!e.name.isNull()) m_name->setText(e.name);
    if (!e.number.isNull()) m_number->setText(e.number);
    if (!e.room.isNull()) m_class->setCurrentText(e.room);
    // Focus moves to the password so the next Enter logs in.
    m_password->setFocus();
}

void LoginScreen::logIn() {
    SharedState& st = *ctx().state;
    // The password record is read again on each attempt, so a password changed since the screen
    // loaded applies at once.
    auto record = Passwords(*ctx().bank).read();
    if (!record) {
        ctx().dialogs->message(this, record.message(), QString(), Dialogs::Icon::Critical);
        return;
    }
    const PasswordRecord& p = record.value();
    const LoginVerdict verdict = judgeLogin(m_password->text(), p.accessSwitch, p.controllerHash, p.examineeHash);
    // An Ignored verdict leaves the fields and focus as they are and shows no message.
    if (verdict == LoginVerdict::Ignored) return;
    // A wrong password clears only the password box; the identity fields keep what was typed.
    if (verdict == LoginVerdict::Wrong) {
        ctx().dialogs->message(this, QStringLiteral("ป้อนPASSWORDไม่ถูกต้องกรุณาป้อนใหม่"));
        m_password->clear();
        m_password->setFocus();
        return;
    }
    st.controller_password = p.controllerHash;
    // user_role is true only for the controller verdict; the main menu checks it before
    // controller-only commands.
    st.user_role = verdict == LoginVerdict::Controller;
    st.student_code = m_code->text();
    st.student_title = m_title->currentText();
    st.student_name = m_name->text();
    st.student_class = m_class->currentText();
    // An empty number box is stored as "0".
    st.student_number = m_number->text().isEmpty() ? QStringLiteral("0") : m_number->text();
    st.level_index = levelIndexFor(st.student_class, st.level_names, st.level_index);
    // Only examinees load the stored exam. If that read fails, the message is shown and the
    // examinee stays on this screen with the password still typed.
    if (!st.user_role) {
        auto exam = StoredExamRecord(*ctx().bank).read();
        if (!exam) {
            ctx().dialogs->message(this, exam.message(), QString(), Dialogs::Icon::Critical);
            return;
        }
        st.exam_items = exam.value().items;
        st.exam_item_count = static_cast<int>(exam.value().items.size());
        st.exam_hours = exam.value().hours;
        st.exam_minutes = exam.value().minutes;
    }
    // The password is cleared before leaving, so it is not there when the screen is shown again.
    m_password->clear();
    ctx().host->unload(formName());
    ctx().host->show(screens::mainMenu);
}

void LoginScreen::importLegacyBank() {
    // A nullptr result means the import was cancelled before it started, so nothing is reloaded.
    if (importLegacyBankInteractively(this, ctx())) onLoad();  // the imported bank's item-analysis file paths
}

// Folder creation errors come back as text through the out parameter and are shown as critical.
void LoginScreen::install() {
    QString error;
    if (!ensureFolders(*ctx().settings, &error)) {
        ctx().dialogs->message(this, error, QString(), Dialogs::Icon::Critical);
        return;
    }
    ctx().dialogs->message(this, QStringLiteral("ติดตั้งเรียบร้อยแล้ว"));
}

}  // namespace velloq
