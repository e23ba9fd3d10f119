/*
 * Imports an old bank into the current one. It lists the old content folder and reads the old
 * Access store, then plans the rows with planLegacyImport. Next it checks which content files the
 * items name are absent or do not decipher to RTF, and copies the bank first when it already holds
 * data. Last, it stages every content file in a BankChange and writes the records inside that
 * change's commit. All checks and planning come before the first write, so a refusal for a
 * read-only store, an unconfirmed replace or a failed backup leaves the bank's store and content
 * as they were. Bytes read during the check are cached in importLegacyTables and reused when
 * staging.
 */
#include "bank/legacy_import.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include "bank/bank.h"
#include "bank/bank_change.h"
#include "bank/bank_copy.h"
#include "bank/legacy_import_plan.h"
#include "bank/passwords.h"
#include "content/content_file.h"
#include "content/item_cipher.h"
#include "platform/password_hash.h"
#include "platform/safe_file.h"
#include "store/backup.h"
#include "store/database.h"
#include "store/schema.h"

namespace velloq {

using namespace Qt::StringLiterals;

namespace {

const QString kWhat = u"แฟ้มฐานข้อมูลคลังข้อสอบเดิม"_s;

// Every progress call of the import passes through here, and it does nothing when the caller gave
// no callback.
void report(const LegacyImportOptions& options, LegacyImportStep step, int done, int total) {
    if (options.progress) options.progress(step, done, total);
}

// The message says nothing was changed, which holds because the backup is taken before any staging
// or record write.
Status backupFailed(const QString& why) {
    return Status::error(u"สำรองคลังข้อสอบก่อนนำเข้าไม่สำเร็จ จึงยังไม่ได้นำเข้าและยังไม่ได้เปลี่ยนแปลงข้อมูลใด ๆ\n%1"_s.arg(why));
}

// A bank on a server is copied whole, with its content table, into a new store file keyed with the store password;
// its content lands in the content folder beside that file. The file is made under a temporary name and takes its
// name when the copy is complete, so a backup that is there is whole.
Status backUpServerBank(Database& server, const QString& password, const QString& target) {
    // Refuses when the target file or its content folder already exists, so a backup never writes
    // over or mixes with an earlier one.
    const QString contentFolder = contentFolderBeside(target);
    if (QFileInfo::exists(target) || QFileInfo::exists(contentFolder))
        return Status::error(u"มีแฟ้ม %1 อยู่แล้ว"_s.arg(QFileInfo::exists(target) ? target : contentFolder));
    // A ".part" file left by an interrupted backup is removed first, so Database::create starts
    // from no file.
    const QString part = target + u".part"_s;
    QFile::remove(part);  // left by a backup that was cut short
    // The lambda folds every failure of the copy into one Status, so the rename and the cleanup
    // below handle them all the same way.
    Status copied = [&]() -> Status {
        Result<std::unique_ptr<Database>> copy = Database::create(part, password);
        if (!copy) return copy.status();
        BankCopyOptions copyOptions;
        copyOptions.content = true;
        copyOptions.targetContentFolder = contentFolder;
        Result<BankCopyReport> report = copyBank(server, *copy.value(), copyOptions);
        return report ? Status::ok() : report.status();
    }();
    // The rename runs only after a whole copy, and a failed rename counts as a failure so the
    // cleanup still runs.
    if (copied && !QFile::rename(part, target)) copied = Status::error(u"ตั้งชื่อแฟ้ม %1 ไม่ได้"_s.arg(target));
    // On any failure, both the partial file and the content folder the copy was filling are
    // removed, so no half backup remains.
    if (!copied) {
        QFile::remove(part);
        QDir(contentFolder).removeRecursively();
        return copied;
    }
    QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return Status::ok();
}

// The copy of the bank made before it is replaced, in the backups folder: "book5-before-import-20261213-093000.db"
// for the store file book5.db (a copy of the file), "velloq-before-import-20261213-093000.db" with the content folder
// "velloq-before-import-20261213-093000.emathpic" beside it for the database velloq on a server.
Result<QString> backUpStore(Bank& bank, const LegacyImportOptions& options) {
    // Names the copy after the store file's base name and suffix, or after the server database's
    // name with the suffix "db".
    Database& db = bank.store();
    QDir folder(options.backupFolder);
    // An empty backupFolder is a failure rather than the working directory, and a missing folder
    // is created with every parent.
    if (options.backupFolder.isEmpty() || (!folder.exists() && !QDir().mkpath(options.backupFolder)))
        return backupFailed(u"สร้างโฟลเดอร์ %1 ไม่ได้"_s.arg(options.backupFolder));
    QFile::setPermissions(options.backupFolder,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // A valid options.now fixes the time in the name; otherwise the current time is used, to the
    // second.
    const QDateTime when = options.now.isValid() ? options.now : QDateTime::currentDateTime();
    QString name = QFileInfo(db.path()).completeBaseName();
    QString suffix = QFileInfo(db.path()).suffix();
    ServerSettings server;
    if (db.isServer()) {
        Database::parseServerLocation(db.path(), &server);
        // The database's name as a file name: a letter that a file name cannot hold safely becomes "_".
        name.clear();
        // A database named "my bank/1" gives "my_bank_1": the space and the slash each become "_".
        for (const QChar c : server.database)
            name += c.isLetterOrNumber() || c == u'-' || c == u'_' || c == u'.' ? c : u'_';
        // An empty name becomes "bank", and ".x" becomes "bank.x", so the copy is never a hidden
        // file or a bare suffix.
        if (name.isEmpty() || name.startsWith(u'.')) name.prepend(u"bank"_s);
        suffix = u"db"_s;
    }
    const QString target =
        folder.filePath(u"%1-before-import-%2.%3"_s.arg(name, when.toString(u"yyyyMMdd-HHmmss"_s), suffix));
    // Server banks are copied record by record into a new store file, and file stores go through
    // copyStore; both use options.storePassword.
    const Status s = db.isServer() ? backUpServerBank(db, options.storePassword, target)
                                   : copyStore(db, options.storePassword, target);
    if (!s) return backupFailed(s.message());
    return target;
}

// The stored password, hashed; an empty one keeps the password a new store is delivered with.
QString passwordHash(const QVariant& clear, PasswordOwner owner, QStringList& skipped) {
    // A Null field converts to empty text, so a missing password is treated like an empty one. The
    // note goes into the report's skipped list, worded for the owner whose delivered password is
    // used.
    const QString text = clear.toString();
    if (!text.isEmpty()) return hashPassword(text);
    skipped << (owner == PasswordOwner::Controller ? u"ตาราง password1: ไม่มีรหัสผ่านผู้ควบคุม จึงใช้รหัสผ่านที่มากับโปรแกรม"_s
                                                   : u"ตาราง password1: ไม่มีรหัสผ่านผู้เข้าสอบ จึงใช้รหัสผ่านที่มากับโปรแกรม"_s);
    return hashPassword(deliveredPassword(owner));
}

// Runs inside the bank change's commit, and the first failing delete or insert returns its status
// at once. The total counts each emptied table, each planned table and one last step. For example,
// 300 replaced tables and 10 planned tables give 311, and the last step is reported whether or not
// password1 was written.
Status writeRecords(Database& db, const LegacyPlan& plan, const QVariantList& passwords,
                    const LegacyImportOptions& options) {
    const QStringList tables = replacedTables();
    const int total = static_cast<int>(tables.size() + plan.tables.size()) + 1;
    int done = 0;
    for (const QString& t : tables) {
        // Every replaced table is emptied first, so a table the old store lacks ends up empty
        // rather than keeping the bank's rows.
        if (Status s = db.deleteRows(t); !s) return s;
        report(options, LegacyImportStep::Records, ++done, total);
    }
    for (const PlannedTable& t : plan.tables) {
        for (const QVariantList& row : t.rows)
            if (Status s = db.insertRow(t.table, t.fields, row); !s) return s;
        report(options, LegacyImportStep::Records, ++done, total);
    }
    // An empty list means the plan had no password row, so password1 keeps its rows.
    if (!passwords.isEmpty()) {
        if (Status s = db.deleteRows(u"password1"_s); !s) return s;
        const TableDef& def = *findTable(u"password1"_s);
        QStringList fields;
        // The row's fields are named in the table definition's column order, which is the order
        // the planner took them by position.
        for (const ColumnDef& c : def.columns) fields << c.name;
        if (Status s = db.insertRow(u"password1"_s, fields, passwords); !s) return s;
    }
    report(options, LegacyImportStep::Records, ++done, total);
    return Status::ok();
}

}  // namespace

// A linear search that returns the first table whose name matches, ignoring case.
const AccessTable* LegacySource::table(const QString& name) const {
    for (const AccessTable& t : tables)
        if (t.name.compare(name, Qt::CaseInsensitive) == 0) return &t;
    return nullptr;
}

// Reads every table the file lists, and the first table that fails to read fails the whole read. A
// file counts as an old bank only when it has a table named book, in any case.
Result<LegacySource> readLegacyStore(const QString& mdbPath) {
    Result<AccessFile> file = AccessFile::openPath(mdbPath, kWhat);
    if (!file) return file.status();
    LegacySource source;
    source.fileName = QFileInfo(mdbPath).fileName();
    for (const QString& name : file->tableNames()) {
        Result<AccessTable> table = file->readTable(name);
        if (!table) return table.status();
        source.tables.push_back(std::move(table).value());
    }
    if (!source.table(u"book"_s))
        return Status::error(u"แฟ้ม %1 ไม่มีตาราง book จึงไม่ใช่ฐานข้อมูลคลังข้อสอบเดิม"_s.arg(source.fileName));
    return source;
}

// An empty path and a path that is not a folder both give the not-found message; an unreadable
// folder gives its own message.
Result<std::vector<LegacyContentFile>> listLegacyContent(const QString& folder) {
    const QFileInfo info(folder);
    if (folder.isEmpty() || !info.isDir()) return Status::error(u"ไม่พบโฟลเดอร์เนื้อหาข้อสอบเดิม %1"_s.arg(folder));
    if (!info.isReadable()) return Status::error(u"ไม่มีสิทธิ์อ่านโฟลเดอร์เนื้อหาข้อสอบเดิม %1"_s.arg(folder));
    std::vector<LegacyContentFile> files;
    // Regular files only, hidden ones included, sorted by name; subfolders are not entered.
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& e : entries) files.push_back({e.fileName(), e.filePath()});
    return files;
}

Result<LegacyImportReport> importLegacyBank(Bank& bank, const QString& mdbPath, const QString& contentFolder,
                                            const LegacyImportOptions& options) {
    // The folder is listed before the store is read, so a wrong folder fails before the longer
    // Access read.
    Result<std::vector<LegacyContentFile>> content = listLegacyContent(contentFolder);
    if (!content) return content.status();
    Result<LegacySource> source = readLegacyStore(mdbPath);
    if (!source) return source.status();
    return importLegacyTables(bank, *source, *content, options);
}

Result<LegacyImportReport> importLegacyTables(Bank& bank, const LegacySource& source,
                                              const std::vector<LegacyContentFile>& content,
                                              const LegacyImportOptions& options) {
    Database& db = bank.store();
    // A read-only store is refused before holdings are counted or anything is planned.
    if (db.isReadOnly()) return Status::error(storemsg::readOnlyChange());
    Result<BankHoldings> holdings = bankHoldings(bank);
    if (!holdings) return holdings.status();
    // An empty bank needs no confirmation and gets no backup; a bank with data needs
    // options.replaceConfirmed.
    if (!holdings->isEmpty() && !options.replaceConfirmed)
        return Status::error(
            u"คลังข้อสอบนี้มีข้อมูลอยู่แล้ว (%1) จะนำคลังข้อสอบเดิมเข้ามาแทนได้เมื่อยืนยันการแทนที่เท่านั้น "
            u"จึงยังไม่ได้เปลี่ยนแปลงข้อมูลใด ๆ"_s.arg(holdings->describe()));

    // Planning only reads the source, and its counts and notes start the report.
    LegacyPlan plan = planLegacyImport(source);
    LegacyImportReport out;
    out.tables = plan.counts;
    out.ruleBreaks = plan.ruleBreaks;
    out.skipped = plan.skipped;

    // The old folder by file name, whatever the case of its letters (the old system did not tell them apart).
    // A file takes the spelling the items use for it.
    QHash<QString, size_t> byName;
    // When two files differ only in case, the later one in the listing replaces the earlier in
    // this lookup.
    for (size_t i = 0; i < content.size(); ++i) byName.insert(content[i].name.toLower(), i);
    // Each file is staged under its own name unless an item spells it differently. An item naming
    // "ab12" for the folder's "AB12" stages it as "ab12".
    std::vector<QString> targetNames(content.size());
    for (size_t i = 0; i < content.size(); ++i) targetNames[i] = content[i].name;
    QHash<size_t, QByteArray> bytes;
    // A failed read is not cached and gives nullptr, so staging reads the file again and reports
    // the reason.
    auto load = [&](size_t i) -> const QByteArray* {
        if (!bytes.contains(i)) {
            Result<QByteArray> read = readWholeFile(content[i].path);
            if (!read) return nullptr;
            bytes.insert(i, std::move(read).value());
        }
        return &bytes[i];
    };

    // The content the items name: missing files, and files that do not decipher to RTF with this bank's key.
    int checked = 0;
    for (const ItemContentNames& names : plan.content) {
        // Passages are only checked for presence; enciphered names are also deciphered and tested
        // for RTF.
        for (const QString& name : names.enciphered + names.passages) {
            const auto found = byName.constFind(name.toLower());
            if (found == byName.constEnd()) {
                out.missing.push_back({names.subject, names.item, name});
                continue;
            }
            // If several items spell one file differently, the spelling seen last wins.
            targetNames[*found] = name;
            if (!names.enciphered.contains(name)) continue;
            const QByteArray* raw = load(*found);
            if (!raw) continue;  // reported when it is copied
            // The bytes are copied because itemCipher works in place, and the cache must keep the
            // bytes as read for staging.
            QByteArray plain = *raw;
            itemCipher(plain, bank.contentKey());
            // A file that does not decipher is reported but still copied byte for byte.
            if (!startsLikeRtf(plain)) out.undecipherable.push_back({names.subject, names.item, name});
        }
        report(options, LegacyImportStep::Checking, ++checked, static_cast<int>(plan.content.size()));
    }

    QVariantList passwords;
    // Both clear-text passwords are replaced by their hashes. Without a plan row, passwords stays
    // empty and writeRecords leaves password1 alone.
    if (plan.passwords) {
        passwords = plan.passwords->fields;
        passwords[password1::controllerPassword] =
            passwordHash(passwords[password1::controllerPassword], PasswordOwner::Controller, out.skipped);
        passwords[password1::examineePassword] =
            passwordHash(passwords[password1::examineePassword], PasswordOwner::Examinee, out.skipped);
    } else {
        out.skipped << u"ไม่มีตาราง password1 หรือไม่มีระเบียน จึงคงรหัสผ่านและค่าตั้งของคลังข้อสอบนี้ไว้ตามเดิม"_s;
    }

    // The backup's path goes into the report; a failed backup ends the import before any file is
    // staged.
    if (!holdings->isEmpty()) {
        Result<QString> backup = backUpStore(bank, options);
        if (!backup) return backup.status();
        out.backup = *backup;
    }

    // Every file of the old folder, byte for byte, under a temporary name until the records are committed.
    BankChange change(db, bank.content());
    const int files = static_cast<int>(content.size());
    // Every file of the old folder is staged, not only those the items name. An unreadable file is
    // noted with the reason from a second read and skipped, but a staging failure ends the import.
    for (size_t i = 0; i < content.size(); ++i) {
        const QByteArray* raw = load(i);
        if (!raw) {
            out.skipped << u"แฟ้ม %1: อ่านไม่ได้ จึงไม่ได้คัดลอก (%2)"_s.arg(content[i].name,
                                                                     readWholeFile(content[i].path).message());
            continue;
        }
        if (Status s = change.stage(bank.content().locate(targetNames[i]), *raw, QString()); !s) return s;
        // Cached bytes are dropped once staged, so only files not yet staged stay in memory.
        bytes.remove(i);
        ++out.filesCopied;
        report(options, LegacyImportStep::Staging, static_cast<int>(i) + 1, files);
    }
    // Set after staging, so only the commit's Sources and Targets stages are reported, as the
    // Files step; its other stages are not reported.
    change.setProgress([&options](BankChange::Stage stage, int done, int total) {
        if (stage == BankChange::Stage::Sources || stage == BankChange::Stage::Targets)
            report(options, LegacyImportStep::Files, done, total);
    });
    // The records are written inside the commit, so the record writes and the renaming of staged
    // files succeed or fail together.
    if (Status s = change.commit([&] { return writeRecords(db, plan, passwords, options); }); !s) return s;
    report(options, LegacyImportStep::Done, 1, 1);
    return out;
}

}  // namespace velloq
