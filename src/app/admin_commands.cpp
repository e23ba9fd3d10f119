/*
 * Parses the velloq-admin command line and hands it to one subcommand from a fixed table. runAdmin
 * handles --help, --version and --data-dir itself until it meets a subcommand name; every later
 * argument goes to that subcommand, except that one --data-dir pair is pulled out. AdminRun
 * carries those arguments, the data folder and the two output devices. Subcommands call parse to
 * split their options and openStore to get the settings and an open database. A wrong command line
 * prints the problem and the full usage on the error device and returns kAdminUsage.
 */
#include "app/admin_commands.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include "bank/bank_change.h"
#include "platform/password_hash.h"
#include "platform/version.h"

namespace velloq {

using namespace Qt::StringLiterals;

// The table is built once, on the first call, and returned by reference, so runAdmin can keep a
// pointer to an entry for the rest of the program.
const std::vector<AdminCommand>& adminCommands() {
    static const std::vector<AdminCommand> commands = {
        {u"import-legacy"_s, u"import-legacy --mdb แฟ้ม.mdb --content โฟลเดอร์ [--replace]"_s,
         u"นำคลังข้อสอบเดิม (แฟ้ม .mdb กับโฟลเดอร์เนื้อหาข้อสอบ emathpic) เข้ามาเป็นคลังข้อสอบของโปรแกรม\n"
         u"                     --replace: แทนที่คลังข้อสอบที่มีข้อมูลอยู่แล้ว (สำรองไว้ก่อน)"_s,
         runImportLegacy},
        {u"copy-bank"_s, u"copy-bank --from ตำแหน่ง --to ตำแหน่ง [--replace]"_s,
         u"คัดลอกคลังข้อสอบทั้งหมดในครั้งเดียว ตำแหน่งเป็น sqlcipher:แฟ้ม หรือ\n"
         u"                     postgresql:host=... port=... dbname=... user=... [sslmode=...]\n"
         u"                     ปลายทางต้องว่าง; --replace: แทนที่ตารางของคลังข้อสอบที่มีข้อมูลอยู่แล้ว\n"
         u"                     รหัสผ่านมาจากแฟ้มค่าตั้ง (หรือ ~/.pgpass) ห้ามใส่ในบรรทัดคำสั่ง"_s,
         runCopyBank},
        {u"check-bank"_s, u"check-bank"_s,
         u"ตรวจว่าแฟ้มเนื้อหาของข้อสอบทุกข้อครบและถอดรหัสได้ และผลสอบทุกแถวอยู่ในตารางของระดับชั้น"_s,
         runCheckBank},
        {u"create-database"_s, u"create-database"_s,
         u"สร้างฐานข้อมูลบนเซิร์ฟเวอร์ตามค่าตั้ง พร้อมตารางทั้งหมดของคลังข้อสอบ"_s, runCreateDatabase},
    };
    return commands;
}

QString adminUsage() {
    QString text = u"วิธีใช้: velloq-admin [--data-dir โฟลเดอร์] คำสั่ง [ตัวเลือก]\n"_s;
    // Each command takes two lines: the synopsis indented by two spaces, then the summary at
    // column 21. That is the same indent the summaries' own continuation lines carry, so
    // multi-line summaries line up.
    for (const AdminCommand& c : adminCommands())
        text += u"  %1\n                     %2\n"_s.arg(c.synopsis, c.summary);
    text +=
        u"  --data-dir โฟลเดอร์  ใช้ค่าตั้ง คลังข้อสอบ และโฟลเดอร์เนื้อหาข้อสอบในโฟลเดอร์นี้\n"
        u"  --version          แสดงรุ่นของโปรแกรม แล้วจบ\n"
        u"  -h, --help         แสดงวิธีใช้นี้ แล้วจบ\n"_s;
    return text;
}

int AdminRun::usage(const QString& problem) {
    if (!problem.isEmpty()) say(problem);
    m_err.write(adminUsage().toUtf8());
    return kAdminUsage;
}

bool AdminRun::parse(const QStringList& valueOptions, const QStringList& flagOptions, Options* options,
                     QString* problem) const {
    // Arguments are taken in order, and a value option takes the next argument whatever it is. For
    // example ["--from", "--to"] yields values {--from: "--to"}. A repeated value option keeps its
    // last value, and a repeated flag collapses into one. An option named in both lists counts as
    // a value option. On failure, options may already hold what came before the bad argument.
    for (qsizetype n = 0; n < m_arguments.size(); ++n) {
        const QString& arg = m_arguments[n];
        if (valueOptions.contains(arg)) {
            // "--mdb" as the last argument fails here rather than reading past the end.
            if (n + 1 >= m_arguments.size()) {
                *problem = u"ตัวเลือก %1 ต้องมีค่าตามหลัง"_s.arg(arg);
                return false;
            }
            options->values.insert(arg, m_arguments[++n]);
        } else if (flagOptions.contains(arg)) {
            options->flags.insert(arg);
        } else {
            *problem = arg.startsWith(u"-"_s) ? u"ไม่รู้จักตัวเลือก %1"_s.arg(arg) : u"ไม่รู้จัก %1"_s.arg(arg);
            return false;
        }
    }
    return true;
}

Result<AdminRun::Store> AdminRun::openStore() {
    // A settings warning is shown but does not stop the run.
    LoadedSettings loaded = loadSettings(m_dataDir);
    if (!loaded.warning.isEmpty()) say(loaded.warning);
    Store store{std::move(loaded.settings), nullptr};
    setPasswordHashCost(store.settings.passwordHashCost);
    QString error;
    if (!ensureFolders(store.settings, &error)) return Status::error(error);
    // Only a server store, or a store file lying directly in the program folder, may be created.
    // For example, storeFile /d/v/bank.db with programFolder /d/v creates it when missing; a file
    // elsewhere must already exist.
    const bool own = store.settings.usesServer() || QFileInfo(store.settings.storeFile).absolutePath() ==
                                                        QDir(store.settings.programFolder).absolutePath();
    auto db = Database::open(store.settings, own ? Database::OpenMode::CreateIfMissing : Database::OpenMode::Existing);
    if (!db) return db.status();
    store.db = std::move(db).value();
    // A read-only store is an error here, whereas the program itself only warns and carries on.
    if (store.db->isReadOnly()) return Status::error(storemsg::readOnly(store.settings.storeFile));
    // An interrupted bank change is completed before any subcommand sees the store.
    if (Status s = recoverBankChanges(*store.db, store.settings.contentFolder()); !s) return s;
    return store;
}

int runAdmin(const QStringList& arguments, QIODevice& out, QIODevice& err) {
    QString dataDir;
    QStringList rest;
    const AdminCommand* command = nullptr;
    // This AdminRun has no arguments; it serves only to print usage before a subcommand is known.
    AdminRun common({}, {}, out, err);
    for (qsizetype n = 0; n < arguments.size(); ++n) {
        const QString& arg = arguments[n];
        // After the subcommand name, everything goes to the subcommand, so "check-bank --help"
        // reaches that subcommand's parse, which rejects it as an unknown option.
        if (command) {
            rest << arg;
        } else if (arg == u"--help"_s || arg == u"-h"_s) {
            out.write(adminUsage().toUtf8());
            return kAdminOk;
        } else if (arg == u"--version"_s) {
            out.write(u"velloq-admin %1 (%2)\n"_s.arg(programVersion(), buildDate()).toUtf8());
            return kAdminOk;
        } else if (arg == u"--data-dir"_s) {
            if (n + 1 >= arguments.size()) return common.usage(u"ตัวเลือก --data-dir ต้องมีค่าตามหลัง"_s);
            dataDir = arguments[++n];
        } else if (arg.startsWith(u"-"_s)) {
            return common.usage(u"ไม่รู้จักตัวเลือก %1"_s.arg(arg));
        } else {
            // The loop does not stop at a match; with unique names the last match is the only one.
            for (const AdminCommand& c : adminCommands())
                if (c.name == arg) command = &c;
            if (!command) return common.usage(u"ไม่รู้จักคำสั่ง %1"_s.arg(arg));
        }
    }
    if (!command) return common.usage(u"ต้องระบุคำสั่ง"_s);
    // --data-dir may also follow the subcommand, as the other tools take it anywhere.
    const qsizetype at = rest.indexOf(u"--data-dir"_s);
    if (at >= 0 && at + 1 < rest.size()) {
        dataDir = rest[at + 1];
        rest.remove(at, 2);
    }
    AdminRun run(rest, dataDir, out, err);
    return command->run(run);
}

}  // namespace velloq
