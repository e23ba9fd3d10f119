#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

#include "platform/result.h"
#include "platform/settings.h"
#include "store/criteria.h"
#include "store/schema.h"

namespace velloq {

class Engine;
class RecordSet;

// One connection to the item bank store: the encrypted store file of one computer (SQLCipher), or a bank on a
// PostgreSQL server shared by the stations of a computer room. Record sets, statements and transactions run on it
// alike on both engines. Table and field names are checked against the store's schema; values are always bound
// parameters. Every table has a row identity, `rowid`, that is not a field.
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
    // A location "postgresql:host=... port=... dbname=... user=... sslmode=..." opens that server's bank instead
    // (its password from ~/.pgpass).
    static Result<std::unique_ptr<Database>> open(const QString& path, const QString& password, OpenMode mode,
                                                  OpenFailure* failure = nullptr);
    // Opens the store the settings name: the store file, or the bank on the server. The program and its tools
    // open their store through this.
    static Result<std::unique_ptr<Database>> open(const Settings& settings, OpenMode mode,
                                                  OpenFailure* failure = nullptr);
    // Opens the bank in a database of a PostgreSQL server. With CreateIfMissing an empty database gets every table
    // and the delivered passwords; the database itself must exist (see createServerDatabase).
    static Result<std::unique_ptr<Database>> openServer(const ServerSettings& server, OpenMode mode,
                                                        OpenFailure* failure = nullptr);
    // Creates (drops) the database the server settings name, connected to the server's "postgres" database.
    static Status createServerDatabase(const ServerSettings& server);
    static Status dropServerDatabase(const ServerSettings& server);
    // Reads a server location ("postgresql:host=... port=..."); false when the text is not one.
    static bool parseServerLocation(const QString& location, ServerSettings* server);
    static QString serverLocation(const ServerSettings& server);
    // Creates a new store with every table and the delivered passwords, readable only by its owner; fails if the
    // file exists.
    static Result<std::unique_ptr<Database>> create(const QString& path, const QString& password);
    // Whether the store file or its folder cannot be written: the store was opened for reading only and every
    // change fails with storemsg::readOnlyChange().
    static bool cannotBeWritten(const QString& path);

    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // The store file, or the server location (never with a password).
    const QString& path() const { return m_path; }
    bool isServer() const;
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
    // Adds a row; lastInsertRowId() then names it.
    Status insertRow(const QString& table, const QStringList& fields, const QVariantList& values);
    // Adds many rows of the same fields with few statements (each row's values bound, as insertRow binds them).
    Status insertRows(const QString& table, const QStringList& fields, const std::vector<QVariantList>& rows);
    // Sets fields of the rows matching the criteria.
    Status updateRows(const QString& table, const QStringList& fields, const QVariantList& values,
                      const Criteria& where);
    // Adds `step` to a whole-number field of the rows matching the criteria, in the store itself (Null counts as 0),
    // so that stations counting at once lose no count.
    Status addToField(const QString& table, const QString& field, int step, const Criteria& where);
    // The highest value of a field over the rows matching the criteria; Null when none matches.
    Result<QVariant> maxOf(const QString& table, const QString& field, const Criteria& where = {});
    // Number of rows of a table matching the criteria (-1 on error).
    int countRows(const QString& table, const Criteria& where = {});

    // Every table's name (sorted as the engine lists them).
    QStringList tableNames();
    // The fields of a table as the engine keeps them, in their order, in lower case (the row identity left out);
    // empty when there is no such table.
    Result<QStringList> columnNames(const QString& table);

    // Transactions nest: an inner one is a savepoint of the outer.
    Status begin();
    Status commit();
    Status rollback();
    int transactionDepth() const { return m_depth; }

    // The last error of the engine, for messages.
    QString lastError() const;
    // Whether the last statement failed because it would have made a unique key appear twice (another station
    // wrote the same key first).
    bool lastFailedOnDuplicate() const;
    // How many statements so far failed because the connection to the server was lost; always 0 for a store file.
    // A caller that compares the count before and after its work knows whether the work failed for that reason,
    // whatever the statements after the failure (a rollback on a new connection) did.
    int connectionLosses() const;

    // Fixed SQL texts with `?` for every value, in the SQL both engines read. Table and field names in them come
    // from the schema, never from outside input.
    Status exec(const QString& sql, const QVariantList& params = {});
    // Runs a fixed query text with bound values and hands each result row to `row`.
    Status query(const QString& sql, const QVariantList& params, const std::function<void(const QVariantList&)>& row);
    // The same, with column i read as a field of kinds[i] (Text beyond the list).
    Status query(const QString& sql, const QVariantList& params, const std::vector<ColumnKind>& kinds,
                 const std::function<void(std::vector<QVariant>&&)>& row);
    // Runs a fixed INSERT text and gives the identity of the new row, kept in the column `identity`.
    Result<qint64> insert(const QString& sql, const QVariantList& params,
                          const QString& identity = QStringLiteral("rowid"));
    // The column definition of an identity column `name` for a table made outside the schema.
    QString identityColumn(const QString& name) const;
    qint64 lastInsertRowId() const;
    // Rows changed, added or deleted by the last statement.
    int changes() const;

    // Used by record sets and the backups.
    Engine& engine() const { return *m_engine; }
    // A WHERE clause (with its leading blank, or empty) for the criteria on the table; values go to params.
    Result<QString> whereClause(const TableDef& table, const Criteria& where, QVariantList* params) const;

  private:
    Database(std::unique_ptr<Engine> engine, QString path, bool readOnly = false);
    // A statement may run: a server connection lost outside a transaction is opened again first.
    void prepareStatement();
    std::unique_ptr<Engine> m_engine;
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
// The bank on a server: the server cannot be reached, refuses the user and password, went away during the work,
// has no such database, or holds a database that is not an item bank.
QString serverUnreachable(const QString& server, const QString& detail);
QString serverLoginFailed(const QString& server, const QString& detail);
QString serverGone();
QString noServerDatabase(const QString& server, const QString& detail);
QString notAServerBank(const QString& server);
// A row would repeat a unique key (an examinee's attempt number in a subject) that another row holds.
QString duplicateKey();
}  // namespace storemsg

}  // namespace velloq
