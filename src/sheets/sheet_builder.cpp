/*
 * Collects one sheet's cells for the readers. It fails with a message naming the bound as soon as
 * rows, columns, stored cell slots or total characters pass their limits; finish() hands the sheet
 * over.
 */
#include "sheets/sheet_builder.h"

#include <cmath>

#include "sheets/workbook_messages.h"

namespace velloq {

SheetBuilder::SheetBuilder(QString fileName, QString sheetName) : m_fileName(std::move(fileName)) {
    m_sheet.name = std::move(sheetName);
}

Status SheetBuilder::setCell(qint64 row, qint64 column, const QString& text) {
    // Empty text returns before the bounds checks, so an empty field far out never fails.
    if (text.isEmpty()) return Status::ok();
    if (row < 0 || row >= MaxRows) return tooLarge(workbookmsg::moreRowsThan(MaxRows));
    if (column < 0 || column >= MaxColumns) return tooLarge(workbookmsg::moreColumnsThan(MaxColumns));

    auto& rows = m_sheet.rows;
    if (row >= qint64(rows.size())) rows.resize(size_t(row) + 1);
    QStringList& cells = rows[size_t(row)];
    if (column >= cells.size()) {
        // Every slot the row grows by is counted: a first cell at column 5 adds 6.
        m_cells += column + 1 - cells.size();
        if (m_cells > MaxCells) return tooLarge(workbookmsg::moreCellsThan(MaxCells));
        cells.resize(column + 1);
    }
    // Overwriting a cell counts only the difference in length.
    m_chars += text.size() - cells[column].size();
    if (m_chars > MaxTextChars) return tooLarge(workbookmsg::moreTextThan(MaxTextChars));
    cells[column] = text;
    return Status::ok();
}

Sheet SheetBuilder::finish() {
    // Trailing empty rows, such as blank lines at the end of a CSV file, are dropped; empty rows
    // in between are kept.
    auto& rows = m_sheet.rows;
    while (!rows.empty() && rows.back().isEmpty()) rows.pop_back();
    m_cells = 0;
    m_chars = 0;
    return std::move(m_sheet);
}

Status SheetBuilder::tooLarge(const QString& detail) const {
    return Status::error(workbookmsg::sheetTooLarge(m_fileName, m_sheet.name, detail));
}

// For example, 12.0 gives 12, 0.1 gives 0.1, and 1e20 lies beyond 2^53 and gives 1e+20.
QString numberText(double value) {
    // Whole numbers up to 2^53 are exact in a double; print them as integers so codes keep all their digits.
    if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) <= 9007199254740992.0)
        return QString::number(qint64(value));
    return QString::number(value, 'g', 15);
}

}  // namespace velloq
