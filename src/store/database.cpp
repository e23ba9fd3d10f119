#include "store/database.h"

#include <sqlite3.h>

#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include "platform/password_hash.h"
#include "store/delivered_passwords.h"
#include "store/record_set.h"
#include "store/sqlite_util.h"

namespace velloq {

namespace storemsg {

namespace {
// The engine's text as a detail under a Thai message.
QString withDetail(const QString& message, const QString& detail) {
    if (detail.isEmpty()) return message;
    return message + QStringLiteral("\nรายละเอียดจากระบบฐานข้อมูล: ") + detail;
}

bool isThai(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x0E00 && c.unicode() <= 0x0E7F; });
}
}  // namespace

QString missingFile(const QString& path) {
    return QStringLiteral("ไม่พบแฟ้มฐานข้อมูล %1\nกรุณาตรวจสอบที่ตั้งของแฟ้มในค่าตั้งของโปรแกรม").arg(path);
}
QString wrongPasswordOrDamaged(const QString& path) {
    return QStringLiteral("เปิดแฟ้มฐานข้อมูล %1 ไม่ได้ รหัสผ่านของฐานข้อมูลไม่ถูกต้อง หรือแฟ้มเสียหาย\n"
                          "กรุณาตรวจสอบรหัสผ่านในค่าตั้งของโปรแกรม ถ้ารหัสผ่านถูกต้อง ให้ใช้แฟ้มสำรองของฐานข้อมูล")
        .arg(path);
}
QString damagedFile(const QString& path) {
    return QStringLiteral("แฟ้มฐานข้อมูล %1 เสียหาย อ่านข้อมูลไม่ได้\nกรุณาใช้แฟ้มสำรองของฐานข้อมูล").arg(path);
}
QString notAStore(const QString& path) {
    return QStringLiteral("แฟ้ม %1 ไม่ใช่ฐานข้อมูลคลังข้อสอบที่เข้ารหัสไว้").arg(path);
}
QString cannotCreate(const QString& path, const QString& detail) {
    return withDetail(QStringLiteral("สร้างแฟ้มฐานข้อมูล %1 ไม่ได้").arg(path), detail);
}
QString busy() {
    return QStringLiteral("ฐานข้อมูลกำลังถูกใช้งานโดยโปรแกรมอื่นหรือเครื่องอื่น รอแล้วก็ยังไม่ว่าง\n"
                          "กรุณาลองใหม่อีกครั้งในอีกสักครู่");
}
QString readOnly(const QString& path) {
    return QStringLiteral("แฟ้มฐานข้อมูล %1 หรือโฟลเดอร์ที่เก็บแฟ้มนี้ไม่อนุญาตให้เขียน\n"
                          "โปรแกรมจะเปิดฐานข้อมูลแบบอ่านอย่างเดียว ดูข้อมูลได้ แต่บันทึกการเปลี่ยนแปลงไม่ได้")
        .arg(path);
}
QString readOnlyChange() {
    return QStringLiteral("บันทึกการเปลี่ยนแปลงไม่ได้ เพราะฐานข้อมูลเปิดแบบอ่านอย่างเดียว\n"
                          "(แฟ้มฐานข้อมูลหรือโฟลเดอร์ของแฟ้มไม่อนุญาตให้เขียน)");
}
QString engineError(const QString& detail) {
    if (isThai(detail)) return QStringLiteral("ฐานข้อมูลทำงานผิดพลาด: %1").arg(detail);
    // The engine's usual failures, recognised by its own wording of them.
    struct Known {
        int code;
        QString message;
    };
    const Known known[] = {
        {SQLITE_BUSY, busy()},
        {SQLITE_LOCKED, busy()},
        {SQLITE_READONLY, readOnlyChange()},
        {SQLITE_FULL, QStringLiteral("บันทึกไม่ได้ ที่ว่างในดิสก์เต็ม")},
        {SQLITE_IOERR, QStringLiteral("อ่านหรือเขียนแฟ้มฐานข้อมูลในดิสก์ไม่ได้")},
        {SQLITE_CORRUPT, QStringLiteral("แฟ้มฐานข้อมูลเสียหาย กรุณาใช้แฟ้มสำรองของฐานข้อมูล")},
        {SQLITE_NOTADB, QStringLiteral("แฟ้มฐานข้อมูลเสียหาย หรือรหัสผ่านของฐานข้อมูลไม่ถูกต้อง")},
        {SQLITE_CANTOPEN, QStringLiteral("เปิดแฟ้มฐานข้อมูลไม่ได้")},
    };
    for (const Known& k : known)
        if (detail == QString::fromUtf8(sqlite3_errstr(k.code))) return withDetail(k.message, detail);
    return withDetail(QStringLiteral("ฐานข้อมูลทำงานผิดพลาด ทำรายการนี้ไม่สำเร็จ"), detail);
}
}  // namespace storemsg

namespace {

constexpr int kCipherPageSize = 1024;

// Whether the bytes on disk can be an encrypted store at all, before any key is tried.
enum class FileShape { Missing, Empty, Plain, Misaligned, Plausible };

FileShape inspect(const QString& path) {
    QFileInfo info(path);
    if (!info.exists()) return FileShape::Missing;
    if (info.size() == 0) return FileShape::Empty;
    QFile f(path);
    if (f.open(QIODevice::ReadOnly) && f.read(16) == QByteArray("SQLite format 3\0", 16)) return FileShape::Plain;
    if (info.size() % kCipherPageSize != 0) return FileShape::Misaligned;
    return FileShape::Plausible;
}

QString sqlTypeOf(ColumnKind kind) {
    switch (kind) {
        case ColumnKind::Integer: return QStringLiteral("INTEGER");
        case ColumnKind::Decimal: return QStringLiteral("NUMERIC");
        case ColumnKind::Text:
        case ColumnKind::Date:
        case ColumnKind::Time: break;
    }
    return QStringLiteral("TEXT");
}

QString whereClause(const TableDef& table, const Criteria& where, QVariantList* params, QString* error) {
    QStringList parts;
    for (const Criterion& c : where) {
        const int ord = table.ordinalOf(c.field);
        if (ord < 0) {
            *error = storemsg::engineError(QStringLiteral("ไม่มีเขตข้อมูล %1 ในตาราง %2").arg(c.field, table.name));
            return QString();
        }
        const ColumnDef& column = table.columns[static_cast<size_t>(ord)];
        const QString f = sqlite::quoted(column.name);
        const QString collate = column.kind == ColumnKind::Text ? QStringLiteral(" COLLATE NOCASE") : QString();
        switch (c.op) {
            case Compare::IsNull: parts << f + QStringLiteral(" IS NULL"); continue;
            case Compare::NotNull: parts << f + QStringLiteral(" IS NOT NULL"); continue;
            case Compare::Equal: parts << f + QStringLiteral(" = ?") + collate; break;
            case Compare::NotEqual: parts << f + QStringLiteral(" <> ?") + collate; break;
            case Compare::Less: parts << f + QStringLiteral(" < ?") + collate; break;
            case Compare::LessOrEqual: parts << f + QStringLiteral(" <= ?") + collate; break;
            case Compare::Greater: parts << f + QStringLiteral(" > ?") + collate; break;
            case Compare::GreaterOrEqual: parts << f + QStringLiteral(" >= ?") + collate; break;
        }
        params->append(c.value);
    }
    if (parts.isEmpty()) return QString();
    return QStringLiteral(" WHERE ") + parts.join(QStringLiteral(" AND "));
}

Status createTable(Database& db, const TableDef& t) {
    QStringList cols;
    for (const ColumnDef& c : t.columns) cols << sqlite::quoted(c.name) + u' ' + sqlTypeOf(c.kind);
    return db.exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(sqlite::quoted(t.name), cols.join(QStringLiteral(", "))));
}

// Adds the tables that later versions brought and a store of an earlier version lacks, all in one transaction.
Status addMissingTables(Database& db) {
    QStringList present;
    for (const QString& name : db.tableNames()) present << name.toLower();
    std::vector<const TableDef*> missing;
    for (const TableDef& t : storeTables())
        if (t.addedOnOpen && !present.contains(t.name.toLower())) missing.push_back(&t);
    if (missing.empty()) return Status::ok();
    Transaction tx(db);
    if (!tx.status()) return tx.status();
    for (const TableDef* t : missing)
        if (Status s = createTable(db, *t); !s) return s;
    return tx.commit();
}

// Adds the columns that later versions brought to the tables added on opening, when a store made earlier has the
// table without them, all in one transaction.
Status addMissingColumns(Database& db) {
    std::vector<std::pair<const TableDef*, const ColumnDef*>> missing;
    for (const TableDef& t : storeTables()) {
        if (!t.addedOnOpen) continue;
        QStringList present;
        // Table names come from the schema, never from outside input.
        Status s = db.query(QStringLiteral("PRAGMA table_info(%1)").arg(sqlite::quoted(t.name)), {},
                            [&](const QVariantList& r) { present << r.value(1).toString().toLower(); });
        if (!s) return s;
        if (present.isEmpty()) continue;
        for (const ColumnDef& c : t.columns)
            if (!present.contains(c.name.toLower())) missing.emplace_back(&t, &c);
    }
    if (missing.empty()) return Status::ok();
    Transaction tx(db);
    if (!tx.status()) return tx.status();
    for (const auto& [t, c] : missing)
        if (Status s = db.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                                   .arg(sqlite::quoted(t->name), sqlite::quoted(c->name), sqlTypeOf(c->kind)));
            !s)
            return s;
    return tx.commit();
}

}  // namespace

Database::Database(sqlite3* db, QString path, bool readOnly)
    : m_db(db), m_path(std::move(path)), m_readOnly(readOnly) {
    sqlite3_busy_timeout(m_db, kBusyTimeoutMs);
}

Database::~Database() { sqlite3_close_v2(m_db); }

void Database::setBusyTimeout(int milliseconds) { sqlite3_busy_timeout(m_db, milliseconds); }

bool Database::cannotBeWritten(const QString& path) {
    // A file or folder that nobody may write counts as read-only even for a user (root) whom the system would
    // let write it anyway: someone marked it so.
    const auto anyWrite = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    for (const QFileInfo& info : {QFileInfo(path), QFileInfo(QFileInfo(path).absolutePath())}) {
        if (!info.exists()) continue;
        if (!info.isWritable() || !(info.permissions() & anyWrite)) return true;
    }
    return false;
}

Result<std::unique_ptr<Database>> Database::open(const QString& path, const QString& password, OpenMode mode,
                                                 OpenFailure* failure) {
    auto fail = [failure](OpenFailure why, const QString& message) {
        if (failure) *failure = why;
        return Result<std::unique_ptr<Database>>::error(message);
    };
    if (failure) *failure = OpenFailure::None;
    const FileShape shape = inspect(path);
    if (shape == FileShape::Missing) {
        if (mode == OpenMode::CreateIfMissing) {
            auto created = create(path, password);
            if (!created && failure) *failure = OpenFailure::Engine;
            return created;
        }
        return fail(OpenFailure::Missing, storemsg::missingFile(path));
    }
    if (shape == FileShape::Empty || shape == FileShape::Misaligned)
        return fail(OpenFailure::Damaged, storemsg::damagedFile(path));
    if (shape == FileShape::Plain) return fail(OpenFailure::NotAStore, storemsg::notAStore(path));

    const bool readOnly = cannotBeWritten(path);
    sqlite3* db = nullptr;
    const QByteArray file = QFile::encodeName(path);
    const int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_FULLMUTEX;
    if (sqlite3_open_v2(file.constData(), &db, flags, nullptr) != SQLITE_OK) {
        const QString detail = db ? sqlite::errorText(db) : QString();
        sqlite3_close_v2(db);
        return fail(OpenFailure::Engine, storemsg::engineError(detail));
    }
    std::unique_ptr<Database> out(new Database(db, path, readOnly));
    const QByteArray key = password.toUtf8();
    sqlite3_key(db, key.constData(), static_cast<int>(key.size()));
    // The key is only checked when the first page is read: read it now, so a wrong password shows at once.
    // A wrong key and a damaged first page give the same answer.
    char* err = nullptr;
    const int rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, &err);
    sqlite3_free(err);
    if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) return fail(OpenFailure::Busy, storemsg::busy());
    if (rc == SQLITE_NOTADB) return fail(OpenFailure::WrongPasswordOrDamaged, storemsg::wrongPasswordOrDamaged(path));
    if (rc != SQLITE_OK) return fail(OpenFailure::Damaged, storemsg::damagedFile(path));
    // A damaged page further in is found by reading every page once.
    sqlite3_stmt* check = sqlite::prepare(db, QStringLiteral("PRAGMA quick_check(1)"));
    const int step = check ? sqlite3_step(check) : SQLITE_ERROR;
    const bool healthy = step == SQLITE_ROW && QString::fromUtf8(reinterpret_cast<const char*>(
                                                   sqlite3_column_text(check, 0))) == QLatin1String("ok");
    sqlite3_finalize(check);
    if (step == SQLITE_BUSY || step == SQLITE_LOCKED) return fail(OpenFailure::Busy, storemsg::busy());
    if (!healthy) return fail(OpenFailure::Damaged, storemsg::damagedFile(path));
    out->exec(QStringLiteral("PRAGMA foreign_keys = OFF"));
    if (!readOnly) {
        if (Status added = addMissingTables(*out); !added) return fail(OpenFailure::Engine, added.message());
        if (Status added = addMissingColumns(*out); !added) return fail(OpenFailure::Engine, added.message());
    }
    return out;
}

Result<std::unique_ptr<Database>> Database::create(const QString& path, const QString& password) {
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
    sqlite3_key(db, key.constData(), static_cast<int>(key.size()));
    std::unique_ptr<Database> out(new Database(db, path));
    auto fail = [&](const QString& why) {
        out.reset();
        QFile::remove(path);
        return Result<std::unique_ptr<Database>>::error(why);
    };
    Status s = out->begin();
    for (const TableDef& t : storeTables()) {
        if (!s) break;
        s = createTable(*out, t);
    }
    if (s) {
        s = out->insertRow(QStringLiteral("password1"),
                           {QStringLiteral("PASS"), QStringLiteral("access"), QStringLiteral("exam_pass")},
                           {hashPassword(deliveredControllerPassword()), QStringLiteral("PASS"),
                            hashPassword(deliveredExamineePassword())});
    }
    if (s) s = out->commit();
    if (!s) return fail(s.message());
    return out;
}

QString Database::lastError() const { return sqlite::errorText(m_db); }

Status Database::exec(const QString& sql, const QVariantList& params) {
    sqlite3_stmt* stmt = sqlite::prepare(m_db, sql);
    if (!stmt) return Status::error(storemsg::engineError(lastError()));
    for (int i = 0; i < params.size(); ++i) sqlite::bind(stmt, i + 1, params[i]);
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) return Status::error(storemsg::engineError(lastError()));
    return Status::ok();
}

Status Database::query(const QString& sql, const QVariantList& params,
                       const std::function<void(const QVariantList&)>& row) {
    sqlite3_stmt* stmt = sqlite::prepare(m_db, sql);
    if (!stmt) return Status::error(storemsg::engineError(lastError()));
    for (int i = 0; i < params.size(); ++i) sqlite::bind(stmt, i + 1, params[i]);
    const int n = sqlite3_column_count(stmt);
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        QVariantList values;
        for (int i = 0; i < n; ++i) values << sqlite::column(stmt, i, ColumnKind::Text);
        row(values);
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) return Status::error(storemsg::engineError(lastError()));
    return Status::ok();
}

qint64 Database::lastInsertRowId() const { return sqlite3_last_insert_rowid(m_db); }

int Database::changes() const { return sqlite3_changes(m_db); }

Result<std::unique_ptr<RecordSet>> Database::openTable(const QString& table, const Criteria& where,
                                                      const QStringList& orderBy) {
    const TableDef* def = findTable(table);
    if (!def) return Result<std::unique_ptr<RecordSet>>::error(storemsg::engineError(QStringLiteral("ไม่มีตาราง %1").arg(table)));
    QVariantList params;
    QString error;
    const QString whereSql = whereClause(*def, where, &params, &error);
    if (!error.isEmpty()) return Result<std::unique_ptr<RecordSet>>::error(error);
    QStringList order;
    for (const QString& f : orderBy) {
        const int ord = def->ordinalOf(f);
        if (ord < 0)
            return Result<std::unique_ptr<RecordSet>>::error(
                storemsg::engineError(QStringLiteral("ไม่มีเขตข้อมูล %1 ในตาราง %2").arg(f, def->name)));
        order << sqlite::quoted(def->columns[static_cast<size_t>(ord)].name);
    }
    order << QStringLiteral("rowid");
    QStringList cols;
    for (const ColumnDef& c : def->columns) cols << sqlite::quoted(c.name);
    const QString sql = QStringLiteral("SELECT rowid, %1 FROM %2%3 ORDER BY %4")
                            .arg(cols.join(u','), sqlite::quoted(def->name), whereSql, order.join(u','));
    auto rs = std::make_unique<RecordSet>(this, def, sql, params, true);
    Status s = rs->refresh();
    if (!s) return Result<std::unique_ptr<RecordSet>>(s);
    return rs;
}

Result<std::unique_ptr<RecordSet>> Database::openDistinct(const QString& table, const QString& field) {
    const TableDef* def = findTable(table);
    const int ord = def ? def->ordinalOf(field) : -1;
    if (ord < 0)
        return Result<std::unique_ptr<RecordSet>>::error(
            storemsg::engineError(QStringLiteral("ไม่มีเขตข้อมูล %1 ในตาราง %2").arg(field, table)));
    const QString f = sqlite::quoted(def->columns[static_cast<size_t>(ord)].name);
    const QString sql = QStringLiteral("SELECT DISTINCT 0, %1 FROM %2 WHERE %1 IS NOT NULL ORDER BY %1")
                            .arg(f, sqlite::quoted(def->name));
    auto rs = std::make_unique<RecordSet>(this, def, sql, QVariantList(), false);
    Status s = rs->refresh();
    if (!s) return Result<std::unique_ptr<RecordSet>>(s);
    return rs;
}

Status Database::deleteRows(const QString& table, const Criteria& where) {
    const TableDef* def = findTable(table);
    if (!def) return Status::error(storemsg::engineError(QStringLiteral("ไม่มีตาราง %1").arg(table)));
    QVariantList params;
    QString error;
    const QString whereSql = whereClause(*def, where, &params, &error);
    if (!error.isEmpty()) return Status::error(error);
    return exec(QStringLiteral("DELETE FROM %1%2").arg(sqlite::quoted(def->name), whereSql), params);
}

Status Database::insertRow(const QString& table, const QStringList& fields, const QVariantList& values) {
    const TableDef* def = findTable(table);
    if (!def) return Status::error(storemsg::engineError(QStringLiteral("ไม่มีตาราง %1").arg(table)));
    if (fields.size() != values.size()) return Status::error(storemsg::engineError(QStringLiteral("จำนวนค่าไม่ตรงกับเขตข้อมูล")));
    QStringList cols;
    QStringList marks;
    for (const QString& f : fields) {
        const int ord = def->ordinalOf(f);
        if (ord < 0)
            return Status::error(storemsg::engineError(QStringLiteral("ไม่มีเขตข้อมูล %1 ในตาราง %2").arg(f, def->name)));
        cols << sqlite::quoted(def->columns[static_cast<size_t>(ord)].name);
        marks << QStringLiteral("?");
    }
    return exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                    .arg(sqlite::quoted(def->name), cols.join(u','), marks.join(u',')),
                values);
}

int Database::countRows(const QString& table, const Criteria& where) {
    const TableDef* def = findTable(table);
    if (!def) return -1;
    QVariantList params;
    QString error;
    const QString whereSql = whereClause(*def, where, &params, &error);
    if (!error.isEmpty()) return -1;
    sqlite3_stmt* stmt =
        sqlite::prepare(m_db, QStringLiteral("SELECT count(*) FROM %1%2").arg(sqlite::quoted(def->name), whereSql));
    if (!stmt) return -1;
    for (int i = 0; i < params.size(); ++i) sqlite::bind(stmt, i + 1, params[i]);
    int n = -1;
    if (sqlite3_step(stmt) == SQLITE_ROW) n = sqlite3_column_int(stmt, 0);
    sqlite3_finalize(stmt);
    return n;
}

QStringList Database::tableNames() {
    QStringList out;
    sqlite3_stmt* stmt =
        sqlite::prepare(m_db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"));
    if (!stmt) return out;
    while (sqlite3_step(stmt) == SQLITE_ROW)
        out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    sqlite3_finalize(stmt);
    return out;
}

Status Database::begin() {
    Status s = exec(m_depth == 0 ? QStringLiteral("BEGIN IMMEDIATE")
                                 : QStringLiteral("SAVEPOINT sp%1").arg(m_depth));
    if (s) ++m_depth;
    return s;
}

Status Database::commit() {
    if (m_depth == 0) return Status::error(storemsg::engineError(QStringLiteral("ไม่มีธุรกรรมที่เปิดค้างอยู่")));
    --m_depth;
    Status s = exec(m_depth == 0 ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE sp%1").arg(m_depth));
    if (!s && m_depth == 0) exec(QStringLiteral("ROLLBACK"));
    return s;
}

Status Database::rollback() {
    if (m_depth == 0) return Status::error(storemsg::engineError(QStringLiteral("ไม่มีธุรกรรมที่เปิดค้างอยู่")));
    --m_depth;
    if (m_depth == 0) return exec(QStringLiteral("ROLLBACK"));
    Status s = exec(QStringLiteral("ROLLBACK TO sp%1").arg(m_depth));
    if (s) s = exec(QStringLiteral("RELEASE sp%1").arg(m_depth));
    return s;
}

}  // namespace velloq
