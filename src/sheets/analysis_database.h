#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

#include "platform/result.h"

namespace velloq {

// Tables of an item-analysis database, read only. One table per analysis, one record per item; the first ten fields
// of a record are R and P of choices 1 … 5 in this order (R1, P1, R2, P2, … R5, P5).
//
// The database is an Access file (.mdb, .accdb; read through mdbtools) or a spreadsheet (.csv, .xlsx, .xls; read
// through the workbook readers, one table per sheet). A sheet's first row is a heading and skipped when one of its
// first ten cells holds text that is not a number.
//
// Values are texts: text fields as stored, number fields in the shortest form that reads back as the same number
// ("0.07", not "0.07000000000000001"), an empty or Null field as the empty text.
struct AnalysisTable {
    QString name;
    int fieldCount = 0;  // fields of the table (columns of the widest row of a sheet)
    QStringList fieldNames;
    std::vector<QStringList> records;  // every record with fieldCount values
};

// The number of fields the transfer reads from a record.
inline constexpr int kAnalysisFields = 10;

// The names of the tables the user may choose: every table of the file except the engine's own ("MSys…"), in the
// order the file lists them. Fails with a Thai message naming the file when it is missing, unreadable or damaged.
Result<QStringList> analysisTableNames(const QString& path);

// One table with all its records. Fails with a Thai message naming the file (and the table) when it cannot.
Result<AnalysisTable> readAnalysisTable(const QString& path, const QString& tableName);

// The same two reads over the bytes of an Access file already in memory (fileName names it in messages).
Result<QStringList> mdbTableNames(const QByteArray& bytes, const QString& fileName);
Result<AnalysisTable> readMdbTable(const QByteArray& bytes, const QString& fileName, const QString& tableName);

// The ten values of a record for the transfer, or a Thai message when the table has fewer than ten fields.
Result<QStringList> transferValues(const AnalysisTable& table, int record);

}  // namespace velloq
