#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

#include "platform/result.h"

namespace velloq {

// The kinds of file the listed results are exported to, for the school's records.
enum class ExportFormat { Xlsx, Csv };

// The rows as CSV text a spreadsheet opens with Thai intact: UTF-8 with a byte-order mark, every field in double
// quotes (quotes inside doubled), lines ending in CR LF.
QByteArray csvText(const std::vector<QStringList>& rows);

// Writes the rows (the first one the heading) to `path` whole, as .xlsx or .csv.
Status exportRows(const QString& path, ExportFormat format, const std::vector<QStringList>& rows);

}  // namespace velloq
