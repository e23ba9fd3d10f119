#pragma once

#include <QHeaderView>
#include <QTableWidget>

namespace velloq {

// Widths the result screens give in twips, on a screen of 96 dots per inch (15 twips a pixel).
inline int twipsToPixels(int twips) { return (twips + 7) / 15; }

// A grid of text cells as the result screens show it: no row or column headings of its own (its first row is its
// heading when it has one), read-only cells.
inline void setUpTextGrid(QTableWidget* grid) {
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setWordWrap(false);
}

// The cell's text, set whether the cell had an item or not.
inline void setCellText(QTableWidget* grid, int row, int column, const QString& text) {
    if (QTableWidgetItem* item = grid->item(row, column))
        item->setText(text);
    else
        grid->setItem(row, column, new QTableWidgetItem(text));
}

}  // namespace velloq
