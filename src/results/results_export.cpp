/*
 * Turns the listed result rows into an export file: either CSV text built here and written whole
 * through an atomic write, or a one-sheet workbook with fixed column widths passed to the xlsx
 * writer.
 */
#include "results/results_export.h"

#include "platform/safe_file.h"
#include "sheets/xlsx_writer.h"

namespace velloq {

QByteArray csvText(const std::vector<QStringList>& rows) {
    QString text;
    for (const QStringList& row : rows) {
        QStringList quoted;
        // A field a"b is written as "a""b".
        for (const QString& field : row) quoted << u'"' + QString(field).replace(u'"', QStringLiteral("\"\"")) + u'"';
        text += quoted.join(u',') + QStringLiteral("\r\n");
    }
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

Status exportRows(const QString& path, ExportFormat format, const std::vector<QStringList>& rows) {
    if (format == ExportFormat::Csv) return writeFileAtomically(path, csvText(rows));
    XlsxSheet sheet;
    sheet.name = QStringLiteral("ผลสอบ");
    sheet.rows = rows;
    sheet.columnWidths = {10, 12, 26, 8, 12, 16, 12, 10, 10, 14, 12, 40};
    return writeXlsx(path, sheet);
}

}  // namespace velloq
