#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

#include "platform/result.h"

namespace velloq {

// One sheet of a workbook, every cell as text.
//
// rows[i] is row i + 1 of the sheet as the spreadsheet program numbers it (the heading row, when there is one, is
// rows[0]). A row holds its cells from column A up to its last non-empty cell: cells missing between two filled
// cells are empty strings, and rows end at different lengths, so read cells with QStringList::value(). Empty rows
// inside the sheet are kept as empty lists; empty rows after the last filled row are not.
//
// Cell text: text as written; whole numbers without a decimal part ("12", not "12.0"), other numbers with up to 15
// significant digits ("12.5"); booleans "TRUE"/"FALSE"; error values as shown ("#N/A"); dates of .xls files as
// "YYYY-MM-DD" (and "YYYY-MM-DD hh:mm:ss", "hh:mm:ss"); dates of .xlsx files as their day numbers.
struct Sheet {
    QString name;
    std::vector<QStringList> rows;
};

// Told how far a read has come: done out of total (units are the reader's own: bytes or rows; done <= total).
// Return false to stop the read; it then fails with a message saying it was stopped.
using ReadProgress = std::function<bool(qint64 done, qint64 total)>;

// The kinds of workbook the readers understand. The kind is decided by the file's first bytes (a compound file or
// an old BIFF stream is .xls, a zip package is .xlsx), otherwise by its extension (.csv, .txt).
enum class WorkbookFormat { Xls, Xlsx, Csv };

// The sheet names of the workbook at path, in workbook order. A CSV file has one sheet named after the file's base
// name ("roster" for "roster.csv"). Fails with a Thai message for a missing, unreadable, empty, damaged or unknown
// file.
Result<QStringList> workbookSheetNames(const QString& path);

// Reads one sheet. sheetName is matched as typed, without a trailing "$" ("Sheet1$" finds "Sheet1"), with surrounding
// blanks ignored, and without regard to letter case when no exact match exists. A CSV file has a single table, so any
// name (even an empty one) reads it. Fails with a Thai message saying what and where: the file, the sheet (and the
// sheets the workbook has when the name matches none), the row or cell.
Result<Sheet> readWorkbookSheet(const QString& path, const QString& sheetName, const ReadProgress& progress = {});

// The position of typedName in sheetNames by the matching rule above, or -1.
int findSheet(const QStringList& sheetNames, const QString& typedName);

}  // namespace velloq
