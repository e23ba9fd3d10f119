#pragma once

#include <QString>
#include <QTemporaryDir>

#include <memory>

#include "platform/settings.h"
#include "store/database.h"

namespace velloq::test {

// The throwaway PostgreSQL server of the test run (scripts/pg-test-server.sh, started by a CTest fixture). A test
// program runs against it when VELLOQ_TEST_BACKEND=postgresql; VELLOQ_TEST_PG_STATE names the folder where the
// script wrote how to reach it. When the server could not be had, such a program says SKIP with the reason and
// ends with code 77, which CTest reports as skipped.
struct TestServer {
    bool wanted = false;    // this run is against the server
    QString skipReason;     // why it cannot be, when it cannot
    ServerSettings server;  // its Unix socket, port and user; the database is set per store
    QString password;       // the user's password, for connections over TCP (the socket needs none)
    int tcpPort() const { return server.port; }
};
const TestServer& testServer();
// Whether the stores of this test program are on the server.
inline bool onServer() { return testServer().wanted; }

// A fresh program folder in a temporary directory, with its settings and a new store: an encrypted store file, or,
// in the server run, a new database on the test server, dropped at the end. Its settings ask for the cheapest
// password hashes, and the process makes its new hashes with them from then on.
class TempStore {
public:
    TempStore();
    ~TempStore();
    TempStore(const TempStore&) = delete;
    TempStore& operator=(const TempStore&) = delete;
    bool isValid() const { return m_db != nullptr; }
    QString error() const { return m_error; }
    Database& db() { return *m_db; }
    Settings& settings() { return m_settings; }
    QString folder() const { return m_dir.path(); }
    QString path(const QString& name) const { return m_dir.filePath(name); }

    // Convenience fills.
    void addSubject(int code, const QString& nameCode, const QString& level, const QString& tag1 = QStringLiteral("O"),
                    const QVariant& tag2 = QStringLiteral("T"), const QString& tag3 = QStringLiteral("4"));
    void addLevel(const QString& subclass, const QString& level);
    void addStudent(const QString& code, const QString& title, const QString& name, const QString& number,
                    const QString& room);

private:
    QTemporaryDir m_dir;
    Settings m_settings;
    std::unique_ptr<Database> m_db;
    QString m_error;
    bool m_dropDatabase = false;
};

// A new database on the test server, named uniquely for this process.
ServerSettings freshServerDatabase();

// Writes into a settings file (new or not) that new password hashes take the smallest cost libsodium allows.
void useCheapPasswordHashes(const QString& settingsFile);

}  // namespace velloq::test
