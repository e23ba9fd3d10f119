// Copies of the store: a copy opens with the store password, one backup a day, the last seven kept, and a damaged
// store replaced by a backup while the damaged file is kept aside.
#include <QtTest>

#include "store/backup.h"
#include "store/database.h"
#include "temp_store.h"
#include "test_files.h"

using namespace velloq;

namespace {
// Lists plain files only, sorted by name, so comparisons with fixed lists do not depend on the
// order the filesystem returns.
QStringList fileNames(const QString& folder) { return QDir(folder).entryList(QDir::Files, QDir::Name); }
}  // namespace

class TestBackup : public QObject {
    Q_OBJECT

private slots:
    void copyOpensWithTheStorePassword() {
        test::TempStore store;
        QVERIFY2(store.isValid(), qPrintable(store.error()));
        // A single book row is added so the copy's row count can be checked against a known
        // number.
        store.addSubject(5, QStringLiteral("ว21101"), QStringLiteral("ม.1"));
        const QString target = store.path(QStringLiteral("copy.db"));
        const QString password = store.settings().storePassword;
        const Status s = copyStore(store.db(), password, target);
        QVERIFY2(s.isOk(), qPrintable(s.message()));
        // A successful copy leaves no side file named target plus ".part".
        QVERIFY(!QFileInfo::exists(target + QStringLiteral(".part")));
        // The copy opens as an existing store with the same password and has the same tables and
        // the one book row. A different password is refused.
        auto copy = Database::open(target, password, Database::OpenMode::Existing);
        QVERIFY2(copy.isOk(), qPrintable(copy.message()));
        QCOMPARE(copy.value()->countRows(QStringLiteral("book")), 1);
        QCOMPARE(copy.value()->tableNames(), store.db().tableNames());
        QVERIFY(!Database::open(target, QStringLiteral("other"), Database::OpenMode::Existing).isOk());
        // Neither group nor others may read the copy.
        QCOMPARE(QFile::permissions(target) & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
                 QFileDevice::Permissions());
        // An existing file is never overwritten.
        const QByteArray before = test::fileBytes(target);
        // A second copy to the same target fails and leaves the first copy's bytes as they were.
        QVERIFY(!copyStore(store.db(), password, target).isOk());
        QCOMPARE(test::fileBytes(target), before);
    }

    void oneBackupADayAndTheLastSevenKept() {
        test::TempStore store;
        const QString folder = store.settings().backupFolder();
        const QString password = store.settings().storePassword;
        const QDate first(2026, 12, 1);
        QVERIFY(QDir().mkpath(folder));
        // A file in the backup folder that is not a backup must survive every pruning below.
        QVERIFY(test::writeRaw(QDir(folder).filePath(QStringLiteral("notes.txt")), "kept"));
        // The flag in the result is true when a backup file was made and false when that day
        // already had one. Backups are named after the store file and the day.
        auto made = makeDailyBackup(store.db(), password, folder, first);
        QVERIFY2(made.isOk(), qPrintable(made.message()));
        QVERIFY(made.value());
        QCOMPARE(fileNames(folder), QStringList({QStringLiteral("book5-2026-12-01.db"), QStringLiteral("notes.txt")}));
        // A second run on the same day still succeeds but reports false, so the folder holds the
        // same two files.
        made = makeDailyBackup(store.db(), password, folder, first);  // a second start that day
        QVERIFY(made.isOk());
        QVERIFY(!made.value());
        QCOMPARE(fileNames(folder).size(), 2);
        // Days one to seven each add a backup, eight in all. The oldest is pruned once the count
        // passes kBackupsKept.
        for (int day = 1; day < 8; ++day) {
            made = makeDailyBackup(store.db(), password, folder, first.addDays(day));
            QVERIFY2(made.isOk() && made.value(), qPrintable(made.message()));
        }
        // The list runs newest first: first() is day seven and last() is day one, so only the
        // day-zero backup has gone.
        const QList<StoreBackup> kept = listBackups(folder, store.settings().storeFile);
        QCOMPARE(kept.size(), kBackupsKept);
        QCOMPARE(kept.first().date, first.addDays(7));
        QCOMPARE(kept.last().date, first.addDays(1));  // the oldest went
        QVERIFY(!QFileInfo::exists(QDir(folder).filePath(QStringLiteral("book5-2026-12-01.db"))));
        QVERIFY(QFileInfo::exists(QDir(folder).filePath(QStringLiteral("notes.txt"))));
    }

    void missingFolderIsCreatedForItsOwner() {
        test::TempStore store;
        const QString folder = store.path(QStringLiteral("backups"));
        QVERIFY(!QFileInfo::exists(folder));
        // A folder the backup needs is created first, with no read or search permission for group
        // or others.
        QVERIFY(makeDailyBackup(store.db(), store.settings().storePassword, folder, QDate(2026, 12, 1)).isOk());
        QCOMPARE(QFile::permissions(folder) & (QFileDevice::ReadGroup | QFileDevice::ReadOther |
                                               QFileDevice::ExeGroup | QFileDevice::ExeOther),
                 QFileDevice::Permissions());
    }

    void otherNamesAreNotBackups() {
        QTemporaryDir dir;
        // Only the first name counts as a backup. The second has an impossible month and day, the
        // third ends in ".part", the fourth has another base name, and the last is the store file
        // itself.
        for (const char* name : {"book5-2026-12-01.db", "book5-2026-13-45.db", "book5-2026-12-02.db.part",
                                 "book6-2026-12-03.db", "book5.db"})
            QVERIFY(test::writeRaw(dir.filePath(QString::fromLatin1(name)), "x"));
        const QList<StoreBackup> found = listBackups(dir.path(), dir.filePath(QStringLiteral("book5.db")));
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.first().date, QDate(2026, 12, 1));
    }

    void restoreKeepsTheDamagedFileAside() {
        test::TempStore store;
        const QString path = store.settings().storeFile;
        const QString password = store.settings().storePassword;
        const QString backup = store.path(QStringLiteral("backup.db"));
        QVERIFY(copyStore(store.db(), password, backup).isOk());
        QByteArray damaged = test::fileBytes(path);
        // Three hundred bytes from offset 200 are overwritten with the same count of 'q', so the
        // file keeps its size but no longer opens as a store. A journal file is left beside it, as
        // a crashed store would leave one.
        damaged.replace(200, 300, QByteArray(300, 'q'));
        const QByteArray journal("left by the damaged store");
        QVERIFY(test::writeRaw(path, damaged));
        QVERIFY(test::writeRaw(path + QStringLiteral("-journal"), journal));
        // The damaged file is moved to the store path plus ".damaged-" plus the given time as
        // yyyyMMdd-hhmmss. Its journal goes with it, and the backup's bytes take the store's place
        // and open with the store password.
        const auto restored = restoreBackup(path, backup, QDateTime(QDate(2026, 12, 2), QTime(7, 5, 9)));
        QVERIFY2(restored.isOk(), qPrintable(restored.message()));
        QCOMPARE(restored.value(), path + QStringLiteral(".damaged-20261202-070509"));
        QCOMPARE(test::fileBytes(restored.value()), damaged);
        QCOMPARE(test::fileBytes(restored.value() + QStringLiteral("-journal")), journal);
        QVERIFY(!QFileInfo::exists(path + QStringLiteral("-journal")));
        QCOMPARE(test::fileBytes(path), test::fileBytes(backup));
        QVERIFY(Database::open(path, password, Database::OpenMode::Existing).isOk());
    }
};

QTEST_GUILESS_MAIN(TestBackup)
#include "tst_backup.moc"
