#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <vector>

#include "platform/result.h"
#include "store/schema.h"

namespace velloq {

// What a database engine does for the store: run statements with bound values, read rows as field values of the
// schema's kinds, and say how its SQL spells the few things the engines spell differently. Statements use `?` for
// their values; each engine turns them into its own markers. Only src/store sees this interface: the store's public
// headers carry neither engine's types.
class Engine {
  public:
    enum class Kind { SqlCipher, PostgreSql };
    // Why the last statement failed, as far as the callers act on it.
    enum class Failure { None, UniqueViolation, Busy, ConnectionLost, Other };

    virtual ~Engine() = default;
    virtual Kind kind() const = 0;

    virtual Status exec(const QString& sql, const QVariantList& params) = 0;
    // Runs a query and hands each row to `row`, column i read as a field of kinds[i] (Text beyond the list). The
    // result's column names go to `names` when it is given.
    virtual Status select(const QString& sql, const QVariantList& params, const std::vector<ColumnKind>& kinds,
                          const std::function<void(std::vector<QVariant>&&)>& row, QStringList* names) = 0;
    // Runs an INSERT and gives the identity of the new row, read from the column `identity`.
    virtual Result<qint64> insert(const QString& sql, const QVariantList& params, const QString& identity) = 0;
    // Rows changed, added or deleted by the last statement.
    virtual int changes() const = 0;
    virtual qint64 lastInsertId() const = 0;
    virtual QString lastError() const = 0;
    virtual Failure lastFailure() const = 0;
    // How many statements so far failed because the connection to the server was lost (0 for a store file).
    virtual int connectionLosses() const { return 0; }
    virtual void setBusyTimeout(int milliseconds) = 0;

    // Every table of the store, sorted by name; the columns of one table in their order (lower case).
    virtual QStringList tableNames() = 0;
    virtual Result<QStringList> columnNames(const QString& table) = 0;

    // SQL spellings.
    virtual QString beginSql() const = 0;
    virtual QString columnType(ColumnKind kind) const = 0;
    // The column definition that gives every table of the store its row identity, `rowid`; empty when the engine
    // keeps one of its own under that name.
    virtual QString rowIdentityColumn() const = 0;
    // An identity column of a table made outside the schema, named `name`.
    virtual QString identityColumn(const QString& name) const = 0;
    // A text column compared with a bound value, ignoring the case of ASCII letters as the store always has.
    virtual QString textComparison(const QString& quotedColumn, const QString& op) const = 0;
    // The column as a unique key sees it: texts ignoring the case of ASCII letters.
    virtual QString foldedKey(const QString& quotedColumn, ColumnKind kind) const = 0;
    // What a SELECT of one row ends with when the row is read to be changed at once.
    virtual QString lockForUpdate() const = 0;

    // The engine's failure in Thai words, with its own text as a detail.
    virtual QString message(const QString& detail) const = 0;
};

// Quotes a schema-checked identifier for SQL text (both engines use the standard double quotes).
QString quotedName(const QString& identifier);

}  // namespace velloq
