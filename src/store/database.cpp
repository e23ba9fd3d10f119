/*
 * Opens, creates and upgrades the store, either as an encrypted SQLite file or as a database on a
 * PostgreSQL server, and turns schema-checked table and field names into statements whose values
 * are always bound. The file path first checks the bytes on disk, then the key, then every page,
 * and only a writable store gets the missing tables, columns and unique keys. The server path
 * treats a database as a bank when it has a table named book. Statements and transactions go
 * through the Engine. A lost server connection is reopened before a statement only when no
 * transaction is open, because the nesting depth in m_depth decides this.
 */
#include "store/database.h"

#include <sqlite3.h>

#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include "platform/password_hash.h"
#include "store/delivered_passwords.h"
#include "store/pg_engine.h"
#include "store/record_set.h"
#include "store/sqlite_engine.h"
#include "store/sqlite_util.h"

namespace velloq {

namespace {

// Size unit for the Misaligned test: a complete encrypted file is a whole number of these pages,
// so any other length cannot be one.
constexpr int kCipherPageSize = 1024;

// Whether the bytes on disk can be an encrypted store at all, before any key is tried.
enum class FileShape { Missing, Empty, Plain, Misaligned, Plausible };

// Sorts the file before any key is tried, so the caller can give a precise message. A plain SQLite
// file starts with the 16-byte header compared below, and an encrypted one does not. If the file
// cannot be opened for reading, the header test is skipped and only the size decides.
FileShape inspect(const QString& path) {
    QFileInfo info(path);
    if (!info.exists()) return FileShape::Missing;
    if (info.size() == 0) return FileShape::Empty;
    QFile f(path);
    if (f.open(QIODevice::ReadOnly) && f.read(16) == QByteArray("SQLite format 3\0", 16)) return FileShape::Plain;
    if (info.size() % kCipherPageSize != 0) return FileShape::Misaligned;
    return FileShape::Plausible;
}

// Engine-style error naming the unknown field and the table it was looked up in, so a typo in a
// caller's field name fails before any SQL runs.
QString noField(const QString& field, const QString& table) {
    return storemsg::engineError(QStringLiteral("ไม่มีเขตข้อมูล %1 ในตาราง %2").arg(field, table));
}
QString noTable(const QString& table) { return storemsg::engineError(QStringLiteral("ไม่มีตาราง %1").arg(table)); }

// The schema's spelling of a field of the table, quoted; empty when the table has no such field.
QString fieldOf(const TableDef& table, const QString& field) {
    // ordinalOf gives -1 for an unknown field. The schema's own spelling is quoted rather than the
    // caller's, so the SQL always uses one spelling per column.
    const int ord = table.ordinalOf(field);
    return ord < 0 ? QString() : quotedName(table.columns[static_cast<size_t>(ord)].name);
}

// The unique key of a table, as an index both engines keep: texts ignoring the case of ASCII letters.
Status createUniqueKey(Database& db, const TableDef& t) {
    // A table without a unique key needs no index, and this counts as success.
    if (t.uniqueKey.isEmpty()) return Status::ok();
    QStringList parts;
    for (const QString& f : t.uniqueKey)
        parts << db.engine().foldedKey(fieldOf(t, f), t.columns[static_cast<size_t>(t.ordinalOf(f))].kind);
    // The index is named after the table with a _key suffix. IF NOT EXISTS lets addMissingKeys
    // call this on every open without error once the index exists.
    return db.exec(QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS %1 ON %2 (%3)")
                       .arg(quotedName(t.name + QStringLiteral("_key")), quotedName(t.name), parts.join(u',')));
}

// The engine may ask for an extra identity column first; when it returns empty, no such column is
// added.
Status createTable(Database& db, const TableDef& t) {
    QStringList cols;
    if (const QString identity = db.engine().rowIdentityColumn(); !identity.isEmpty()) cols << identity;
    for (const ColumnDef& c : t.columns) cols << quotedName(c.name) + u' ' + db.engine().columnType(c.kind);
    // Several stations may open an older store at once: the one that adds a table first wins, the others find it.
    Status s = db.exec(
        QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2)").arg(quotedName(t.name), cols.join(QStringLiteral(", "))));
    // The unique key is only made once the table exists; a failure of either step is returned.
    if (s) s = createUniqueKey(db, t);
    return s;
}

// Adds the tables that later versions brought and a store of an earlier version lacks, all in one transaction.
Status addMissingTables(Database& db) {
    // Names are compared in lower case, so a table the engine lists as Book still counts as
    // present for a schema table named book.
    QStringList present;
    for (const QString& name : db.tableNames()) present << name.toLower();
    std::vector<const TableDef*> missing;
    for (const TableDef& t : storeTables())
        if (t.addedOnOpen && !present.contains(t.name.toLower())) missing.push_back(&t);
    if (missing.empty()) return Status::ok();
    // If any CREATE below fails, the early return destroys tx, which rolls the whole batch back,
    // so a store never keeps half of an upgrade.
    Transaction tx(db);
    if (!tx.status()) return tx.status();
    for (const TableDef* t : missing)
        if (Status s = createTable(db, *t); !s) return s;
    return tx.commit();
}

// Adds the columns that later versions brought to the tables added on opening, when a store made earlier has the
// table without them, all in one transaction.
Status addMissingColumns(Database& db) {
    // Each entry pairs a table with one column it lacks, for example (t, c) for every schema
    // column absent from t, collected before any ALTER runs.
    std::vector<std::pair<const TableDef*, const ColumnDef*>> missing;
    for (const TableDef& t : storeTables()) {
        if (!t.addedOnOpen) continue;
        auto present = db.engine().columnNames(t.name);
        // A failure to read the columns stops the upgrade before any change is made.
        if (!present) return present.status();
        // An empty list means the table is not in the store at all, so there is nothing to alter.
        // addMissingTables runs first and creates such tables with every column.
        if (present.value().isEmpty()) continue;
        for (const ColumnDef& c : t.columns)
            if (!present.value().contains(c.name.toLower())) missing.emplace_back(&t, &c);
    }
    if (missing.empty()) return Status::ok();
    Transaction tx(db);
    if (!tx.status()) return tx.status();
    for (const auto& [t, c] : missing)
        if (Status s = db.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                                   .arg(quotedName(t->name), quotedName(c->name), db.engine().columnType(c->kind)));
            !s)
            return s;
    return tx.commit();
}

// The unique keys that a store made before them lacks. A store whose old rows already repeat a key keeps working
// without it: the file store's write lock still numbers new attempts one at a time.
void addMissingKeys(Database& db) {
    // Each result is dropped on purpose: a failed index, for example over rows that already repeat
    // a key, must not stop the store from opening. Tables not marked addedOnOpen are tried too.
    for (const TableDef& t : storeTables()) createUniqueKey(db, t);
}

// Every table and the delivered passwords, in one transaction.
Status createSchema(Database& db) {
    // Uses begin directly instead of a Transaction, so the rollback below is explicit. If begin
    // fails, the loop stops at once because s is already an error.
    Status s = db.begin();
    for (const TableDef& t : storeTables()) {
        if (!s) break;
        s = createTable(db, t);
    }
    if (s) {
        // Seeds the one row of password1: both hashed passwords from platform/password_hash.h and
        // the access value PASS. Only hashes are stored, never the delivered texts.
        s = db.insertRow(QStringLiteral("password1"),
                         {QStringLiteral("PASS"), QStringLiteral("access"), QStringLiteral("exam_pass")},
                         {hashPassword(deliveredControllerPassword()), QStringLiteral("PASS"),
                          hashPassword(deliveredExamineePassword())});
    }
    if (s) return db.commit();
    // The depth check avoids a second error when begin itself failed and no transaction was ever
    // opened.
    if (db.transactionDepth() > 0) db.rollback();
    return s;
}

}  // namespace

// Every connection starts with the default busy wait, so a lock held briefly by another station is
// waited out instead of failing at once.
Database::Database(std::unique_ptr<Engine> engine, QString path, bool readOnly)
    : m_engine(std::move(engine)), m_path(std::move(path)), m_readOnly(readOnly) {
    m_engine->setBusyTimeout(kBusyTimeoutMs);
}

Database::~Database() = default;

// The engine kind decides, not the path. prepareStatement relies on this to treat the engine as a
// PgEngine.
bool Database::isServer() const { return m_engine->kind() == Engine::Kind::PostgreSql; }

void Database::setBusyTimeout(int milliseconds) { m_engine->setBusyTimeout(milliseconds); }

// Both the file and its folder are checked, and either one alone makes the store read-only. A path
// that does not exist is skipped, so with neither present the answer is false.
bool Database::cannotBeWritten(const QString& path) {
    // A file or folder that nobody may write counts as read-only even for a user (root) whom the system would
    // let write it anyway: someone marked it so.
    const auto anyWrite = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    // The folder matters as well as the file: SQLite writes its journal files beside the store.
    for (const QFileInfo& info : {QFileInfo(path), QFileInfo(QFileInfo(path).absolutePath())}) {
        if (!info.exists()) continue;
        if (!info.isWritable() || !(info.permissions() & anyWrite)) return true;
    }
    return false;
}

Result<std::unique_ptr<Database>> Database::open(const Settings& settings, OpenMode mode, OpenFailure* failure) {
    // Settings that name a server never look at the store file or its password.
    if (settings.usesServer()) return openServer(settings.server, mode, failure);
    return open(settings.storeFile, settings.storePassword, mode, failure);
}

Result<std::unique_ptr<Database>> Database::open(const QString& path, const QString& password, OpenMode mode,
                                                 OpenFailure* failure) {
    // A location string is tried first, so open(path, ...) also reaches a server bank when handed
    // a postgresql: location.
    if (ServerSettings server; parseServerLocation(path, &server)) return openServer(server, mode, failure);
    // Records the failure kind only when the caller asked for it, and builds the error result in
    // one place.
    auto fail = [failure](OpenFailure why, const QString& message) {
        if (failure) *failure = why;
        return Result<std::unique_ptr<Database>>::error(message);
    };
    // Cleared first, so a caller never reads a stale kind after a successful open.
    if (failure) *failure = OpenFailure::None;
    const FileShape shape = inspect(path);
    if (shape == FileShape::Missing) {
        if (mode == OpenMode::CreateIfMissing) {
            // create refuses an existing file, and this branch only runs when none exists. Any
            // failure there is reported as Engine, because a Missing failure would make no sense
            // after a create attempt.
            auto created = create(path, password);
            if (!created && failure) *failure = OpenFailure::Engine;
            return created;
        }
        return fail(OpenFailure::Missing, storemsg::missingFile(path));
    }
    // An empty file or one whose length is not a whole number of pages is reported as damaged
    // without trying the password. For example, a 5000-byte file fails here because 5000 % 1024 =
    // 904.
    if (shape == FileShape::Empty || shape == FileShape::Misaligned)
        return fail(OpenFailure::Damaged, storemsg::damagedFile(path));
    // A readable unencrypted SQLite file is refused as not a store instead of being opened without
    // a key.
    if (shape == FileShape::Plain) return fail(OpenFailure::NotAStore, storemsg::notAStore(path));

    // Decided before opening, so the connection itself is read-only and the upgrades below are
    // skipped.
    const bool readOnly = cannotBeWritten(path);
    sqlite3* db = nullptr;
    const QByteArray file = QFile::encodeName(path);
    const int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_FULLMUTEX;
    // sqlite3_open_v2 may hand back a handle even when it fails. The error text is read from it,
    // and then it is closed, because a null handle passed to close is a no-op.
    if (sqlite3_open_v2(file.constData(), &db, flags, nullptr) != SQLITE_OK) {
        const QString detail = db ? sqlite::errorText(db) : QString();
        sqlite3_close_v2(db);
        return fail(OpenFailure::Engine, storemsg::engineError(detail));
    }
    // Made before the key and the checks, so every early return below drops the Database along
    // with its engine.
    std::unique_ptr<Database> out(new Database(std::make_unique<SqliteEngine>(db), path, readOnly));
    const QByteArray key = password.toUtf8();
    sqlite3_key(db, key.constData(), static_cast<int>(key.size()));
    // The key is only checked when the first page is read: read it now, so a wrong password shows at once.
    // A wrong key and a damaged first page give the same answer.
    char* err = nullptr;
    // The first statement that touches a page. It tells apart a locked file (Busy), a wrong key or
    // unreadable first page (NOTADB) and any other failure (Damaged).
    const int rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, &err);
    sqlite3_free(err);
    if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) return fail(OpenFailure::Busy, storemsg::busy());
    if (rc == SQLITE_NOTADB) return fail(OpenFailure::WrongPasswordOrDamaged, storemsg::wrongPasswordOrDamaged(path));
    if (rc != SQLITE_OK) return fail(OpenFailure::Damaged, storemsg::damagedFile(path));
    // A damaged page further in is found by reading every page once.
    sqlite3_stmt* check = sqlite::prepare(db, QStringLiteral("PRAGMA quick_check(1)"));
    // A statement that failed to prepare counts as an error step, so healthy stays false and the
    // file is reported as damaged.
    const int step = check ? sqlite3_step(check) : SQLITE_ERROR;
    const bool healthy = step == SQLITE_ROW && QString::fromUtf8(reinterpret_cast<const char*>(
                                                   sqlite3_column_text(check, 0))) == QLatin1String("ok");
    sqlite3_finalize(check);
    // Finalized before the checks so the statement is released on every path. A lock met during
    // the scan is reported as busy rather than damaged.
    if (step == SQLITE_BUSY || step == SQLITE_LOCKED) return fail(OpenFailure::Busy, storemsg::busy());
    if (!healthy) return fail(OpenFailure::Damaged, storemsg::damagedFile(path));
    // Foreign keys are turned off for this connection; the result is not checked.
    out->exec(QStringLiteral("PRAGMA foreign_keys = OFF"));
    // A read-only store is opened as it is, because every schema upgrade below would need a write.
    if (!readOnly) {
        if (Status added = addMissingTables(*out); !added) return fail(OpenFailure::Engine, added.message());
        if (Status added = addMissingColumns(*out); !added) return fail(OpenFailure::Engine, added.message());
        addMissingKeys(*out);
    }
    return out;
}

Result<std::unique_ptr<Database>> Database::create(const QString& path, const QString& password) {
    // Refuses any existing path, so a store is never overwritten.
    if (QFileInfo::exists(path))
        return Result<std::unique_ptr<Database>>::error(
            storemsg::cannotCreate(path, QStringLiteral("มีแฟ้มชื่อนี้อยู่แล้ว")));
    sqlite3* db = nullptr;
    const QByteArray file = QFile::encodeName(path);
    if (sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        const QString detail = db ? sqlite::errorText(db) : QString();
        sqlite3_close_v2(db);
        return Result<std::unique_ptr<Database>>::error(storemsg::cannotCreate(path, detail));
    }
    // Only the new file is made private; its journals take its permissions.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QByteArray key = password.toUtf8();
    // The key is set before the first write, so createSchema writes every page encrypted.
    sqlite3_key(db, key.constData(), static_cast<int>(key.size()));
    std::unique_ptr<Database> out(new Database(std::make_unique<SqliteEngine>(db), path));
    // On failure the connection is dropped first and the file is then removed, so no half-made
    // store stays behind for the next open to find.
    if (Status s = createSchema(*out); !s) {
        out.reset();
        QFile::remove(path);
        return Result<std::unique_ptr<Database>>::error(s.message());
    }
    return out;
}

Result<std::unique_ptr<Database>> Database::openServer(const ServerSettings& server, OpenMode mode,
                                                       OpenFailure* failure) {
    auto fail = [failure](OpenFailure why, const QString& message) {
        if (failure) *failure = why;
        return Result<std::unique_ptr<Database>>::error(message);
    };
    if (failure) *failure = OpenFailure::None;
    auto engine = PgEngine::connect(server);
    if (!engine) return fail(OpenFailure::Engine, engine.message());
    // The path of a server Database is the location text, which never holds a password.
    std::unique_ptr<Database> out(new Database(std::move(engine.value()), serverLocation(server)));
    const QStringList tables = out->tableNames();
    // The book table is what marks a bank. A database with other tables but no book is someone
    // else's and is refused. Only a database with no tables at all may receive the schema, and
    // only with CreateIfMissing.
    if (!tables.contains(QStringLiteral("book"))) {
        if (!tables.isEmpty()) return fail(OpenFailure::NotAStore, storemsg::notAServerBank(server.display()));
        if (mode != OpenMode::CreateIfMissing)
            return fail(OpenFailure::Missing, storemsg::noServerDatabase(server.display(), QString()));
        if (Status s = createSchema(*out); !s) return fail(OpenFailure::Engine, s.message());
        return out;
    }
    // A server bank is never read-only here, so the upgrades always run, in the same order as for
    // a file.
    if (Status added = addMissingTables(*out); !added) return fail(OpenFailure::Engine, added.message());
    if (Status added = addMissingColumns(*out); !added) return fail(OpenFailure::Engine, added.message());
    addMissingKeys(*out);
    return out;
}

namespace {
// The server's own database, where databases are created and dropped.
Result<std::unique_ptr<PgEngine>> maintenanceConnection(const ServerSettings& server) {
    // A copy with only the database name changed: the same host, port, user and sslmode reach the
    // server's own postgres database.
    ServerSettings maintenance = server;
    maintenance.database = QStringLiteral("postgres");
    return PgEngine::connect(maintenance);
}
}  // namespace

// The database itself cannot be created from a connection to it, so the maintenance connection is
// used; the name is quoted as an identifier.
Status Database::createServerDatabase(const ServerSettings& server) {
    auto engine = maintenanceConnection(server);
    if (!engine) return engine.status();
    // template0 lets the new database take UTF-8 whatever the server's first database uses.
    return engine.value()->exec(
        QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8' TEMPLATE template0").arg(quotedName(server.database)), {});
}

Status Database::dropServerDatabase(const ServerSettings& server) {
    auto engine = maintenanceConnection(server);
    if (!engine) return engine.status();
    // WITH (FORCE) ends other sessions connected to the database first. IF EXISTS makes dropping
    // an absent database succeed.
    return engine.value()->exec(
        QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(quotedName(server.database)), {});
}

// Pairs are separated by spaces, so a value cannot contain one. Each pair needs a non-empty key
// before the first equals sign, and any unknown key rejects the whole text. *server is written
// only on success. For example, "postgresql:host=a port=5432 dbname=bank" gives host a, port 5432
// and database bank, with the rest as a default ServerSettings has them.
bool Database::parseServerLocation(const QString& location, ServerSettings* server) {
    const QString prefix = QStringLiteral("postgresql:");
    if (!location.startsWith(prefix)) return false;
    ServerSettings out;
    for (const QString& pair : location.mid(prefix.size()).split(u' ', Qt::SkipEmptyParts)) {
        // eq <= 0 covers both a pair without an equals sign (-1) and one starting with it (0).
        const qsizetype eq = pair.indexOf(u'=');
        if (eq <= 0) return false;
        const QString key = pair.left(eq), value = pair.mid(eq + 1);
        if (key == QLatin1String("host")) out.host = value;
        else if (key == QLatin1String("port")) out.port = value.toInt();
        else if (key == QLatin1String("dbname") || key == QLatin1String("database")) out.database = value;
        else if (key == QLatin1String("user")) out.user = value;
        else if (key == QLatin1String("sslmode")) out.sslmode = value;
        else return false;  // a password never travels in a location
    }
    *server = out;
    return true;
}

// Port, dbname and sslmode are always written; host and user only when set. Every key written is
// one that parseServerLocation reads, so the text can be read back.
QString Database::serverLocation(const ServerSettings& server) {
    QStringList parts;
    if (!server.host.isEmpty()) parts << QStringLiteral("host=") + server.host;
    parts << QStringLiteral("port=") + QString::number(server.port) << QStringLiteral("dbname=") + server.database;
    if (!server.user.isEmpty()) parts << QStringLiteral("user=") + server.user;
    parts << QStringLiteral("sslmode=") + server.sslmode;
    return QStringLiteral("postgresql:") + parts.join(u' ');
}

QString Database::lastError() const { return m_engine->lastError(); }

bool Database::lastFailedOnDuplicate() const { return m_engine->lastFailure() == Engine::Failure::UniqueViolation; }

int Database::connectionLosses() const { return m_engine->connectionLosses(); }

// Only between transactions: a statement inside one must fail with the lost connection instead of
// running on a new one, where the earlier part of the transaction would be gone.
void Database::prepareStatement() {
    if (m_depth == 0 && isServer()) static_cast<PgEngine&>(*m_engine).reconnectIfLost();
}

// Every public statement path goes through prepareStatement first, so a reconnect happens before
// the SQL is sent, never in the middle.
Status Database::exec(const QString& sql, const QVariantList& params) {
    prepareStatement();
    return m_engine->exec(sql, params);
}

Status Database::query(const QString& sql, const QVariantList& params,
                       const std::function<void(const QVariantList&)>& row) {
    prepareStatement();
    // No column kinds are passed. Each row arrives as a vector and is copied into a QVariantList
    // for this overload's callback.
    return m_engine->select(sql, params, {}, [&row](std::vector<QVariant>&& values) {
        row(QVariantList(values.begin(), values.end()));
    }, nullptr);
}

Status Database::query(const QString& sql, const QVariantList& params, const std::vector<ColumnKind>& kinds,
                       const std::function<void(std::vector<QVariant>&&)>& row) {
    prepareStatement();
    return m_engine->select(sql, params, kinds, row, nullptr);
}

// identity names the column whose value becomes the result, rowid unless the caller's table uses
// another.
Result<qint64> Database::insert(const QString& sql, const QVariantList& params, const QString& identity) {
    prepareStatement();
    return m_engine->insert(sql, params, identity);
}

QString Database::identityColumn(const QString& name) const { return m_engine->identityColumn(name); }

qint64 Database::lastInsertRowId() const { return m_engine->lastInsertId(); }

int Database::changes() const { return m_engine->changes(); }

// Parts are joined with AND, so every criterion must hold. For each criterion that carries a
// value, exactly one value is appended to params, in the same order as the parts, so the bound
// values line up with their markers. With no criteria, the result is an empty string and the SQL
// has no WHERE.
Result<QString> Database::whereClause(const TableDef& table, const Criteria& where, QVariantList* params) const {
    QStringList parts;
    for (const Criterion& c : where) {
        const int ord = table.ordinalOf(c.field);
        if (ord < 0) return Result<QString>::error(noField(c.field, table.name));
        const ColumnDef& column = table.columns[static_cast<size_t>(ord)];
        const QString f = quotedName(column.name);
        QString op;
        switch (c.op) {
            // IS NULL and IS NOT NULL take no value, so continue skips the param append below. An
            // empty criteria list and a list of only these two binds nothing.
            case Compare::IsNull: parts << f + QStringLiteral(" IS NULL"); continue;
            case Compare::NotNull: parts << f + QStringLiteral(" IS NOT NULL"); continue;
            case Compare::Equal: op = QStringLiteral("="); break;
            case Compare::NotEqual: op = QStringLiteral("<>"); break;
            case Compare::Less: op = QStringLiteral("<"); break;
            case Compare::LessOrEqual: op = QStringLiteral("<="); break;
            case Compare::Greater: op = QStringLiteral(">"); break;
            case Compare::GreaterOrEqual: op = QStringLiteral(">="); break;
        }
        // Text columns let the engine write the comparison, so texts compare the way that engine's
        // unique keys fold them; the other kinds use the plain operator with a bound marker.
        parts << (column.kind == ColumnKind::Text ? m_engine->textComparison(f, op) : f + u' ' + op + QStringLiteral(" ?"));
        params->append(c.value);
    }
    if (parts.isEmpty()) return QString();
    return QStringLiteral(" WHERE ") + parts.join(QStringLiteral(" AND "));
}

Result<std::unique_ptr<RecordSet>> Database::openTable(const QString& table, const Criteria& where,
                                                      const QStringList& orderBy) {
    using Out = Result<std::unique_ptr<RecordSet>>;
    const TableDef* def = findTable(table);
    if (!def) return Out::error(noTable(table));
    QVariantList params;
    // Criteria values are bound before any ORDER BY text is built, and an unknown field in either
    // stops the call before any query runs.
    auto whereSql = whereClause(*def, where, &params);
    if (!whereSql) return whereSql.status();
    QStringList order;
    for (const QString& f : orderBy) {
        const QString quoted = fieldOf(*def, f);
        if (quoted.isEmpty()) return Out::error(noField(f, def->name));
        order << quoted;
    }
    // rowid is always the last sort key, so rows with equal sort fields, or a set with no orderBy
    // at all, come back in the same order on every refresh.
    order << QStringLiteral("rowid");
    QStringList names;
    QStringList cols;
    for (const ColumnDef& c : def->columns) {
        names << c.name;
        cols << quotedName(c.name);
    }
    // rowid is the first selected column, ahead of the fields in schema order, which is the order
    // of names given to the RecordSet.
    const QString sql = QStringLiteral("SELECT rowid, %1 FROM %2%3 ORDER BY %4")
                            .arg(cols.join(u','), quotedName(def->name), whereSql.value(), order.join(u','));
    // Nothing is read until refresh, which runs the query at once so a bad statement fails here
    // instead of on first use.
    auto rs = std::make_unique<RecordSet>(this, def, names, sql, params, true);
    Status s = rs->refresh();
    if (!s) return s;
    return rs;
}

Result<std::unique_ptr<RecordSet>> Database::openDistinct(const QString& table, const QString& field) {
    const TableDef* def = findTable(table);
    // An unknown table and an unknown field give the same error, because ord is -1 in both cases.
    const int ord = def ? def->ordinalOf(field) : -1;
    if (ord < 0) return Result<std::unique_ptr<RecordSet>>::error(noField(field, table));
    const QString name = def->columns[static_cast<size_t>(ord)].name;
    const QString f = quotedName(name);
    // A constant 0 stands in the rowid position, so the rows have the same shape as openTable's: a
    // leading column, then the field. Rows holding Null are left out.
    const QString sql = QStringLiteral("SELECT DISTINCT 0, %1 FROM %2 WHERE %1 IS NOT NULL ORDER BY %1")
                            .arg(f, quotedName(def->name));
    auto rs = std::make_unique<RecordSet>(this, def, QStringList{name}, sql, QVariantList(), false);
    Status s = rs->refresh();
    if (!s) return s;
    return rs;
}

Status Database::deleteRows(const QString& table, const Criteria& where) {
    const TableDef* def = findTable(table);
    if (!def) return Status::error(noTable(table));
    QVariantList params;
    auto whereSql = whereClause(*def, where, &params);
    if (!whereSql) return whereSql.status();
    // With empty criteria, whereClause returns no WHERE, and every row of the table is deleted.
    return exec(QStringLiteral("DELETE FROM %1%2").arg(quotedName(def->name), whereSql.value()), params);
}

Status Database::insertRow(const QString& table, const QStringList& fields, const QVariantList& values) {
    const TableDef* def = findTable(table);
    if (!def) return Status::error(noTable(table));
    // A length mismatch is refused before any name is checked or SQL built.
    if (fields.size() != values.size())
        return Status::error(storemsg::engineError(QStringLiteral("จำนวนค่าไม่ตรงกับเขตข้อมูล")));
    QStringList cols;
    QStringList marks;
    for (const QString& f : fields) {
        const QString quoted = fieldOf(*def, f);
        if (quoted.isEmpty()) return Status::error(noField(f, def->name));
        cols << quoted;
        marks << QStringLiteral("?");
    }
    // Only the status is kept; the new row's identity stays available from lastInsertRowId.
    return insert(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(quotedName(def->name), cols.join(u','), marks.join(u',')),
                  values)
        .status();
}

Status Database::insertRows(const QString& table, const QStringList& fields, const std::vector<QVariantList>& rows) {
    const TableDef* def = findTable(table);
    if (!def) return Status::error(noTable(table));
    QStringList cols;
    for (const QString& f : fields) {
        const QString quoted = fieldOf(*def, f);
        if (quoted.isEmpty()) return Status::error(noField(f, def->name));
        cols << quoted;
    }
    // Checked after the name loop, so with no fields an unknown-field error cannot occur and this
    // message is the one given.
    if (fields.isEmpty()) return Status::error(storemsg::engineError(QStringLiteral("จำนวนค่าไม่ตรงกับเขตข้อมูล")));
    // The store file binds at most 999 values in one statement.
    const size_t perStatement = std::max<size_t>(1, 900 / static_cast<size_t>(fields.size()));
    const QString oneRow = u'(' + QStringList(fields.size(), QStringLiteral("?")).join(u',') + u')';
    // Each chunk is its own statement. When a later row has the wrong length, earlier chunks have
    // already been inserted unless a surrounding transaction rolls them back.
    for (size_t first = 0; first < rows.size(); first += perStatement) {
        const size_t last = std::min(rows.size(), first + perStatement);
        QStringList marks;
        QVariantList values;
        for (size_t r = first; r < last; ++r) {
            if (rows[r].size() != fields.size())
                return Status::error(storemsg::engineError(QStringLiteral("จำนวนค่าไม่ตรงกับเขตข้อมูล")));
            marks << oneRow;
            values << rows[r];
        }
        if (Status s = exec(QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
                                .arg(quotedName(def->name), cols.join(u','), marks.join(u',')),
                            values);
            !s)
            return s;
    }
    return Status::ok();
}

Status Database::updateRows(const QString& table, const QStringList& fields, const QVariantList& values,
                            const Criteria& where) {
    const TableDef* def = findTable(table);
    if (!def) return Status::error(noTable(table));
    if (fields.size() != values.size() || fields.isEmpty())
        return Status::error(storemsg::engineError(QStringLiteral("จำนวนค่าไม่ตรงกับเขตข้อมูล")));
    QStringList sets;
    for (const QString& f : fields) {
        const QString quoted = fieldOf(*def, f);
        if (quoted.isEmpty()) return Status::error(noField(f, def->name));
        sets << quoted + QStringLiteral(" = ?");
    }
    // The SET values come first in params and whereClause appends after them, matching the order
    // of the markers in SET ... WHERE ....
    QVariantList params = values;
    auto whereSql = whereClause(*def, where, &params);
    if (!whereSql) return whereSql.status();
    return exec(QStringLiteral("UPDATE %1 SET %2%3").arg(quotedName(def->name), sets.join(u','), whereSql.value()),
                params);
}

Status Database::addToField(const QString& table, const QString& field, int step, const Criteria& where) {
    const TableDef* def = findTable(table);
    if (!def) return Status::error(noTable(table));
    const QString f = fieldOf(*def, field);
    if (f.isEmpty()) return Status::error(noField(field, def->name));
    // step is the first bound value, because its marker comes before the WHERE markers. COALESCE
    // makes a Null field count as 0, so a step of 1 on a Null field stores 1.
    QVariantList params{step};
    auto whereSql = whereClause(*def, where, &params);
    if (!whereSql) return whereSql.status();
    return exec(QStringLiteral("UPDATE %1 SET %2 = COALESCE(%2, 0) + ?%3").arg(quotedName(def->name), f, whereSql.value()),
                params);
}

Result<QVariant> Database::maxOf(const QString& table, const QString& field, const Criteria& where) {
    const TableDef* def = findTable(table);
    if (!def) return Status::error(noTable(table));
    const int ord = def->ordinalOf(field);
    if (ord < 0) return Status::error(noField(field, def->name));
    QVariantList params;
    auto whereSql = whereClause(*def, where, &params);
    if (!whereSql) return whereSql.status();
    QVariant out;
    prepareStatement();
    // The result is read as the field's own kind. max over no matching rows gives one row holding
    // Null, and if the callback never runs, out stays invalid, which is also Null.
    Status s = m_engine->select(
        QStringLiteral("SELECT max(%1) FROM %2%3").arg(fieldOf(*def, field), quotedName(def->name), whereSql.value()),
        params, {def->columns[static_cast<size_t>(ord)].kind},
        [&out](std::vector<QVariant>&& r) { out = r[0]; }, nullptr);
    if (!s) return s;
    return out;
}

int Database::countRows(const QString& table, const Criteria& where) {
    const TableDef* def = findTable(table);
    if (!def) return -1;
    QVariantList params;
    auto whereSql = whereClause(*def, where, &params);
    if (!whereSql) return -1;
    // Stays -1 if no row comes back, so an unknown table, a bad criterion field and a failed query
    // all give -1.
    int n = -1;
    prepareStatement();
    Status s = m_engine->select(QStringLiteral("SELECT count(*) FROM %1%2").arg(quotedName(def->name), whereSql.value()),
                                params, {ColumnKind::Integer}, [&n](std::vector<QVariant>&& r) { n = r[0].toInt(); },
                                nullptr);
    return s ? n : -1;
}

// Goes through prepareStatement like any statement, so it can reconnect a lost server connection
// when no transaction is open.
QStringList Database::tableNames() {
    prepareStatement();
    return m_engine->tableNames();
}

Result<QStringList> Database::columnNames(const QString& table) {
    prepareStatement();
    return m_engine->columnNames(table);
}

Status Database::begin() {
    // A lost server connection is opened again only before a transaction, never inside one.
    if (m_depth == 0) prepareStatement();
    // Depth 0 opens the real transaction with the engine's own begin text; deeper levels use
    // savepoints named after the depth. For example, the first begin opens the transaction and
    // sets depth 1, and the second sends SAVEPOINT sp1 and sets depth 2.
    Status s = m_engine->exec(m_depth == 0 ? m_engine->beginSql() : QStringLiteral("SAVEPOINT sp%1").arg(m_depth), {});
    // Depth only grows when the statement succeeded, so a failed begin needs no commit or
    // rollback.
    if (s) ++m_depth;
    return s;
}

Status Database::commit() {
    // Each commit undoes one begin. From depth 2, it sends RELEASE sp1 and leaves depth 1, and the
    // next commit sends COMMIT.
    if (m_depth == 0) return Status::error(storemsg::engineError(QStringLiteral("ไม่มีธุรกรรมที่เปิดค้างอยู่")));
    --m_depth;
    // Straight to the engine: a commit on a connection that was lost fails, and is never sent on a new one.
    Status s = m_engine->exec(m_depth == 0 ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE sp%1").arg(m_depth), {});
    // A failed outer COMMIT is followed by a ROLLBACK, so the connection is not left inside a
    // transaction. This goes through exec, so at depth 0 it may run on a reopened connection.
    if (!s && m_depth == 0) exec(QStringLiteral("ROLLBACK"));
    return s;
}

Status Database::rollback() {
    // From depth 2, depth becomes 1: ROLLBACK TO sp1 undoes the inner work but keeps the
    // savepoint, so RELEASE sp1 then removes it, leaving the outer transaction open.
    if (m_depth == 0) return Status::error(storemsg::engineError(QStringLiteral("ไม่มีธุรกรรมที่เปิดค้างอยู่")));
    --m_depth;
    if (m_depth == 0) return exec(QStringLiteral("ROLLBACK"));
    Status s = exec(QStringLiteral("ROLLBACK TO sp%1").arg(m_depth));
    if (s) s = exec(QStringLiteral("RELEASE sp%1").arg(m_depth));
    return s;
}

}  // namespace velloq
