// The program's start before its first screen, run in-process on real folders: a copied data folder works on its
// own store, the day's backup, the offer of the latest backup for a damaged store, a store that cannot be written,
// and the permissions of what exists already.
#include <QDirIterator>
#include <QSettings>
#include <QtTest>

#include <map>

#include "app/app_main.h"
#include "app_fixture.h"
#include "scripted_dialogs.h"
#include "store/backup.h"
#include "store/database.h"
#include "temp_store.h"
#include "test_files.h"

using namespace velloq;

namespace {

// Only the nine owner, group and other rwx bits. Masking with this drops the separate User flags
// that Qt also reports.
const auto kModeBits = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                       QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                       QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;

// Every file under a folder with its bytes and permissions, by relative path.
std::map<QString, std::pair<QByteArray, int>> snapshot(const QString& folder) {
    // Keyed by path relative to the folder, so two snapshots of one folder compare with ==. Hidden
    // entries are included. A folder gets empty bytes, so only its permissions count.
    std::map<QString, std::pair<QByteArray, int>> out;
    QDirIterator it(folder, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info = it.nextFileInfo();
        const QString rel = QDir(folder).relativeFilePath(info.filePath());
        out[rel] = {info.isDir() ? QByteArray() : test::fileBytes(info.filePath()),
                    static_cast<int>(info.permissions() & kModeBits)};
    }
    return out;
}

// Copies files and subfolders recursively and returns false at the first entry that fails.
// QFile::copy does not overwrite, so the target is expected to be new.
bool copyFolder(const QString& from, const QString& to) {
    if (!QDir().mkpath(to)) return false;
    for (const QFileInfo& info : QDir(from).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString target = QDir(to).filePath(info.fileName());
        if (info.isDir() ? !copyFolder(info.filePath(), target) : !QFile::copy(info.filePath(), target)) return false;
    }
    return true;
}

// A program folder with the settings file the program writes on its first start, changed to ask for cheap
// password hashes (the store's delivered passwords are hashed at its creation).
QString preparedFolder(const QTemporaryDir& dir, const QString& name) {
    // The settings are loaded and their file rewritten before any store opens on this folder. That
    // way every test below creates its store with the cheap hashes.
    const QString folder = dir.filePath(name);
    test::useCheapPasswordHashes(loadSettings(folder).settings.settingsFile);
    return folder;
}

// Only the data folder is set; every other option keeps its CommandLine default.
CommandLine onFolder(const QString& folder) {
    CommandLine options;
    options.dataDir = folder;
    return options;
}

// Returned in name order. The backup names carry the day as year-month-day, so name order is day
// order, which the first/last checks below rely on.
QStringList backupNames(const QString& folder) {
    return QDir(QDir(folder).filePath(QStringLiteral("backups"))).entryList(QDir::Files, QDir::Name);
}

// A one-column insert into Osubject. The tests use it as a marker row to tell which store, or
// which state of it, a start opened.
Status addCategory(Database& db, const QString& name) {
    return db.insertRow(QStringLiteral("Osubject"), {QStringLiteral("subject_obj")}, {name});
}

}  // namespace

// Each test makes its own temporary folder, scripted dialogs and fixed clock, so nothing carries
// over between tests.
class TestStart : public QObject {
    Q_OBJECT

private slots:
    void copiedFolderWorksOnItsOwnStore() {
        QTemporaryDir dir;
        const QString original = preparedFolder(dir, QStringLiteral("original"));
        test::ScriptedDialogs dialogs;
        test::FixedClock clock;
        {
            // The block ends the started store's lifetime before the folder is copied and
            // snapshotted.
            auto started = openProgramStore(onFolder(original), dialogs, clock);
            QVERIFY(started);
            QVERIFY(addCategory(*started->db, QStringLiteral("ความจำ")).isOk());
        }
        // The settings name the store and the content folder relatively, which is what lets a
        // copied folder resolve both inside itself.
        const QSettings ini(QDir(original).filePath(QStringLiteral("velloq.ini")), QSettings::IniFormat);
        QCOMPARE(ini.value(QStringLiteral("velloq/StoreFile")).toString(), QStringLiteral("book5.db"));
        QCOMPARE(ini.value(QStringLiteral("velloq/ContentFolder")).toString(), QStringLiteral("emathpic"));
        const QString copy = dir.filePath(QStringLiteral("copy"));
        QVERIFY(copyFolder(original, copy));
        const auto before = snapshot(original);
        QVERIFY(before.count(QStringLiteral("book5.db")) == 1);
        {
            auto started = openProgramStore(onFolder(copy), dialogs, clock);
            QVERIFY(started);
            // Paths resolve under the copy, and its store gets its own marker row beside the
            // copied one, giving two rows.
            QCOMPARE(started->settings.storeFile, QDir(copy).filePath(QStringLiteral("book5.db")));
            QCOMPARE(started->settings.contentFolder(), QDir(copy).filePath(QStringLiteral("emathpic")));
            QVERIFY(addCategory(*started->db, QStringLiteral("ความเข้าใจ")).isOk());
            QCOMPARE(started->db->countRows(QStringLiteral("Osubject")), 2);
        }
        QVERIFY(snapshot(original) == before);  // byte for byte, permissions too
        VELLOQ_VERIFY_DIALOGS(dialogs);
        // A healthy start shows no dialog at all.
        QVERIFY(dialogs.shown().empty());
    }

    void firstStartOfEachDayMakesOneBackup() {
        QTemporaryDir dir;
        const QString folder = preparedFolder(dir, QStringLiteral("data"));
        test::ScriptedDialogs dialogs;
        test::FixedClock clock;
        const QDate first(2026, 12, 1);
        clock.set(QDateTime(first, QTime(8, 0)));
        QVERIFY(openProgramStore(onFolder(folder), dialogs, clock));
        // The first start of the first day writes one backup named for that day.
        QCOMPARE(backupNames(folder), QStringList{QStringLiteral("book5-2026-12-01.db")});
        clock.set(QDateTime(first, QTime(15, 0)));
        // A later start on the same day finds that day's backup and adds none.
        QVERIFY(openProgramStore(onFolder(folder), dialogs, clock));
        QCOMPARE(backupNames(folder).size(), 1);
        // One start on each of the next seven days, day 2 to day 8.
        for (int day = 1; day < 8; ++day) {
            clock.set(QDateTime(first.addDays(day), QTime(8, 0)));
            QVERIFY(openProgramStore(onFolder(folder), dialogs, clock));
        }
        const QStringList names = backupNames(folder);
        // Eight days made eight backups, yet seven remain and day 2's is the first. So at most
        // seven are kept, and the oldest goes first.
        QCOMPARE(names.size(), 7);
        QCOMPARE(names.first(), QStringLiteral("book5-2026-12-02.db"));
        QCOMPARE(names.last(), QStringLiteral("book5-2026-12-08.db"));
        VELLOQ_VERIFY_DIALOGS(dialogs);
        QVERIFY(dialogs.shown().empty());
    }

    // Run twice: once accepting the restore offer, once declining it.
    void damagedStoreOffersTheLatestBackup_data() {
        QTest::addColumn<bool>("restore");
        QTest::newRow("OK restores") << true;
        QTest::newRow("Cancel leaves everything") << false;
    }
    void damagedStoreOffersTheLatestBackup() {
        QFETCH(bool, restore);
        QTemporaryDir dir;
        const QString folder = preparedFolder(dir, QStringLiteral("data"));
        test::ScriptedDialogs dialogs;
        test::FixedClock clock;
        clock.set(QDateTime(QDate(2026, 12, 1), QTime(8, 0)));
        {
            auto started = openProgramStore(onFolder(folder), dialogs, clock);  // makes the day's backup
            QVERIFY(started);
            // Added after the day's backup, so its absence after a restore shows the store went
            // back to the backup's state.
            QVERIFY(addCategory(*started->db, QStringLiteral("หลังสำรอง")).isOk());
        }
        const QString store = QDir(folder).filePath(QStringLiteral("book5.db"));
        QByteArray damaged = test::fileBytes(store);
        // 500 bytes from offset 100 become 'q', so the store no longer opens.
        damaged.replace(100, 500, QByteArray(500, 'q'));  // the first page
        QVERIFY(test::writeRaw(store, damaged));
        const auto before = snapshot(folder);
        // Listed before the second start, to build the exact question and message texts that start
        // must show.
        const QList<StoreBackup> backups = listBackups(QDir(folder).filePath(QStringLiteral("backups")), store);
        QCOMPARE(backups.size(), 1);

        // This start's time, to the second, becomes the damaged store's aside suffix below:
        // 09:15:30 gives the ending -091530.
        clock.set(QDateTime(QDate(2026, 12, 2), QTime(9, 15, 30)));
        dialogs.answerQuestion(restore);
        auto started = openProgramStore(onFolder(folder), dialogs, clock);
        VELLOQ_VERIFY_DIALOGS(dialogs);
        QCOMPARE(dialogs.shown().front().kind, test::ScriptedDialogs::Kind::Question);
        QCOMPARE(dialogs.shown().front().text,
                 backupmsg::offerRestore(storemsg::wrongPasswordOrDamaged(store), backups.first()));
        QVERIFY(dialogs.shown().front().text.contains(backups.first().path));
        const QString aside = store + QStringLiteral(".damaged-20261202-091530");
        // Declining must leave every file and permission as it was and show only the question.
        if (!restore) {
            QVERIFY(!started);
            QCOMPARE(dialogs.shown().size(), size_t(1));
            QVERIFY(snapshot(folder) == before);
            return;
        }
        QVERIFY(started);
        // After a restore, one message names both the backup used and the aside path of the
        // damaged file.
        QCOMPARE(dialogs.messages(), QStringList{backupmsg::restored(backups.first(), aside)});
        QCOMPARE(test::fileBytes(aside), damaged);  // kept aside, byte for byte
        QCOMPARE(started->db->countRows(QStringLiteral("password1")), 1);
        QCOMPARE(started->db->countRows(QStringLiteral("Osubject")), 0);  // as it was at the backup
        QVERIFY(addCategory(*started->db, QStringLiteral("ใหม่")).isOk());  // the program goes on
        QCOMPARE(backupNames(folder).size(), 2);                           // and makes the day's backup
    }

    void damagedStoreWithoutBackupIsReported() {
        QTemporaryDir dir;
        const QString folder = preparedFolder(dir, QStringLiteral("data"));
        test::ScriptedDialogs dialogs;
        test::FixedClock clock;
        QVERIFY(openProgramStore(onFolder(folder), dialogs, clock));
        // With the backups folder gone there is nothing to offer, so the start can only report.
        QVERIFY(QDir(QDir(folder).filePath(QStringLiteral("backups"))).removeRecursively());
        const QString store = QDir(folder).filePath(QStringLiteral("book5.db"));
        QByteArray damaged = test::fileBytes(store);
        damaged.replace(100, 500, QByteArray(500, 'q'));
        QVERIFY(test::writeRaw(store, damaged));
        // The start fails with one message and leaves the damaged store's bytes untouched.
        QVERIFY(!openProgramStore(onFolder(folder), dialogs, clock));
        QCOMPARE(dialogs.messages(), QStringList{storemsg::wrongPasswordOrDamaged(store)});
        QCOMPARE(test::fileBytes(store), damaged);
        VELLOQ_VERIFY_DIALOGS(dialogs);
    }

    void unwritableStoreStartsWithANotice() {
        QTemporaryDir dir;
        const QString folder = preparedFolder(dir, QStringLiteral("data"));
        test::ScriptedDialogs dialogs;
        test::FixedClock clock;
        QVERIFY(openProgramStore(onFolder(folder), dialogs, clock));
        const QString store = QDir(folder).filePath(QStringLiteral("book5.db"));
        // Owner read only, so the next start can open the store only read-only.
        QVERIFY(QFile::setPermissions(store, QFileDevice::ReadOwner | QFileDevice::ReadUser));
        // Moved a day on, so a second backup would be due; only the store being unwritable keeps
        // the count at one.
        clock.set(clock.now().addDays(1));
        auto started = openProgramStore(onFolder(folder), dialogs, clock);
        QVERIFY(started);
        QVERIFY(started->db->isReadOnly());
        QCOMPARE(dialogs.messages(), QStringList{storemsg::readOnly(store)});
        QCOMPARE(dialogs.shown().front().icon, Dialogs::Icon::Warning);
        QCOMPARE(backupNames(folder).size(), 1);  // nothing written on a store that cannot change
        // The start does not give the store its write permission back.
        QCOMPARE(QFile::permissions(store) & kModeBits, QFileDevice::ReadOwner);
        VELLOQ_VERIFY_DIALOGS(dialogs);
    }

    // The start makes private only what it creates: an existing store and folders keep their permissions.
    void existingPermissionsAreKept() {
        QTemporaryDir dir;
        const QString folder = preparedFolder(dir, QStringLiteral("data"));
        test::ScriptedDialogs dialogs;
        test::FixedClock clock;
        QVERIFY(openProgramStore(onFolder(folder), dialogs, clock));
        const QString store = QDir(folder).filePath(QStringLiteral("book5.db"));
        const QString content = QDir(folder).filePath(QStringLiteral("emathpic"));
        // What the first start created is private: read-write for the store, read-write-execute
        // for the content folder.
        QCOMPARE(QFile::permissions(store) & kModeBits, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QCOMPARE(QFile::permissions(content) & kModeBits,
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // Modes wider than the ones the start creates, with group write and other read, so any
        // narrowing by the start would show.
        const auto fileMode = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                              QFileDevice::WriteGroup;
        const auto folderMode = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                QFileDevice::ReadOther | QFileDevice::ExeOther;
        QVERIFY(QFile::setPermissions(store, fileMode));
        QVERIFY(QFile::setPermissions(content, folderMode));
        QVERIFY(QFile::setPermissions(folder, folderMode));
        auto started = openProgramStore(onFolder(folder), dialogs, clock);
        QVERIFY(started);
        // Group write on the store is kept, and the store still opens writable.
        QVERIFY(!started->db->isReadOnly());
        QCOMPARE(QFile::permissions(store) & kModeBits, fileMode);
        QCOMPARE(QFile::permissions(content) & kModeBits, folderMode);
        QCOMPARE(QFile::permissions(folder) & kModeBits, folderMode);
        VELLOQ_VERIFY_DIALOGS(dialogs);
        QVERIFY(dialogs.shown().empty());
    }
};

// Guiless main: the start runs in-process without a GUI application object.
QTEST_GUILESS_MAIN(TestStart)
#include "tst_start.moc"
