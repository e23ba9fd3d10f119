/*
 * Holds a query's rows in memory as a snapshot and moves a cursor, m_pos, over them. refresh reads
 * the rows with each row's identity first, and the move and find methods change only the cursor.
 * edit and addNew copy values into a buffer, and update writes the buffer back. An edit writes
 * only its changed fields, inside a transaction that first rereads and locks the stored row and
 * refuses when another station changed or deleted it. After deleteCurrent the cursor sits on a
 * hole that the next moveNext or findNext steps off without skipping a row.
 */
#include "store/record_set.h"

#include "store/database.h"
#include "store/engine.h"

namespace velloq {

namespace {
Status notEditing() {
    return Status::error(storemsg::engineError(QStringLiteral("แถวนี้ไม่ได้อยู่ในโหมดแก้ไข")));
}
Status noCurrentRow() { return Status::error(storemsg::engineError(QStringLiteral("ไม่มีแถวปัจจุบัน"))); }

// Two field values are the same when both are Null, or both hold the same value of the same type.
bool sameValue(const QVariant& a, const QVariant& b) {
    if (!a.isValid() || !b.isValid()) return a.isValid() == b.isValid();
    return a.typeId() == b.typeId() && a == b;
}
}  // namespace

namespace rowmsg {
QString changedElsewhere(const QString& field) {
    return QStringLiteral("ช่อง %1 ของแถวนี้ถูกแก้ไขจากเครื่องอื่นหลังจากที่อ่านข้อมูลมา จึงยังไม่ได้บันทึกการแก้ไขนี้\n"
                          "กรุณาอ่านข้อมูลใหม่แล้วแก้ไขอีกครั้ง")
        .arg(field);
}
QString deletedElsewhere() {
    return QStringLiteral("แถวนี้ถูกลบจากเครื่องอื่นไปแล้ว จึงยังไม่ได้บันทึกการเปลี่ยนแปลงนี้\nกรุณาอ่านข้อมูลใหม่");
}
}  // namespace rowmsg

// Each column's kind comes from the table definition, or is Text when the table lacks the name or
// there is no table. refresh and storedRow read values with these kinds.
RecordSet::RecordSet(Database* db, const TableDef* table, QStringList columns, QString selectSql, QVariantList params,
                     bool updatable)
    : m_db(db),
      m_table(table),
      m_sql(std::move(selectSql)),
      m_params(std::move(params)),
      m_updatable(updatable),
      m_columns(std::move(columns)) {
    for (const QString& name : m_columns) {
        const int ord = m_table ? m_table->ordinalOf(name) : -1;
        m_kinds.push_back(ord >= 0 ? m_table->columns[static_cast<size_t>(ord)].kind : ColumnKind::Text);
    }
}

QString RecordSet::tableName() const { return m_table ? m_table->name : QString(); }

QString RecordSet::fieldName(int ordinal) const {
    return ordinal >= 0 && ordinal < m_columns.size() ? m_columns[ordinal] : QString();
}

int RecordSet::ordinalOf(const QString& name) const {
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

Status RecordSet::refresh() {
    if (!m_db) return Status::error(storemsg::engineError(QStringLiteral("ชุดข้อมูลถูกปิดแล้ว")));
    // The SELECT must return the row identity first, before m_columns; it is read as Integer and
    // split off into rowid.
    std::vector<ColumnKind> kinds{ColumnKind::Integer};  // column 0 is the row identity
    kinds.insert(kinds.end(), m_kinds.begin(), m_kinds.end());
    std::vector<Row> rows;
    Status s = m_db->query(m_sql, m_params, kinds, [&rows](std::vector<QVariant>&& values) {
        Row row;
        row.rowid = values[0].toLongLong();
        values.erase(values.begin());
        row.values = std::move(values);
        rows.push_back(std::move(row));
    });
    if (!s) return s;
    // The snapshot is replaced only after the whole read succeeds, so a failed refresh keeps the
    // old rows and position.
    m_rows = std::move(rows);
    m_pos = 0;
    m_onDeleted = false;
    m_noMatch = false;
    m_mode = Mode::None;
    return Status::ok();
}

// m_pos runs from -1, before the first row (bof), to size, after the last (eof); an empty set is
// both.
bool RecordSet::eof() const { return m_rows.empty() || m_pos >= static_cast<int>(m_rows.size()); }
bool RecordSet::bof() const { return m_rows.empty() || m_pos < 0; }

void RecordSet::moveFirst() {
    cancelUpdate();
    m_onDeleted = false;
    m_pos = m_rows.empty() ? 0 : 0;
}

void RecordSet::moveLast() {
    cancelUpdate();
    m_onDeleted = false;
    m_pos = m_rows.empty() ? 0 : static_cast<int>(m_rows.size()) - 1;
}

void RecordSet::moveNext() {
    cancelUpdate();
    if (m_onDeleted) {
        m_onDeleted = false;  // the hole already sits before the next row
        return;
    }
    // Stops at size, so repeated moveNext calls stay at eof.
    if (m_pos < static_cast<int>(m_rows.size())) ++m_pos;
}

void RecordSet::movePrevious() {
    cancelUpdate();
    m_onDeleted = false;
    // Stops at -1, the bof position.
    if (m_pos >= 0) --m_pos;
}

// -1 on the hole, at bof or at eof.
int RecordSet::absolutePosition() const {
    if (m_onDeleted || bof() || eof()) return -1;
    return m_pos;
}

Status RecordSet::setAbsolutePosition(int position) {
    // An out-of-range position fails before anything changes, the edit buffer included.
    if (position < 0 || position >= static_cast<int>(m_rows.size())) return noCurrentRow();
    cancelUpdate();
    m_onDeleted = false;
    m_pos = position;
    return Status::ok();
}

// 0 stands for no current row.
qint64 RecordSet::rowId() const {
    if (m_onDeleted || bof() || eof()) return 0;
    return m_rows[static_cast<size_t>(m_pos)].rowid;
}

// Searches the snapshot in order by identity; when the row is not found, nothing changes,
// including an edit in progress.
bool RecordSet::moveToRowId(qint64 rowId) {
    for (size_t i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].rowid != rowId) continue;
        cancelUpdate();
        m_onDeleted = false;
        m_pos = static_cast<int>(i);
        return true;
    }
    return false;
}

// Every criterion must hold, and a criterion naming a field outside this set fails the row.
bool RecordSet::matchesRow(const Row& row, const Criteria& criteria) const {
    for (const Criterion& c : criteria) {
        const int ord = ordinalOf(c.field);
        if (ord < 0) return false;
        if (!matches(row.values[static_cast<size_t>(ord)], c.op, c.value)) return false;
    }
    return true;
}

// Walks from start by step while inside the rows. On a match the cursor moves there; otherwise it
// stays put and only m_noMatch is set. An edit is cancelled either way.
void RecordSet::findFrom(int start, int step, const Criteria& criteria) {
    cancelUpdate();
    const int n = static_cast<int>(m_rows.size());
    for (int i = start; i >= 0 && i < n; i += step) {
        if (matchesRow(m_rows[static_cast<size_t>(i)], criteria)) {
            m_pos = i;
            m_onDeleted = false;
            m_noMatch = false;
            return;
        }
    }
    m_noMatch = true;
}

void RecordSet::findFirst(const Criteria& criteria) { findFrom(0, 1, criteria); }

// On an empty set start is -1, the loop does not run, and the result is no match.
void RecordSet::findLast(const Criteria& criteria) { findFrom(static_cast<int>(m_rows.size()) - 1, -1, criteria); }

// At position 2 the search starts at 3, but right after row 2 is deleted it starts at 2, which now
// holds the next row.
void RecordSet::findNext(const Criteria& criteria) {
    // After a delete the current position already names the row after the hole.
    findFrom(std::max(m_onDeleted ? m_pos : m_pos + 1, 0), 1, criteria);
}

// After row 2 is deleted the search starts at 1, the row before the hole; from eof it starts at
// the last row.
void RecordSet::findPrevious(const Criteria& criteria) {
    findFrom(std::min(m_pos - 1, static_cast<int>(m_rows.size()) - 1), -1, criteria);
}

// While editing or adding, reads see the buffer, so a field that has been set reads back its new
// value before update.
const std::vector<QVariant>* RecordSet::currentValues() const {
    if (m_mode != Mode::None) return &m_buffer;
    if (m_onDeleted || bof() || eof()) return nullptr;
    return &m_rows[static_cast<size_t>(m_pos)].values;
}

// An out-of-range ordinal, or no current row, gives Null, the same as a stored Null.
QVariant RecordSet::field(int ordinal) const {
    const auto* values = currentValues();
    if (!values || ordinal < 0 || ordinal >= static_cast<int>(values->size())) return QVariant();
    return (*values)[static_cast<size_t>(ordinal)];
}

QVariant RecordSet::field(const QString& name) const { return field(ordinalOf(name)); }

// The snapshot keeps the values as they were read; update compares the buffer against them.
Status RecordSet::edit() {
    if (!m_updatable) return Status::error(storemsg::engineError(QStringLiteral("ชุดข้อมูลนี้แก้ไขไม่ได้")));
    if (m_onDeleted || bof() || eof()) return noCurrentRow();
    m_buffer = m_rows[static_cast<size_t>(m_pos)].values;
    m_mode = Mode::Edit;
    return Status::ok();
}

// The buffer starts as all Null, one value per column, and the position is kept.
Status RecordSet::addNew() {
    if (!m_updatable) return Status::error(storemsg::engineError(QStringLiteral("ชุดข้อมูลนี้แก้ไขไม่ได้")));
    m_buffer.assign(static_cast<size_t>(m_columns.size()), QVariant());
    m_mode = Mode::Add;
    return Status::ok();
}

// The value is only buffered; nothing reaches the store until update.
Status RecordSet::setField(int ordinal, const QVariant& value) {
    if (m_mode == Mode::None) return notEditing();
    if (ordinal < 0 || ordinal >= static_cast<int>(m_buffer.size()))
        return Status::error(storemsg::engineError(QStringLiteral("ไม่มีเขตข้อมูลลำดับที่ %1").arg(ordinal)));
    m_buffer[static_cast<size_t>(ordinal)] = value;
    return Status::ok();
}

Status RecordSet::setField(const QString& name, const QVariant& value) {
    const int ord = ordinalOf(name);
    if (ord < 0) return Status::error(storemsg::engineError(QStringLiteral("ไม่มีเขตข้อมูล %1").arg(name)));
    return setField(ord, value);
}

// Reads the stored row with the snapshot's columns and kinds, so its values compare type for type;
// the optional is empty when the row no longer exists.
Result<std::optional<std::vector<QVariant>>> RecordSet::storedRow(qint64 rowId) const {
    QStringList cols;
    for (const QString& c : m_columns) cols << quotedName(c);
    // The row is read to be changed at once: the server holds it for this transaction.
    std::optional<std::vector<QVariant>> out;
    Status s = m_db->query(QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?%3")
                               .arg(cols.join(u','), quotedName(m_table->name), m_db->engine().lockForUpdate()),
                           {rowId}, m_kinds, [&out](std::vector<QVariant>&& values) { out = std::move(values); });
    if (!s) return s;
    return out;
}

// Writes the fields that differ from the snapshot, after checking, with the store held for writing, that the row
// still exists and that none of those fields was changed since the snapshot was read. Fields the caller did not
// change are not written, so two stations changing different fields of one row both keep their change.
Status RecordSet::updateChangedFields() {
    Row& row = m_rows[static_cast<size_t>(m_pos)];
    std::vector<int> changed;
    // A field counts as changed only when the buffer differs from the snapshot, so setting a field
    // to its old value writes nothing.
    for (size_t i = 0; i < m_buffer.size(); ++i)
        if (!sameValue(m_buffer[i], row.values[i])) changed.push_back(static_cast<int>(i));
    // Nothing changed: no transaction and no statement.
    if (changed.empty()) return Status::ok();
    // The transaction covers the check and the write; an early return leaves it uncommitted.
    Transaction tx(*m_db);
    if (!tx.status()) return tx.status();
    auto stored = storedRow(row.rowid);
    if (!stored) return stored.status();
    if (!stored.value()) return Status::error(rowmsg::deletedElsewhere());
    std::vector<QVariant> now = std::move(*stored.value());
    QStringList sets;
    QVariantList params;
    for (int i : changed) {
        const size_t f = static_cast<size_t>(i);
        // The stored value is compared with the snapshot, not with the buffer. With snapshot 5,
        // buffer 7 and stored 6, another station wrote 6 and this change is refused; with stored 5
        // it goes ahead.
        if (!sameValue(now[f], row.values[f])) return Status::error(rowmsg::changedElsewhere(m_columns[i]));
        sets << quotedName(m_columns[i]) + QStringLiteral(" = ?");
        params << m_buffer[f];
        // now becomes the row as it will be stored.
        now[f] = m_buffer[f];
    }
    params << row.rowid;
    Status s = m_db->exec(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?")
                              .arg(quotedName(m_table->name), sets.join(QStringLiteral(", "))),
                          params);
    if (!s) return s;
    // Exactly one row must change; otherwise the row counts as deleted meanwhile.
    if (m_db->changes() != 1) return Status::error(rowmsg::deletedElsewhere());
    s = tx.commit();
    if (!s) return s;
    // The snapshot takes the row as it is stored now: this change and what other stations changed meanwhile.
    row.values = std::move(now);
    return Status::ok();
}

// On failure the mode and buffer stay, so the caller can correct them and update again, or cancel.
Status RecordSet::update() {
    if (m_mode == Mode::None) return notEditing();
    if (m_mode == Mode::Edit) {
        if (Status s = updateChangedFields(); !s) return s;
    } else {
        QStringList cols;
        for (const QString& c : m_columns) cols << quotedName(c);
        // Every column is written, the ones never set as Null.
        QVariantList params(m_buffer.begin(), m_buffer.end());
        const QString table = quotedName(m_table->name);
        QStringList marks;
        for (int i = 0; i < cols.size(); ++i) marks << QStringLiteral("?");
        auto added = m_db->insert(
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, cols.join(u','), marks.join(u',')), params);
        if (!added) return added.status();
        Row row;
        row.rowid = added.value();
        row.values = m_buffer;
        const bool wasEmpty = m_rows.empty();
        // The new row goes at the end of the snapshot, with the identity the engine returned,
        // whatever order the SELECT had.
        m_rows.push_back(std::move(row));
        // The cursor moves only when the set was empty, so that the new row becomes current;
        // otherwise it stays where it was.
        if (wasEmpty) m_pos = 0;
    }
    m_mode = Mode::None;
    m_buffer.clear();
    return Status::ok();
}

void RecordSet::cancelUpdate() {
    m_mode = Mode::None;
    m_buffer.clear();
}

Status RecordSet::deleteCurrent() {
    if (!m_updatable) return Status::error(storemsg::engineError(QStringLiteral("ชุดข้อมูลนี้แก้ไขไม่ได้")));
    // Any edit buffer is dropped before the checks.
    cancelUpdate();
    if (m_onDeleted || bof() || eof()) return noCurrentRow();
    Status s = m_db->exec(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(quotedName(m_table->name)),
                          {m_rows[static_cast<size_t>(m_pos)].rowid});
    if (!s) return s;
    // No deleted row means another station deleted it first; the snapshot keeps the row in that
    // case.
    if (m_db->changes() == 0) return Status::error(rowmsg::deletedElsewhere());
    // Later rows shift down by one, so m_pos now names the row after the deleted one, or eof after
    // the last row, and m_onDeleted marks the hole.
    m_rows.erase(m_rows.begin() + m_pos);
    m_onDeleted = true;
    return Status::ok();
}

// Afterwards the set has no rows, so bof and eof are both true, and refresh fails.
void RecordSet::close() {
    m_rows.clear();
    m_db = nullptr;
    m_mode = Mode::None;
}

}  // namespace velloq
