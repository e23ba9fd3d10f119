#pragma once

#include <QString>
#include <QStringList>

class QAbstractItemModel;
class QTableView;

namespace velloq::test {

// Types text into a cell of a grid as a user does: the cell becomes current, its editor opens, the text is typed
// (ASCII by keys, other text put in the editor) and Enter closes the editor. The grid stays on the row.
void typeInCell(QTableView* grid, int row, int column, const QString& text);
// Leaves the current row with the arrow keys: down, or up from the last row.
void leaveRow(QTableView* grid);
// The texts of a model row.
QStringList rowTexts(const QAbstractItemModel* model, int row);

}  // namespace velloq::test
