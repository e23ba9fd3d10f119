/*
 * Sets up each test's store. It reads once how to reach the PostgreSQL test server, and it ends a
 * server-run program with code 77 when that server is missing. The TempStore constructor writes
 * cheap password-hash settings into a temporary folder, loads them back and makes the folders. In
 * the server run it also creates a uniquely named database and records it in the settings file,
 * then opens the store. The destructor closes the store before dropping that database. The add
 * helpers insert rows and fail the current test through QVERIFY2 when the store refuses.
 */
#include "temp_store.h"

#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <QtTest>

#include <cstdio>
#include <cstdlib>

#include "platform/password_hash.h"

namespace velloq::test {

namespace {
TestServer readTestServer() {
    TestServer out;
    out.wanted = qEnvironmentVariable("VELLOQ_TEST_BACKEND") == QLatin1String("postgresql");
    // Any backend value other than "postgresql" returns here with wanted false, an empty
    // skipReason and default server settings.
    if (!out.wanted) return out;
    const QString state = qEnvironmentVariable("VELLOQ_TEST_PG_STATE");
    QFile unavailable(state + QStringLiteral("/unavailable"));
    // An "unavailable" file in the state folder is checked before server.env, so its trimmed text
    // becomes the skip reason even when server.env also exists.
    if (unavailable.open(QIODevice::ReadOnly)) {
        out.skipReason = QString::fromUtf8(unavailable.readAll()).trimmed();
        return out;
    }
    QFile env(state + QStringLiteral("/server.env"));
    // An empty state variable, or a folder without a readable server.env, gives a skip reason
    // naming the variable's value.
    if (state.isEmpty() || !env.open(QIODevice::ReadOnly)) {
        out.skipReason = QStringLiteral("no PostgreSQL test server was started (VELLOQ_TEST_PG_STATE=%1)").arg(state);
        return out;
    }
    for (const QByteArray& line : env.readAll().split('\n')) {
        const qsizetype eq = line.indexOf('=');
        // A line with no '=' (-1) or starting with '=' (0) is skipped, and unknown keys are
        // ignored. For example, "VELLOQ_PG_PORT=5433" gives the key VELLOQ_PG_PORT and port 5433;
        // trimming also drops a trailing carriage return.
        if (eq <= 0) continue;
        const QByteArray key = line.left(eq);
        const QString value = QString::fromUtf8(line.mid(eq + 1)).trimmed();
        if (key == "VELLOQ_PG_SOCKET") out.server.host = value;
        if (key == "VELLOQ_PG_PORT") out.server.port = value.toInt();
        if (key == "VELLOQ_PG_USER") out.server.user = value;
    }
    QFile password(state + QStringLiteral("/password"));
    // Without a password file the password stays empty.
    if (password.open(QIODevice::ReadOnly)) out.password = QString::fromUtf8(password.readAll()).trimmed();
    out.server.sslmode = QStringLiteral("disable");
    return out;
}

// A program of the server run whose server is missing says so and ends before any test function runs.
void skipWithoutServer() {
    const TestServer& t = testServer();
    // Only a wanted run with a reason skips, so runs against the local store and runs with a
    // reachable server go on.
    if (!t.wanted || t.skipReason.isEmpty()) return;
    std::printf("SKIP   : %s on PostgreSQL: %s\n", qPrintable(QCoreApplication::applicationName()),
                qPrintable(t.skipReason));
    std::fflush(stdout);
    std::exit(77);
}
}  // namespace
// The check runs when the QCoreApplication is constructed, before QTEST_MAIN starts any test
// function.
Q_COREAPP_STARTUP_FUNCTION(skipWithoutServer)

const TestServer& testServer() {
    // The function-local static reads the environment and files only on the first call; later
    // calls return the same object.
    static const TestServer server = readTestServer();
    return server;
}

ServerSettings freshServerDatabase() {
    static int counter = 0;
    ServerSettings server = testServer().server;
    // The process id plus a per-process counter keeps names apart across programs and stores. For
    // example, pid 4312 on its third call gives velloq_test_4312_3.
    server.database = QStringLiteral("velloq_test_%1_%2").arg(QCoreApplication::applicationPid()).arg(++counter);
    return server;
}

void useCheapPasswordHashes(const QString& settingsFile) {
    const PasswordHashCost cost = PasswordHashCost::minimum();
    QSettings ini(settingsFile, QSettings::IniFormat);
    ini.setValue(QStringLiteral("velloq/PasswordHashOpsLimit"), QString::number(cost.opsLimit));
    ini.setValue(QStringLiteral("velloq/PasswordHashMemLimit"), QString::number(cost.memLimit));
}

TempStore::TempStore() {
    // Tests hash many passwords: the settings ask for the cheapest hashes, as a slow machine's settings could.
    useCheapPasswordHashes(m_dir.filePath(QStringLiteral("velloq.ini")));
    // The settings are loaded only after the cheap costs were written, so the loaded cost is the
    // minimum and becomes the process-wide hash cost.
    m_settings = loadSettings(m_dir.path()).settings;
    setPasswordHashCost(m_settings.passwordHashCost);
    QString err;
    // On any early return m_error is set and m_db stays null, so isValid() reports false.
    if (!ensureFolders(m_settings, &err)) {
        m_error = err;
        return;
    }
    if (onServer()) {
        const ServerSettings server = freshServerDatabase();
        if (Status s = Database::createServerDatabase(server); !s) {
            m_error = s.message();
            return;
        }
        // The flag is set only after creation succeeded, so the destructor drops only a database
        // this store made.
        m_dropDatabase = true;
        m_settings.storeBackend = QStringLiteral("postgresql");
        m_settings.server = server;
        // Programs started on this folder, and reopening by location, reach the same database.
        m_settings.storeFile = Database::serverLocation(server);
        QSettings ini(m_settings.settingsFile, QSettings::IniFormat);
        ini.setValue(QStringLiteral("velloq/StoreBackend"), m_settings.storeBackend);
        ini.setValue(QStringLiteral("postgresql/host"), server.host);
        ini.setValue(QStringLiteral("postgresql/port"), server.port);
        ini.setValue(QStringLiteral("postgresql/database"), server.database);
        ini.setValue(QStringLiteral("postgresql/user"), server.user);
        ini.setValue(QStringLiteral("postgresql/sslmode"), server.sslmode);
    }
    // The store is opened from the settings, which point at the local file or the new server
    // database.
    auto db = Database::open(m_settings, Database::OpenMode::CreateIfMissing);
    if (!db) {
        m_error = db.message();
        return;
    }
    m_db = std::move(db.value());
}

TempStore::~TempStore() {
    // The store's connection closes first, because PostgreSQL refuses to drop a database that
    // still has sessions.
    m_db.reset();
    if (m_dropDatabase) Database::dropServerDatabase(m_settings.server);
}

void TempStore::addSubject(int code, const QString& nameCode, const QString& level, const QString& tag1,
                           const QVariant& tag2, const QString& tag3) {
    Status s = m_db->insertRow(QStringLiteral("book"),
                               {QStringLiteral("code"), QStringLiteral("name_code"), QStringLiteral("class"),
                                QStringLiteral("tag1"), QStringLiteral("tag2"), QStringLiteral("tag3")},
                               {code, nameCode, level, tag1, tag2, tag3});
    // A failed QVERIFY2 marks the test failed and returns from this helper only; the calling test
    // carries on.
    QVERIFY2(s.isOk(), qPrintable(s.message()));
}

void TempStore::addLevel(const QString& subclass, const QString& level) {
    // The id_no is one more than the row count. For example, with two levels present the new one
    // gets id_no 3.
    const int id = m_db->countRows(QStringLiteral("level1")) + 1;
    Status s = m_db->insertRow(QStringLiteral("level1"),
                               {QStringLiteral("id_no"), QStringLiteral("subclass"), QStringLiteral("class")},
                               {id, subclass, level});
    QVERIFY2(s.isOk(), qPrintable(s.message()));
}

void TempStore::addStudent(const QString& code, const QString& title, const QString& name, const QString& number,
                           const QString& room) {
    Status s = m_db->insertRow(QStringLiteral("allstu1"),
                               {QStringLiteral("stud_code"), QStringLiteral("stud_prename"),
                                QStringLiteral("stud_name"), QStringLiteral("stud_no1"), QStringLiteral("stud_room")},
                               {code, title, name, number, room});
    QVERIFY2(s.isOk(), qPrintable(s.message()));
}

}  // namespace velloq::test
