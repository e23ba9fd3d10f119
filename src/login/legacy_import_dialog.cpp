/*
 * Imports an old bank for controllers, started from the login screen's menu.
 * importLegacyBankInteractively checks the controller password, asks for the old database file and
 * its content folder, and asks before replacing a bank that already holds data. It then opens a
 * LegacyImportDialog and calls importLegacyBank with a progress callback that drives the dialog.
 * The dialog starts with a busy bar and a disabled close button. showReport swaps the bar for the
 * report text and enables closing, so both success and failure end in the same window.
 */
#include "login/legacy_import_dialog.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "bank/bank.h"
#include "bank/legacy_import.h"
#include "bank/passwords.h"
#include "platform/dialogs.h"
#include "platform/password_hash.h"
#include "platform/services.h"
#include "platform/settings.h"
#include "ui/app_context.h"

namespace velloq {

using namespace Qt::StringLiterals;

namespace {

// The one title used by the window and by every prompt and message of the import.
const QString kTitle = u"นำเข้าคลังข้อสอบเดิม"_s;

// Maps an import step to its status line. Done, like any value not listed, reaches the final
// return and gives the finished text.
QString stepText(LegacyImportStep step) {
    switch (step) {
        case LegacyImportStep::Checking:
            return u"กำลังตรวจแฟ้มเนื้อหาข้อสอบ"_s;
        case LegacyImportStep::Staging:
            return u"กำลังคัดลอกแฟ้มเนื้อหาข้อสอบ"_s;
        case LegacyImportStep::Records:
            return u"กำลังบันทึกข้อมูลลงคลังข้อสอบ"_s;
        case LegacyImportStep::Files:
            return u"กำลังจัดแฟ้มเนื้อหาข้อสอบเข้าที่"_s;
        case LegacyImportStep::Done:
            break;
    }
    return u"นำเข้าเสร็จแล้ว"_s;
}

}  // namespace

LegacyImportDialog::LegacyImportDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(u"frmLegacyImport"_s);
    setWindowTitle(kTitle);
    // Qt deletes the dialog when it is closed, so the pointer returned to callers is only good
    // until the user closes the window.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    m_step = new QLabel(u"กำลังอ่านแฟ้มฐานข้อมูลคลังข้อสอบเดิม"_s, this);
    m_step->setObjectName(u"Label1"_s);
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(u"ProgressBar1"_s);
    // A 0..0 range makes the bar a busy indicator until the first showStep gives it a real total.
    m_bar->setRange(0, 0);
    m_report = new QPlainTextEdit(this);
    m_report->setObjectName(u"Text1"_s);
    m_report->setReadOnly(true);
    m_report->hide();
    m_close = new QPushButton(u"ปิดหน้าต่าง"_s, this);
    m_close->setObjectName(u"Command1"_s);
    // Closing is disabled while the import runs. Only showReport enables it.
    m_close->setEnabled(false);
    layout->addWidget(m_step);
    layout->addWidget(m_bar);
    layout->addWidget(m_report, 1);
    layout->addWidget(m_close, 0, Qt::AlignRight);
    resize(640, 160);
    connect(m_close, &QPushButton::clicked, this, &QDialog::close);
}

// A negative total is treated as 0, which gives the busy bar again, and done is clamped into
// range. For example, done 7 with total 5 shows 5 of 5, and done -1 shows 0.
void LegacyImportDialog::showStep(const QString& what, int done, int total) {
    m_step->setText(what);
    m_bar->setRange(0, std::max(total, 0));
    m_bar->setValue(std::clamp(done, 0, std::max(total, 0)));
}

void LegacyImportDialog::showReport(const QString& heading, const QString& report) {
    m_step->setText(heading);
    m_bar->hide();
    m_report->setPlainText(report);
    m_report->show();
    m_close->setEnabled(true);
    resize(720, 480);
}

// Every cancel or failed check before the window opens returns nullptr, and nothing has been
// written to the bank by then.
LegacyImportDialog* importLegacyBankInteractively(QWidget* parent, AppContext& ctx) {
    Dialogs& dialogs = *ctx.dialogs;
    Bank& bank = *ctx.bank;
    // Nobody has logged in on the login screen: the controller password opens the command.
    const std::optional<QString> typed = dialogs.password(parent, u"ใส่รหัสผ่านผู้ควบคุม"_s, kTitle);
    // An empty optional means the password prompt was cancelled.
    if (!typed) return nullptr;
    Result<PasswordRecord> record = Passwords(bank).read();
    if (!record) {
        dialogs.message(parent, record.message(), kTitle, Dialogs::Icon::Critical);
        return nullptr;
    }
    // The typed password is checked against the stored controller hash; the examinee password does
    // not open this command.
    if (!verifyPassword(*typed, record->controllerHash)) {
        dialogs.message(parent, u"ป้อนPASSWORDไม่ถูกต้องกรุณาป้อนใหม่"_s, kTitle);
        return nullptr;
    }
    const QString mdb = dialogs.openFile(parent, u"เลือกแฟ้มฐานข้อมูลคลังข้อสอบเดิม (book5.mdb)"_s,
                                         u"ฐานข้อมูล Access (*.mdb *.MDB);;ทุกแฟ้ม (*)"_s);
    if (mdb.isEmpty()) return nullptr;
    // The suggested folder is "emathpic" beside the chosen file. For example, D:/old/book5.mdb
    // suggests D:/old/emathpic.
    const QString folder = dialogs.folder(parent, u"เลือกโฟลเดอร์เนื้อหาข้อสอบของคลังข้อสอบเดิม (emathpic)"_s,
                                          QDir(QFileInfo(mdb).absolutePath()).filePath(u"emathpic"_s));
    // A folder made only of spaces counts as a cancel. The trimmed text is also what gets
    // imported.
    if (folder.trimmed().isEmpty()) return nullptr;

    Result<BankHoldings> holdings = bankHoldings(bank);
    if (!holdings) {
        dialogs.message(parent, holdings.message(), kTitle, Dialogs::Icon::Critical);
        return nullptr;
    }
    // An empty bank skips the question. A "no" answer stops here, before any window is made.
    if (!holdings->isEmpty() && !dialogs.question(parent, replaceQuestion(*holdings), kTitle)) return nullptr;

    auto* window = new LegacyImportDialog(parent);
    window->show();
    // Lets the new window paint before the import blocks the event loop. User input is excluded,
    // so clicks cannot reach other widgets during the import.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    LegacyImportOptions options;
    // This is true only when the bank held data, and reaching this line means the replace question
    // was answered yes.
    options.replaceConfirmed = !holdings->isEmpty();
    options.backupFolder = ctx.settings->backupFolder();
    options.storePassword = ctx.settings->storePassword;
    options.now = ctx.clock->now();
    QElapsedTimer painted;
    painted.start();
    // The lambda captures the local timer by reference, so it may only be called during the
    // importLegacyBank call below.
    options.progress = [window, &painted](LegacyImportStep step, int done, int total) {
        window->showStep(stepText(step), done, total);
        // Events are processed at most about every 50 ms, plus once whenever a step reaches its
        // total, so that the final count always shows.
        if (painted.elapsed() > 50 || done == total) {
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            painted.restart();
        }
    };
    Result<LegacyImportReport> report = importLegacyBank(bank, mdb, folder.trimmed(), options);
    // A failed import still returns the window, which now holds the error text. Callers therefore
    // see a non-null result whenever the import was attempted.
    if (!report) {
        window->showReport(u"นำเข้าคลังข้อสอบเดิมไม่ได้"_s, report.message());
        dialogs.message(parent, report.message(), kTitle, Dialogs::Icon::Critical);
        return window;
    }
    window->showReport(u"นำเข้าคลังข้อสอบเดิมเรียบร้อยแล้ว"_s, report->text());
    dialogs.message(parent, u"นำเข้าคลังข้อสอบเดิมเรียบร้อยแล้ว"_s, kTitle, Dialogs::Icon::Information);
    return window;
}

}  // namespace velloq
