/*
 * Lets the user pick a table from an item-analysis file, step through its records in a read-only
 * grid, and copy the current record's values into the boxes of the add-item or the edit-item
 * screen. The file path comes from the settings in onLoad and may be replaced by chooseFile.
 * chooseTable opens the table chooser, which leaves the chosen name in the shared state
 * `analysis_table`. loadTable reads that table into m_table and sets m_position to 0. nextRecord
 * and previousRecord move m_position between 0 and the record count, and showPosition mirrors it
 * in the record box and the grid's selection. transfer needs a loaded table and an open target
 * screen, and it finds every target box before writing any.
 */
#include "exchange/statistics_transfer_screen.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "bank/statistics_transfer.h"
#include "platform/dialogs.h"
#include "platform/settings.h"
#include "richtext/rich_text_box.h"
#include "ui/named_widget.h"
#include "ui/screen_host.h"
#include "ui/screen_names.h"
#include "ui/shared_state.h"

namespace velloq {

using namespace Qt::StringLiterals;

namespace {

// The choice boxes of the item screens (choices 1 … 5) and the box that shows the correct answer.
const char* const kChoiceBoxes[] = {"RichTextBox2", "RichTextBox3", "RichTextBox4", "RichTextBox5", "RichTextBox7"};
// Index k − 1 of kChoiceBoxes belongs to choice k; correctChoices relies on that order when it
// compares each choice box with this answer box.
const char* const kAnswerBox = "RichTextBox6";

}  // namespace

StatisticsTransferScreen::StatisticsTransferScreen(AppContext& context) : Screen(context, screens::statisticsTransfer) {
    setWindowTitle(u"โอนข้อมูล"_s);
    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);

    auto* source = new QHBoxLayout;
    m_mdb = named<QRadioButton>(u"Option2"_s, central, u"MDB"_s);
    m_file = named<QLabel>(u"Label2"_s, central);
    m_file->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QPushButton* file = named<QPushButton>(u"Command5"_s, central, u"เลือกแฟ้ม..."_s);
    file->setToolTip(u"เลือกแฟ้มผลการวิเคราะห์ข้อสอบ (.mdb, .xlsx, .csv)"_s);
    source->addWidget(m_mdb);
    source->addWidget(m_file, 1);
    source->addWidget(file);
    column->addLayout(source);

    auto* boxes = new QGridLayout;
    m_tableName = withToolTip(named<QLineEdit>(u"Text1"_s, central), u"ชื่อตาราง"_s);
    // Both boxes only report state: loadTable sets the table name and showPosition sets the record
    // number.
    m_tableName->setReadOnly(true);
    m_recordNo = withToolTip(named<QLineEdit>(u"Text2"_s, central), u"ระเบียนที่"_s);
    m_recordNo->setReadOnly(true);
    m_recordNo->setMaximumWidth(80);
    boxes->addWidget(named<QLabel>(u"Label1"_s, central, u"ตาราง"_s), 0, 0);
    boxes->addWidget(m_tableName, 0, 1);
    boxes->addWidget(named<QLabel>(u"Label3"_s, central, u"ระเบียนที่"_s), 0, 2);
    boxes->addWidget(m_recordNo, 0, 3);
    boxes->setColumnStretch(1, 1);
    column->addLayout(boxes);

    m_grid = named<QTableWidget>(u"DBGrid1"_s, central);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // The grid stays hidden until chooseTable or loadTable shows it.
    m_grid->setVisible(false);
    column->addWidget(m_grid, 1);

    auto* buttons = new QHBoxLayout;
    QPushButton* load = named<QPushButton>(u"Command1"_s, central, u"เปิดตาราง"_s);
    QPushButton* previous = named<QPushButton>(u"Command4"_s, central, u"ก่อนหน้า"_s);
    QPushButton* next = named<QPushButton>(u"Command3"_s, central, u"ถัดไป"_s);
    QPushButton* transfer = named<QPushButton>(u"Command2"_s, central, u"โอนข้อมูล"_s);
    for (QPushButton* b : {load, previous, next, transfer}) buttons->addWidget(b);
    column->addLayout(buttons);
    setCentralWidget(central);

    // Clicking the radio button opens the chooser every time, even when the button is already
    // checked.
    connect(m_mdb, &QRadioButton::clicked, this, &StatisticsTransferScreen::chooseTable);
    connect(file, &QPushButton::clicked, this, &StatisticsTransferScreen::chooseFile);
    connect(load, &QPushButton::clicked, this, &StatisticsTransferScreen::loadTable);
    connect(previous, &QPushButton::clicked, this, &StatisticsTransferScreen::previousRecord);
    connect(next, &QPushButton::clicked, this, &StatisticsTransferScreen::nextRecord);
    connect(transfer, &QPushButton::clicked, this, &StatisticsTransferScreen::transfer);
    setMinimumSize(720, 460);
}

void StatisticsTransferScreen::onLoad() {
    // With no settings the path is empty until the user picks a file with chooseFile.
    m_path = ctx().settings ? ctx().settings->analysisDatabase : QString();
    m_file->setText(m_path);
}

void StatisticsTransferScreen::onActivate() {
    raise();
    activateWindow();
}

void StatisticsTransferScreen::warn(const QString& text) {
    ctx().dialogs->message(this, text, windowTitle(), Dialogs::Icon::Warning);
}

void StatisticsTransferScreen::chooseTable() {
    m_mdb->setChecked(true);
    m_grid->setVisible(true);
    // If the host doesn't know the chooser screen, only the grid is shown. The chooser reads its
    // file from databasePath() on this screen.
    if (ctx().host && ctx().host->knows(screens::analysisTables)) ctx().host->showOver(screens::analysisTables, this);
}

void StatisticsTransferScreen::chooseFile() {
    const QString folder = QFileInfo(m_path).absolutePath();
    const QString chosen =
        ctx().dialogs->openFile(this, u"เลือกแฟ้มผลการวิเคราะห์ข้อสอบ"_s,
                                u"ผลการวิเคราะห์ข้อสอบ (*.mdb *.accdb *.xlsx *.xls *.csv);;ทุกแฟ้ม (*)"_s, folder);
    // A cancelled dialog leaves the current path and the chosen table as they were.
    if (chosen.isEmpty()) return;
    m_path = chosen;
    m_file->setText(m_path);
    // The stored table name belonged to the previous file, so it is cleared. loadTable then
    // refuses to run until a table of the new file is chosen.
    ctx().state->analysis_table.clear();
    chooseTable();
}

void StatisticsTransferScreen::loadTable() {
    const QString name = ctx().state->analysis_table;
    if (name.isEmpty()) {
        warn(u"ยังไม่ได้เลือกตาราง กรุณาคลิก MDB แล้วเลือกตารางก่อน"_s);
        return;
    }
    // On failure only a warning is shown; the previously loaded table, the grid and the position
    // stay as they were.
    Result<AnalysisTable> read = readAnalysisTable(m_path, name);
    if (!read) {
        warn(read.message());
        return;
    }
    m_tableName->setText(name);
    m_table = std::move(read).value();
    m_grid->setVisible(true);
    m_grid->clear();
    // The column count follows fieldCount, not the number of names. Missing headings are filled
    // with their column index: fieldCount 4 with names "R", "P" gives the headings R, P, 2, 3.
    m_grid->setColumnCount(m_table->fieldCount);
    m_grid->setRowCount(static_cast<int>(m_table->records.size()));
    QStringList headings = m_table->fieldNames;
    while (headings.size() < m_table->fieldCount) headings << QString::number(headings.size());
    m_grid->setHorizontalHeaderLabels(headings);
    for (int r = 0; r < m_grid->rowCount(); ++r)
        for (int c = 0; c < m_table->fieldCount; ++c)
            m_grid->setItem(r, c, new QTableWidgetItem(m_table->records[static_cast<size_t>(r)].value(c)));
    m_grid->resizeColumnsToContents();
    // m_position is −1 until a table has been loaded; each load restarts at the first record.
    m_position = 0;
    showPosition();
}

void StatisticsTransferScreen::showPosition() {
    // The record box shows a 1-based number, including at the end position. With 3 records and
    // m_position 3 it shows "4" and no row is selected. An empty table shows "1" with no
    // selection.
    m_recordNo->setText(QString::number(m_position + 1));
    const int count = m_table ? static_cast<int>(m_table->records.size()) : 0;
    if (m_position >= 0 && m_position < count) {
        m_grid->selectRow(m_position);
        m_grid->scrollToItem(m_grid->item(m_position, 0));
    } else {
        m_grid->clearSelection();
    }
}

void StatisticsTransferScreen::nextRecord() {
    if (!m_table) {
        warn(u"ยังไม่ได้เปิดตาราง กรุณาเลือกตารางแล้วคลิก \"เปิดตาราง\" ก่อน"_s);
        return;
    }
    const int count = static_cast<int>(m_table->records.size());
    // m_position may reach count, one past the last record, but never go beyond it. With 3 records
    // the reachable positions are 0, 1, 2 and 3.
    if (m_position >= count) {
        warn(u"อยู่ท้ายตาราง \"%1\" แล้ว ไม่มีระเบียนถัดไป"_s.arg(m_table->name));
        return;
    }
    ++m_position;  // one past the last record is the end of the table: nothing to transfer there
    showPosition();
}

void StatisticsTransferScreen::previousRecord() {
    if (!m_table) {
        warn(u"ยังไม่ได้เปิดตาราง กรุณาเลือกตารางแล้วคลิก \"เปิดตาราง\" ก่อน"_s);
        return;
    }
    if (m_position <= 0) {
        warn(u"อยู่ต้นตาราง \"%1\" แล้ว ไม่มีระเบียนก่อนหน้า"_s.arg(m_table->name));
        return;
    }
    --m_position;
    showPosition();
}

// The add screen marks correct choices with its radio buttons Option1 … Option5. The edit screen's
// choices are found by comparing RTF content with the answer box, so several choices with
// identical content all count as correct. Choice numbers are returned in ascending order.
std::vector<int> StatisticsTransferScreen::correctChoices(Screen* target, bool forAdd) const {
    std::vector<int> choices;
    if (forAdd) {
        for (int k = 1; k <= 5; ++k) {
            auto* option = target->findChild<QRadioButton*>(u"Option%1"_s.arg(k));
            if (option && option->isChecked()) choices.push_back(k);
        }
        return choices;
    }
    // The edit screen keeps the correct answer as a copy of the correct choice's content.
    auto* answer = target->findChild<RichTextBox*>(QLatin1String(kAnswerBox));
    // An answer box that is missing or holds only whitespace yields no correct choice, so empty
    // choice boxes are never matched against an empty answer.
    if (!answer || answer->toPlainText().trimmed().isEmpty()) return choices;
    const QByteArray answerRtf = answer->textRtf();
    for (int k = 1; k <= 5; ++k) {
        auto* box = target->findChild<RichTextBox*>(QLatin1String(kChoiceBoxes[k - 1]));
        if (box && box->textRtf() == answerRtf) choices.push_back(k);
    }
    return choices;
}

void StatisticsTransferScreen::transfer() {
    if (!m_table) {
        warn(u"ยังไม่ได้เปิดตาราง กรุณาเลือกตารางแล้วคลิก \"เปิดตาราง\" ก่อนโอนข้อมูล"_s);
        return;
    }
    // transferValues decides whether the current position holds a record. If it fails, its message
    // is shown and nothing is written.
    Result<QStringList> values = transferValues(*m_table, m_position);
    if (!values) {
        warn(values.message());
        return;
    }
    // The shared flag selects which item screen receives the values and how correctChoices reads
    // that screen.
    const bool forAdd = ctx().state->stats_import_for_add;
    // The target is looked up through the host; with no host, or when that screen is not found,
    // the user is warned and nothing is written.
    Screen* target = ctx().host ? ctx().host->find(forAdd ? screens::addItem : screens::editItem) : nullptr;
    if (!target) {
        warn(forAdd ? u"ไม่ได้เปิดหน้าจอเพิ่มข้อสอบไว้ จึงโอนข้อมูลไม่ได้"_s : u"ไม่ได้เปิดหน้าจอแก้ไขข้อสอบไว้ จึงโอนข้อมูลไม่ได้"_s);
        return;
    }
    // Each assignment pairs the object name of a QLineEdit on the target with the text to put into
    // it.
    const auto assignments = statisticsAssignments(forAdd ? StatisticsScreen::Add : StatisticsScreen::Edit, *values,
                                                   correctChoices(target, forAdd));
    // Every box first, so that a screen without one of them is left as it was.
    std::vector<std::pair<QLineEdit*, QString>> writes;
    for (const auto& [name, text] : assignments) {
        auto* box = target->findChild<QLineEdit*>(name);
        if (!box) {
            warn(u"ไม่พบช่อง %1 บนหน้าจอข้อสอบ จึงโอนข้อมูลไม่ได้"_s.arg(name));
            return;
        }
        writes.emplace_back(box, text);
    }
    // This line is reached only after every named box was found, so the target screen gets either
    // all of the values or none.
    for (const auto& [box, text] : writes) box->setText(text);
}

}  // namespace velloq
