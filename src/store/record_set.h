#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

#include "platform/result.h"
#include "store/criteria.h"
#include "store/schema.h"

namespace velloq {

class Database;

// A set of rows read from the store, with a current row, in the manner of a classic record set: moves,
// end tests, finds with a no-match flag, fields by ordinal or name, edit / add new / update / delete.
// The rows are a snapshot taken when the set is opened or refreshed.
class RecordSet {
public:
    struct Row {
        qint64 rowid = 0;
        std::vector<QVariant> values;
    };

    RecordSet(Database* db, const TableDef* table, QString selectSql, QVariantList params, bool updatable);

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

}  // namespace velloq
