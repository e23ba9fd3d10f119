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

    // Opens (or creates) the store file with its password. A wrong password, a missing file or a damaged file
    // gives a clear message and leaves the file as it was.
    static Result<std::unique_ptr<Database>> open(const QString& path, const QString& password, OpenMode mode);
    // Creates a new store with every table and the delivered passwords; fails if the file exists.
    static Result<std::unique_ptr<Database>> create(const QString& path, const QString& password);

    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const QString& path() const { return m_path; }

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
    Database(sqlite3* db, QString path);
    sqlite3* m_db;
    QString m_path;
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

// Thai messages of the store.
namespace storemsg {
QString missingFile(const QString& path);
QString wrongPassword(const QString& path);
QString damagedFile(const QString& path);
QString notAStore(const QString& path);
QString engineError(const QString& detail);
}  // namespace storemsg

}  // namespace velloq
