#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

#include "platform/result.h"
#include "store/criteria.h"
#include "store/schema.h"

struct sqlite3;

namespace velloq {

class RecordSet;

// One connection to the encrypted item bank store. Record sets, statements and transactions run on it.
// Table and field names are checked against the store's schema; values are always bound parameters.
class Database {
public:
    enum class OpenMode { Existing, CreateIfMissing };
    // Why a store did not open. A damaged first page and a wrong password look the same to the engine.
    enum class OpenFailure { None, Missing, WrongPasswordOrDamaged, Damaged, NotAStore, Busy, Engine };

    // How long a statement waits for another connection's lock before the store counts as busy.
    static constexpr int kBusyTimeoutMs = 5000;

    // Opens (or creates) the store file with its password. A wrong password, a missing file or a damaged file
    // gives a clear message (and, when asked, the kind of failure) and leaves the file as it was. A store whose
    // file or folder cannot be written is opened for reading only (see isReadOnly()).
    static Result<std::unique_ptr<Database>> open(const QString& path, const QString& password, OpenMode mode,
                                                  OpenFailure* failure = nullptr);
    // Creates a new store with every table and the delivered passwords, readable only by its owner; fails if the
    // file exists.
    static Result<std::unique_ptr<Database>> create(const QString& path, const QString& password);
    // Whether the store file or its folder cannot be written: the store was opened for reading only and every
    // change fails with storemsg::readOnlyChange().
    static bool cannotBeWritten(const QString& path);

    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const QString& path() const { return m_path; }
    bool isReadOnly() const { return m_readOnly; }
    // Changes how long a statement waits for a lock (kBusyTimeoutMs from the start).
    void setBusyTimeout(int milliseconds);

    // A record set over a whole table in table order, or filtered by criteria and sorted by fields.
    Result<std::unique_ptr<RecordSet>> openTable(const QString& table, const Criteria& where = {},
                                                 const QStringList& orderBy = {});
    // A read-only record set of the distinct values of one field, in ascending order, Nulls left out.
    Result<std::unique_ptr<RecordSet>> openDistinct(const QString& table, const QString& field);

    // Statements.
    Status deleteRows(const QString& table, const Criteria& where = {});
    Status insertRow(const QString& table, const QStringList& fields, const QVariantList& values);
    // Number of rows of a table matching the criteria (-1 on error).
    int countRows(const QString& table, const Criteria& where = {});

    // Every table's name (sorted as the engine lists them).
    QStringList tableNames();

    // Transactions nest: an inner one is a savepoint of the outer.
    Status begin();
    Status commit();
    Status rollback();
    int transactionDepth() const { return m_depth; }

    // The last error of the engine, for messages.
    QString lastError() const;

    // Used by record sets.
    sqlite3* handle() const { return m_db; }
    Status exec(const QString& sql, const QVariantList& params = {});
    // Runs a fixed query text with bound values and hands each result row to `row`.
    Status query(const QString& sql, const QVariantList& params, const std::function<void(const QVariantList&)>& row);
    qint64 lastInsertRowId() const;
    // Rows changed, added or deleted by the last statement.
    int changes() const;

private:
    Database(sqlite3* db, QString path, bool readOnly = false);
    sqlite3* m_db;
    QString m_path;
    bool m_readOnly = false;
    int m_depth = 0;
};

// Rolls back unless committed.
class Transaction {
public:
    explicit Transaction(Database& db) : m_db(db), m_status(db.begin()) {}
    ~Transaction() {
        if (m_status.isOk() && !m_done) m_db.rollback();
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    const Status& status() const { return m_status; }
    Status commit() {
        if (!m_status.isOk()) return m_status;
        m_done = true;
        return m_db.commit();
    }

private:
    Database& m_db;
    Status m_status;
    bool m_done = false;
};

// Thai messages of the store. The engine's own text, when there is one, follows as a detail.
namespace storemsg {
QString missingFile(const QString& path);
QString wrongPasswordOrDamaged(const QString& path);
QString damagedFile(const QString& path);
QString notAStore(const QString& path);
QString cannotCreate(const QString& path, const QString& detail);
QString busy();
QString readOnly(const QString& path);
QString readOnlyChange();
// An engine error: the engine's usual failures (busy, read-only, disk full, disk error, damaged file) in Thai
// words with the engine's text as a detail; a Thai detail as it stands.
QString engineError(const QString& detail);
}  // namespace storemsg

}  // namespace velloq
