/*
 * Reads item-analysis tables from an Access file or a spreadsheet and turns them into rows of
 * text. The path entry points first read the whole file once, checking existence, type, permission
 * and size. They then choose the Access reader when the first four bytes or the suffix say so, and
 * the workbook readers otherwise, which open the path again. Access fields go through AccessFile
 * and valueText. Sheets lose an optional heading row and blank rows, and short rows are padded to
 * the widest row.
 */
#include "sheets/analysis_database.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <cmath>
#include <memory>

#include "sheets/access_file.h"
#include "sheets/workbook.h"

namespace velloq {

using namespace Qt::StringLiterals;

namespace {

// The Access limit applies to every database file, because readWholeFile runs before the reader is
// chosen, so a spreadsheet above it is refused too.
constexpr qint64 kMaxFileBytes = kMaxAccessFileBytes;

QString missingMessage(const QString& path) { return u"ไม่พบแฟ้มฐานข้อมูลวิเคราะห์ข้อสอบ %1 กรุณาเลือกแฟ้มอื่น"_s.arg(path); }

QString damagedMessage(const QString& fileName, const QString& detail) {
    return u"อ่านแฟ้มฐานข้อมูลวิเคราะห์ข้อสอบ %1 ไม่ได้: %2"_s.arg(fileName, detail);
}

Result<AccessFile> openMdb(const QByteArray& bytes, const QString& fileName) {
    return AccessFile::open(bytes, fileName, u"แฟ้มฐานข้อมูลวิเคราะห์ข้อสอบ"_s);
}

// A typed value as the transfer shows it: numbers in the shortest form that reads back as the same number
// ("0.07", not "0.07000000000000001"), a Null field as the empty text.
QString valueText(const QVariant& value) {
    switch (value.typeId()) {
        case QMetaType::Double: {
            const double v = value.toDouble();
            // Infinity and NaN fall back to QVariant's own text, because the shortest form applies
            // only to finite numbers.
            return std::isfinite(v) ? QString::number(v, 'g', QLocale::FloatingPointShortest) : value.toString();
        }
        case QMetaType::Bool: return value.toBool() ? u"1"_s : u"0"_s;
        case QMetaType::QDateTime: return value.toDateTime().toString(u"yyyy-MM-dd HH:mm:ss"_s);
        // Binary and OLE fields carry nothing the transfer can use, so they read as empty text,
        // like a Null field.
        case QMetaType::QByteArray: return QString();
        // An invalid QVariant is a Null field or an empty Access text; ints and strings use their
        // plain text.
        default: return value.isValid() ? value.toString() : QString();
    }
}

Result<AnalysisTable> analysisTableOf(const AccessTable& typed) {
    AnalysisTable result;
    result.name = typed.name;
    // Each AccessTable row holds one value per column, so every record here has exactly fieldCount
    // values.
    result.fieldCount = static_cast<int>(typed.columns.size());
    result.fieldNames = typed.columnNames();
    for (const QVariantList& row : typed.rows) {
        QStringList values;
        for (const QVariant& v : row) values << valueText(v);
        result.records.push_back(std::move(values));
    }
    return result;
}

bool isAccessFile(const QString& path, const QByteArray& head) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    // Either test is enough, so a file named .mdb whose header differs still goes to
    // AccessFile::open and is judged there.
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
    // A read that fails also yields no bytes, so it gets the empty-file message.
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
    // The field count is the widest data row, and then at least the heading's width, so neither
    // headings nor values are cut off.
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
    // Each call opens the bytes afresh, and nothing is kept between calls.
    Result<AccessFile> file = openMdb(bytes, fileName);
    if (!file) return file.status();
    return file->tableNames();
}

Result<AnalysisTable> readMdbTable(const QByteArray& bytes, const QString& fileName, const QString& tableName) {
    Result<AccessFile> file = openMdb(bytes, fileName);
    if (!file) return file.status();
    Result<AccessTable> typed = file->readTable(tableName);
    if (!typed) return typed.status();
    return analysisTableOf(*typed);
}

Result<QStringList> analysisTableNames(const QString& path) {
    Result<QByteArray> bytes = readWholeFile(path);
    if (!bytes) return bytes.status();
    // Only the file name goes into Access messages here, while readWholeFile's messages show the
    // whole path.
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
    // Records are counted from zero, but the message counts from one, so record 4 is reported as
    // the fifth.
    if (record < 0 || record >= static_cast<int>(table.records.size()))
        return Status::error(u"ไม่มีระเบียนที่ %1 ในตาราง \"%2\" (มีทั้งหมด %3 ระเบียน) จึงโอนข้อมูลไม่ได้"_s.arg(record + 1)
                                 .arg(table.name)
                                 .arg(table.records.size()));
    // Every record holds fieldCount values, and fieldCount is at least ten here, so this always
    // returns exactly ten.
    return table.records[static_cast<size_t>(record)].mid(0, kAnalysisFields);
}

}  // namespace velloq
