/*
 * Implements the Engine interface over one SQLite connection, which it owns and closes on
 * destruction. exec runs a statement to completion, select passes each result row to a callback
 * with values converted by column kind, and insert returns the new rowid. exec and select record a
 * Failure class from the final result code through noteFailure, and lastFailure reports it. The
 * other methods supply SQLite dialect fragments (column types, NOCASE comparisons, identity
 * columns) for SQL built elsewhere.
 */
#include "store/sqlite_engine.h"

#include <sqlite3.h>

#include "store/database.h"
#include "store/sqlite_util.h"

namespace velloq {

QString quotedName(const QString& identifier) { return sqlite::quoted(identifier); }

SqliteEngine::SqliteEngine(sqlite3* db) : m_db(db) {}

SqliteEngine::~SqliteEngine() { sqlite3_close_v2(m_db); }

// The switch tests only the primary code, since rc & 0xff turns an extended busy code into
// SQLITE_BUSY. The unique test compares the full extended code, so only UNIQUE and PRIMARYKEY
// constraint failures become UniqueViolation; any other constraint failure becomes Other.
void SqliteEngine::noteFailure(int rc) {
    switch (rc & 0xff) {
        case SQLITE_OK:
        case SQLITE_DONE:
        case SQLITE_ROW:
            m_failure = Failure::None;
            return;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            m_failure = Failure::Busy;
            return;
        default:
            break;
    }
    m_failure = rc == SQLITE_CONSTRAINT_UNIQUE || rc == SQLITE_CONSTRAINT_PRIMARYKEY ? Failure::UniqueViolation
                                                                                     : Failure::Other;
}

Status SqliteEngine::exec(const QString& sql, const QVariantList& params) {
    sqlite3_stmt* stmt = sqlite::prepare(m_db, sql);
    if (!stmt) {
        noteFailure(sqlite3_extended_errcode(m_db));
        return Status::error(message(lastError()));
    }
    // SQLite numbers parameters from 1, so params[0] binds to the first placeholder.
    for (int i = 0; i < params.size(); ++i) sqlite::bind(stmt, i + 1, params[i]);
    int rc;
    // Any rows produced are stepped past and discarded.
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    }
    // The outcome is read from the connection's extended error code before the statement is
    // finalized.
    rc = sqlite3_extended_errcode(m_db);
    sqlite3_finalize(stmt);
    noteFailure(rc);
    if (m_failure != Failure::None) return Status::error(message(lastError()));
    return Status::ok();
}

Status SqliteEngine::select(const QString& sql, const QVariantList& params, const std::vector<ColumnKind>& kinds,
                            const std::function<void(std::vector<QVariant>&&)>& row, QStringList* names) {
    sqlite3_stmt* stmt = sqlite::prepare(m_db, sql);
    if (!stmt) {
        noteFailure(sqlite3_extended_errcode(m_db));
        return Status::error(message(lastError()));
    }
    for (int i = 0; i < params.size(); ++i) sqlite::bind(stmt, i + 1, params[i]);
    const int n = sqlite3_column_count(stmt);
    if (names) {
        names->clear();
        for (int i = 0; i < n; ++i) *names << QString::fromUtf8(sqlite3_column_name(stmt, i));
    }
    // Result columns beyond the given kinds convert as Text. For example, with kinds {Integer} and
    // three result columns, columns 1 and 2 are read as Text.
    auto kindOf = [&kinds](int i) {
        return i < static_cast<int>(kinds.size()) ? kinds[static_cast<size_t>(i)] : ColumnKind::Text;
    };
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        std::vector<QVariant> values;
        values.reserve(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) values.push_back(sqlite::column(stmt, i, kindOf(i)));
        row(std::move(values));
    }
    // SQLITE_DONE is kept as is; any other stopping code is replaced by the extended code, so
    // noteFailure can tell a unique violation from other failures.
    rc = rc == SQLITE_DONE ? SQLITE_DONE : sqlite3_extended_errcode(m_db);
    sqlite3_finalize(stmt);
    noteFailure(rc);
    if (m_failure != Failure::None) return Status::error(message(lastError()));
    return Status::ok();
}

// The identity argument is unused because rowid is the identity. An exec failure is returned
// unchanged; otherwise the connection's last inserted rowid is returned.
Result<qint64> SqliteEngine::insert(const QString& sql, const QVariantList& params, const QString&) {
    // Every table keeps its row identity as the engine's rowid (an INTEGER PRIMARY KEY column is another name of it).
    if (Status s = exec(sql, params); !s) return s;
    return lastInsertId();
}

int SqliteEngine::changes() const { return sqlite3_changes(m_db); }

qint64 SqliteEngine::lastInsertId() const { return sqlite3_last_insert_rowid(m_db); }

QString SqliteEngine::lastError() const { return sqlite::errorText(m_db); }

void SqliteEngine::setBusyTimeout(int milliseconds) { sqlite3_busy_timeout(m_db, milliseconds); }

QStringList SqliteEngine::tableNames() {
    QStringList out;
    // The status is ignored, so a failed query yields whatever names were gathered, possibly none.
    select(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"), {}, {},
        [&out](std::vector<QVariant>&& r) { out << r[0].toString(); }, nullptr);
    return out;
}

Result<QStringList> SqliteEngine::columnNames(const QString& table) {
    QStringList out;
    Status s = select(
        QStringLiteral("PRAGMA table_info(%1)").arg(quotedName(table)), {}, {},
        [&out](std::vector<QVariant>&& r) { out << r[1].toString().toLower(); }, nullptr);
    if (!s) return s;
    out.removeAll(QStringLiteral("rowid"));  // a column that names the row identity is not a field
    return out;
}

// Date and Time share TEXT storage with Text.
QString SqliteEngine::columnType(ColumnKind kind) const {
    switch (kind) {
        case ColumnKind::Integer:
            return QStringLiteral("INTEGER");
        case ColumnKind::Decimal:
            return QStringLiteral("NUMERIC");
        case ColumnKind::Bytes:
            return QStringLiteral("BLOB");
        case ColumnKind::Text:
        case ColumnKind::Date:
        case ColumnKind::Time:
            break;
    }
    return QStringLiteral("TEXT");
}

QString SqliteEngine::identityColumn(const QString& name) const {
    return quotedName(name) + QStringLiteral(" INTEGER PRIMARY KEY");
}

// Gives, for op "=", `<column> = ? COLLATE NOCASE`; NOCASE folds only ASCII letters.
QString SqliteEngine::textComparison(const QString& quotedColumn, const QString& op) const {
    return quotedColumn + u' ' + op + QStringLiteral(" ? COLLATE NOCASE");
}

// Only Text columns are folded; Integer, Decimal, Date, Time and Bytes keys compare exactly.
QString SqliteEngine::foldedKey(const QString& quotedColumn, ColumnKind kind) const {
    return kind == ColumnKind::Text ? quotedColumn + QStringLiteral(" COLLATE NOCASE") : quotedColumn;
}

QString SqliteEngine::knownMessage(const QString& detail) {
    struct Known {
        int code;
        QString message;
    };
    const Known known[] = {
        {SQLITE_BUSY, storemsg::busy()},
        {SQLITE_LOCKED, storemsg::busy()},
        {SQLITE_READONLY, storemsg::readOnlyChange()},
        {SQLITE_FULL, QStringLiteral("บันทึกไม่ได้ ที่ว่างในดิสก์เต็ม")},
        {SQLITE_IOERR, QStringLiteral("อ่านหรือเขียนแฟ้มฐานข้อมูลในดิสก์ไม่ได้")},
        {SQLITE_CORRUPT, QStringLiteral("แฟ้มฐานข้อมูลเสียหาย กรุณาใช้แฟ้มสำรองของฐานข้อมูล")},
        {SQLITE_NOTADB, QStringLiteral("แฟ้มฐานข้อมูลเสียหาย หรือรหัสผ่านของฐานข้อมูลไม่ถูกต้อง")},
        {SQLITE_CANTOPEN, QStringLiteral("เปิดแฟ้มฐานข้อมูลไม่ได้")},
    };
    // A detail is recognised only when it equals SQLite's generic text for one of these primary
    // codes. A text starting with the UNIQUE constraint message maps to the duplicate-key words;
    // anything else gives empty.
    for (const Known& k : known)
        if (detail == QString::fromUtf8(sqlite3_errstr(k.code))) return k.message;
    if (detail.startsWith(QLatin1String("UNIQUE constraint failed"))) return storemsg::duplicateKey();
    return QString();
}

QString SqliteEngine::message(const QString& detail) const { return storemsg::engineError(detail); }

}  // namespace velloq
