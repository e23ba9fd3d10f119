/*
 * Shows a grid of the current subject's objectives against the item categories, each cell giving
 * how many bank items carry that pair and a spin box for how many to draw, with row and column
 * totals kept up to date as counts change. onLoad gathers the categories and items and calls
 * fillGrid, which builds m_objectives, m_categories and m_stock with matching indices; countBox
 * and updateTotals read those three and the cell widgets, so they rely on fillGrid having run
 * first. draw turns the non-zero cells and an optional P band into requests, gets the selection
 * screen, has drawBlueprint pick items not already selected, and appends them there.
 */
#include "assembly/blueprint_screen.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <map>
#include <optional>

#include "assembly/item_selection_screen.h"
#include "assembly/selection_link.h"
#include "bank/categories.h"
#include "bank/exam_draws.h"
#include "platform/dialogs.h"
#include "platform/services.h"
#include "ui/named_widget.h"
#include "ui/screen_names.h"
#include "ui/shared_state.h"

namespace velloq {

using namespace Qt::StringLiterals;

namespace {

// The objective number an item carries, when it is a whole number.
std::optional<int> objectiveOf(const Item& item) {
    // A null or invalid value means the item belongs to no objective row.
    if (item.nonum.isNull() || !item.nonum.isValid()) return std::nullopt;
    bool ok = false;
    const double n = item.nonum.toString().trimmed().toDouble(&ok);
    // Only whole numbers count: " 4 " and "4.0" give 4, while "4.5" or text that is not a number
    // give nothing.
    if (!ok || n != static_cast<int>(n)) return std::nullopt;
    return static_cast<int>(n);
}

// Any valid value becomes the category text as it stands, untrimmed, so "A" and "A " would make
// two columns.
std::optional<QString> categoryOf(const Item& item) {
    if (item.ana_detail1.isNull() || !item.ana_detail1.isValid()) return std::nullopt;
    return item.ana_detail1.toString();
}

// Zero or a negative count shows the no-items text instead of a number.
QString stockText(int n) { return n > 0 ? u"มี %1 ข้อ"_s.arg(n) : u"ไม่มีข้อสอบ"_s; }

// One cell of the grid: the items the bank holds there, and a box for how many to draw.
class CountCell : public QWidget {
  public:
    // The stock is kept so showShortage can compare it with the requested count later.
    CountCell(int stock, QWidget* parent) : QWidget(parent), m_stockCount(stock) {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(6, 2, 6, 2);
        column->setSpacing(2);
        m_stock = named<QLabel>(u"stock"_s, this, stockText(stock));
        m_stock->setAlignment(Qt::AlignCenter);
        m_count = named<QSpinBox>(u"count"_s, this);
        // The 0 to 999 range matches the three-digit room fillGrid reserves in the count and total
        // columns.
        m_count->setRange(0, 999);
        m_count->setPrefix(u"สุ่ม "_s);
        m_count->setSuffix(u" ข้อ"_s);
        m_count->setAlignment(Qt::AlignCenter);
        column->addWidget(m_stock);
        column->addWidget(m_count);
    }
    QSpinBox* count() const { return m_count; }
    // Marks a request beyond what the bank holds.
    void showShortage() {
        // A request is short only when it exceeds the stock: with 4 items, asking for 4 is fine
        // and 5 turns the label red and bold.
        const bool short_ = m_count->value() > m_stockCount;
        m_stock->setText(short_ ? stockText(m_stockCount) + u" (ไม่พอ)"_s : stockText(m_stockCount));
        m_stock->setStyleSheet(short_ ? u"color: #b00020; font-weight: bold;"_s : QString());
    }

  private:
    int m_stockCount = 0;
    QLabel* m_stock = nullptr;
    QSpinBox* m_count = nullptr;
};

// Only enabled, so the number, name and total cells can be neither selected nor edited.
QTableWidgetItem* fixedItem(const QString& text, Qt::Alignment alignment = Qt::AlignCenter) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled);
    item->setTextAlignment(alignment);
    return item;
}

QString totalText(int stock, int requested) { return u"มี %1 ข้อ\nสุ่ม %2 ข้อ"_s.arg(stock).arg(requested); }

}  // namespace

BlueprintScreen::BlueprintScreen(AppContext& context) : Screen(context, screens::blueprint) {
    setWindowTitle(u"ตารางสุ่มข้อสอบตามจุดประสงค์และพฤติกรรม"_s);
    auto* central = new QWidget(this);
    setCentralWidget(central);
    auto* page = new QVBoxLayout(central);

    m_subject = named<QLabel>(u"Label1"_s, central);
    QFont heading = m_subject->font();
    heading.setBold(true);
    heading.setPointSizeF(heading.pointSizeF() * 1.2);
    m_subject->setFont(heading);
    page->addWidget(m_subject);
    auto* hint = new QLabel(
        u"ใส่จำนวนข้อที่ต้องการสุ่มในแต่ละช่อง (แถวคือจุดประสงค์ คอลัมน์คือพฤติกรรม) "
        u"ข้อที่เลือกไว้แล้วจะไม่ถูกสุ่มซ้ำ"_s,
        central);
    hint->setWordWrap(true);
    page->addWidget(hint);

    m_grid = named<QTableWidget>(u"MSFlexGrid1"_s, central);
    m_grid->verticalHeader()->hide();
    m_grid->setSelectionMode(QAbstractItemView::NoSelection);
    m_grid->setWordWrap(true);
    m_grid->setAlternatingRowColors(true);
    page->addWidget(m_grid, 1);

    auto* band = new QHBoxLayout;
    m_pLow = named<QLineEdit>(u"Text1"_s, central);
    m_pHigh = named<QLineEdit>(u"Text2"_s, central);
    for (QLineEdit* box : {m_pLow, m_pHigh}) {
        box->setMaximumWidth(80);
        box->setPlaceholderText(u"ไม่กำหนด"_s);
    }
    auto* lowLabel = new QLabel(u"ค่า P ตั้งแต่"_s, central);
    lowLabel->setBuddy(m_pLow);
    auto* highLabel = new QLabel(u"ถึง"_s, central);
    highLabel->setBuddy(m_pHigh);
    band->addWidget(lowLabel);
    band->addWidget(m_pLow);
    band->addWidget(highLabel);
    band->addWidget(m_pHigh);
    band->addWidget(new QLabel(u"(เว้นว่างไว้เมื่อไม่จำกัดค่า P)"_s, central));
    band->addStretch(1);
    page->addLayout(band);

    auto* buttons = new QHBoxLayout;
    auto* drawButton = named<QPushButton>(u"Command1"_s, central, u"สุ่มข้อสอบตามตาราง"_s);
    auto* closeButton = named<QPushButton>(u"Command2"_s, central, u"ปิดหน้าต่าง"_s);
    buttons->addStretch(1);
    buttons->addWidget(drawButton);
    buttons->addWidget(closeButton);
    page->addLayout(buttons);

    connect(drawButton, &QPushButton::clicked, this, &BlueprintScreen::draw);
    connect(closeButton, &QPushButton::clicked, this, &BlueprintScreen::close);
}

BlueprintScreen::~BlueprintScreen() = default;

// Categories come from the bank list first, duplicates dropped and its order kept; fillGrid then
// appends any further category found only on items.
void BlueprintScreen::onLoad() {
    m_subject->setText(u"วิชา %1"_s.arg(ctx().state->subject_code));
    Result<QStringList> listed = Categories(*ctx().bank).names();
    // On failure the grid keeps whatever it showed before.
    if (!listed) {
        ctx().dialogs->message(this, listed.message(), QString(), Dialogs::Icon::Critical);
        return;
    }
    m_categories.clear();
    for (const QString& c : listed.value())
        if (!m_categories.contains(c)) m_categories << c;
    const auto items = currentSubjectItems(*this);
    // Without items the grid still gets its headers and a totals row of zeros.
    fillGrid(items ? *items : std::vector<Item>{});
}

QSpinBox* BlueprintScreen::countBox(int objectiveRow, int category) const {
    // Guards the indices so callers outside the grid get nullptr instead of reading a missing
    // cell.
    if (objectiveRow < 0 || objectiveRow >= objectiveCount() || category < 0 || category >= categoryCount())
        return nullptr;
    // A cell that holds no CountCell also gives nullptr.
    auto* cell = dynamic_cast<CountCell*>(m_grid->cellWidget(objectiveRow, kFirstCategoryColumn + category));
    return cell ? cell->count() : nullptr;
}

void BlueprintScreen::fillGrid(const std::vector<Item>& items) {
    // Rows: the objectives the items carry, in number order, named by the first text given for each.
    std::map<int, QString> objectives;
    for (const Item& it : items) {
        const auto objective = objectiveOf(it);
        if (!objective) continue;
        // An item with blank objective text does not fix the name; the first non-blank text met
        // becomes it.
        QString& text = objectives[*objective];
        if (text.isEmpty()) text = it.objtext.toString().trimmed();
        // Categories are added during this pass so every item's category has a column before the
        // counts are made.
        if (const auto category = categoryOf(it); category && !m_categories.contains(*category))
            m_categories << *category;
    }
    m_objectives.clear();
    for (const auto& [number, text] : objectives) m_objectives.push_back(number);
    // m_stock is rebuilt with one row per objective and one column per category, all zero,
    // replacing any earlier load.
    m_stock.assign(m_objectives.size(), std::vector<int>(static_cast<size_t>(m_categories.size()), 0));
    for (const Item& it : items) {
        const auto objective = objectiveOf(it);
        const auto category = categoryOf(it);
        // Items lacking a category can still create an objective row above but add no stock.
        if (!objective || !category) continue;
        // The row is always found, as every whole-number objective was put in the map during the
        // first pass.
        const auto row = std::find(m_objectives.begin(), m_objectives.end(), *objective) - m_objectives.begin();
        // Example: two items with objective 3 and category X add 2 to the cell in 3's row and X's
        // column.
        ++m_stock[static_cast<size_t>(row)][static_cast<size_t>(m_categories.indexOf(*category))];
    }

    const int rows = objectiveCount();
    const int totalColumn = kFirstCategoryColumn + categoryCount();
    m_grid->clear();
    // One extra row and one extra column hold the totals.
    m_grid->setRowCount(rows + 1);
    m_grid->setColumnCount(totalColumn + 1);
    m_grid->setHorizontalHeaderLabels(QStringList{u"จุดประสงค์ที่"_s, u"ชื่อจุดประสงค์"_s} + m_categories +
                                      QStringList{u"รวม"_s});
    int r = 0;
    for (const auto& [number, text] : objectives) {
        m_grid->setItem(r, 0, fixedItem(QString::number(number)));
        m_grid->setItem(r, 1, fixedItem(text, Qt::AlignLeft | Qt::AlignVCenter));
        for (int c = 0; c < categoryCount(); ++c) {
            auto* cell = new CountCell(m_stock[static_cast<size_t>(r)][static_cast<size_t>(c)], m_grid);
            m_grid->setCellWidget(r, kFirstCategoryColumn + c, cell);
            // Each change re-marks that cell's shortage and recomputes every total.
            connect(cell->count(), &QSpinBox::valueChanged, this, [this, cell] {
                cell->showShortage();
                updateTotals();
            });
        }
        ++r;
    }
    m_grid->setItem(rows, 0, fixedItem(u"รวม"_s));
    // The totals caption spans the number and name columns.
    m_grid->setSpan(rows, 0, 1, 2);
    // Totals are written before the columns are sized so their text is measured too.
    updateTotals();

    m_grid->resizeColumnsToContents();
    // The objective name column stays between 160 and 320 pixels wide whatever its text.
    m_grid->setColumnWidth(1, std::clamp(m_grid->columnWidth(1), 160, 320));
    // The totals grow as the teacher types: room for three digits from the start.
    QFont bold = m_grid->font();
    bold.setBold(true);
    // The width is the bold second line of a total at 999 plus 16 pixels of padding, so counts up
    // to three digits never widen the columns.
    const int totalWidth = QFontMetrics(bold).horizontalAdvance(totalText(999, 999).section(u'\n', 1)) + 16;
    for (int c = kFirstCategoryColumn; c <= totalColumn; ++c)
        m_grid->setColumnWidth(c, std::max(m_grid->columnWidth(c), totalWidth));
    m_grid->resizeRowsToContents();
    // Large enough to show the whole table when it fits on the screen.
    int width = 2 * m_grid->frameWidth() + m_grid->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < m_grid->columnCount(); ++c) width += m_grid->columnWidth(c);
    int height = 2 * m_grid->frameWidth() + m_grid->horizontalHeader()->sizeHint().height();
    for (int row = 0; row < m_grid->rowCount(); ++row) height += m_grid->rowHeight(row);
    // Capped at 1100 by 560 so a large table scrolls instead of growing past the screen.
    m_grid->setMinimumSize(std::min(width, 1100), std::min(height, 560));
}

// Rebuilds every total from m_stock and the spin boxes. Example: a row with stocks 3 and 2 and
// counts 1 and 0 shows stock 5 and draw 1; the totals row sums each column the same way, and its
// last cell sums the whole grid.
void BlueprintScreen::updateTotals() {
    const int rows = objectiveCount();
    const int totalColumn = kFirstCategoryColumn + categoryCount();
    std::vector<int> columnStock(static_cast<size_t>(categoryCount()), 0), columnCount(columnStock.size(), 0);
    int allStock = 0, allCount = 0;
    for (int r = 0; r < rows; ++r) {
        int rowStock = 0, rowCount = 0;
        for (int c = 0; c < categoryCount(); ++c) {
            const int stock = m_stock[static_cast<size_t>(r)][static_cast<size_t>(c)];
            const int count = countBox(r, c)->value();
            rowStock += stock;
            rowCount += count;
            columnStock[static_cast<size_t>(c)] += stock;
            columnCount[static_cast<size_t>(c)] += count;
        }
        m_grid->setItem(r, totalColumn, fixedItem(totalText(rowStock, rowCount)));
        allStock += rowStock;
        allCount += rowCount;
    }
    for (int c = 0; c < categoryCount(); ++c)
        m_grid->setItem(rows, kFirstCategoryColumn + c,
                        fixedItem(totalText(columnStock[static_cast<size_t>(c)], columnCount[static_cast<size_t>(c)])));
    m_grid->setItem(rows, totalColumn, fixedItem(totalText(allStock, allCount)));
    // The total items are replaced on each update, so their bold font has to be set again every
    // time.
    QFont bold = m_grid->font();
    bold.setBold(true);
    for (int c = 0; c <= totalColumn; ++c)
        if (QTableWidgetItem* item = m_grid->item(rows, c)) item->setFont(bold);
    for (int r = 0; r < rows; ++r) m_grid->item(r, totalColumn)->setFont(bold);
}

void BlueprintScreen::draw() {
    // The P band: both boxes empty for none; one empty box leaves that side open.
    std::optional<StatBand> band;
    if (!m_pLow->text().trimmed().isEmpty() || !m_pHigh->text().trimmed().isEmpty()) {
        StatBand b;
        // Each box is paired with the band field it fills; an empty box is skipped and leaves that
        // field at its StatBand default.
        const std::pair<QLineEdit*, double*> bounds[] = {{m_pLow, &b.low}, {m_pHigh, &b.high}};
        for (const auto& [box, value] : bounds) {
            if (box->text().trimmed().isEmpty()) continue;
            bool ok = false;
            *value = box->text().trimmed().toDouble(&ok);
            if (!ok) {
                ctx().dialogs->message(this, u"ค่า P ต้องเป็นตัวเลข เช่น 0.20 (ที่พิมพ์ไว้คือ \"%1\")"_s.arg(box->text()),
                                       QString(), Dialogs::Icon::Warning);
                return;
            }
        }
        // Checked only after both given sides have been parsed.
        if (b.low > b.high) {
            ctx().dialogs->message(this, u"ค่า P ตั้งแต่ ต้องไม่มากกว่าค่า P ถึง"_s, QString(), Dialogs::Icon::Warning);
            return;
        }
        band = b;
    }

    // Cells are gathered row by row, then by category, each non-zero cell giving one request that
    // carries the same band.
    std::vector<BlueprintCell> cells;
    int requested = 0;
    for (int r = 0; r < objectiveCount(); ++r)
        for (int c = 0; c < categoryCount(); ++c)
            if (const int count = countBox(r, c)->value(); count > 0) {
                cells.push_back({m_objectives[static_cast<size_t>(r)], m_categories[c], count, band});
                requested += count;
            }
    if (cells.empty()) {
        ctx().dialogs->message(this, u"ยังไม่ได้ใส่จำนวนข้อที่ต้องการสุ่มในตาราง"_s, QString(), Dialogs::Icon::Information);
        return;
    }
    // The selection screen is obtained before drawing so its already selected numbers can be
    // excluded; when none is returned nothing is drawn.
    ItemSelectionScreen* selection = openSelectionScreen(*this);
    if (!selection) return;
    const auto items = currentSubjectItems(*this);
    if (!items) return;
    const BlueprintDraw drawn = drawBlueprint(*items, selection->selectedNumbers(), cells, *ctx().random);
    // Drawn numbers are appended even when some cells fell short.
    if (!drawn.numbers.isEmpty()) selection->appendSelected(drawn.numbers);
    if (drawn.shortfalls.empty()) {
        ctx().dialogs->message(this, u"สุ่มข้อสอบตามตารางได้ครบ เพิ่มข้อสอบ %1 ข้อ"_s.arg(drawn.numbers.size()), QString(),
                               Dialogs::Icon::Information);
        return;
    }
    // The warning gives how many were drawn against the total requested, followed by
    // drawBlueprint's account of the short cells.
    ctx().dialogs->message(
        this,
        u"สุ่มได้ %1 ข้อ จากที่ต้องการ %2 ข้อ ช่องที่มีข้อสอบไม่พอ:\n"_s.arg(drawn.numbers.size()).arg(requested) + drawn.message,
        QString(), Dialogs::Icon::Warning);
}

}  // namespace velloq
