#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

#include "platform/result.h"
#include "store/criteria.h"

class QAbstractItemView;

namespace velloq {

class RecordSet;

// A table model over a record set, for grids that edit a table in place. Each model row is one row of the record
// set, in its order; the columns are the fields chosen when the set is shown, headed by their Thai words.
//
// Edits wait in the model until the grid leaves the row (or the owner calls submitPending()); only then is the row
// checked and written through the record set, in one update. At most one row is pending at a time: editing another
// row first stores the pending one. A row that is refused (by the row check, by a value that does not fit its
// field, or by the store) is put back as it was, and rowRejected() says why. A new row (appendRow()) waits at the
// end of the grid; it is added to the store when left, or dropped when refused or left empty.
class RecordSetModel : public QAbstractTableModel {
    Q_OBJECT

  public:
    // Checks a row about to be stored. `before` holds the stored values (empty for a new row), `after` the values
    // as they will be stored (texts as typed, untouched fields as stored); the check may complete `after` (a
    // record number for a new row). Returns an empty text to accept, or the message that refuses the row.
    using RowCheck = std::function<QString(const QVariantList& before, QVariantList& after, bool isNew)>;

    explicit RecordSetModel(QObject* parent = nullptr);
    ~RecordSetModel() override;

    // Shows the record set (the model owns it). fields: the field names shown as columns, in order; empty for all.
    // Pending edits of the previous set are dropped.
    void setRecordSet(std::unique_ptr<RecordSet> recordSet, const QStringList& fields = {});
    RecordSet* recordSet() const { return m_rs.get(); }
    // The record set's field ordinal behind a column (-1 outside).
    int ordinalOfColumn(int column) const;
    int columnOfField(const QString& field) const;

    void setRowCheck(RowCheck check) { m_check = std::move(check); }
    void setReadOnlyFields(const QStringList& fields);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The row whose edits wait (-1 when none), and whether it is a new row.
    int pendingRow() const { return m_pendingRow; }
    bool pendingIsNew() const { return m_pendingIsNew; }
    // Stores the pending row. True when nothing was pending or the row was stored; false when it was refused (it
    // is then as it was, and rowRejected() was emitted).
    bool submitPending();
    // Drops the pending edits (a pending new row disappears).
    void revertPending();

    // Stores the pending row, then adds an empty new row at the end. Returns its row number, or -1 when the
    // pending row was refused.
    int appendRow();
    // Removes a row: a pending new row is dropped; a stored row is deleted from the store.
    Status deleteRow(int row);
    // Re-reads the record set from the store (pending edits are dropped).
    Status reload();
    // The first row matching the criteria, or -1 (the pending row is stored first).
    int findFirst(const Criteria& criteria);

    // Follows the view's current row: when the view leaves the pending row, the row is stored. Call after the
    // view's model is set.
    void followView(QAbstractItemView* view);

  signals:
    void rowRejected(int row, const QString& message);
    void rowStored(int row);

  private:
    QVariantList storedValues(int row) const;  // every field of a stored row, by ordinal
    // Converts typed texts to the kinds of their fields; an empty message on success.
    QString convert(QVariantList& values) const;
    void dropPendingNewRow();

    std::unique_ptr<RecordSet> m_rs;
    std::vector<int> m_ordinals;   // column -> field ordinal
    std::vector<bool> m_readOnly;  // by column
    QStringList m_readOnlyNames;
    RowCheck m_check;
    int m_pendingRow = -1;
    bool m_pendingIsNew = false;
    QVariantList m_pending;  // every field of the pending row, by ordinal
    bool m_submitting = false;
};

// The Thai word a grid shows for a field of the store ("stud_code" → "รหัสผู้สอบ"); the field's own name for a
// field that has none.
QString fieldTitle(const QString& field);

// Thai messages of the grids; `field` is the field's Thai word.
namespace gridmsg {
QString notAWholeNumber(const QString& field, const QString& typed);
QString notANumber(const QString& field, const QString& typed);
}  // namespace gridmsg

}  // namespace velloq
