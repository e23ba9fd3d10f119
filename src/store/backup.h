#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include "platform/result.h"

namespace velloq {

class Database;

// Copies of the store kept in a backups folder, one a day: "book5-2026-12-13.db" for the store "book5.db". A copy
// is an encrypted store with the same password as the store it was made from.

inline constexpr int kBackupsKept = 7;

struct StoreBackup {
    QString path;
    QDate date;
};

// The store's backups in the folder, newest first.
QList<StoreBackup> listBackups(const QString& folder, const QString& storeFile);

// Writes a copy of the open store to the target file, keyed with the password (the store's own). The copy is made
// under a temporary name beside the target and renamed when complete; an existing target is left as it is. A failure
// gives its reason; the caller says which backup failed.
Status copyStore(Database& source, const QString& password, const QString& target);

// Makes the day's backup unless the folder holds one of that day already, then removes the oldest backups beyond
// kBackupsKept. Creates the folder (readable only by its owner) when it is missing. True when a backup was made.
Result<bool> makeDailyBackup(Database& store, const QString& password, const QString& folder, QDate today);

// Puts a backup in the place of a damaged store: the damaged file (and its journal) is renamed aside, never
// deleted, and the backup is copied in. Gives the name the damaged file now has.
Result<QString> restoreBackup(const QString& storeFile, const QString& backup, const QDateTime& now);

// Thai messages of the backups.
namespace backupmsg {
QString offerRestore(const QString& damagedMessage, const StoreBackup& latest);
QString restored(const StoreBackup& backup, const QString& keptAside);
QString backupFailed(const QString& why);
}  // namespace backupmsg

}  // namespace velloq
