#include "app/app_main.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include "ui/screen_host.h"
#include "app/screen_registry.h"
#include "ui/shared_state.h"
#include "bank/bank.h"
#include "bank/bank_change.h"
#include "bank/demo_bank.h"
#include "platform/dialogs.h"
#include "platform/services.h"
#include "platform/settings.h"
#include "store/database.h"
#include "ui/screen_names.h"

namespace velloq {

CommandLine parseCommandLine(const QStringList& arguments) {
    CommandLine out;
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a == QLatin1String("--data-dir")) {
            if (i + 1 >= arguments.size()) {
                out.error = QStringLiteral("--data-dir ต้องตามด้วยชื่อโฟลเดอร์");
                return out;
            }
            out.dataDir = arguments[++i];
        } else if (a.startsWith(QLatin1String("--data-dir="))) {
            out.dataDir = a.mid(11);
        } else if (a == QLatin1String("--demo")) {
            out.demo = true;
        } else {
            out.error = QStringLiteral("ไม่รู้จักตัวเลือก %1").arg(a);
            return out;
        }
    }
    return out;
}

int runProgram(const CommandLine& options) {
    QtDialogs dialogs;
    // The demo runs on a folder of its own, filled with a sample bank on first use.
    LoadedSettings loaded = loadSettings(options.demo ? demoFolder(options.dataDir) : options.dataDir);
    Settings& settings = loaded.settings;
    if (!loaded.warning.isEmpty()) dialogs.message(nullptr, loaded.warning, QString(), Dialogs::Icon::Warning);

    QString error;
    if (!ensureFolders(settings, &error)) {
        dialogs.message(nullptr, error, QString(), Dialogs::Icon::Critical);
        return 1;
    }
    // The store in the program folder is created on first start; a store configured elsewhere must exist.
    const bool ownStore = QFileInfo(settings.storeFile).absolutePath() == QDir(settings.programFolder).absolutePath();
    auto db = Database::open(settings.storeFile, settings.storePassword,
                             ownStore ? Database::OpenMode::CreateIfMissing : Database::OpenMode::Existing);
    if (!db) {
        dialogs.message(nullptr, db.message(), QString(), Dialogs::Icon::Critical);
        return 1;
    }
    QFile::setPermissions(settings.storeFile, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // A change of the bank that a crash or a kill interrupted is completed before anyone works on the bank.
    if (Status s = recoverBankChanges(*db.value(), settings.contentFolder()); !s)
        dialogs.message(nullptr, s.message(), QString(), Dialogs::Icon::Warning);
    if (Status s = options.demo ? prepareDemoBank(*db.value(), settings) : Status::ok(); !s)
        dialogs.message(nullptr, s.message(), QString(), Dialogs::Icon::Warning);

    Bank bank(*db.value(), settings.contentFolder(), settings.contentKey);
    SharedState state;
    SystemClock clock;
    ClockSeededRandom random(clock);
    SystemBeeper beeper;
    AppContext ctx;
    ctx.state = &state;
    ctx.db = db.value().get();
    ctx.bank = &bank;
    ctx.dialogs = &dialogs;
    ctx.clock = &clock;
    ctx.random = &random;
    ctx.beeper = &beeper;
    ctx.settings = &settings;
    ScreenHost host(ctx);
    registerAllScreens(host);
    host.setQuitHandler([] { QApplication::quit(); });
    host.show(screens::intro);
    return QApplication::exec();
}

}  // namespace velloq
