// The built program: what it links, and its first start on an empty folder.
#include <QProcess>
#include <QtTest>

#include "store/database.h"

using namespace velloq;

namespace {
const QString kProgram = QStringLiteral(VELLOQ_BINARY_DIR "/src/app/velloq");
}

class TestProgram : public QObject {
    Q_OBJECT

private slots:
    // SQLCipher exports the same sqlite3_* symbols as the system's SQLite and Qt's SQL drivers: mixing them
    // crashes at the first keyed open, so the program must depend on neither.
    void doesNotDependOnPlainSqlite() {
        QProcess ldd;
        ldd.start(QStringLiteral("ldd"), {kProgram});
        QVERIFY(ldd.waitForFinished(30000));
        const QString libs = QString::fromLocal8Bit(ldd.readAllStandardOutput());
        QVERIFY2(libs.contains(QStringLiteral("libsqlcipher")), qPrintable(libs));
        QVERIFY2(!libs.contains(QStringLiteral("libsqlite3")), qPrintable(libs));
        QVERIFY2(!libs.contains(QStringLiteral("Qt6Sql")), qPrintable(libs));
    }

    void firstStartCreatesFoldersAndStore() {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("new/place"));
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        program.setProcessEnvironment(env);
        program.start(kProgram, {QStringLiteral("--data-dir"), folder});
        QVERIFY(program.waitForStarted());
        const QString store = folder + QStringLiteral("/book5.db");
        // The store is complete once it opens with the store password and holds the password record.
        auto complete = [&store] {
            if (!QFileInfo::exists(store)) return false;
            auto db = Database::open(store, QStringLiteral("wexa738"), Database::OpenMode::Existing);
            return db.isOk() && db.value()->countRows(QStringLiteral("password1")) == 1;
        };
        QTRY_VERIFY_WITH_TIMEOUT(complete(), 30000);
        QVERIFY(program.state() == QProcess::Running);  // it shows its screens and waits for the user
        program.kill();
        program.waitForFinished();
        QVERIFY(QFileInfo(folder + QStringLiteral("/emathpic")).isDir());
        QVERIFY(QFileInfo::exists(folder + QStringLiteral("/velloq.ini")));
        QCOMPARE(QFileInfo(store).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
                 QFileDevice::Permissions());
    }

    void unknownOptionIsRefused() {
        QProcess program;
        program.start(kProgram, {QStringLiteral("--no-such-option")});
        QVERIFY(program.waitForFinished(20000));
        QCOMPARE(program.exitCode(), 2);
        QVERIFY(!program.readAllStandardError().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestProgram)
#include "tst_program.moc"
