#include "sheets/analysis_database.h"

#include <mdbtools.h>

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <cmath>
#include <memory>

#include "sheets/workbook.h"

namespace velloq {

using namespace Qt::StringLiterals;

namespace {

constexpr qint64 kMaxFileBytes = 256LL * 1024 * 1024;
constexpr int kMaxRecords = 100000;
constexpr unsigned kMaxColumns = 255;  // the most fields an Access table can have
constexpr size_t kBindBytes = 64 * 1024;

QString missingMessage(const QString& path) { return u"ไม่พบแฟ้มฐานข้อมูลวิเคราะห์ข้อสอบ %1 กรุณาเลือกแฟ้มอื่น"_s.arg(path); }

QString damagedMessage(const QString& fileName, const QString& detail) {
    return u"อ่านแฟ้มฐานข้อมูลวิเคราะห์ข้อสอบ %1 ไม่ได้: %2"_s.arg(fileName, detail);
}

QString tableMissingMessage(const QString& fileName, const QString& table) {
    return u"ไม่พบตาราง \"%1\" ในแฟ้ม %2"_s.arg(table, fileName);
}

// What the reading of an Access file relies on before mdbtools sees it: the file header of Jet 3/4 or ACE, a
// whole number of pages and at least the pages that hold the header and the system catalogue.
Status checkMdbHeader(const QByteArray& bytes, const QString& fileName) {
    const QString notAccess = u"แฟ้มนี้ไม่ใช่ฐานข้อมูล Access (.mdb) หรือแฟ้มเสียหาย"_s;
    if (bytes.size() < 0x20) return Status::error(damagedMessage(fileName, notAccess));
    if (!bytes.startsWith(QByteArrayView("\x00\x01\x00\x00", 4)))
        return Status::error(damagedMessage(fileName, notAccess));
    const QByteArray signature = bytes.mid(4, 16);
    if (signature != QByteArrayView("Standard Jet DB\0", 16) && signature != QByteArrayView("Standard ACE DB\0", 16))
        return Status::error(damagedMessage(fileName, notAccess));
    const int version = static_cast<unsigned char>(bytes[0x14]);
    if (version > 5) return Status::error(damagedMessage(fileName, u"ไม่รู้จักรุ่นของแฟ้ม"_s));
    const qint64 pageSize = version == 0 ? 2048 : 4096;
    if (bytes.size() % pageSize != 0 || bytes.size() < 3 * pageSize)
        return Status::error(damagedMessage(fileName, u"แฟ้มถูกตัดหรือเสียหาย"_s));
    return Status::ok();
}

struct MdbClose {
    void operator()(MdbHandle* h) const { mdb_close(h); }
};
struct TableFree {
    void operator()(MdbTableDef* t) const { mdb_free_tabledef(t); }
};

// An open Access file over bytes that stay alive as long as it does.
class MdbFile {
  public:
    MdbFile(QByteArray bytes, QString fileName) : m_bytes(std::move(bytes)), m_fileName(std::move(fileName)) {}

    Status open() {
        if (Status s = checkMdbHeader(m_bytes, m_fileName); !s) return s;
        m_handle.reset(mdb_open_buffer(m_bytes.data(), static_cast<size_t>(m_bytes.size()), MDB_NOFLAGS));
        if (!m_handle) return Status::error(damagedMessage(m_fileName, u"โครงสร้างของแฟ้มเสียหาย"_s));
        if (!mdb_read_catalog(m_handle.get(), MDB_TABLE))
            return Status::error(damagedMessage(m_fileName, u"อ่านรายชื่อตารางไม่ได้"_s));
        mdb_set_bind_size(m_handle.get(), kBindBytes);
        return Status::ok();
    }

    QStringList tableNames() const {
        QStringList names;
        GPtrArray* catalog = m_handle->catalog;
        for (guint i = 0; catalog && i < catalog->len; ++i) {
            auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(catalog, i));
            if (entry->object_type != MDB_TABLE) continue;
            const QString name = QString::fromUtf8(entry->object_name, qstrnlen(entry->object_name, MDB_MAX_OBJ_NAME));
            if (name.startsWith(u"MSys"_s) || name.isEmpty()) continue;
            names << name;
        }
        return names;
    }

    Result<AnalysisTable> read(const QString& tableName) {
        MdbCatalogEntry* found = nullptr;
        GPtrArray* catalog = m_handle->catalog;
        for (guint i = 0; catalog && i < catalog->len && !found; ++i) {
            auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(catalog, i));
            const QString name = QString::fromUtf8(entry->object_name, qstrnlen(entry->object_name, MDB_MAX_OBJ_NAME));
            if (entry->object_type == MDB_TABLE && name == tableName && !name.startsWith(u"MSys"_s)) found = entry;
        }
        if (!found) return Status::error(tableMissingMessage(m_fileName, tableName));
        std::unique_ptr<MdbTableDef, TableFree> table(mdb_read_table(found));
        if (!table) return Status::error(damagedMessage(m_fileName, u"อ่านตาราง \"%1\" ไม่ได้"_s.arg(tableName)));
        GPtrArray* columns = mdb_read_columns(table.get());
        if (!columns || table->num_cols == 0 || table->num_cols > kMaxColumns || columns->len != table->num_cols)
            return Status::error(damagedMessage(m_fileName, u"อ่านฟิลด์ของตาราง \"%1\" ไม่ได้"_s.arg(tableName)));

        AnalysisTable result;
        result.name = tableName;
        result.fieldCount = static_cast<int>(table->num_cols);
        const size_t n = table->num_cols;
        std::vector<std::vector<char>> buffers(n, std::vector<char>(kBindBytes + 1, '\0'));
        std::vector<int> lengths(n, 0);
        std::vector<int> types(n, 0);
        for (size_t c = 0; c < n; ++c) {
            auto* column = static_cast<MdbColumn*>(g_ptr_array_index(columns, c));
            result.fieldNames << QString::fromUtf8(column->name, qstrnlen(column->name, MDB_MAX_OBJ_NAME));
            types[c] = column->col_type;
            mdb_bind_column(table.get(), static_cast<int>(c + 1), buffers[c].data(), &lengths[c]);
        }
        mdb_rewind_table(table.get());
        while (mdb_fetch_row(table.get())) {
            if (static_cast<int>(result.records.size()) >= kMaxRecords)
                return Status::error(
                    damagedMessage(m_fileName, u"ตาราง \"%1\" มีระเบียนมากเกิน %2"_s.arg(tableName).arg(kMaxRecords)));
            QStringList values;
            for (size_t c = 0; c < n; ++c) {
                const int length = std::clamp(lengths[c], 0, static_cast<int>(kBindBytes));
                const QString text =
                    QString::fromUtf8(buffers[c].data(), qstrnlen(buffers[c].data(), static_cast<size_t>(length)));
                values << (types[c] == MDB_DOUBLE || types[c] == MDB_FLOAT ? shortestNumber(text) : text);
                lengths[c] = 0;
                buffers[c][0] = '\0';
            }
            result.records.push_back(std::move(values));
        }
        return result;
    }

    // mdbtools writes floating numbers with up to 16 significant digits; the boxes show the shortest text that
    // means the same number.
    static QString shortestNumber(const QString& text) {
        QString plain = text.trimmed();
        plain.replace(u',', u'.');
        bool ok = false;
        const double value = plain.toDouble(&ok);
        if (!ok || !std::isfinite(value)) return text;
        return QString::number(value, 'g', QLocale::FloatingPointShortest);
    }

  private:
    QByteArray m_bytes;
    QString m_fileName;
    std::unique_ptr<MdbHandle, MdbClose> m_handle;
};

bool isAccessFile(const QString& path, const QByteArray& head) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    return head.startsWith(QByteArrayView("\x00\x01\x00\x00", 4)) || suffix == u"mdb" || suffix == u"accdb";
}

Result<QByteArray> readWholeFile(const QString& path) {
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists()) return Status::error(missingMessage(path));
    if (!info.isFile()) return Status::error(damagedMessage(path, u"ไม่ใช่แฟ้มข้อมูล"_s));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return Status::error(damagedMessage(path, u"ไม่มีสิทธิ์อ่านแฟ้ม"_s));
    if (file.size() > kMaxFileBytes) return Status::error(damagedMessage(path, u"แฟ้มมีขนาดใหญ่เกินไป"_s));
    QByteArray bytes = file.read(kMaxFileBytes + 1);
    if (bytes.isEmpty()) return Status::error(damagedMessage(path, u"แฟ้มว่างเปล่า"_s));
    return bytes;
}

// A heading row holds, among its first ten cells, a text that is not a number.
bool isHeading(const QStringList& row) {
    for (int c = 0; c < std::min<int>(row.size(), kAnalysisFields); ++c) {
        const QString cell = row.at(c).trimmed();
        bool number = false;
        cell.toDouble(&number);
        if (!cell.isEmpty() && !number) return true;
    }
    return false;
}

Result<AnalysisTable> readSheetTable(const QString& path, const QString& tableName) {
    Result<Sheet> sheet = readWorkbookSheet(path, tableName);
    if (!sheet) return sheet.status();
    AnalysisTable table;
    table.name = sheet->name;
    size_t first = 0;
    if (!sheet->rows.empty() && isHeading(sheet->rows.front())) {
        table.fieldNames = sheet->rows.front();
        first = 1;
    }
    for (size_t r = first; r < sheet->rows.size(); ++r)
        table.fieldCount = std::max<int>(table.fieldCount, sheet->rows[r].size());
    table.fieldCount = std::max<int>(table.fieldCount, table.fieldNames.size());
    for (size_t r = first; r < sheet->rows.size(); ++r) {
        QStringList values = sheet->rows[r];
        bool empty = true;
        for (const QString& v : values) empty = empty && v.trimmed().isEmpty();
        if (empty) continue;  // blank lines between the items
        while (values.size() < table.fieldCount) values << QString();
        table.records.push_back(std::move(values));
    }
    return table;
}

}  // namespace

Result<QStringList> mdbTableNames(const QByteArray& bytes, const QString& fileName) {
    MdbFile file(bytes, fileName);
    if (Status s = file.open(); !s) return s;
    return file.tableNames();
}

Result<AnalysisTable> readMdbTable(const QByteArray& bytes, const QString& fileName, const QString& tableName) {
    MdbFile file(bytes, fileName);
    if (Status s = file.open(); !s) return s;
    return file.read(tableName);
}

Result<QStringList> analysisTableNames(const QString& path) {
    Result<QByteArray> bytes = readWholeFile(path);
    if (!bytes) return bytes.status();
    if (isAccessFile(path, bytes->left(4))) return mdbTableNames(*bytes, QFileInfo(path).fileName());
    return workbookSheetNames(path);
}

Result<AnalysisTable> readAnalysisTable(const QString& path, const QString& tableName) {
    Result<QByteArray> bytes = readWholeFile(path);
    if (!bytes) return bytes.status();
    if (isAccessFile(path, bytes->left(4))) return readMdbTable(*bytes, QFileInfo(path).fileName(), tableName);
    return readSheetTable(path, tableName);
}

Result<QStringList> transferValues(const AnalysisTable& table, int record) {
    if (table.fieldCount < kAnalysisFields)
        return Status::error(
            u"ตาราง \"%1\" มีเพียง %2 ฟิลด์ ต้องมีอย่างน้อย 10 ฟิลด์ (ค่าอำนาจจำแนกและค่าความยากของตัวเลือกที่ 1 ถึง 5) "
            u"จึงโอนข้อมูลไม่ได้"_s.arg(table.name)
                .arg(table.fieldCount));
    if (record < 0 || record >= static_cast<int>(table.records.size()))
        return Status::error(u"ไม่มีระเบียนที่ %1 ในตาราง \"%2\" (มีทั้งหมด %3 ระเบียน) จึงโอนข้อมูลไม่ได้"_s.arg(record + 1)
                                 .arg(table.name)
                                 .arg(table.records.size()));
    return table.records[static_cast<size_t>(record)].mid(0, kAnalysisFields);
}

}  // namespace velloq
