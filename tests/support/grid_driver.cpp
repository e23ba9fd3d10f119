#include "grid_driver.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QTableView>
#include <QtTest>

namespace velloq::test {

void typeInCell(QTableView* grid, int row, int column, const QString& text) {
    const QModelIndex cell = grid->model()->index(row, column);
    QVERIFY2(cell.isValid(), "no such cell");
    grid->setFocus();
    grid->setCurrentIndex(cell);
    grid->edit(cell);
    auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(cell));
    QVERIFY2(editor, "the cell opens no editor");
    editor->selectAll();
    bool ascii = true;
    for (QChar c : text) ascii = ascii && c.unicode() < 128;
    if (ascii && !text.isEmpty()) {
        QTest::keyClicks(editor, text);
    } else {
        editor->setText(text);  // the test keyboard types only ASCII
    }
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();  // the editor hands its text over after the key press, as for a user
}

void leaveRow(QTableView* grid) {
    if (grid->model()->rowCount() < 2) {  // nowhere to go: the caret leaves the grid
        grid->setCurrentIndex(QModelIndex());
        return;
    }
    const bool last = grid->currentIndex().row() == grid->model()->rowCount() - 1;
    grid->setFocus();
    QTest::keyClick(grid, last ? Qt::Key_Up : Qt::Key_Down);
}

QStringList rowTexts(const QAbstractItemModel* model, int row) {
    QStringList out;
    for (int c = 0; c < model->columnCount(); ++c) out << model->index(row, c).data().toString();
    return out;
}

}  // namespace velloq::test
