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
#include "platform/printing.h"
#include "platform/services.h"
#include "platform/settings.h"
#include "platform/password_hash.h"
#include "platform/version.h"
#include "store/backup.h"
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
        } else if (a == QLatin1String("--version")) {
            out.version = true;
        } else if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            out.help = true;
        } else {
            out.error = QStringLiteral("ไม่รู้จักตัวเลือก %1").arg(a);
            return out;
        }
    }
    return out;
}

QString versionText() { return QStringLiteral("Velloq %1 (%2)\n").arg(programVersion(), buildDate()); }

QString helpText() {
    return QStringLiteral(
        "วิธีใช้: velloq [ตัวเลือก]\n"
        "Usage: velloq [options]\n"
        "\n"
        "โปรแกรมคลังข้อสอบ: เก็บข้อสอบ จัดชุดข้อสอบ สอบด้วยคอมพิวเตอร์ และรายงานผลสอบ\n"
        "Exam item bank: keep test items, assemble exams, take them on screen and report the results.\n"
        "\n"
        "  --data-dir DIR   เก็บค่าตั้ง คลังข้อสอบ และโฟลเดอร์เนื้อหาข้อสอบไว้ในโฟลเดอร์ DIR สำหรับการใช้ครั้งนี้\n"
        "                   keep the settings, the store and the content folder in DIR for this run\n"
        "  --demo           ใช้คลังข้อสอบตัวอย่าง ซึ่งแยกจากคลังข้อสอบจริง\n"
        "                   work on the demo bank, kept apart from the real one\n"
        "  --version        แสดงรุ่นของโปรแกรมและวันที่สร้าง แล้วจบ\n"
        "                   print the version and the build date, then end\n"
        "  -h, --help       แสดงวิธีใช้นี้ แล้วจบ\n"
        "                   print this help, then end\n");
}

namespace {

// The store did not open because it is damaged (or, for its first page, keyed with another password): offers its
// latest backup when that opens with the store password, and puts it in place when the user agrees. Without such
// a backup the user is told what is wrong. Nothing when the store stays as it was.
std::unique_ptr<Database> offerLatestBackup(const Settings& settings, const QString& damagedMessage,
                                            Dialogs& dialogs, const Clock& clock) {
    const QList<StoreBackup> backups = listBackups(settings.backupFolder(), settings.storeFile);
    // A backup that does not open either points at a wrong password rather than a damaged store.
    if (backups.isEmpty() ||
        !Database::open(backups.first().path, settings.storePassword, Database::OpenMode::Existing)) {
        dialogs.message(nullptr, damagedMessage, QString(), Dialogs::Icon::Critical);
        return nullptr;
    }
    const StoreBackup& latest = backups.first();
    if (!dialogs.question(nullptr, backupmsg::offerRestore(damagedMessage, latest))) return nullptr;
    auto aside = restoreBackup(settings.storeFile, latest.path, clock.now());
    if (!aside) {
        dialogs.message(nullptr, aside.message(), QString(), Dialogs::Icon::Critical);
        return nullptr;
    }
    auto db = Database::open(settings.storeFile, settings.storePassword, Database::OpenMode::Existing);
    if (!db) {
        dialogs.message(nullptr, db.message(), QString(), Dialogs::Icon::Critical);
        return nullptr;
    }
    dialogs.message(nullptr, backupmsg::restored(latest, aside.value()), QString(), Dialogs::Icon::Information);
    return std::move(db.value());
}

}  // namespace

std::optional<ProgramStore> openProgramStore(const CommandLine& options, Dialogs& dialogs, const Clock& clock) {
    // The demo runs on a folder of its own, filled with a sample bank on first use.
    LoadedSettings loaded = loadSettings(options.demo ? demoFolder(options.dataDir) : options.dataDir);
    Settings& settings = loaded.settings;
    if (!loaded.warning.isEmpty()) dialogs.message(nullptr, loaded.warning, QString(), Dialogs::Icon::Warning);
    setPasswordHashCost(settings.passwordHashCost);

    QString error;
    if (!ensureFolders(settings, &error)) {
        dialogs.message(nullptr, error, QString(), Dialogs::Icon::Critical);
        return std::nullopt;
    }
    // The store in the program folder is created on first start; a store configured elsewhere must exist. An
    // empty database on the server gets its tables on first start.
    const bool ownStore = settings.usesServer() ||
                          QFileInfo(settings.storeFile).absolutePath() == QDir(settings.programFolder).absolutePath();
    Database::OpenFailure failure = Database::OpenFailure::None;
    auto opened = Database::open(settings, ownStore ? Database::OpenMode::CreateIfMissing : Database::OpenMode::Existing,
                                 &failure);
    std::unique_ptr<Database> db;
    if (opened) {
        db = std::move(opened.value());
    } else if (!settings.usesServer() &&
               (failure == Database::OpenFailure::Damaged || failure == Database::OpenFailure::WrongPasswordOrDamaged)) {
        db = offerLatestBackup(settings, opened.message(), dialogs, clock);
        if (!db) return std::nullopt;
    } else {
        dialogs.message(nullptr, opened.message(), QString(), Dialogs::Icon::Critical);
        return std::nullopt;
    }
    if (db->isReadOnly()) {
        dialogs.message(nullptr, storemsg::readOnly(settings.storeFile), QString(), Dialogs::Icon::Warning);
    } else {
        // A change of the bank that a crash or a kill interrupted is completed before anyone works on the bank.
        if (Status s = recoverBankChanges(*db, settings.contentFolder()); !s)
            dialogs.message(nullptr, s.message(), QString(), Dialogs::Icon::Warning);
        if (Status s = options.demo ? prepareDemoBank(*db, settings) : Status::ok(); !s)
            dialogs.message(nullptr, s.message(), QString(), Dialogs::Icon::Warning);
        if (auto made = makeDailyBackup(*db, settings.storePassword, settings.backupFolder(), clock.today()); !made)
            dialogs.message(nullptr, made.message(), QString(), Dialogs::Icon::Warning);
    }
    return ProgramStore{std::move(settings), std::move(db)};
}

int runProgram(const CommandLine& options) {
    QtDialogs dialogs;
    QtPrinting printing(dialogs);
    SystemClock clock;
    std::optional<ProgramStore> store = openProgramStore(options, dialogs, clock);
    if (!store) return 1;
    Settings& settings = store->settings;
    Database& db = *store->db;

    Bank bank(db, settings.contentFolder(), settings.contentKey);
    SharedState state;
    ClockSeededRandom random(clock);
    SystemBeeper beeper;
    AppContext ctx;
    ctx.state = &state;
    ctx.db = &db;
    ctx.bank = &bank;
    ctx.dialogs = &dialogs;
    ctx.clock = &clock;
    ctx.random = &random;
    ctx.beeper = &beeper;
    ctx.printing = &printing;
    ctx.settings = &settings;
    ScreenHost host(ctx);
    registerAllScreens(host);
    host.setQuitHandler([] { QApplication::quit(); });
    host.show(screens::intro);
    return QApplication::exec();
}

}  // namespace velloq
