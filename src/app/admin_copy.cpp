// velloq-admin copy-bank, check-bank and create-database: a bank moved between the store file of one computer and a
// server of a computer room, a bank checked, and a new bank on a server.
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

#include "app/admin_commands.h"
#include "bank/bank.h"
#include "bank/bank_check.h"
#include "bank/bank_copy.h"
#include "platform/password_hash.h"

namespace velloq {

using namespace Qt::StringLiterals;

namespace {

// One side of a copy: a store file ("sqlcipher:PATH") or a bank on a server ("postgresql:host=... port=...").
struct BankLocation {
    bool onServer = false;
    QString file;
    ServerSettings server;
};

bool parseLocation(const QString& text, BankLocation* location) {
    if (text.startsWith(u"sqlcipher:"_s)) {
        location->file = text.mid(10);
        return !location->file.isEmpty();
    }
    location->onServer = true;
    return Database::parseServerLocation(text, &location->server);
}

// Passwords never come on the command line, where every user of the computer can read them.
bool namesAPassword(const QStringList& arguments) {
    for (const QString& arg : arguments) {
        const QString lower = arg.toLower();
        if (lower.contains(u"password="_s) || lower.contains(u"passwd="_s) ||
            (lower.startsWith(u"--"_s) && lower.contains(u"pass"_s)))
            return true;
    }
    return false;
}

QString passwordRefused() {
    return u"ห้ามใส่รหัสผ่านในบรรทัดคำสั่ง: รหัสผ่านของแฟ้มคลังข้อสอบมาจากแฟ้มค่าตั้ง "
           u"และรหัสผ่านของเซิร์ฟเวอร์มาจากแฟ้มค่าตั้งหรือแฟ้ม ~/.pgpass ของผู้ใช้"_s;
}

// Opens one side. The source must exist; a target store file that does not exist is made; a target database on a
// server must exist (create-database) and gets its tables when it has none. `created` tells that the file is new.
Result<std::unique_ptr<Database>> openSide(const BankLocation& side, const Settings& settings, bool target,
                                           bool* created) {
    *created = false;
    if (side.onServer) {
        ServerSettings server = side.server;
        // The password of the server the settings name, for the same user there.
        if (server.host == settings.server.host && server.port == settings.server.port &&
            server.user == settings.server.user)
            server.password = settings.server.password;
        return Database::openServer(server,
                                    target ? Database::OpenMode::CreateIfMissing : Database::OpenMode::Existing);
    }
    if (target && !QFileInfo::exists(side.file)) {
        *created = true;
        return Database::create(side.file, settings.storePassword);
    }
    return Database::open(side.file, settings.storePassword, Database::OpenMode::Existing);
}

void removeStoreFile(const QString& path) {
    for (const QString& suffix : {QString(), u"-wal"_s, u"-shm"_s, u"-journal"_s}) QFile::remove(path + suffix);
}

// A bar on standard error while it is a terminal; nothing otherwise.
class ProgressBar {
  public:
    ProgressBar() : m_shown(isatty(fileno(stderr)) != 0) {}
    ~ProgressBar() {
        if (m_shown && m_percent >= 0) std::fputs("\n", stderr);
    }
    void update(qint64 done, qint64 total) {
        if (!m_shown) return;
        const int percent = total > 0 ? static_cast<int>(done * 100 / total) : 100;
        if (percent == m_percent) return;
        m_percent = percent;
        const int filled = percent * 40 / 100;
        const QByteArray bar = QByteArray(filled, '#') + QByteArray(40 - filled, '.');
        std::fprintf(stderr, "\r[%s] %3d%% %lld/%lld", bar.constData(), percent, static_cast<long long>(done),
                     static_cast<long long>(total));
        std::fflush(stderr);
    }

  private:
    bool m_shown;
    int m_percent = -1;
};

// The content folder of a store file: the settings' own for the settings' store file; the folder a copy kept with
// others keeps beside it (a backup before an import), when there is one; otherwise the folder beside the file where
// the settings would place it for a program folder holding that file.
QString contentFolderOf(const BankLocation& side, const Settings& settings) {
    if (side.onServer) return QString();
    const QString file = QFileInfo(side.file).absoluteFilePath();
    if (file == QFileInfo(settings.storeFile).absoluteFilePath()) return settings.contentFolder();
    if (QFileInfo(contentFolderBeside(file)).isDir()) return contentFolderBeside(file);
    Settings beside = settings;
    beside.programFolder = QFileInfo(file).absolutePath();
    beside.contentPath.clear();
    return beside.contentFolder();
}

}  // namespace

int runCopyBank(AdminRun& run) {
    if (namesAPassword(run.arguments())) return run.usage(passwordRefused());
    AdminRun::Options options;
    QString problem;
    if (!run.parse({u"--from"_s, u"--to"_s}, {u"--replace"_s}, &options, &problem)) return run.usage(problem);
    BankLocation from, to;
    for (const auto& [option, side] : {std::pair{u"--from"_s, &from}, std::pair{u"--to"_s, &to}}) {
        if (!options.values.contains(option))
            return run.usage(
                u"คำสั่ง copy-bank ต้องมี %1 sqlcipher:แฟ้ม หรือ %1 postgresql:host=... dbname=..."_s.arg(option));
        if (!parseLocation(options.values.value(option), side))
            return run.usage(
                u"%1 %2: ไม่ใช่ตำแหน่งของคลังข้อสอบ (sqlcipher:แฟ้ม หรือ "
                u"postgresql:host=... port=... dbname=... user=... sslmode=...)"_s.arg(option,
                                                                                       options.values.value(option)));
    }
    if (!from.onServer && !to.onServer &&
        QFileInfo(from.file).absoluteFilePath() == QFileInfo(to.file).absoluteFilePath())
        return run.usage(u"ต้นทางกับปลายทางเป็นแฟ้มเดียวกัน"_s);

    LoadedSettings loaded = loadSettings(run.dataDir());
    if (!loaded.warning.isEmpty()) run.say(loaded.warning);
    const Settings& settings = loaded.settings;
    bool created = false;
    auto source = openSide(from, settings, false, &created);
    if (!source) return run.fail(source.message());
    auto target = openSide(to, settings, true, &created);
    if (!target) return run.fail(target.message());

    BankCopyOptions copyOptions;
    copyOptions.replace = options.flags.contains(u"--replace"_s);
    copyOptions.content = true;
    copyOptions.sourceContentFolder = contentFolderOf(from, settings);
    copyOptions.targetContentFolder = contentFolderOf(to, settings);
    Result<BankCopyReport> report = Status::ok();
    {
        ProgressBar bar;
        copyOptions.progress = [&bar](qint64 done, qint64 total) { bar.update(done, total); };
        report = copyBank(**source, **target, copyOptions);
    }
    if (!report) {
        // A store file made for this copy goes again: nothing of a failed copy stays.
        if (created) {
            const QString path = (*target)->path();
            target->reset();
            removeStoreFile(path);
        }
        return run.fail(report.message());
    }
    run.print(u"คัดลอกคลังข้อสอบจาก %1 ไปยัง %2 แล้ว\n"_s.arg((*source)->path(), (*target)->path()));
    run.print(report->text());
    if (!to.onServer) run.print(u"แฟ้มเนื้อหาข้อสอบอยู่ในโฟลเดอร์ %1\n"_s.arg(copyOptions.targetContentFolder));
    return kAdminOk;
}

int runCheckBank(AdminRun& run) {
    AdminRun::Options options;
    QString problem;
    if (!run.parse({}, {}, &options, &problem)) return run.usage(problem);
    Result<AdminRun::Store> store = run.openStore();
    if (!store) return run.fail(store.message());
    Bank bank(*store->db, store->settings.contentFolder(), store->settings.contentKey);
    Result<BankCheckReport> report = checkBank(bank);
    if (!report) return run.fail(report.message());
    run.print(u"ตรวจคลังข้อสอบ %1\n"_s.arg(store->db->path()));
    run.print(report->text());
    if (report->ok()) return kAdminOk;
    return run.fail(u"พบปัญหาในคลังข้อสอบ %1 รายการ"_s.arg(report->problems.size()));
}

int runCreateDatabase(AdminRun& run) {
    if (namesAPassword(run.arguments())) return run.usage(passwordRefused());
    AdminRun::Options options;
    QString problem;
    if (!run.parse({}, {}, &options, &problem)) return run.usage(problem);
    LoadedSettings loaded = loadSettings(run.dataDir());
    if (!loaded.warning.isEmpty()) run.say(loaded.warning);
    const Settings& settings = loaded.settings;
    if (!settings.usesServer())
        return run.fail(
            u"ค่าตั้งใน %1 ไม่ได้ใช้คลังข้อสอบบนเซิร์ฟเวอร์ (ต้องตั้ง StoreBackend=postgresql "
            u"และส่วน [postgresql] ก่อน)"_s.arg(settings.settingsFile));
    setPasswordHashCost(settings.passwordHashCost);
    if (Status s = Database::createServerDatabase(settings.server); !s) return run.fail(s.message());
    auto db = Database::openServer(settings.server, Database::OpenMode::CreateIfMissing);
    if (!db) return run.fail(db.message());
    run.print(u"สร้างฐานข้อมูล %1 พร้อมตารางทั้งหมดของคลังข้อสอบแล้ว\n"_s.arg(settings.server.display()));
    return kAdminOk;
}

}  // namespace velloq
