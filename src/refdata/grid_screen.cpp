/*
 * Builds a table view over a RecordSetModel for one table, with a row of buttons under it. Every
 * action that moves away from the current row goes through leaveGrid, so a pending row edit is
 * submitted first; this covers reloading, adding, deleting and closing. onLoad opens the record
 * set with the given row order and hands it to the model with the field list; reload, which
 * onActivate calls, re-reads only once a record set is present. Rows the model rejects come back
 * through its rowRejected signal and are shown as warnings. Subclasses add to the layout through
 * body, buttons and addButton after this constructor has built them.
 */
#include "refdata/grid_screen.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "ui/record_set_model.h"
#include "platform/dialogs.h"
#include "store/database.h"
#include "store/record_set.h"

namespace velloq {

GridScreen::GridScreen(AppContext& context, const QString& formName, const QString& table, const QStringList& fields,
                       const QStringList& orderBy)
    : Screen(context, formName), m_table(table), m_fields(fields), m_orderBy(orderBy) {
    auto* central = new QWidget(this);
    m_body = new QVBoxLayout(central);
    m_grid = new QTableView(central);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    // Single-cell selection means the current index is the one row that deleteRow and currentRow
    // read.
    m_grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Besides double-click and the edit key, any typed key starts an edit, so typing over a cell
    // replaces its text directly.
    m_grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_model = new RecordSetModel(this);
    m_grid->setModel(m_model);
    m_model->followView(m_grid);
    // The row number the signal carries is not used; only the message is shown.
    connect(m_model, &RecordSetModel::rowRejected, this, &GridScreen::showRejection);
    m_body->addWidget(m_grid, 1);
    m_buttons = new QHBoxLayout;
    m_body->addLayout(m_buttons);
    connect(addButton(QStringLiteral("เพิ่มแถว"), "cmdAddRow", QStringLiteral("เพิ่มแถวใหม่ท้ายตาราง")),
            &QPushButton::clicked, this, &GridScreen::addRow);
    connect(addButton(QStringLiteral("ลบแถว"), "cmdDeleteRow", QStringLiteral("ลบแถวที่เลือกไว้")), &QPushButton::clicked,
            this, &GridScreen::deleteRow);
    // The stretch follows the two built-in buttons, so buttons that subclasses add later with
    // addButton are appended after it, at the right end of the row.
    m_buttons->addStretch(1);
    setCentralWidget(central);
    setMinimumSize(640, 420);
}

QPushButton* GridScreen::addButton(const QString& caption, const char* name, const QString& toolTip) {
    // The central widget is not set yet while the constructor adds its own buttons, so they start
    // parented to the screen; adding them to the layout reparents them to the layout's widget.
    auto* button = new QPushButton(caption, centralWidget() ? centralWidget() : this);
    button->setObjectName(QLatin1String(name));
    if (!toolTip.isEmpty()) button->setToolTip(toolTip);
    m_buttons->addWidget(button);
    return button;
}

void GridScreen::onLoad() {
    // No filter is passed; an empty m_orderBy leaves the rows in table order.
    auto rs = ctx().db->openTable(m_table, {}, m_orderBy);
    // On failure the model gets no record set, so a later reload returns early instead of
    // re-reading.
    if (!rs) {
        ctx().dialogs->message(this, rs.message(), QString(), Dialogs::Icon::Critical);
        return;
    }
    m_model->setRecordSet(std::move(rs.value()), m_fields);
    m_grid->resizeColumnsToContents();
}

void GridScreen::onActivate() { reload(); }

void GridScreen::reload() {
    leaveGrid();
    if (!m_model->recordSet()) return;
    if (Status s = m_model->reload(); !s) ctx().dialogs->message(this, s.message(), QString(), Dialogs::Icon::Critical);
}

bool GridScreen::leaveGrid() {
    // Clearing the current cell closes an open editor, which hands its text to the model first.
    m_grid->setCurrentIndex(QModelIndex());
    // Callers use this result to abort a move, add or delete when the pending row was refused.
    return m_model->submitPending();
}

void GridScreen::goToRow(int row) {
    // Out-of-range rows are ignored, including -1 from goToRow(rowCount() - 1) on an empty grid.
    if (row < 0 || row >= m_model->rowCount()) return;
    // Keeps the caret's column; with no current cell column() is -1, and max turns it into column
    // 0.
    const QModelIndex cell = m_model->index(row, std::max(0, m_grid->currentIndex().column()));
    m_grid->setCurrentIndex(cell);
    m_grid->scrollTo(cell);
}

void GridScreen::addRow() {
    // If the pending row is refused, no row is added and the caret stays where it was.
    if (!leaveGrid()) return;
    const int row = m_model->appendRow();
    if (row < 0) return;
    // Scans from the left for the first editable column; with column 0 read-only and column 1
    // editable, the caret lands in column 1.
    int column = 0;
    while (column < m_model->columnCount() && !(m_model->flags(m_model->index(row, column)) & Qt::ItemIsEditable))
        ++column;
    const QModelIndex cell = m_model->index(row, column);
    m_grid->setCurrentIndex(cell);
    m_grid->scrollTo(cell);
    m_grid->setFocus();
}

int GridScreen::currentRow() const { return m_grid->currentIndex().row(); }

void GridScreen::deleteRow() {
    const int row = m_grid->currentIndex().row();
    if (row < 0) {
        ctx().dialogs->message(this, QStringLiteral("กรุณาเลือกแถวที่ต้องการลบก่อน"));
        return;
    }
    // The question shows the row 1-based with its non-empty cells joined by two spaces; row 0
    // holding "12" and "A" reads as row 1 with "12  A".
    QStringList shown;
    for (int c = 0; c < m_model->columnCount(); ++c) {
        const QString v = m_model->data(m_model->index(row, c)).toString();
        if (!v.isEmpty()) shown << v;
    }
    const QString question = QStringLiteral("ต้องการลบแถวที่ %1 ออกจากฐานข้อมูลหรือไม่\n%2")
                                 .arg(QString::number(row + 1), shown.join(QStringLiteral("  ")));
    if (!ctx().dialogs->question(this, question, QStringLiteral("ลบแถว"))) return;
    // A failure that carries an empty message shows nothing.
    if (Status s = m_model->deleteRow(row); !s && !s.message().isEmpty())
        ctx().dialogs->message(this, s.message(), QString(), Dialogs::Icon::Critical);
    // The caret stays at the same index, which is now the next row, or moves to the new last row;
    // deleting row 4 of 5 leaves 4 rows and min(4, 3) gives 3.
    goToRow(std::min(row, m_model->rowCount() - 1));
}

void GridScreen::showRejection(int, const QString& message) {
    ctx().dialogs->message(this, message, QString(), Dialogs::Icon::Warning);
}

void GridScreen::closeEvent(QCloseEvent* event) {
    // The result is ignored, so a refused row does not stop the window from closing.
    leaveGrid();
    Screen::closeEvent(event);
}

}  // namespace velloq
