// The bank on a PostgreSQL server: reaching it through the settings, its failures in Thai, and a connection lost
// in the middle of the work. Tests that need the server run in the server run of this program (the throwaway server
// of the test run) and say SKIP in the other.

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include "store/database.h"
#include "store/pg_engine.h"
#include "store/record_set.h"
#include "temp_store.h"

using namespace velloq;

namespace {
// The do/while(false) wrapper makes the macro one statement, so it can follow an unbraced if.
// QSKIP returns from the test function, so nothing after the macro runs in the run without a
// server.
#define NEEDS_SERVER()                                                                                    \
    do {                                                                                                  \
        if (!test::onServer()) QSKIP("needs the PostgreSQL server: runs in tst_server_store_postgresql"); \
    } while (false)

// The test server reached over TCP on the loopback address, where it asks for the password.
ServerSettings overTcp() {
    // Only the host changes. The database name and user come from test::freshServerDatabase(), so
    // the caller still has to create the database before opening it.
    ServerSettings s = test::freshServerDatabase();
    s.host = QStringLiteral("127.0.0.1");
    return s;
}

// The server's own process number of the connection.
int backendOf(Database& db) {
    int pid = 0;
    // The callback gets each result row and stores its first column. If no row reaches it, 0 is
    // returned, which is why aLostConnectionIsNamedAndOpenedAgain checks pid > 0 before
    // terminating anything.
    db.query(QStringLiteral("SELECT pg_backend_pid()"), {}, [&pid](const QVariantList& r) { pid = r[0].toInt(); });
    return pid;
}
}  // namespace

// Only some of these slots need a live server. Marker numbering, location round trips, settings
// parsing and the refused connection run in every run; each slot that starts with NEEDS_SERVER is
// skipped outside the server run.
class TestServerStore : public QObject {
    Q_OBJECT

  private slots:
    // The rows fix the rule for numberedMarkers. Each ? outside quotes becomes $n, numbered in
    // order of appearance. A ? inside single-quoted text or a double-quoted name stays as it is.
    // The last row checks two-digit numbers: eleven markers become $1 to $11.
    void markersAreNumbered_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("numbered");
        QTest::newRow("none") << "SELECT 1"
                              << "SELECT 1";
        QTest::newRow("two") << "UPDATE t SET a = ? WHERE b = ?"
                             << "UPDATE t SET a = $1 WHERE b = $2";
        QTest::newRow("inside a text") << "SELECT '?', a FROM t WHERE b = ?"
                                       << "SELECT '?', a FROM t WHERE b = $1";
        QTest::newRow("inside a name") << "SELECT \"a?\" FROM t WHERE b = ?"
                                       << "SELECT \"a?\" FROM t WHERE b = $1";
        QTest::newRow("ten and more") << "VALUES (?,?,?,?,?,?,?,?,?,?,?)"
                                      << "VALUES ($1,$2,$3,$4,$5,$6,$7,$8,$9,$10,$11)";
    }
    void markersAreNumbered() {
        QFETCH(QString, sql);
        QFETCH(QString, numbered);
        // This is a pure string transform on the engine class, so no connection is opened.
        QCOMPARE(PgEngine::numberedMarkers(sql), numbered);
    }

    // Every field but the password must survive serverLocation followed by parseServerLocation.
    // The password must neither appear in the string nor come back from it.
    void locationsReadBack() {
        ServerSettings s;
        s.host = QStringLiteral("lab-server");
        s.port = 6543;
        s.database = QStringLiteral("bank2569");
        s.user = QStringLiteral("teacher");
        s.sslmode = QStringLiteral("require");
        s.password = QStringLiteral("secret");
        const QString location = Database::serverLocation(s);
        QVERIFY(!location.contains(QStringLiteral("secret")));
        ServerSettings back;
        QVERIFY(Database::parseServerLocation(location, &back));
        QCOMPARE(back.host, s.host);
        QCOMPARE(back.port, s.port);
        QCOMPARE(back.database, s.database);
        QCOMPARE(back.user, s.user);
        QCOMPARE(back.sslmode, s.sslmode);
        QVERIFY(back.password.isEmpty());
        // A file path is not a server location, so parsing rejects it. This also checks that the
        // earlier success came from the server form.
        QVERIFY(!Database::parseServerLocation(QStringLiteral("/home/teacher/book5.db"), &back));
        // A password never travels in a location.
        QVERIFY(!Database::parseServerLocation(QStringLiteral("postgresql:host=a password=b"), &back));
    }

    // The engine is chosen in the settings file; an unknown one gives the store file and a warning that names it.
    void theBackendIsChosenInTheSettings_data() {
        // A null backend means the StoreBackend key is not written at all. An empty port means the
        // port key is left out.
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<int>("chosenPort");
        QTest::addColumn<bool>("warned");
        // With neither key present, the defaults apply: the store file engine and port 5432, with
        // no warning.
        QTest::newRow("not given") << QString() << QString() << "sqlcipher" << 5432 << false;
        QTest::newRow("store file") << "sqlcipher"
                                    << "6000"
                                    << "sqlcipher" << 6000 << false;
        QTest::newRow("server") << "postgresql"
                                << "6543"
                                << "postgresql" << 6543 << false;
        // The engine name is accepted after trimming and ignoring case, so " PostgreSQL " chooses
        // the server. An empty port falls back to 5432.
        QTest::newRow("server, other spelling") << " PostgreSQL "
                                                << ""
                                                << "postgresql" << 5432 << false;
        // 70000 is above the largest TCP port, 65535, so the value is dropped for the default
        // 5432. This gives no warning, unlike an unknown engine.
        QTest::newRow("port out of range") << "postgresql"
                                           << "70000"
                                           << "postgresql" << 5432 << false;
        // An unknown engine falls back to the store file with a warning. The postgresql section is
        // still read, so the port stays 6543.
        QTest::newRow("unknown engine") << "mysql"
                                        << "6543"
                                        << "sqlcipher" << 6543 << true;
    }
    void theBackendIsChosenInTheSettings() {
        QFETCH(QString, backend);
        QFETCH(QString, port);
        QFETCH(QString, chosen);
        QFETCH(int, chosenPort);
        QFETCH(bool, warned);
        // Each data row writes its own settings file in a fresh temporary folder, so rows share no
        // state.
        QTemporaryDir dir;
        {
            // The QSettings lives in its own block. Its destruction writes the file before
            // loadSettings reads the folder.
            QSettings ini(dir.filePath(QStringLiteral("velloq.ini")), QSettings::IniFormat);
            ini.setValue(QStringLiteral("velloq/PrintFont"), QStringLiteral("Garuda"));
            // isNull and not isEmpty: only the "not given" row omits the key. A backend string
            // that is empty but not null would still be written.
            if (!backend.isNull()) ini.setValue(QStringLiteral("velloq/StoreBackend"), backend);
            if (!port.isEmpty()) ini.setValue(QStringLiteral("postgresql/port"), port);
            ini.setValue(QStringLiteral("postgresql/host"), QStringLiteral("lab-server"));
            ini.setValue(QStringLiteral("postgresql/user"), QStringLiteral("teacher"));
        }
        const LoadedSettings loaded = loadSettings(dir.path());
        QCOMPARE(loaded.settings.storeBackend, chosen);
        QCOMPARE(loaded.settings.usesServer(), chosen == QLatin1String("postgresql"));
        QCOMPARE(loaded.settings.server.port, chosenPort);
        QCOMPARE(loaded.settings.server.host, QStringLiteral("lab-server"));
        QCOMPARE(loaded.settings.server.user, QStringLiteral("teacher"));
        // database, sslmode and password are never written, so these compare against the defaults
        // loadSettings fills in.
        QCOMPARE(loaded.settings.server.database, QStringLiteral("velloq"));
        QCOMPARE(loaded.settings.server.sslmode, QStringLiteral("prefer"));
        QVERIFY(loaded.settings.server.password.isEmpty());
        QCOMPARE(loaded.settings.printFont, QStringLiteral("Garuda"));  // the rest of the file still counts
        QCOMPARE(!loaded.warning.isEmpty(), warned);
        // The warning must name the rejected value, here "mysql", so the user can find the wrong
        // line in the file.
        if (warned) QVERIFY2(loaded.warning.contains(backend), qPrintable(loaded.warning));
    }

    // Nothing listens on the port: the teacher reads that the server cannot be reached and what to check.
    void aRefusedConnectionIsNamed() {
        // Port 1 on the loopback is expected to have nothing listening, so the connect fails at
        // once without a test server. That is why this slot has no NEEDS_SERVER.
        ServerSettings s;
        s.host = QStringLiteral("127.0.0.1");
        s.port = 1;
        s.sslmode = QStringLiteral("disable");
        Database::OpenFailure failure = Database::OpenFailure::None;
        auto db = Database::openServer(s, Database::OpenMode::Existing, &failure);
        QVERIFY(!db.isOk());
        // A refused connect is reported as an Engine failure. The first Thai line names
        // host:port/database, and the database is the default "velloq". The engine's own text
        // follows after the newline.
        QCOMPARE(failure, Database::OpenFailure::Engine);
        QVERIFY2(db.message().startsWith(QStringLiteral("ติดต่อเครื่องแม่ข่ายฐานข้อมูล 127.0.0.1:1/velloq ไม่ได้\n")),
                 qPrintable(db.message()));
        QVERIFY2(db.message().contains(QStringLiteral("Connection refused")), qPrintable(db.message()));
    }

    void aWrongPasswordIsNamed() {
        NEEDS_SERVER();
        // Over TCP the server asks for a password, so the wrong one set here is actually checked.
        // Over the socket it might not be.
        ServerSettings s = overTcp();
        s.password = QStringLiteral("not-the-password");
        auto db = Database::openServer(s, Database::OpenMode::CreateIfMissing);
        QVERIFY(!db.isOk());
        QVERIFY2(db.message().contains(QStringLiteral("ชื่อผู้ใช้หรือรหัสผ่านของฐานข้อมูลไม่ถูกต้อง")), qPrintable(db.message()));
        // The failure message must not echo the password that was tried.
        QVERIFY(!db.message().contains(QStringLiteral("not-the-password")));
    }

    void aMissingDatabaseIsNamed() {
        NEEDS_SERVER();
        const ServerSettings s = test::freshServerDatabase();  // never created
        Database::OpenFailure failure = Database::OpenFailure::None;
        // The database from freshServerDatabase was never created. Even with CreateIfMissing,
        // openServer is expected to fail and name the missing database rather than create it.
        auto db = Database::openServer(s, Database::OpenMode::CreateIfMissing, &failure);
        QVERIFY(!db.isOk());
        QVERIFY2(db.message().startsWith(QStringLiteral("ไม่พบฐานข้อมูลคลังข้อสอบ %1 บนเครื่องแม่ข่าย").arg(s.display())),
                 qPrintable(db.message()));
    }

    // The settings choose the server and keep its password (the file is the owner's only); a new database gets
    // every table of the bank and the delivered passwords on first opening.
    void theSettingsOpenTheServerBank() {
        NEEDS_SERVER();
        ServerSettings s = test::freshServerDatabase();
        // The database is created through the default host; only afterwards is the host switched
        // to 127.0.0.1. The bank itself is then reached over TCP with the password from the
        // settings file.
        QVERIFY(Database::createServerDatabase(s).isOk());  // through the socket, which needs no password
        s.host = QStringLiteral("127.0.0.1");
        QTemporaryDir dir;
        {
            QSettings ini(dir.filePath(QStringLiteral("velloq.ini")), QSettings::IniFormat);
            ini.setValue(QStringLiteral("velloq/StoreBackend"), QStringLiteral("postgresql"));
            ini.setValue(QStringLiteral("postgresql/host"), s.host);
            ini.setValue(QStringLiteral("postgresql/port"), QString::number(s.port));
            ini.setValue(QStringLiteral("postgresql/database"), s.database);
            ini.setValue(QStringLiteral("postgresql/user"), s.user);
            ini.setValue(QStringLiteral("postgresql/sslmode"), QStringLiteral("disable"));
            // The password is stored in the settings file. loadSettings must read it into
            // server.password, unlike the default case where it stays empty.
            ini.setValue(QStringLiteral("postgresql/password"), test::testServer().password);
        }
        const LoadedSettings loaded = loadSettings(dir.path());
        QVERIFY(loaded.warning.isEmpty());
        QVERIFY(loaded.settings.usesServer());
        QCOMPARE(loaded.settings.server.password, test::testServer().password);
        {
            // The block closes this connection before dropServerDatabase. PostgreSQL will not drop
            // a database that still has open connections.
            auto db = Database::open(loaded.settings, Database::OpenMode::CreateIfMissing);
            QVERIFY2(db.isOk(), qPrintable(db.message()));
            QVERIFY(db.value()->isServer());
            // On first opening a new server database, the test expects every table from
            // storeTables() to exist. That includes the last item table answer218 and the one row
            // of delivered passwords in password1.
            QCOMPARE(db.value()->tableNames().size(), static_cast<int>(storeTables().size()));
            QVERIFY(db.value()->tableNames().contains(QStringLiteral("answer218")));
            QCOMPARE(db.value()->countRows(QStringLiteral("password1")), 1);
            // path() of a server bank is shown to the user, so it must not carry the password.
            QVERIFY(!db.value()->path().contains(test::testServer().password));
        }
        s.password = test::testServer().password;
        QVERIFY(Database::dropServerDatabase(s).isOk());
    }

    // Without a password in the settings, libpq takes it from the password file (~/.pgpass, or PGPASSFILE).
    void thePasswordFileServes() {
        NEEDS_SERVER();
        ServerSettings s = overTcp();
        s.sslmode = QStringLiteral("disable");
        QTemporaryDir dir;
        const QString passFile = dir.filePath(QStringLiteral("pgpass"));
        {
            QFile f(passFile);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // One line of the libpq password file, in the form host:port:database:user:password.
            // The * matches any database, so the fresh database name need not be known here.
            f.write(
                QStringLiteral("127.0.0.1:%1:*:%2:%3\n").arg(s.port).arg(s.user, test::testServer().password).toUtf8());
        }
        // libpq ignores a password file that group or others can read on Unix, so it is narrowed
        // to the owner.
        QFile::setPermissions(passFile, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // The old PGPASSFILE is kept and put back at the end, so later tests in this process do
        // not read the deleted temporary file.
        const QByteArray before = qgetenv("PGPASSFILE");
        qputenv("PGPASSFILE", QFile::encodeName(passFile));
        // Both the create and the open below rely on the password file alone for authentication.
        QVERIFY(Database::createServerDatabase(s).isOk());
        {
            auto db = Database::openServer(s, Database::OpenMode::CreateIfMissing);
            QVERIFY2(db.isOk(), qPrintable(db.message()));
            // A freshly created bank has an empty book table, which shows the open reached the new
            // database.
            QCOMPARE(db.value()->countRows(QStringLiteral("book")), 0);
        }
        QVERIFY(Database::dropServerDatabase(s).isOk());
        qputenv("PGPASSFILE", before);
    }

    // The server ends the connection between two statements: the statement fails with the Thai message, and the
    // next one, outside a transaction, runs on a new connection.
    void aLostConnectionIsNamedAndOpenedAgain() {
        NEEDS_SERVER();
        test::TempStore store;
        QVERIFY2(store.isValid(), qPrintable(store.error()));
        // A second connection to the same bank terminates the first one's backend. It also counts
        // rows independently of the connection that was lost.
        auto other = Database::open(store.settings(), Database::OpenMode::Existing);
        QVERIFY(other.isOk());
        const int pid = backendOf(store.db());
        QVERIFY(pid > 0);
        // The ? marker goes through numberedMarkers, becoming $1 before it reaches the server.
        QVERIFY(other.value()->exec(QStringLiteral("SELECT pg_terminate_backend(?)"), {pid}).isOk());
        const Status lost = store.db().insertRow(QStringLiteral("Osubject"), {QStringLiteral("subject_obj")},
                                                 {QStringLiteral("ความรู้ความจำ")});
        QVERIFY(!lost.isOk());
        // The first statement after termination fails, and its message must begin with
        // storemsg::serverGone().
        QVERIFY2(lost.message().startsWith(storemsg::serverGone()), qPrintable(lost.message()));
        // Outside a transaction, the next statement reconnects and succeeds. The new backend pid
        // then differs from the terminated one.
        QVERIFY(
            store.db()
                .insertRow(QStringLiteral("Osubject"), {QStringLiteral("subject_obj")}, {QStringLiteral("ความเข้าใจ")})
                .isOk());
        QVERIFY(backendOf(store.db()) != pid);
        // Only the second insert reached the table, so the other connection sees exactly one row.
        QCOMPARE(other.value()->countRows(QStringLiteral("Osubject")), 1);
    }

    // Lost inside a transaction: nothing of it is stored, the commit fails rather than run on a new connection,
    // and the next transaction works.
    void aConnectionLostInATransactionStoresNothing() {
        NEEDS_SERVER();
        test::TempStore store;
        QVERIFY2(store.isValid(), qPrintable(store.error()));
        auto other = Database::open(store.settings(), Database::OpenMode::Existing);
        QVERIFY(other.isOk());
        Database& db = store.db();
        {
            // The first insert goes into an open transaction. The backend is then terminated
            // before the commit.
            Transaction tx(db);
            QVERIFY(tx.status().isOk());
            QVERIFY(db.insertRow(QStringLiteral("Osubject"), {QStringLiteral("subject_obj")}, {QStringLiteral("ก")})
                        .isOk());
            QVERIFY(other.value()->exec(QStringLiteral("SELECT pg_terminate_backend(?)"), {backendOf(db)}).isOk());
            const Status s =
                db.insertRow(QStringLiteral("Osubject"), {QStringLiteral("subject_obj")}, {QStringLiteral("ข")});
            QVERIFY(!s.isOk());
            // Commit must fail with the serverGone message. Reconnecting here would commit only
            // the statements run after the loss, on a connection that never saw the first insert.
            const Status c = tx.commit();
            QVERIFY(!c.isOk());
            QVERIFY2(c.message().startsWith(storemsg::serverGone()), qPrintable(c.message()));
        }
        // Leaving the block destroys tx. The depth must be back at 0, or the next Transaction
        // would nest inside a dead one.
        QCOMPARE(db.transactionDepth(), 0);
        // The insert of "ก" died with its connection, so nothing was stored.
        QCOMPARE(other.value()->countRows(QStringLiteral("Osubject")), 0);
        // A new transaction must reconnect and work. Its one insert is then the only row the other
        // connection sees.
        Transaction again(db);
        QVERIFY2(again.status().isOk(), qPrintable(again.status().message()));
        QVERIFY(
            db.insertRow(QStringLiteral("Osubject"), {QStringLiteral("subject_obj")}, {QStringLiteral("ค")}).isOk());
        QVERIFY(again.commit().isOk());
        QCOMPARE(other.value()->countRows(QStringLiteral("Osubject")), 1);
    }
};

// QTEST_GUILESS_MAIN runs the tests under QCoreApplication, without a GUI. The moc include is
// needed because the Q_OBJECT class is declared in this .cpp.
QTEST_GUILESS_MAIN(TestServerStore)
#include "tst_server_store.moc"
