#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <vector>

#include "platform/result.h"
#include "store/criteria.h"
#include "store/schema.h"

namespace velloq {

class Database;

// A set of rows read from the store, with a current row, in the manner of a classic record set: moves,
// end tests, finds with a no-match flag, fields by ordinal or name, edit / add new / update / delete.
// The rows are a snapshot taken when the set is opened or refreshed. Several stations may work on one store:
// an update writes only the fields the caller changed, and only when none of them was changed elsewhere since
// the snapshot was taken; an update or delete of a row that is gone is refused. A refused write changes nothing,
// neither the store nor the snapshot.
class RecordSet {
public:
    struct Row {
        qint64 rowid = 0;
        std::vector<QVariant> values;
    };

    // `selectSql` reads the row identity and then the fields named in `columns`, in that order.
    RecordSet(Database* db, const TableDef* table, QStringList columns, QString selectSql, QVariantList params,
              bool updatable);

    // The table this set reads ("" for a computed set).
    QString tableName() const;
    const TableDef* table() const { return m_table; }
    int fieldCount() const { return static_cast<int>(m_columns.size()); }
    QString fieldName(int ordinal) const;

    // Re-reads the rows from the store; the first row becomes current.
    Status refresh();

    bool eof() const;
    bool bof() const;
    void moveFirst();
    void moveLast();
    void moveNext();
    void movePrevious();
    int recordCount() const { return static_cast<int>(m_rows.size()); }
    int absolutePosition() const;  // 0-based; -1 when no row is current
    Status setAbsolutePosition(int position);
    // The engine's identity of the current row (0 when no row is current). It names the row for as long as the
    // row exists, whatever its fields become; it is not a field and has no ordinal.
    qint64 rowId() const;
    // Makes the row with that identity current; false (position unchanged) when the set has no such row.
    bool moveToRowId(qint64 rowId);

    void findFirst(const Criteria& criteria);
    void findLast(const Criteria& criteria);
    void findNext(const Criteria& criteria);
    void findPrevious(const Criteria& criteria);
    bool noMatch() const { return m_noMatch; }

    // The value of a field of the current row (or of the row being edited or added). Null is an invalid
    // QVariant; reading with no current row gives Null.
    QVariant field(int ordinal) const;
    QVariant field(const QString& name) const;
    QString text(int ordinal) const { return field(ordinal).toString(); }
    QString text(const QString& name) const { return field(name).toString(); }
    int ordinalOf(const QString& name) const;

    Status edit();
    Status addNew();
    Status setField(int ordinal, const QVariant& value);
    Status setField(const QString& name, const QVariant& value);
    Status update();
    void cancelUpdate();
    bool editing() const { return m_mode != Mode::None; }
    // Removes the current row; the set then needs a move.
    Status deleteCurrent();

    void close();

private:
    enum class Mode { None, Edit, Add };
    bool matchesRow(const Row& row, const Criteria& criteria) const;
    // Makes the first row from `start` in direction `step` that matches current; sets the no-match flag.
    void findFrom(int start, int step, const Criteria& criteria);
    const std::vector<QVariant>* currentValues() const;
    Status updateChangedFields();
    // The row with that identity as stored now: nullopt when it is gone.
    Result<std::optional<std::vector<QVariant>>> storedRow(qint64 rowId) const;

    Database* m_db;
    const TableDef* m_table;
    QString m_sql;
    QVariantList m_params;
    bool m_updatable;
    QStringList m_columns;
    std::vector<ColumnKind> m_kinds;
    std::vector<Row> m_rows;
    int m_pos = 0;            // -1 before the first row, size() after the last
    bool m_onDeleted = false;  // the current row was deleted: the next move leaves the hole
    bool m_noMatch = false;
    Mode m_mode = Mode::None;
    std::vector<QVariant> m_buffer;
};

// Thai messages of writes that another station made impossible.
namespace rowmsg {
// The field `field` of the row was changed by another station after this one read it.
QString changedElsewhere(const QString& field);
// The row was deleted by another station.
QString deletedElsewhere();
}  // namespace rowmsg

}  // namespace velloq
