/*
 * Runs the store's statements on a PostgreSQL server through libpq. connect builds the connection
 * parameters and sorts a refused connection into a login, missing-database or unreachable message.
 * run sends each statement as one parameterised call with text values and sorts any failure into
 * the Failure kinds; exec, select and insert are thin layers over it. The move-only Reply frees
 * each result when it leaves scope. select turns each cell into a value with valueOf, so rows read
 * alike on both engines, and m_lost and m_losses record a lost server until reconnectIfLost resets
 * the connection.
 */
#include "store/pg_engine.h"

#include <libpq-fe.h>

#include <QDate>
#include <QTime>
#include <climits>
#include <cmath>

#include "store/database.h"

namespace velloq {

namespace {

// SQLSTATE classes the store acts on.
bool isUniqueViolation(const QByteArray& state) { return state == "23505"; }
// run checks these codes only after the connection-lost and unique-key cases, so a code that
// matches one of those is never reported as Busy.
bool isBusy(const QByteArray& state) {
    return state == "40001" || state == "40P01" || state == "55P03" || state == "57014";
}

// Every bound value travels as text and the server parses it as the column's type. Bool becomes 1
// or 0, and doubles keep 17 significant digits so they read back exactly. Dates and times use the
// ISO forms that valueOf reads back, and bytes use bytea hex form, e.g. the bytes 01 FF become
// \x01ff.
QByteArray textOf(const QVariant& value) {
    switch (value.typeId()) {
        case QMetaType::Bool:
            return value.toBool() ? QByteArrayLiteral("1") : QByteArrayLiteral("0");
        case QMetaType::Double:
        case QMetaType::Float:
            return QByteArray::number(value.toDouble(), 'g', 17);
        case QMetaType::QDate:
            return value.toDate().toString(Qt::ISODate).toUtf8();
        case QMetaType::QTime:
            // Seconds only: the same eight characters that valueOf reads back with left(8).
            return value.toTime().toString(QStringLiteral("HH:mm:ss")).toUtf8();
        case QMetaType::QDateTime:
            return value.toDateTime().toString(Qt::ISODate).toUtf8();
        case QMetaType::QByteArray:
            return QByteArrayLiteral("\\x") + value.toByteArray().toHex();
        default:
            // Strings, integers and every other type use QVariant's own text form.
            return value.toString().toUtf8();
    }
}

// A field value as the SQLCipher engine gives it for the same stored value, so that both engines read alike.
QVariant valueOf(const char* bytes, int length, ColumnKind kind, Oid type) {
    // The server's column type decides bytea first, whatever kind the caller asked for, because
    // bytea comes back escaped and must be unescaped rather than read as text.
    const QString text = QString::fromUtf8(bytes, length);
    constexpr Oid kBytea = 17;
    if (type == kBytea) {
        size_t n = 0;
        // libpq allocates the unescaped buffer; it is copied into a QByteArray and freed at once.
        unsigned char* raw = PQunescapeBytea(reinterpret_cast<const unsigned char*>(bytes), &n);
        QByteArray out(reinterpret_cast<const char*>(raw), static_cast<qsizetype>(n));
        PQfreemem(raw);
        return out;
    }
    switch (kind) {
        case ColumnKind::Text:
        case ColumnKind::Bytes:  // bytea comes back above
            return text;
        case ColumnKind::Integer: {
            bool ok = false;
            const qlonglong v = text.toLongLong(&ok);
            // Text that is no number comes back unchanged rather than as 0.
            if (!ok) return text;
            // Values that fit 32 bits come back as int and larger ones as qlonglong, e.g. 42 is
            // int and 5000000000 is qlonglong.
            if (v >= INT_MIN && v <= INT_MAX) return QVariant(static_cast<int>(v));
            return QVariant(v);
        }
        case ColumnKind::Decimal: {
            // A whole number reads as an integer, as from a NUMERIC column of the file store.
            bool ok = false;
            const double v = text.toDouble(&ok);
            if (!ok) return text;
            // "3" and "3.0" both read as int 3, and "2.5" as double 2.5; a whole number outside
            // the int range stays a double.
            if (std::floor(v) == v && v >= INT_MIN && v <= INT_MAX) return QVariant(static_cast<int>(v));
            return QVariant(v);
        }
        case ColumnKind::Date: {
            // Only the first ten characters are parsed; text that is no ISO date, such as a date
            // kept as it was typed, comes back as text.
            const QDate d = QDate::fromString(text.left(10), Qt::ISODate);
            return d.isValid() ? QVariant(d) : QVariant(text);
        }
        case ColumnKind::Time: {
            QTime t = QTime::fromString(text.left(8), QStringLiteral("HH:mm:ss"));
            return t.isValid() ? QVariant(t) : QVariant(text);
        }
    }
    // Reached only for a kind outside the cases above.
    return text;
}

// A notice processor that discards server notices, so libpq prints none of them.
void quiet(void*, const char*) {}

}  // namespace

// Owns one PGresult and clears it when destroyed. It can be moved but not copied, so a result
// handed from run to its caller is cleared once. An empty Reply, with a null result, stands for a
// failed statement.
struct PgEngine::Reply {
    PGresult* result = nullptr;
    Reply() = default;
    explicit Reply(PGresult* r) : result(r) {}
    Reply(Reply&& o) noexcept : result(o.result) { o.result = nullptr; }
    Reply& operator=(Reply&&) = delete;
    ~Reply() { PQclear(result); }
    explicit operator bool() const { return result != nullptr; }
};

Result<std::unique_ptr<PgEngine>> PgEngine::connect(const ServerSettings& server) {
    // These arrays hold the UTF-8 text that the values vector points into, so they must outlive
    // the PQconnectdbParams call.
    const QByteArray host = server.host.toUtf8(), port = QByteArray::number(server.port),
                     database = server.database.toUtf8(), user = server.user.toUtf8(),
                     sslmode = server.sslmode.toUtf8(), password = server.password.toUtf8();
    // The fixed keys come first; host, user and password are appended only when they are set, and
    // both lists end with nullptr as PQconnectdbParams requires. connect_timeout is in seconds.
    std::vector<const char*> keys{"dbname",          "port",           "sslmode", "application_name",
                                  "client_encoding", "connect_timeout"};
    std::vector<const char*> values{
        database.constData(), port.constData(), sslmode.constData(), "velloq", "UTF8", "5"};
    auto add = [&keys, &values](const char* key, const QByteArray& value) {
        if (value.isEmpty()) return;  // libpq's default: the local socket, the login name, ~/.pgpass
        keys.push_back(key);
        values.push_back(value.constData());
    };
    add("host", host);
    add("user", user);
    add("password", password);
    keys.push_back(nullptr);
    values.push_back(nullptr);
    // expand_dbname is 0, so the database name is taken literally and is not parsed as a
    // connection string.
    PGconn* conn = PQconnectdbParams(keys.data(), values.data(), 0);
    // A null PGconn means libpq could not even allocate a connection.
    if (!conn)
        return Result<std::unique_ptr<PgEngine>>::error(storemsg::serverUnreachable(server.display(), QString()));
    if (PQstatus(conn) != CONNECTION_OK) {
        const QString detail = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
        PQfinish(conn);
        QString message = storemsg::serverUnreachable(server.display(), detail);
        // libpq's wording chooses the message; the text itself is kept as the detail.
        if (detail.contains(QLatin1String("authentication failed")) ||
            detail.contains(QLatin1String("no password supplied")))
            message = storemsg::serverLoginFailed(server.display(), detail);
        else if (detail.contains(QLatin1String("does not exist")) && detail.contains(QLatin1String("database")))
            message = storemsg::noServerDatabase(server.display(), detail);
        return Result<std::unique_ptr<PgEngine>>::error(message);
    }
    // Set before the first statement, so the SET below prints nothing either.
    PQsetNoticeProcessor(conn, quiet, nullptr);
    std::unique_ptr<PgEngine> engine(new PgEngine(conn, server));
    // The notice level is set for this session. If it fails, the error is returned and the
    // engine's destructor closes the connection.
    if (Status s = engine->exec(QStringLiteral("SET client_min_messages = warning"), {}); !s) return s;
    return engine;
}

PgEngine::PgEngine(pg_conn* conn, ServerSettings server) : m_conn(conn), m_server(std::move(server)) {}

// The engine owns the connection from construction on, and PQfinish closes and frees it even when
// it no longer works.
PgEngine::~PgEngine() { PQfinish(m_conn); }

// Scans one character at a time and tracks whether it is inside a single- or double-quoted span. A
// quote closes only on its own character, and a doubled quote simply closes and reopens the span.
// Outside quotes each ? becomes the next $n: "a = ? AND b = '?' AND c = ?" becomes "a = $1 AND b =
// '?' AND c = $2".
QString PgEngine::numberedMarkers(const QString& sql) {
    QString out;
    out.reserve(sql.size() + 8);
    int n = 0;
    QChar quote;
    for (QChar c : sql) {
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
            out += c;
        } else if (c == u'\'' || c == u'"') {
            quote = c;
            out += c;
        } else if (c == u'?') {
            out += u'$' + QString::number(++n);
        } else {
            out += c;
        }
    }
    return out;
}

// Returns at once while libpq calls the connection good and no statement has marked it lost.
// PQreset reopens with the same parameters. Only on success is the mark cleared and the session
// setting from connect repeated, since a new server session starts without it. After a failed
// reset m_lost stays set, so the next call tries again.
void PgEngine::reconnectIfLost() {
    if (PQstatus(m_conn) == CONNECTION_OK && !m_lost) return;
    PQreset(m_conn);
    if (PQstatus(m_conn) == CONNECTION_OK) {
        m_lost = false;
        PQsetNoticeProcessor(m_conn, quiet, nullptr);
        run(QStringLiteral("SET client_min_messages = warning"), {});
    }
}

// The last-statement state is reset first, so changes, lastError and lastFailure always describe
// this statement.
PgEngine::Reply PgEngine::run(const QString& sql, const QVariantList& params) {
    m_failure = Failure::None;
    m_lastError.clear();
    m_changes = 0;
    const QByteArray text = numberedMarkers(sql).toUtf8();
    // held owns each value's text and values points into it; the reserve stops held from
    // reallocating while those pointers are taken.
    std::vector<QByteArray> held;
    held.reserve(static_cast<size_t>(params.size()));
    std::vector<const char*> values;
    for (const QVariant& v : params) {
        // Null, and a date or time that names none, are stored as Null (the server takes no empty date).
        const bool noDate = (v.typeId() == QMetaType::QDate && !v.toDate().isValid()) ||
                            (v.typeId() == QMetaType::QTime && !v.toTime().isValid()) ||
                            (v.typeId() == QMetaType::QDateTime && !v.toDateTime().isValid());
        if (!v.isValid() || noDate) {
            // A null pointer is how libpq receives SQL NULL.
            values.push_back(nullptr);
            continue;
        }
        held.push_back(textOf(v));
        values.push_back(held.back().constData());
    }
    // No parameter types and text formats: the server infers each parameter's type from its use,
    // and results come back as text for valueOf to parse.
    Reply reply(PQexecParams(m_conn, text.constData(), static_cast<int>(values.size()), nullptr, values.data(), nullptr,
                             nullptr, 0));
    // A null result counts as a fatal error.
    const ExecStatusType status = reply ? PQresultStatus(reply.result) : PGRES_FATAL_ERROR;
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) {
        // For commands that report no row count, such as SET, PQcmdTuples gives an empty string
        // and atoi reads it as 0.
        m_changes = atoi(PQcmdTuples(reply.result));
        return reply;
    }
    const QByteArray state = reply ? QByteArray(PQresultErrorField(reply.result, PG_DIAG_SQLSTATE)) : QByteArray();
    // The result's own message is used when there is one; otherwise the connection's message.
    m_lastError = QString::fromUtf8(reply ? PQresultErrorMessage(reply.result) : PQerrorMessage(m_conn)).trimmed();
    if (m_lastError.isEmpty()) m_lastError = QString::fromUtf8(PQerrorMessage(m_conn)).trimmed();
    // libpq may still call the connection good when the server has just gone away: its words tell.
    if (PQstatus(m_conn) != CONNECTION_OK || state.startsWith("08") || state == "57P01" || state == "57P02" ||
        state == "57P03" || (state.isEmpty() && saysConnectionLost(m_lastError))) {
        m_failure = Failure::ConnectionLost;
        // m_lost makes reconnectIfLost reset the connection even while PQstatus still calls it
        // good; m_losses feeds connectionLosses.
        m_lost = true;
        ++m_losses;
    } else if (isUniqueViolation(state)) {
        m_failure = Failure::UniqueViolation;
    } else if (isBusy(state)) {
        m_failure = Failure::Busy;
    } else {
        m_failure = Failure::Other;
    }
    // The failed result is cleared here, and only m_lastError and m_failure keep what went wrong.
    return Reply();
}

Status PgEngine::exec(const QString& sql, const QVariantList& params) {
    if (!run(sql, params)) return Status::error(message(m_lastError));
    return Status::ok();
}

// Column names come from the result, not from the SQL text. Server types are read once per column
// before the rows, because valueOf needs them to recognise bytea.
Status PgEngine::select(const QString& sql, const QVariantList& params, const std::vector<ColumnKind>& kinds,
                        const std::function<void(std::vector<QVariant>&&)>& row, QStringList* names) {
    Reply reply = run(sql, params);
    if (!reply) return Status::error(message(m_lastError));
    PGresult* r = reply.result;
    const int columns = PQnfields(r);
    if (names) {
        names->clear();
        for (int i = 0; i < columns; ++i) *names << QString::fromUtf8(PQfname(r, i));
    }
    std::vector<Oid> types;
    for (int i = 0; i < columns; ++i) types.push_back(PQftype(r, i));
    const int rows = PQntuples(r);
    for (int n = 0; n < rows; ++n) {
        std::vector<QVariant> values;
        values.reserve(static_cast<size_t>(columns));
        for (int i = 0; i < columns; ++i) {
            // SQL NULL becomes an invalid QVariant, whatever the kind.
            if (PQgetisnull(r, n, i)) {
                values.emplace_back();
                continue;
            }
            // Columns beyond kinds read as Text; with kinds empty, as in tableNames and
            // columnNames, every column does.
            const ColumnKind kind =
                i < static_cast<int>(kinds.size()) ? kinds[static_cast<size_t>(i)] : ColumnKind::Text;
            values.push_back(valueOf(PQgetvalue(r, n, i), PQgetlength(r, n, i), kind, types[static_cast<size_t>(i)]));
        }
        // Each row goes to the callback as soon as it is built; the whole result stays in memory
        // until the Reply is cleared after the last row.
        row(std::move(values));
    }
    return Status::ok();
}

Result<qint64> PgEngine::insert(const QString& sql, const QVariantList& params, const QString& identity) {
    // The new identity is asked for with RETURNING on the quoted column name, and the first column
    // of the single returned row holds it.
    Reply reply = run(sql + QStringLiteral(" RETURNING ") + quotedName(identity), params);
    if (!reply) return Status::error(message(m_lastError));
    if (PQntuples(reply.result) == 1 && !PQgetisnull(reply.result, 0, 0))
        m_lastInsertId = QByteArray(PQgetvalue(reply.result, 0, 0)).toLongLong();
    return m_lastInsertId;
}

// Maps the busy timeout to the session's lock_timeout in milliseconds, so a statement that waits
// longer for a lock fails.
void PgEngine::setBusyTimeout(int milliseconds) { exec(QStringLiteral("SET lock_timeout = %1").arg(milliseconds), {}); }

// Lists ordinary and partitioned tables of the current schema, sorted by name; a failed query
// gives an empty list.
QStringList PgEngine::tableNames() {
    QStringList out;
    select(
        QStringLiteral("SELECT c.relname FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                       "WHERE n.nspname = current_schema() AND c.relkind IN ('r', 'p') ORDER BY c.relname"),
        {}, {}, [&out](std::vector<QVariant>&& r) { out << r[0].toString(); }, nullptr);
    return out;
}

// to_regclass takes the quoted name, which keeps case, and gives NULL for an unknown table, which
// matches no row. attnum > 0 skips system columns and NOT attisdropped skips dropped ones.
Result<QStringList> PgEngine::columnNames(const QString& table) {
    QStringList out;
    Status s = select(
        QStringLiteral("SELECT attname FROM pg_attribute WHERE attrelid = to_regclass(?) AND attnum > 0 "
                       "AND NOT attisdropped ORDER BY attnum"),
        {quotedName(table)}, {}, [&out](std::vector<QVariant>&& r) { out << r[0].toString().toLower(); }, nullptr);
    if (!s) return s;
    // rowid, which rowIdentityColumn adds to each table, is not one of the schema's columns and is
    // left out.
    out.removeAll(QStringLiteral("rowid"));
    return out;
}

// Decimal becomes double precision, which valueOf reads back as an int when the value is whole.
QString PgEngine::columnType(ColumnKind kind) const {
    switch (kind) {
        case ColumnKind::Integer:
            return QStringLiteral("bigint");
        case ColumnKind::Decimal:
            return QStringLiteral("double precision");
        case ColumnKind::Bytes:
            return QStringLiteral("bytea");
        case ColumnKind::Date:
        case ColumnKind::Time:
            // Kept as text, as the file store keeps them: a date is written "2026-12-13" and a time "09:30:00", so
            // they sort and compare in order, and a date field holds a date as the teacher typed it ("13/12/2569")
            // where the program keeps one so.
        case ColumnKind::Text:
            break;
    }
    // Texts sort and compare by their bytes, as in the file store, whatever the server's language settings.
    return QStringLiteral("text COLLATE \"C\"");
}

// BY DEFAULT lets an INSERT give rowid itself; otherwise it takes the next value.
QString PgEngine::rowIdentityColumn() const {
    return QStringLiteral("rowid bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY");
}

QString PgEngine::identityColumn(const QString& name) const {
    return quotedName(name) + QStringLiteral(" bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY");
}

QString PgEngine::textComparison(const QString& quotedColumn, const QString& op) const {
    // lower() under the "C" collation folds only ASCII letters, as the file store's NOCASE does.
    return QStringLiteral("lower(%1) %2 lower(CAST(? AS text) COLLATE \"C\")").arg(quotedColumn, op);
}

// Only Text is folded, in parentheses so it can stand as an index expression; other kinds compare
// as stored.
QString PgEngine::foldedKey(const QString& quotedColumn, ColumnKind kind) const {
    return kind == ColumnKind::Text ? QStringLiteral("(lower(%1))").arg(quotedColumn) : quotedColumn;
}

// Matched without regard to case. run uses it only when no SQLSTATE came back; knownMessage uses
// it for any text.
bool PgEngine::saysConnectionLost(const QString& detail) {
    auto has = [&detail](const char* text) { return detail.contains(QLatin1String(text), Qt::CaseInsensitive); };
    return has("server closed the connection") || has("terminating connection") ||
           has("no connection to the server") || has("connection to server was lost") ||
           has("could not receive data") || has("could not send data") || has("the database system is shutting down");
}

// The tests run in order, so a text that matches several gets the first message. The messages
// carry an empty server name and detail.
QString PgEngine::knownMessage(const QString& detail) {
    auto has = [&detail](const char* text) { return detail.contains(QLatin1String(text), Qt::CaseInsensitive); };
    if (has("authentication failed") || has("no password supplied"))
        return storemsg::serverLoginFailed(QString(), QString());
    if (saysConnectionLost(detail)) return storemsg::serverGone();
    if (has("connection refused") || has("could not connect") || has("could not translate host name") ||
        has("timeout expired"))
        return storemsg::serverUnreachable(QString(), QString());
    if (has("deadlock detected") || has("could not serialize") || has("lock timeout") || has("could not obtain lock"))
        return storemsg::busy();
    if (has("no space left") || has("could not extend file"))
        return QStringLiteral("บันทึกไม่ได้ ที่ว่างในดิสก์เต็ม (ที่เครื่องแม่ข่ายฐานข้อมูล)");
    if (has("duplicate key value")) return storemsg::duplicateKey();
    if (has("permission denied")) return QStringLiteral("ผู้ใช้ของฐานข้อมูลบนเครื่องแม่ข่ายไม่มีสิทธิ์ทำรายการนี้");
    return QString();
}

// Every failure is wrapped the same way; knownMessage is not used here.
QString PgEngine::message(const QString& detail) const { return storemsg::engineError(detail); }

}  // namespace velloq
