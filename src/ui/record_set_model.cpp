/*
 * Adapts a record set into a Qt table model that keeps the edits for one row at a time. Columns
 * map to record-set field ordinals through m_ordinals. data() moves the record set's cursor to
 * each row it reads, except for the pending row, whose values come from m_pending. setData copies
 * a stored row into m_pending on the first edit. submitPending then runs the row check, converts
 * the typed texts by field kind and writes through addNew or edit, setField and update; on any
 * refusal it puts the row back and emits rowRejected. followView connects the view's row moves to
 * submitPending.
 */
#include "ui/record_set_model.h"

#include <QAbstractItemView>
#include <QDate>
#include <QHash>
#include <QItemSelectionModel>
#include <QTime>

#include "store/record_set.h"
#include "store/schema.h"

namespace velloq {

QString fieldTitle(const QString& field) {
    // The table is built once, on the first call, and its keys are lower case.
    static const QHash<QString, QString> titles = [] {
        QHash<QString, QString> t;
        auto add = [&t](const char* field, const QString& title) { t.insert(QLatin1String(field), title); };
        // Subjects, class levels, categories.
        add("code", QStringLiteral("เลขที่วิชา"));
        add("name_code", QStringLiteral("รหัสวิชา"));
        add("class", QStringLiteral("ระดับชั้น"));
        add("tag1", QStringLiteral("ประเภทข้อสอบ"));
        add("tag2", QStringLiteral("สิทธิ์เข้าทำข้อสอบ"));
        add("tag3", QStringLiteral("จำนวนตัวเลือก"));
        add("id_no", QStringLiteral("ลำดับที่"));
        add("subclass", QStringLiteral("ห้อง/สาขาวิชา"));
        add("subject_obj", QStringLiteral("พฤติกรรมด้านความรู้-ความจำ"));
        // The roster.
        add("stud_code", QStringLiteral("รหัสผู้สอบ"));
        add("stud_prename", QStringLiteral("คำนำหน้าชื่อ"));
        add("stud_name", QStringLiteral("ชื่อ-นามสกุล"));
        add("stud_no1", QStringLiteral("เลขที่"));
        add("stud_room", QStringLiteral("ห้อง/ระดับชั้น"));
        // Items.
        for (int k = 0; k < 5; ++k) {
            const QString n = QString::number(k + 1);
            t.insert(QStringLiteral("ans%1").arg(k), QStringLiteral("ตัวเลือกที่ ") + n);
            t.insert(QStringLiteral("an%1").arg(k), QStringLiteral("อักษรนำตัวเลือกที่ ") + n);
            t.insert(QStringLiteral("pbi%1").arg(k + 2), QStringLiteral("ค่าอำนาจจำแนกตัวเลือกที่ ") + n);
            t.insert(QStringLiteral("p%1").arg(k + 2), QStringLiteral("ค่าความยากตัวเลือกที่ ") + n);
            t.insert(
                QStringLiteral("pic%1").arg(k + 1),
                k == 0 ? QStringLiteral("ภาพประกอบโจทย์") : QStringLiteral("ภาพประกอบตัวเลือกที่ ") + QString::number(k));
        }
        add("no1", QStringLiteral("ข้อที่"));
        add("stem", QStringLiteral("โจทย์"));
        add("correct", QStringLiteral("คำตอบที่ถูก"));
        add("pbi1", QStringLiteral("ค่าอำนาจจำแนก"));
        add("p1", QStringLiteral("ค่าความยาก"));
        add("lastpick", QStringLiteral("วันที่เลือกครั้งล่าสุด"));
        add("pickcount", QStringLiteral("จำนวนครั้งที่ถูกเลือก"));
        add("anadate", QStringLiteral("วันที่วิเคราะห์ข้อสอบ"));
        add("richt", QStringLiteral("เนื้อเรื่อง"));
        add("addflag", QStringLiteral("เครื่องหมายการเพิ่มข้อสอบ"));
        add("nonum", QStringLiteral("จุดประสงค์ข้อที่"));
        add("objtext", QStringLiteral("จุดประสงค์"));
        add("ana_detail1", QStringLiteral("ประเภทของข้อสอบ"));
        // Results.
        add("std_code", QStringLiteral("รหัสผู้สอบ"));
        add("std_title", QStringLiteral("คำนำหน้าชื่อ"));
        add("std_name", QStringLiteral("ชื่อ-นามสกุล"));
        add("std_no", QStringLiteral("เลขที่"));
        add("std_class", QStringLiteral("ห้อง/ระดับชั้น"));
        add("std_subject", QStringLiteral("รหัสวิชา"));
        add("std_score", QStringLiteral("คะแนนที่ได้"));
        add("std_full", QStringLiteral("คะแนนเต็ม"));
        add("tota", QStringLiteral("ครั้งที่สอบ"));
        add("std_date", QStringLiteral("วันที่สอบ"));
        add("std_time", QStringLiteral("เวลาสอบ"));
        add("std_objective", QStringLiteral("ผลรายจุดประสงค์"));
        return t;
    }();
    // The lookup ignores case, so STUD_CODE finds the stud_code entry. An unknown field shows its
    // own name.
    return titles.value(field.toLower(), field);
}

namespace gridmsg {
// Every message tells the user that the row was left as it was, which matches submitPending
// reverting a refused row.
QString notAWholeNumber(const QString& field, const QString& typed) {
    return QStringLiteral("ช่อง %1 ต้องเป็นตัวเลขจำนวนเต็ม (พิมพ์ไว้ว่า \"%2\")\nแถวนี้ยังคงเป็นเหมือนเดิม").arg(field, typed);
}
QString notANumber(const QString& field, const QString& typed) {
    return QStringLiteral("ช่อง %1 ต้องเป็นตัวเลข (พิมพ์ไว้ว่า \"%2\")\nแถวนี้ยังคงเป็นเหมือนเดิม").arg(field, typed);
}
QString notADate(const QString& field, const QString& typed) {
    return QStringLiteral("ช่อง %1 ต้องเป็นวันที่ เช่น 2024-05-31 (พิมพ์ไว้ว่า \"%2\")\nแถวนี้ยังคงเป็นเหมือนเดิม").arg(field, typed);
}
QString notATime(const QString& field, const QString& typed) {
    return QStringLiteral("ช่อง %1 ต้องเป็นเวลา เช่น 09:30 (พิมพ์ไว้ว่า \"%2\")\nแถวนี้ยังคงเป็นเหมือนเดิม").arg(field, typed);
}
QString notStored(const QString& detail) { return QStringLiteral("บันทึกแถวนี้ไม่ได้ แถวนี้ยังคงเป็นเหมือนเดิม\n%1").arg(detail); }
}  // namespace gridmsg

namespace {
// Gives the text that is shown and compared for a value: NULL shows as empty text, and dates and
// times use the same formats the SQLite layer stores.
QString displayText(const QVariant& v) {
    if (!v.isValid()) return QString();
    if (v.typeId() == QMetaType::QDate) return v.toDate().toString(Qt::ISODate);
    if (v.typeId() == QMetaType::QTime) return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    return v.toString();
}
}  // namespace

RecordSetModel::RecordSetModel(QObject* parent) : QAbstractTableModel(parent) {}

RecordSetModel::~RecordSetModel() = default;

// Everything happens inside one model reset, so views never see the new set mixed with the old
// columns or the old pending row.
void RecordSetModel::setRecordSet(std::unique_ptr<RecordSet> recordSet, const QStringList& fields) {
    beginResetModel();
    m_rs = std::move(recordSet);
    m_ordinals.clear();
    if (m_rs) {
        if (fields.isEmpty()) {
            for (int i = 0; i < m_rs->fieldCount(); ++i) m_ordinals.push_back(i);
        } else {
            // Field names that the record set does not have are skipped, so the model can end up
            // with fewer columns than names given.
            for (const QString& f : fields)
                if (const int ord = m_rs->ordinalOf(f); ord >= 0) m_ordinals.push_back(ord);
        }
    }
    // Read-only marks are kept by field name and mapped onto the new columns here, so they survive
    // a change of record set.
    setReadOnlyFields(m_readOnlyNames);
    m_pendingRow = -1;
    m_pendingIsNew = false;
    m_pending.clear();
    endResetModel();
}

int RecordSetModel::ordinalOfColumn(int column) const {
    return column >= 0 && column < static_cast<int>(m_ordinals.size()) ? m_ordinals[static_cast<size_t>(column)] : -1;
}

// Returns -1 both for an unknown field and for a known field that is not shown. ordinalOf gives -1
// for an unknown field, and m_ordinals never contains -1.
int RecordSetModel::columnOfField(const QString& field) const {
    if (!m_rs) return -1;
    const int ord = m_rs->ordinalOf(field);
    for (size_t c = 0; c < m_ordinals.size(); ++c)
        if (m_ordinals[c] == ord) return static_cast<int>(c);
    return -1;
}

void RecordSetModel::setReadOnlyFields(const QStringList& fields) {
    m_readOnlyNames = fields;
    m_readOnly.assign(m_ordinals.size(), false);
    for (const QString& f : fields)
        if (const int c = columnOfField(f); c >= 0) m_readOnly[static_cast<size_t>(c)] = true;
}

int RecordSetModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() || !m_rs) return 0;
    // A pending new row is not in the record set yet, so it is counted as one extra row after the
    // stored rows.
    return m_rs->recordCount() + (m_pendingIsNew ? 1 : 0);
}

int RecordSetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_ordinals.size());
}

// Moves the record set's cursor to the row and returns an empty list when the row does not exist.
QVariantList RecordSetModel::storedValues(int row) const {
    QVariantList out;
    if (!m_rs || !m_rs->setAbsolutePosition(row)) return out;
    for (int i = 0; i < m_rs->fieldCount(); ++i) out << m_rs->field(i);
    return out;
}

QVariant RecordSetModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return QVariant();
    const int ord = ordinalOfColumn(index.column());
    if (ord < 0) return QVariant();
    // The pending row shows its edited values, and a field with no value there shows as empty.
    if (index.row() == m_pendingRow) return displayText(m_pending.value(ord));
    if (!m_rs || !m_rs->setAbsolutePosition(index.row())) return QVariant();
    return displayText(m_rs->field(ord));
}

// Edits go only into m_pending and never to the store. The row is written later, by submitPending.
bool RecordSetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole || !m_rs) return false;
    const int ord = ordinalOfColumn(index.column());
    if (ord < 0 || m_readOnly[static_cast<size_t>(index.column())]) return false;
    // Editing a different row first stores the pending one. If that store is refused, this edit is
    // dropped too.
    if (m_pendingRow != index.row()) {
        if (!submitPending()) return false;
        if (index.row() >= m_rs->recordCount()) return false;  // a refused new row is gone
        m_pending = storedValues(index.row());
        m_pendingRow = index.row();
        m_pendingIsNew = false;
    }
    const QString typed = value.toString();
    // An edit that changes nothing is not recorded. A NULL shown as "" and typed as "" counts as
    // unchanged. An empty text typed as "" is recorded, because the stored value is valid while
    // the typed text is empty, and convert later turns that empty text into NULL.
    if (displayText(m_pending.value(ord)) == typed && m_pending.value(ord).isValid() == !typed.isEmpty()) return true;
    // The value is kept as the typed QString, and the QString type is how convert recognises which
    // fields were typed.
    m_pending[ord] = typed;
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

QVariant RecordSetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return QVariant();
    if (orientation == Qt::Vertical)
        return section == m_pendingRow && m_pendingIsNew ? QStringLiteral("*") : QString::number(section + 1);
    const int ord = ordinalOfColumn(section);
    return ord >= 0 && m_rs ? fieldTitle(m_rs->fieldName(ord)) : QString();
}

Qt::ItemFlags RecordSetModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (!m_readOnly[static_cast<size_t>(index.column())]) f |= Qt::ItemIsEditable;
    return f;
}

// Works through every field by ordinal and stops at the first text that does not fit its kind,
// returning that field's message.
QString RecordSetModel::convert(QVariantList& values) const {
    const TableDef* table = m_rs->table();
    const QVariantList stored = m_pendingIsNew ? QVariantList() : storedValues(m_pendingRow);
    for (int i = 0; i < values.size(); ++i) {
        QVariant& v = values[i];
        if (v.typeId() != QMetaType::QString) continue;  // not typed in the grid: stays as stored
        // Restoring the stored variant keeps its original type, such as int, so the
        // nothing-changed comparison in submitPending matches.
        if (!m_pendingIsNew && displayText(stored.value(i)) == v.toString() && stored.value(i).isValid()) {
            v = stored.value(i);  // typed back to what it was
            continue;
        }
        const QString typed = v.toString();
        // Clearing a field stores NULL, whatever its kind.
        if (typed.isEmpty()) {
            v = QVariant();
            continue;
        }
        // Without a table definition every field is treated as text. Otherwise the table's column
        // at the same ordinal gives the kind.
        const ColumnKind kind = table ? table->columns[static_cast<size_t>(i)].kind : ColumnKind::Text;
        const QString name = fieldTitle(m_rs->fieldName(i));
        bool ok = true;
        switch (kind) {
            case ColumnKind::Text:
                break;
            case ColumnKind::Integer: {
                const qlonglong n = typed.trimmed().toLongLong(&ok);
                if (!ok) return gridmsg::notAWholeNumber(name, typed);
                v = n;
                break;
            }
            case ColumnKind::Decimal: {
                const double d = typed.trimmed().toDouble(&ok);
                if (!ok) return gridmsg::notANumber(name, typed);
                v = d;
                break;
            }
            case ColumnKind::Date: {
                // Accepts ISO 2024-05-31 and also day/month/year such as 31/5/2024.
                QDate d = QDate::fromString(typed.trimmed(), Qt::ISODate);
                if (!d.isValid()) d = QDate::fromString(typed.trimmed(), QStringLiteral("d/M/yyyy"));
                if (!d.isValid()) return gridmsg::notADate(name, typed);
                v = d;
                break;
            }
            case ColumnKind::Time: {
                // Accepts 9:30:15 or 9:30, which becomes 09:30:00.
                QTime t = QTime::fromString(typed.trimmed(), QStringLiteral("H:mm:ss"));
                if (!t.isValid()) t = QTime::fromString(typed.trimmed(), QStringLiteral("H:mm"));
                if (!t.isValid()) return gridmsg::notATime(name, typed);
                v = t;
                break;
            }
            // Typed text for a bytes field is stored as its UTF-8 bytes.
            case ColumnKind::Bytes:
                v = typed.toUtf8();
                break;
        }
    }
    return QString();
}

bool RecordSetModel::submitPending() {
    // The flag turns nested calls into no-ops. The row removals and data changes emitted below can
    // move the view's current row, which calls back in through followView.
    if (m_pendingRow < 0 || !m_rs || m_submitting) return true;
    m_submitting = true;
    const int row = m_pendingRow;
    const bool isNew = m_pendingIsNew;
    QVariantList after = m_pending;
    QString refusal;
    bool empty = true;
    // Counts as empty when every value is NULL or empty text.
    for (const QVariant& v : after) empty = empty && (!v.isValid() || v.toString().isEmpty());
    if (isNew && empty) {  // a new row left without typing anything
        dropPendingNewRow();
        m_submitting = false;
        return true;
    }
    // The check sees the typed texts before conversion and may change after, for example by
    // filling a number for a new row.
    if (m_check) refusal = m_check(isNew ? QVariantList() : storedValues(row), after, isNew);
    if (refusal.isEmpty()) refusal = convert(after);
    if (refusal.isEmpty() && !isNew && after == storedValues(row)) {  // nothing changed
        revertPending();
        m_submitting = false;
        return true;
    }
    if (refusal.isEmpty()) {
        // A stored row whose position cannot be set becomes a failure with no message, and it is
        // then reported through notStored.
        Status s = isNew ? m_rs->addNew() : (m_rs->setAbsolutePosition(row) ? m_rs->edit() : Status::error(QString()));
        // Every field is written, untouched ones included, and the loop stops at the first failing
        // setField.
        for (int i = 0; s && i < after.size(); ++i) s = m_rs->setField(i, after[i]);
        if (s) s = m_rs->update();
        if (!s) {
            // Cancelling leaves the record set out of its add or edit state after any failure in
            // the sequence.
            m_rs->cancelUpdate();
            refusal = gridmsg::notStored(s.message());
        }
    }
    // A refused row is put back first, and the signal is sent last, so receivers see the model as
    // it was before the edit.
    if (!refusal.isEmpty()) {
        revertPending();
        m_submitting = false;
        emit rowRejected(row, refusal);
        return false;
    }
    // A new row now is the record set's last row, where the model showed it.
    m_pendingRow = -1;
    m_pendingIsNew = false;
    m_pending.clear();
    // The vertical header changes from * to the row's number once a new row is stored.
    emit headerDataChanged(Qt::Vertical, row, row);
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    m_submitting = false;
    emit rowStored(row);
    return true;
}

void RecordSetModel::dropPendingNewRow() {
    const int row = m_pendingRow;
    beginRemoveRows(QModelIndex(), row, row);
    m_pendingRow = -1;
    m_pendingIsNew = false;
    m_pending.clear();
    endRemoveRows();
}

void RecordSetModel::revertPending() {
    if (m_pendingRow < 0) return;
    if (m_pendingIsNew) {
        dropPendingNewRow();
        return;
    }
    const int row = m_pendingRow;
    m_pendingRow = -1;
    m_pending.clear();
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

// The new row exists only in the model until it is submitted. Its index equals recordCount, right
// after the last stored row.
int RecordSetModel::appendRow() {
    if (!m_rs || !submitPending()) return -1;
    const int row = m_rs->recordCount();
    beginInsertRows(QModelIndex(), row, row);
    m_pendingRow = row;
    m_pendingIsNew = true;
    m_pending.clear();
    // One NULL per record-set field, so values by ordinal line up with storedValues.
    for (int i = 0; i < m_rs->fieldCount(); ++i) m_pending << QVariant();
    endInsertRows();
    return row;
}

// Returns an error with an empty message when a pending row could not be stored. The user has
// already been told why through rowRejected.
Status RecordSetModel::deleteRow(int row) {
    if (!m_rs || row < 0 || row >= rowCount()) return Status::error(QStringLiteral("ไม่มีแถวที่จะลบ"));
    if (row == m_pendingRow && m_pendingIsNew) {
        dropPendingNewRow();
        return Status::ok();
    }
    // Another row's pending edits are stored first, so that deleting does not lose them.
    if (m_pendingRow >= 0 && m_pendingRow != row && !submitPending()) return Status::error(QString());
    // Edits pending on the row being deleted are simply dropped.
    if (row == m_pendingRow) revertPending();
    if (m_pendingRow >= 0) return Status::error(QString());  // a refused new row is still being dropped
    if (!m_rs->setAbsolutePosition(row)) return Status::error(QStringLiteral("ไม่มีแถวที่จะลบ"));
    // The removal brackets the delete, so views drop the row exactly when the record set does.
    beginRemoveRows(QModelIndex(), row, row);
    Status s = m_rs->deleteCurrent();
    endRemoveRows();
    if (!s) {  // the row is still there: show the set as it is
        beginResetModel();
        endResetModel();
    }
    return s;
}

// Pending edits are cleared inside the reset, so the refreshed rows never show stale values.
Status RecordSetModel::reload() {
    if (!m_rs) return Status::ok();
    beginResetModel();
    m_pendingRow = -1;
    m_pendingIsNew = false;
    m_pending.clear();
    Status s = m_rs->refresh();
    endResetModel();
    return s;
}

// The pending row is stored before the search, because the search moves the record set's cursor
// and its result is that cursor's absolute position.
int RecordSetModel::findFirst(const Criteria& criteria) {
    if (!m_rs || !submitPending()) return -1;
    m_rs->findFirst(criteria);
    return m_rs->noMatch() ? -1 : m_rs->absolutePosition();
}

// A row is stored only when the current row moves off the pending row. Moving between columns of
// the same row keeps it pending.
void RecordSetModel::followView(QAbstractItemView* view) {
    connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current, const QModelIndex& previous) {
                if (m_pendingRow >= 0 && previous.row() == m_pendingRow && current.row() != previous.row())
                    submitPending();
            });
}

}  // namespace velloq
