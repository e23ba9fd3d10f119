// Settings: defaults, a file that overrides them, a broken file, places kept relative to the program folder,
// permissions, and the cost of password hashes.
#include <QtTest>

#include "platform/password_hash.h"
#include "platform/services.h"
#include "platform/settings.h"

using namespace velloq;

namespace {
// All nine read, write and execute bits for owner, group and others. Masking with them drops the
// ReadUser-style flags, which describe the user running the test.
const auto kModeBits = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                       QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                       QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
}  // namespace

// Each slot makes its own temporary folder, so no two slots share a settings file; the password
// hash cost is process-wide, and the slot that changes it restores it.
class TestSettings : public QObject {
    Q_OBJECT

private slots:
    void missingFileGivesDefaultsAndIsWritten() {
        QTemporaryDir dir;
        // An empty folder: loadSettings falls back to the defaults without a warning and writes a
        // settings file there.
        const LoadedSettings loaded = loadSettings(dir.path());
        QVERIFY(loaded.warning.isEmpty());
        const Settings& s = loaded.settings;
        QCOMPARE(s.programFolder, dir.path());
        QCOMPARE(s.storeFile, dir.filePath(QStringLiteral("book5.db")));
        QCOMPARE(s.contentFolder(), dir.filePath(QStringLiteral("emathpic")));
        QCOMPARE(s.storePassword, QStringLiteral("wexa738"));
        QCOMPARE(s.contentKey, QStringLiteral("Lanterns"));
        QVERIFY(QFile::exists(s.settingsFile));
        // Neither the group nor others may read the new file, which holds the store password and
        // the content key.
        QCOMPARE(QFile::permissions(s.settingsFile) & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
                 QFileDevice::Permissions());
    }

    void fileOverridesDefaults() {
        QTemporaryDir dir;
        QFile f(dir.filePath(QStringLiteral("velloq.ini")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Only the keys in the file change; StoreFile is absent, so it keeps its default inside
        // the folder.
        f.write("[velloq]\nStorePassword=other\nContentKey=Key2\nPrintFont=Garuda\n");
        f.close();
        const LoadedSettings loaded = loadSettings(dir.path());
        QVERIFY(loaded.warning.isEmpty());
        QCOMPARE(loaded.settings.storePassword, QStringLiteral("other"));
        QCOMPARE(loaded.settings.contentKey, QStringLiteral("Key2"));
        QCOMPARE(loaded.settings.printFont, QStringLiteral("Garuda"));
        QCOMPARE(loaded.settings.storeFile, dir.filePath(QStringLiteral("book5.db")));
    }

    // Four files that do not parse: binary bytes, a key before any section, a section header
    // without its closing bracket, and a line with no "=".
    void brokenFileGivesDefaultsAndAMessage_data() {
        QTest::addColumn<QByteArray>("content");
        // The length 16 is given so the embedded zero bytes are kept; without it the array would
        // end at the first zero.
        QTest::newRow("binary") << QByteArray("\x00\x01\xff\xfe[[[=\x00garbage", 16);
        QTest::newRow("no section") << QByteArray("StorePassword=x\n");
        QTest::newRow("unterminated section") << QByteArray("[velloq\nStorePassword=x\n");
        QTest::newRow("not key=value") << QByteArray("[velloq]\nthis is not a setting\n");
    }
    void brokenFileGivesDefaultsAndAMessage() {
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        QFile f(dir.filePath(QStringLiteral("velloq.ini")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();
        const LoadedSettings loaded = loadSettings(dir.path());
        QVERIFY(!loaded.warning.isEmpty());
        // The warning names the file, so the user knows which one to fix.
        QVERIFY(loaded.warning.contains(f.fileName()));
        QCOMPARE(loaded.settings.storePassword, QStringLiteral("wexa738"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Unlike a missing file, a broken one is not rewritten with the defaults.
        QCOMPARE(f.readAll(), content);  // left as it was
    }

    void foldersAreOwnerOnly() {
        QTemporaryDir dir;
        // The folder does not exist yet and is two levels deep.
        Settings s = loadSettings(dir.filePath(QStringLiteral("sub/dir"))).settings;
        QString error;
        QVERIFY(ensureFolders(s, &error));
        QVERIFY(QFileInfo(s.contentFolder()).isDir());
        // The content folder that ensureFolders creates can be read by neither the group nor
        // others.
        QCOMPARE(QFileInfo(s.contentFolder()).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
                 QFileDevice::Permissions());
    }

    // Places inside the program folder are written relative to it, so a copied folder finds its own files.
    void placesInsideTheFolderAreKeptRelative() {
        QTemporaryDir dir;
        const Settings s = loadSettings(dir.path()).settings;
        // Reads the file as written rather than the resolved Settings, to see the stored relative
        // forms.
        const QSettings ini(s.settingsFile, QSettings::IniFormat);
        QCOMPARE(ini.value(QStringLiteral("velloq/StoreFile")).toString(), QStringLiteral("book5.db"));
        QCOMPARE(ini.value(QStringLiteral("velloq/ContentFolder")).toString(), QStringLiteral("emathpic"));
        QCOMPARE(ini.value(QStringLiteral("velloq/AnalysisDatabase")).toString(),
                 QStringLiteral("analysis/analysis1.mdb"));
        const QString moved = dir.filePath(QStringLiteral("moved"));
        QVERIFY(QDir().mkpath(moved));
        // Only the settings file is copied; loading it from the new folder resolves the same
        // relative names there, e.g. "book5.db" becomes moved/book5.db.
        QVERIFY(QFile::copy(s.settingsFile, QDir(moved).filePath(QStringLiteral("velloq.ini"))));
        const Settings there = loadSettings(moved).settings;
        QCOMPARE(there.storeFile, QDir(moved).filePath(QStringLiteral("book5.db")));
        QCOMPARE(there.contentFolder(), QDir(moved).filePath(QStringLiteral("emathpic")));
        QCOMPARE(there.analysisDatabase, QDir(moved).filePath(QStringLiteral("analysis/analysis1.mdb")));
        // The backup folder also ends up inside the new folder.
        QCOMPARE(there.backupFolder(), QDir(moved).filePath(QStringLiteral("backups")));
    }

    // A settings file that names places in full: inside the program folder they are written back relative; a place
    // elsewhere stays as it is.
    void placesNamedInFull() {
        QTemporaryDir dir;
        QTemporaryDir elsewhere;
        const QString store = dir.filePath(QStringLiteral("stores/main.db"));
        // The store lies inside the program folder; the content folder lies in a second temporary
        // folder.
        const QString content = elsewhere.filePath(QStringLiteral("pictures"));
        QFile f(dir.filePath(QStringLiteral("velloq.ini")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[velloq]\nStoreFile=" + store.toUtf8() + "\nContentFolder=" + content.toUtf8() + "\n");
        f.close();
        const Settings s = loadSettings(dir.path()).settings;
        QCOMPARE(s.storeFile, store);
        // Loading gives full paths in both cases.
        QCOMPARE(s.contentFolder(), content);
        const QSettings ini(f.fileName(), QSettings::IniFormat);
        // Inside the program folder the path is written back relative: dir/stores/main.db is
        // stored as "stores/main.db".
        QCOMPARE(ini.value(QStringLiteral("velloq/StoreFile")).toString(), QStringLiteral("stores/main.db"));
        // Outside it, the path stays in full.
        QCOMPARE(ini.value(QStringLiteral("velloq/ContentFolder")).toString(), content);
    }

    // Only what the program creates is made private: existing folders keep their permissions, and an existing
    // settings file only loses what others could do with it.
    void existingPermissionsAreKept() {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("data"));
        // Lets the group and others read and enter, but not write.
        const auto open = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                          QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                          QFileDevice::ExeOther;
        QVERIFY(QDir().mkpath(folder + QStringLiteral("/emathpic")));
        QVERIFY(QFile::setPermissions(folder, open));
        // Both folders exist with these permissions before loading, so ensureFolders must leave
        // them unchanged.
        QVERIFY(QFile::setPermissions(folder + QStringLiteral("/emathpic"), open));
        Settings s = loadSettings(folder).settings;
        QString error;
        QVERIFY(ensureFolders(s, &error));
        QCOMPARE(QFile::permissions(folder) & kModeBits, open);
        QCOMPARE(QFile::permissions(s.contentFolder()) & kModeBits, open);
        // The settings file, created by loadSettings, gets owner read and write only.
        QCOMPARE(QFile::permissions(s.settingsFile) & kModeBits, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // A settings file its owner made read-only stays read-only; others lose their reading.
        QVERIFY(QFile::setPermissions(s.settingsFile, QFileDevice::ReadOwner | QFileDevice::ReadOther));
        s = loadSettings(folder).settings;
        // Owner read plus other read becomes owner read only: the others' bit is cleared and no
        // write bit is added.
        QCOMPARE(QFile::permissions(s.settingsFile) & kModeBits, QFileDevice::ReadOwner);
    }

    // Each key is read on its own: in "below the minimum", ops 0 falls back to the usual ops,
    // while memory 10 becomes the minimum memory.
    void hashCostComesFromTheSettings_data() {
        QTest::addColumn<QByteArray>("lines");
        QTest::addColumn<qulonglong>("ops");
        QTest::addColumn<qulonglong>("memory");
        const PasswordHashCost low = PasswordHashCost::minimum();
        const PasswordHashCost usual = PasswordHashCost::interactive();
        // With no lines, the interactive cost applies.
        QTest::newRow("not set") << QByteArray() << qulonglong(usual.opsLimit) << qulonglong(usual.memLimit);
        QTest::newRow("minimum") << QByteArray("PasswordHashOpsLimit=1\nPasswordHashMemLimit=8192\n")
                                 << qulonglong(low.opsLimit) << qulonglong(low.memLimit);
        QTest::newRow("below the minimum") << QByteArray("PasswordHashOpsLimit=0\nPasswordHashMemLimit=10\n")
                                           << qulonglong(usual.opsLimit) << qulonglong(low.memLimit);
        QTest::newRow("not a number") << QByteArray("PasswordHashOpsLimit=many\n") << qulonglong(usual.opsLimit)
                                      << qulonglong(usual.memLimit);
    }
    void hashCostComesFromTheSettings() {
        QFETCH(QByteArray, lines);
        QFETCH(qulonglong, ops);
        QFETCH(qulonglong, memory);
        QTemporaryDir dir;
        QFile f(dir.filePath(QStringLiteral("velloq.ini")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The rows' lines follow the section header.
        f.write("[velloq]\n" + lines);
        f.close();
        const PasswordHashCost cost = loadSettings(dir.path()).settings.passwordHashCost;
        QCOMPARE(qulonglong(cost.opsLimit), ops);
        QCOMPARE(qulonglong(cost.memLimit), memory);
    }

    // The cost stands in each hash: one made with the default cost verifies whatever the setting is now, and new
    // hashes take the cost set.
    void hashesKeepVerifyingWhateverTheCost() {
        // The cost is process-wide; saving it here and restoring it at the end leaves later slots
        // at the cost they started with.
        const PasswordHashCost was = passwordHashCost();
        const QString usual = hashPassword(QStringLiteral("ครู 123"), PasswordHashCost::interactive());
        // The hash string carries its own parameters: the interactive cost appears as m=65536
        // (memory in KiB), t=2, p=1.
        QVERIFY(usual.startsWith(QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$")));
        setPasswordHashCost(PasswordHashCost::minimum());
        QCOMPARE(passwordHashCost(), PasswordHashCost::minimum());
        const QString cheap = hashPassword(QStringLiteral("ครู 123"));
        // Without a cost argument, hashPassword uses the cost just set: a memory limit of 8192
        // bytes appears as m=8 KiB.
        QVERIFY2(cheap.startsWith(QStringLiteral("$argon2id$v=19$m=8,t=1,p=1$")), qPrintable(cheap));
        // verifyPassword takes the cost from the hash itself, so each hash verifies whatever the
        // current setting is.
        QVERIFY(verifyPassword(QStringLiteral("ครู 123"), usual));
        QVERIFY(verifyPassword(QStringLiteral("ครู 123"), cheap));
        QVERIFY(!verifyPassword(QStringLiteral("ครู 124"), usual));
        setPasswordHashCost(PasswordHashCost::interactive());
        // Switching back to the interactive cost leaves the cheap hash verifiable.
        QVERIFY(verifyPassword(QStringLiteral("ครู 123"), cheap));
        setPasswordHashCost(was);
    }

    void passwordHashes() {
        const QString h = hashPassword(QStringLiteral("ครู 123"));
        QVERIFY(h.startsWith(QStringLiteral("$argon2id$")));
        QVERIFY(verifyPassword(QStringLiteral("ครู 123"), h));
        QVERIFY(!verifyPassword(QStringLiteral("ครู 124"), h));
        // Two hashes of the same password differ because each gets a fresh salt.
        QVERIFY(h != hashPassword(QStringLiteral("ครู 123")));  // salted
        // A stored value that is not a hash string never verifies, even when it equals the
        // password; two empty strings fail too.
        QVERIFY(!verifyPassword(QStringLiteral("x"), QStringLiteral("x")));  // clear text never matches
        QVERIFY(!verifyPassword(QString(), QString()));
    }

    void randomDrawsAreInRange() {
        // A clock fixed at one moment makes every generator seeded from it start the same way.
        class Fixed final : public Clock {
        public:
            QDateTime now() const override { return QDateTime(QDate(2026, 1, 1), QTime(8, 0)); }
        } clock;
        ClockSeededRandom a(clock), b(clock);
        double lo = 1, hi = 0;
        for (int i = 0; i < 10000; ++i) {
            const double x = a.next();
            QCOMPARE(x, b.next());  // the same seed gives the same draws
            QVERIFY(x >= 0.0 && x < 1.0);
            lo = std::min(lo, x);
            hi = std::max(hi, x);
            const int k = a.below(5);
            // b draws as well, discarding the result, so it consumes the same values as a and the
            // next pair of next() calls still matches.
            b.below(5);
            QVERIFY(k >= 0 && k < 5);
        }
        // Over 10000 draws, a lowest value below 0.01 and a highest above 0.99 show the values
        // spread across the range rather than staying in one part of it.
        QVERIFY(lo < 0.01 && hi > 0.99);
    }
};

// QTEST_GUILESS_MAIN creates only a QCoreApplication; none of these tests opens a window.
QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
