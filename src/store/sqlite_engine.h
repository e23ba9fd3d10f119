#pragma once

#include "store/engine.h"

struct sqlite3;

namespace velloq {

// The embedded engine: an SQLCipher file, encrypted with the store password.
class SqliteEngine final : public Engine {
  public:
    // Takes over an open connection.
    explicit SqliteEngine(sqlite3* db);
    ~SqliteEngine() override;

    sqlite3* handle() const { return m_db; }

    Kind kind() const override { return Kind::SqlCipher; }
    Status exec(const QString& sql, const QVariantList& params) override;
    Status select(const QString& sql, const QVariantList& params, const std::vector<ColumnKind>& kinds,
                  const std::function<void(std::vector<QVariant>&&)>& row, QStringList* names) override;
    Result<qint64> insert(const QString& sql, const QVariantList& params, const QString& identity) override;
    int changes() const override;
    qint64 lastInsertId() const override;
    QString lastError() const override;
    Failure lastFailure() const override { return m_failure; }
    void setBusyTimeout(int milliseconds) override;

    QStringList tableNames() override;
    Result<QStringList> columnNames(const QString& table) override;

    QString beginSql() const override { return QStringLiteral("BEGIN IMMEDIATE"); }
    QString columnType(ColumnKind kind) const override;
    QString rowIdentityColumn() const override { return QString(); }
    QString identityColumn(const QString& name) const override;
    QString textComparison(const QString& quotedColumn, const QString& op) const override;
    QString foldedKey(const QString& quotedColumn, ColumnKind kind) const override;
    QString lockForUpdate() const override { return QString(); }
    QString message(const QString& detail) const override;

    // The Thai words for one of the engine's own error texts; empty when the text is not one of its usual ones.
    static QString knownMessage(const QString& detail);

  private:
    void noteFailure(int rc);
    sqlite3* m_db;
    Failure m_failure = Failure::None;
};

}  // namespace velloq
