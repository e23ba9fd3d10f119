#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

#include "platform/result.h"

namespace velloq {

// A workbook of one sheet as an .xlsx package: every cell an inline string (Thai text as it is), rows from the
// first row of the sheet, columns from A. Empty texts leave their cells out. The first row is shown bold (a
// heading), and columns may be given widths in characters.
struct XlsxSheet {
    QString name;  // the sheet's name (at most 31 characters are kept; []:*?/\ become _)
    std::vector<QStringList> rows;
    QList<double> columnWidths;  // per column from A, in characters; empty: the spreadsheet's default
    bool boldFirstRow = true;
};

// The package's bytes; an error when the zip library fails.
Result<QByteArray> xlsxBytes(const XlsxSheet& sheet);

// Writes the package to `path` through the atomic writer.
Status writeXlsx(const QString& path, const XlsxSheet& sheet);

}  // namespace velloq
