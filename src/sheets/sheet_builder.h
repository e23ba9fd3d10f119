#pragma once

#include <QString>

#include "platform/result.h"
#include "sheets/workbook.h"

namespace velloq {

// Collects the cells of one sheet as a reader finds them, in any order, and keeps the sheet within fixed bounds so
// that a hostile file cannot make the program allocate without limit.
class SheetBuilder {
public:
    static constexpr qint64 MaxRows = 1048576;           // the most a spreadsheet program itself allows
    static constexpr qint64 MaxColumns = 16384;          // likewise (column XFD)
    static constexpr qint64 MaxCells = 4000000;          // stored cells, the empty ones between filled cells included
    static constexpr qint64 MaxTextChars = 32 * 1024 * 1024;

    SheetBuilder(QString fileName, QString sheetName);

    // Puts text into the cell at row, column (both from 0). Empty text stores nothing. Fails when the sheet would
    // pass one of the bounds above.
    Status setCell(qint64 row, qint64 column, const QString& text);

    const QString& sheetName() const { return m_sheet.name; }
    const QString& fileName() const { return m_fileName; }

    // The sheet, without empty rows at its end.
    Sheet finish();

private:
    Status tooLarge(const QString& detail) const;

    QString m_fileName;
    Sheet m_sheet;
    qint64 m_cells = 0;
    qint64 m_chars = 0;
};

// A cell's number as text: whole numbers without a decimal part ("12"), others with up to 15 significant digits.
QString numberText(double value);

}  // namespace velloq
