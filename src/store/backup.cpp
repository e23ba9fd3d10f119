/*
 * Keeps dated copies of a local enciphered store and puts a backup in place of a damaged store.
 * listBackups finds files named after the store plus a day, newest first. makeDailyBackup uses
 * that list to skip a day already covered and, after copyStore has made a new copy through
 * SQLite's online backup, to prune old copies. copyStore and restoreBackup both build the new file
 * under a side name and rename it into place only when it is complete.
 */
#include "store/backup.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "store/database.h"
#include "store/sqlite_engine.h"
#include "store/sqlite_util.h"

namespace velloq {

namespace {

constexpr auto kOwnerOnlyFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// For a store "book5.db" this gives "book5-", the ISO day, then ".db". completeBaseName keeps
// inner dots, so "a.b.db" keeps "a.b".
QString backupName(const QString& storeFile, QDate day) {
    const QFileInfo store(storeFile);
    return QStringLiteral("%1-%2.%3").arg(store.completeBaseName(), day.toString(Qt::ISODate), store.suffix());
}

QString shown(const QString& path) { return QDir::toNativeSeparators(path); }

// The journals the engine keeps beside a store file.
const QStringList kJournalSuffixes = {QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")};

}  // namespace

QList<StoreBackup> listBackups(const QString& folder, const QString& storeFile) {
    const QFileInfo store(storeFile);
    // Both name parts are escaped, so dots in the store's name match only dots, and the day must
    // be four, two and two digits.
    const QRegularExpression pattern(QStringLiteral("^%1-(\\d{4}-\\d{2}-\\d{2})\\.%2$")
                                         .arg(QRegularExpression::escape(store.completeBaseName()),
                                              QRegularExpression::escape(store.suffix())));
    QList<StoreBackup> out;
    for (const QFileInfo& f : QDir(folder).entryInfoList(QDir::Files, QDir::Name)) {
        const QRegularExpressionMatch m = pattern.match(f.fileName());
        if (!m.hasMatch()) continue;
        const QDate day = QDate::fromString(m.captured(1), Qt::ISODate);
        // Names that match but hold no real day, such as month 13, are skipped.
        if (day.isValid()) out.append({f.absoluteFilePath(), day});
    }
    // Newest first, which makeDailyBackup relies on when it removes entries from index
    // kBackupsKept onwards.
    std::sort(out.begin(), out.end(), [](const StoreBackup& a, const StoreBackup& b) { return a.date > b.date; });
    return out;
}

Status copyStore(Database& source, const QString& password, const QString& target) {
    if (source.engine().kind() != Engine::Kind::SqlCipher)
        return Status::error(
            QStringLiteral("ฐานข้อมูลบนเครื่องแม่ข่ายสำรองข้อมูลด้วยเครื่องมือของเครื่องแม่ข่ายเอง ไม่ใช่แฟ้มของโปรแกรมนี้"));
    if (QFileInfo::exists(target)) return Status::error(QStringLiteral("มีแฟ้ม %1 อยู่แล้ว").arg(shown(target)));
    // The copy is built under the ".part" name and renamed only on success, so an interrupted copy
    // never takes the target's name.
    const QString part = target + QStringLiteral(".part");
    QFile::remove(part);  // left by a copy that was cut short
    sqlite3* copy = nullptr;
    const QByteArray file = QFile::encodeName(part);
    int rc = sqlite3_open_v2(file.constData(), &copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    QString detail;
    if (rc == SQLITE_OK) {
        QFile::setPermissions(part, kOwnerOnlyFile);
        const QByteArray key = password.toUtf8();
        sqlite3_key(copy, key.constData(), static_cast<int>(key.size()));
        // Both ends carry the same key, so the engine copies the enciphered pages as they are.
        sqlite3_backup* backup =
            sqlite3_backup_init(copy, "main", static_cast<SqliteEngine&>(source.engine()).handle(), "main");
        if (backup) {
            do {
                // A step of -1 copies all remaining pages at once. SQLITE_BUSY or SQLITE_LOCKED
                // waits 100 ms and retries, SQLITE_DONE becomes success, and any other code ends
                // the loop as a failure.
                rc = sqlite3_backup_step(backup, -1);
                if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) sqlite3_sleep(100);
            } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
            sqlite3_backup_finish(backup);
            if (rc == SQLITE_DONE) rc = SQLITE_OK;
        } else {
            rc = SQLITE_ERROR;
        }
        // The error text is read from the copy's connection before that connection is closed
        // below.
        if (rc != SQLITE_OK) detail = sqlite::errorText(copy);
    } else if (copy) {
        detail = sqlite::errorText(copy);
    }
    // Also reached when the open failed; sqlite3_close_v2 treats a null handle as a no-op.
    sqlite3_close_v2(copy);
    if (rc != SQLITE_OK) {
        QFile::remove(part);
        return Status::error(storemsg::engineError(detail));
    }
    // QFile::rename does not overwrite, so a target that appeared during the copy stays as it is
    // and this reports failure.
    if (!QFile::rename(part, target)) {
        QFile::remove(part);
        return Status::error(QStringLiteral("ตั้งชื่อแฟ้ม %1 ไม่ได้").arg(shown(target)));
    }
    return Status::ok();
}

Result<bool> makeDailyBackup(Database& store, const QString& password, const QString& folder, QDate today) {
    // A bank on a server is backed up by the server's own tools (pg_dump), not by copying a file.
    if (store.isServer()) return false;
    if (!QFileInfo(folder).isDir()) {
        if (!QDir().mkpath(folder))
            return Result<bool>::error(backupmsg::backupFailed(QStringLiteral("สร้างโฟลเดอร์ %1 ไม่ได้").arg(shown(folder))));
        // Set only when this call creates the folder: owner read, write and enter.
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    const QList<StoreBackup> before = listBackups(folder, store.path());
    const bool madeToday = std::any_of(before.begin(), before.end(), [today](const StoreBackup& b) { return b.date == today; });
    if (madeToday) return false;
    if (Status s = copyStore(store, password, QDir(folder).filePath(backupName(store.path(), today))); !s)
        return Result<bool>::error(backupmsg::backupFailed(s.message()));
    const QList<StoreBackup> now = listBackups(folder, store.path());
    // With nine backups and kBackupsKept at 7, indices 7 and 8, the two oldest, are removed.
    for (qsizetype i = kBackupsKept; i < now.size(); ++i) QFile::remove(now[i].path);
    return true;
}

Result<QString> restoreBackup(const QString& storeFile, const QString& backup, const QDateTime& now) {
    // The name is stamped to the second; a name already taken is refused rather than overwritten.
    const QString aside = storeFile + QStringLiteral(".damaged-") + now.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    if (QFileInfo::exists(aside))
        return Result<QString>::error(QStringLiteral("มีแฟ้ม %1 อยู่แล้ว ย้ายแฟ้มที่เสียหายไม่ได้").arg(shown(aside)));
    // The new store goes beside the old one first, so a failure leaves the damaged file where it was.
    const QString incoming = storeFile + QStringLiteral(".restoring");
    // QFile::copy does not overwrite, so a ".restoring" file left by an earlier attempt is removed
    // first.
    QFile::remove(incoming);
    if (!QFile::copy(backup, incoming)) {
        QFile::remove(incoming);
        return Result<QString>::error(QStringLiteral("คัดลอกแฟ้มสำรอง %1 ไม่ได้").arg(shown(backup)));
    }
    QFile::setPermissions(incoming, kOwnerOnlyFile);
    if (!QFile::rename(storeFile, aside)) {
        QFile::remove(incoming);
        return Result<QString>::error(QStringLiteral("ย้ายแฟ้มที่เสียหาย %1 ไปไว้ที่อื่นไม่ได้").arg(shown(storeFile)));
    }
    // A journal left by the damaged store belongs to it: played back on the backup it would spoil it.
    for (const QString& suffix : kJournalSuffixes)
        if (QFileInfo::exists(storeFile + suffix)) QFile::rename(storeFile + suffix, aside + suffix);
    // If the backup cannot take the store's name, the damaged file is moved back so the store path
    // is not left empty.
    if (!QFile::rename(incoming, storeFile)) {
        QFile::rename(aside, storeFile);
        QFile::remove(incoming);
        return Result<QString>::error(QStringLiteral("นำแฟ้มสำรองมาแทนแฟ้ม %1 ไม่ได้").arg(shown(storeFile)));
    }
    return aside;
}

namespace backupmsg {
// Appends to the damage message an offer naming the latest backup's path and its date as
// dd/MM/yyyy.
QString offerRestore(const QString& damagedMessage, const StoreBackup& latest) {
    return damagedMessage +
           QStringLiteral("\n\nมีแฟ้มสำรองล่าสุดของฐานข้อมูลคือ %1 (สำรองไว้เมื่อวันที่ %2)\n"
                          "ต้องการนำแฟ้มสำรองนี้มาใช้แทนหรือไม่ ข้อมูลที่บันทึกหลังวันนั้นจะไม่มีในฐานข้อมูล "
                          "ส่วนแฟ้มเดิมจะเก็บไว้ในชื่อใหม่ ไม่ถูกลบ")
               .arg(shown(latest.path), latest.date.toString(QStringLiteral("dd/MM/yyyy")));
}
QString restored(const StoreBackup& backup, const QString& keptAside) {
    return QStringLiteral("นำแฟ้มสำรอง %1 มาใช้แทนแล้ว\nแฟ้มเดิมที่เสียหายเก็บไว้ที่ %2")
        .arg(shown(backup.path), shown(keptAside));
}
QString backupFailed(const QString& why) {
    return QStringLiteral("สำรองฐานข้อมูลประจำวันไม่สำเร็จ โปรแกรมจะทำงานต่อไป\n%1").arg(why);
}
}  // namespace backupmsg

}  // namespace velloq
