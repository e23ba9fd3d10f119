// Settings: defaults, a file that overrides them, a broken file, and owner-only permissions.
#include <QtTest>

#include "platform/password_hash.h"
#include "platform/services.h"
#include "platform/settings.h"

using namespace velloq;

class TestSettings : public QObject {
    Q_OBJECT

private slots:
    void missingFileGivesDefaultsAndIsWritten() {
        QTemporaryDir dir;
        const LoadedSettings loaded = loadSettings(dir.path());
        QVERIFY(loaded.warning.isEmpty());
        const Settings& s = loaded.settings;
        QCOMPARE(s.programFolder, dir.path());
        QCOMPARE(s.storeFile, dir.filePath(QStringLiteral("book5.db")));
        QCOMPARE(s.contentFolder(), dir.filePath(QStringLiteral("emathpic")));
        QCOMPARE(s.storePassword, QStringLiteral("wexa738"));
        QCOMPARE(s.contentKey, QStringLiteral("Lanterns"));
        QVERIFY(QFile::exists(s.settingsFile));
        QCOMPARE(QFile::permissions(s.settingsFile) & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
                 QFileDevice::Permissions());
    }

    void fileOverridesDefaults() {
        QTemporaryDir dir;
        QFile f(dir.filePath(QStringLiteral("velloq.ini")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[velloq]\nStorePassword=other\nContentKey=Key2\nPrintFont=Garuda\n");
        f.close();
        const LoadedSettings loaded = loadSettings(dir.path());
        QVERIFY(loaded.warning.isEmpty());
        QCOMPARE(loaded.settings.storePassword, QStringLiteral("other"));
        QCOMPARE(loaded.settings.contentKey, QStringLiteral("Key2"));
        QCOMPARE(loaded.settings.printFont, QStringLiteral("Garuda"));
        QCOMPARE(loaded.settings.storeFile, dir.filePath(QStringLiteral("book5.db")));
    }

    void brokenFileGivesDefaultsAndAMessage_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("binary") << QByteArray("\x00\x01\xff\xfe[[[=\x00garbage", 18);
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
        QVERIFY(loaded.warning.contains(f.fileName()));
        QCOMPARE(loaded.settings.storePassword, QStringLiteral("wexa738"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), content);  // left as it was
    }

    void foldersAreOwnerOnly() {
        QTemporaryDir dir;
        Settings s = loadSettings(dir.filePath(QStringLiteral("sub/dir"))).settings;
        QString error;
        QVERIFY(ensureFolders(s, &error));
        QVERIFY(QFileInfo(s.contentFolder()).isDir());
        QCOMPARE(QFileInfo(s.contentFolder()).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
                 QFileDevice::Permissions());
    }

    void passwordHashes() {
        const QString h = hashPassword(QStringLiteral("ครู 123"));
        QVERIFY(h.startsWith(QStringLiteral("$argon2id$")));
        QVERIFY(verifyPassword(QStringLiteral("ครู 123"), h));
        QVERIFY(!verifyPassword(QStringLiteral("ครู 124"), h));
        QVERIFY(h != hashPassword(QStringLiteral("ครู 123")));  // salted
        QVERIFY(!verifyPassword(QStringLiteral("x"), QStringLiteral("x")));  // clear text never matches
        QVERIFY(!verifyPassword(QString(), QString()));
    }

    void randomDrawsAreInRange() {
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
            b.below(5);
            QVERIFY(k >= 0 && k < 5);
        }
        QVERIFY(lo < 0.01 && hi > 0.99);
    }
};

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
