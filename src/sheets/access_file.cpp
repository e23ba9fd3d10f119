/*
 * Opens Access database bytes with mdbtools and reads whole tables into typed rows. A header check
 * runs before mdbtools sees the bytes. Open then keeps the bytes and the mdbtools handle together,
 * so the buffer outlives the handle; it reads the table catalogue and sets one bind size plus
 * fixed date and boolean formats. tableNames and readTable walk that catalogue, and readTable
 * binds each column to its own buffer, fetches every row, and converts each field's text into a
 * QVariant according to the column's type.
 */
#include "sheets/access_file.h"

#include <mdbtools.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstdlib>

namespace velloq {

using namespace Qt::StringLiterals;

namespace {

constexpr unsigned kMaxColumns = 255;  // the most fields an Access table can have
// Each column is bound to a buffer of this size, plus one byte that holds a terminating zero.
constexpr size_t kBindBytes = 64 * 1024;
// Dates are bound in one fixed form, whatever the locale.
constexpr const char* kDateFormat = "%Y-%m-%d %H:%M:%S";

QString notAccess() { return u"แฟ้มนี้ไม่ใช่ฐานข้อมูล Access (.mdb) หรือแฟ้มเสียหาย"_s; }

// What the reading relies on before mdbtools sees the bytes: the file header of Jet 3/4 or ACE, a whole number of
// pages and at least the pages that hold the header and the system catalogue. The detail of the fault, or "".
QString headerFault(const QByteArray& bytes) {
    // At least 0x20 bytes are needed so the version byte at 0x14 can be read.
    if (bytes.size() < 0x20) return notAccess();
    if (!bytes.startsWith(QByteArrayView("\x00\x01\x00\x00", 4))) return notAccess();
    const QByteArray signature = bytes.mid(4, 16);
    if (signature != QByteArrayView("Standard Jet DB\0", 16) && signature != QByteArrayView("Standard ACE DB\0", 16))
        return notAccess();
    const int version = static_cast<unsigned char>(bytes[0x14]);
    if (version > 5) return u"ไม่รู้จักรุ่นของแฟ้ม"_s;
    // Version 0 uses 2048-byte pages and later versions use 4096. For example, an 8192-byte file
    // of version 1 is only two pages, so it is rejected.
    const qint64 pageSize = version == 0 ? 2048 : 4096;
    if (bytes.size() % pageSize != 0 || bytes.size() < 3 * pageSize) return u"แฟ้มถูกตัดหรือเสียหาย"_s;
    return QString();
}

// Deleters that let unique_ptr release mdbtools objects through mdbtools' own functions.
struct MdbClose {
    void operator()(MdbHandle* h) const { mdb_close(h); }
};
struct TableFree {
    void operator()(MdbTableDef* t) const { mdb_free_tabledef(t); }
};

// Names are read for at most MDB_MAX_OBJ_NAME bytes, so an unterminated name stops there.
QString objectName(const char* name) { return QString::fromUtf8(name, qstrnlen(name, MDB_MAX_OBJ_NAME)); }

AccessType typeOf(int mdbType) {
    switch (mdbType) {
        case MDB_BOOL:
            return AccessType::Boolean;
        case MDB_BYTE:
            return AccessType::Byte;
        case MDB_INT:
            return AccessType::Integer;
        case MDB_LONGINT:
            return AccessType::LongInteger;
        case MDB_MONEY:
            return AccessType::Currency;
        case MDB_FLOAT:
            return AccessType::Single;
        case MDB_DOUBLE:
            return AccessType::Double;
        case MDB_DATETIME:
            return AccessType::DateTime;
        case MDB_BINARY:
            return AccessType::Binary;
        case MDB_TEXT:
            return AccessType::Text;
        case MDB_OLE:
            return AccessType::Ole;
        case MDB_MEMO:
            return AccessType::Memo;
        case MDB_REPID:
            return AccessType::ReplicationId;
        case MDB_NUMERIC:
            return AccessType::Numeric;
        default:
            // Any mdbtools type not listed here maps to Other, and its values come back as text.
            return AccessType::Other;
    }
}

// A number mdbtools wrote with printf: the decimal mark may be the locale's.
QVariant number(const QString& text) {
    QString plain = text.trimmed();
    // A comma becomes a dot, so "3,14" reads as 3.14. Text that still fails to parse is returned
    // unchanged.
    plain.replace(u',', u'.');
    bool ok = false;
    const double value = plain.toDouble(&ok);
    return ok ? QVariant(value) : QVariant(text);
}

// The typed value of a bound field; the text as it stands when it does not read as its type.
QVariant typedValue(AccessType type, const char* data, int length) {
    // An empty field and a zero length both give a null QVariant.
    if (length <= 0) return QVariant();
    const QString text = QString::fromUtf8(data, length);
    switch (type) {
        case AccessType::Boolean:
            // mdb_set_boolean_fmt_numbers makes mdbtools write booleans as digits, and only "1"
            // counts as true.
            return QVariant(text.trimmed() == u"1"_s);
        case AccessType::Byte:
        case AccessType::Integer:
        case AccessType::LongInteger: {
            bool ok = false;
            const int value = text.trimmed().toInt(&ok);
            return ok ? QVariant(value) : QVariant(text);
        }
        case AccessType::Currency:
        case AccessType::Single:
        case AccessType::Double:
        case AccessType::Numeric:
            return number(text);
        case AccessType::DateTime: {
            // The format matches kDateFormat. The parsed date and time are stamped as UTC with no
            // conversion; text that does not parse is returned as it stands.
            const QDateTime when = QDateTime::fromString(text, u"yyyy-MM-dd HH:mm:ss"_s);
            return when.isValid() ? QVariant(QDateTime(when.date(), when.time(), Qt::UTC)) : QVariant(text);
        }
        case AccessType::Binary:
        case AccessType::Ole:
            // Binary and OLE fields keep their raw bytes, with the length the caller passes.
            return QVariant(QByteArray(data, length));
        default:
            return QVariant(text);
    }
}

}  // namespace

int AccessTable::columnIndex(const QString& column) const {
    for (size_t i = 0; i < columns.size(); ++i)
        if (columns[i].name.compare(column, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
    return -1;
}

QStringList AccessTable::columnNames() const {
    QStringList names;
    for (const AccessColumn& c : columns) names << c.name;
    return names;
}

QString accessTypeName(AccessType type) {
    switch (type) {
        case AccessType::Boolean:
            return u"Boolean"_s;
        case AccessType::Byte:
            return u"Byte"_s;
        case AccessType::Integer:
            return u"Integer"_s;
        case AccessType::LongInteger:
            return u"Long Integer"_s;
        case AccessType::Currency:
            return u"Currency"_s;
        case AccessType::Single:
            return u"Single"_s;
        case AccessType::Double:
            return u"Double"_s;
        case AccessType::DateTime:
            return u"DateTime"_s;
        case AccessType::Binary:
            return u"Binary"_s;
        case AccessType::Text:
            return u"Text"_s;
        case AccessType::Ole:
            return u"OLE"_s;
        case AccessType::Memo:
            return u"Memo"_s;
        case AccessType::ReplicationId:
            return u"Replication ID"_s;
        case AccessType::Numeric:
            return u"Numeric"_s;
        case AccessType::Other:
            break;
    }
    return u"Unknown"_s;
}

// The bytes stay alive as long as the handle that reads them.
struct AccessFile::Open {
    // handle is declared after bytes, so it is destroyed first, while the buffer it reads is still
    // alive.
    QByteArray bytes;
    QString fileName;
    QString what;
    std::unique_ptr<MdbHandle, MdbClose> handle;
};

AccessFile::AccessFile(std::unique_ptr<Open> open) : m_open(std::move(open)) {}
AccessFile::~AccessFile() = default;
AccessFile::AccessFile(AccessFile&&) noexcept = default;
AccessFile& AccessFile::operator=(AccessFile&&) noexcept = default;

QString AccessFile::damagedMessage(const QString& detail) const {
    // Builds the message from the kind of file, the file name, and the detail text.
    return u"อ่าน%1 %2 ไม่ได้: %3"_s.arg(m_open->what, m_open->fileName, detail);
}

Result<AccessFile> AccessFile::open(QByteArray bytes, const QString& fileName, const QString& what) {
    auto open = std::make_unique<Open>();
    open->bytes = std::move(bytes);
    open->fileName = fileName;
    open->what = what;
    // The AccessFile is built before the header check, so damagedMessage can already name the
    // file.
    AccessFile file(std::move(open));
    if (const QString fault = headerFault(file.m_open->bytes); !fault.isEmpty())
        return Status::error(file.damagedMessage(fault));
    // Text of a Jet 3 file is in the system's code page, which for the banks this program reads is Thai.
    if (file.m_open->bytes[0x14] == 0 && qEnvironmentVariableIsEmpty("MDB_JET3_CHARSET"))
        qputenv("MDB_JET3_CHARSET", "CP874");
    QByteArray& data = file.m_open->bytes;
    // mdbtools reads the buffer held in Open, which lives as long as this AccessFile.
    file.m_open->handle.reset(mdb_open_buffer(data.data(), static_cast<size_t>(data.size()), MDB_NOFLAGS));
    MdbHandle* handle = file.m_open->handle.get();
    if (!handle) return Status::error(file.damagedMessage(u"โครงสร้างของแฟ้มเสียหาย"_s));
    // The table catalogue is read once here, and tableNames and readTable walk it later.
    if (!mdb_read_catalog(handle, MDB_TABLE)) return Status::error(file.damagedMessage(u"อ่านรายชื่อตารางไม่ได้"_s));
    // The bind size and formats are set before any table is read, so every bound field arrives in
    // the forms that typedValue parses.
    mdb_set_bind_size(handle, kBindBytes);
    mdb_set_date_fmt(handle, kDateFormat);
    mdb_set_shortdate_fmt(handle, kDateFormat);
    mdb_set_boolean_fmt_numbers(handle);
    return file;
}

Result<AccessFile> AccessFile::openPath(const QString& path, const QString& what) {
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists()) return Status::error(u"ไม่พบ%1 %2"_s.arg(what, path));
    auto fail = [&](const QString& detail) { return Status::error(u"อ่าน%1 %2 ไม่ได้: %3"_s.arg(what, path, detail)); };
    if (!info.isFile()) return fail(u"ไม่ใช่แฟ้มข้อมูล"_s);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return fail(u"ไม่มีสิทธิ์อ่านแฟ้ม"_s);
    // The size is checked before reading, and the read itself takes at most one byte over the
    // limit.
    if (file.size() > kMaxAccessFileBytes) return fail(u"แฟ้มมีขนาดใหญ่เกินไป"_s);
    QByteArray bytes = file.read(kMaxAccessFileBytes + 1);
    if (bytes.isEmpty()) return fail(u"แฟ้มว่างเปล่า"_s);
    // Later messages name only the file, not the full path.
    return open(std::move(bytes), info.fileName(), what);
}

QStringList AccessFile::tableNames() const {
    QStringList names;
    GPtrArray* catalog = m_open->handle->catalog;
    for (guint i = 0; catalog && i < catalog->len; ++i) {
        auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(catalog, i));
        if (entry->object_type != MDB_TABLE) continue;
        const QString name = objectName(entry->object_name);
        // Names that start with MSys, and empty names, are left out.
        if (name.startsWith(u"MSys"_s) || name.isEmpty()) continue;
        names << name;
    }
    return names;
}

Result<AccessTable> AccessFile::readTable(const QString& tableName) const {
    MdbCatalogEntry* found = nullptr;
    GPtrArray* catalog = m_open->handle->catalog;
    for (guint i = 0; catalog && i < catalog->len && !found; ++i) {
        auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(catalog, i));
        const QString name = objectName(entry->object_name);
        // Unlike columnIndex, the table name must match exactly, including case, and MSys tables
        // cannot be read even by name.
        if (entry->object_type == MDB_TABLE && name == tableName && !name.startsWith(u"MSys"_s)) found = entry;
    }
    if (!found) return Status::error(u"ไม่พบตาราง \"%1\" ในแฟ้ม %2"_s.arg(tableName, m_open->fileName));
    std::unique_ptr<MdbTableDef, TableFree> table(mdb_read_table(found));
    if (!table) return Status::error(damagedMessage(u"อ่านตาราง \"%1\" ไม่ได้"_s.arg(tableName)));
    GPtrArray* columns = mdb_read_columns(table.get());
    // A table must have between 1 and kMaxColumns columns, and mdbtools must report exactly that
    // many.
    if (!columns || table->num_cols == 0 || table->num_cols > kMaxColumns || columns->len != table->num_cols)
        return Status::error(damagedMessage(u"อ่านฟิลด์ของตาราง \"%1\" ไม่ได้"_s.arg(tableName)));

    AccessTable result;
    result.name = tableName;
    const size_t n = table->num_cols;
    std::vector<std::vector<char>> buffers(n, std::vector<char>(kBindBytes + 1, '\0'));
    std::vector<int> lengths(n, 0);
    for (size_t c = 0; c < n; ++c) {
        auto* column = static_cast<MdbColumn*>(g_ptr_array_index(columns, c));
        result.columns.push_back({objectName(column->name), typeOf(column->col_type), column->col_size});
        // mdbtools numbers bound columns from 1; buffer c receives column c + 1.
        mdb_bind_column(table.get(), static_cast<int>(c + 1), buffers[c].data(), &lengths[c]);
    }
    mdb_rewind_table(table.get());
    while (mdb_fetch_row(table.get())) {
        // Going past the row limit fails the whole read rather than cutting the table short.
        if (static_cast<int>(result.rows.size()) >= kMaxAccessRecords)
            return Status::error(
                damagedMessage(u"ตาราง \"%1\" มีระเบียนมากเกิน %2"_s.arg(tableName).arg(kMaxAccessRecords)));
        QVariantList values;
        values.reserve(static_cast<qsizetype>(n));
        for (size_t c = 0; c < n; ++c) {
            // Non-binary fields stop at their first zero byte, while binary and OLE fields keep
            // the full clamped length.
            const int length = std::clamp(lengths[c], 0, static_cast<int>(kBindBytes));
            const int text = static_cast<int>(qstrnlen(buffers[c].data(), static_cast<size_t>(length)));
            const bool binary =
                result.columns[c].type == AccessType::Binary || result.columns[c].type == AccessType::Ole;
            values << typedValue(result.columns[c].type, buffers[c].data(), binary ? length : text);
            // Each buffer and its length are cleared after use, so a field that the next fetch
            // leaves unwritten reads as null instead of the previous row's value.
            lengths[c] = 0;
            buffers[c][0] = '\0';
        }
        result.rows.push_back(std::move(values));
    }
    return result;
}

}  // namespace velloq
