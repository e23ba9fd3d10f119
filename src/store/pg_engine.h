#pragma once

#include <memory>

#include "platform/settings.h"
#include "store/engine.h"

struct pg_conn;

namespace velloq {

// The server engine: one connection to a PostgreSQL database through libpq. Values travel as bound parameters
// in text form and the server reads them as the column's type; `?` markers become `$1`, `$2` ... here and nowhere
// else.
class PgEngine final : public Engine {
  public:
    // Connects; a refused connection, a failed authentication or a missing database gives its Thai message.
    static Result<std::unique_ptr<PgEngine>> connect(const ServerSettings& server);
    ~PgEngine() override;

    Kind kind() const override { return Kind::PostgreSql; }
    Status exec(const QString& sql, const QVariantList& params) override;
    Status select(const QString& sql, const QVariantList& params, const std::vector<ColumnKind>& kinds,
                  const std::function<void(std::vector<QVariant>&&)>& row, QStringList* names) override;
    Result<qint64> insert(const QString& sql, const QVariantList& params, const QString& identity) override;
    int changes() const override { return m_changes; }
    qint64 lastInsertId() const override { return m_lastInsertId; }
    QString lastError() const override { return m_lastError; }
    Failure lastFailure() const override { return m_failure; }
    int connectionLosses() const override { return m_losses; }
    void setBusyTimeout(int milliseconds) override;

    QStringList tableNames() override;
    Result<QStringList> columnNames(const QString& table) override;

    QString beginSql() const override { return QStringLiteral("BEGIN"); }
    QString columnType(ColumnKind kind) const override;
    QString rowIdentityColumn() const override;
    QString identityColumn(const QString& name) const override;
    QString textComparison(const QString& quotedColumn, const QString& op) const override;
    QString foldedKey(const QString& quotedColumn, ColumnKind kind) const override;
    QString lockForUpdate() const override { return QStringLiteral(" FOR UPDATE"); }
    QString message(const QString& detail) const override;

    // A connection lost outside a transaction is opened again before the next statement; one lost inside a
    // transaction stays lost until the transaction is ended, so that no statement of it runs on its own.
    void reconnectIfLost();

    // The SQL text with its `?` markers numbered `$1`, `$2` ... (markers inside quotes are left alone).
    static QString numberedMarkers(const QString& sql);
    // Whether libpq's words for a failure say that the connection to the server is gone.
    static bool saysConnectionLost(const QString& detail);
    // The Thai words for one of libpq's or the server's usual error texts; empty when the text is none of them.
    static QString knownMessage(const QString& detail);

  private:
    PgEngine(pg_conn* conn, ServerSettings server);
    // Runs a statement; the result (or nullptr after a failure, noted in m_lastError and m_failure).
    struct Reply;
    Reply run(const QString& sql, const QVariantList& params);

    pg_conn* m_conn;
    ServerSettings m_server;
    int m_changes = 0;
    qint64 m_lastInsertId = 0;
    QString m_lastError;
    Failure m_failure = Failure::None;
    int m_losses = 0;
    bool m_lost = false;  // a statement found the server gone, whatever libpq says of the connection
};

}  // namespace velloq
