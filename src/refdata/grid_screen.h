#pragma once

#include <QStringList>

#include "ui/screen.h"

class QHBoxLayout;
class QPushButton;
class QTableView;
class QVBoxLayout;

namespace velloq {

class RecordSetModel;

// A screen that edits one table of the store in a grid: cells are edited in place and a row's edits are stored
// when the grid leaves the row; rows are added at the end and deleted after a question. The record set is opened
// when the screen loads and re-read each time it becomes the active screen.
class GridScreen : public Screen {
    Q_OBJECT

  public:
    void onLoad() override;
    void onActivate() override;

    QTableView* grid() const { return m_grid; }
    RecordSetModel* model() const { return m_model; }

    // Adds an empty row at the end of the grid and puts the caret in its first editable cell.
    void addRow();
    // Asks, then deletes the grid's current row.
    virtual void deleteRow();
    // Leaves the grid, storing the row being edited. False when the row was refused (it is then as it was).
    bool leaveGrid();
    // Re-reads the table (edits not yet stored are stored first).
    void reload();
    // Makes the row current and shows it.
    void goToRow(int row);
    // The row the grid's caret is in (-1 when none).
    int currentRow() const;

  protected:
    // fields: the table's fields shown, in order; orderBy: the order of the rows (table order when empty).
    GridScreen(AppContext& context, const QString& formName, const QString& table, const QStringList& fields,
               const QStringList& orderBy = {});

    // The screen's layout: content above the grid (legends), the grid, and a row of buttons under it that already
    // holds the add and delete buttons; subclasses add their own.
    QVBoxLayout* body() const { return m_body; }
    QHBoxLayout* buttons() const { return m_buttons; }
    QPushButton* addButton(const QString& caption, const char* name, const QString& toolTip = QString());

    void closeEvent(QCloseEvent* event) override;

  private:
    void showRejection(int row, const QString& message);

    QString m_table;
    QStringList m_fields;
    QStringList m_orderBy;
    QTableView* m_grid;
    RecordSetModel* m_model;
    QVBoxLayout* m_body;
    QHBoxLayout* m_buttons;
};

}  // namespace velloq
