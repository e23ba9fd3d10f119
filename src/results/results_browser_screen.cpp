/*
 * A screen that lists exam results from the class-level result tables in a grid, for the examinee,
 * class and subject held in the shared state. Each activation sets the examinee label, fills the
 * grid through openingListing, then checks the examinee option and runs searchByExaminee. Both
 * search options go through search, which filters each matching level's rows and lays them out
 * with showRows. Printing and export read the grid back through listedRows. The two delete menus
 * act on the result tables and then blank the grid's cells.
 */
#include "results/results_browser_screen.h"

#include <functional>

#include <QButtonGroup>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/dialogs.h"
#include "platform/settings.h"
#include "results/grid_units.h"
#include "results/print_commands.h"
#include "results/result_reports.h"
#include "ui/named_widget.h"
#include "ui/screen_host.h"
#include "ui/screen_names.h"
#include "ui/shared_state.h"

namespace velloq {

namespace {

// kFields is the number of grid columns, one per value fieldsOf gives; kLevels is the number of
// result levels the delete menu and level matching cover.
constexpr int kFields = 12;
constexpr int kLevels = 6;

// The headings follow fieldsOf's order; showRows and export use all twelve, and openingListing
// writes the first eleven.
const char16_t* const kHeaders[kFields] = {u"รหัส",      u"คำนำหน้าชื่อ",  u"ชื่อ-นามสกุล",   u"คณะ",
                                           u"สาขาวิชา",  u"วิชาที่สอบ",    u"คะแนนที่สอบได้", u"คะแนนเต็ม",
                                           u"จำนวนครั้ง", u"วันที่ทำข้อสอบ", u"เวลาที่สอบ",    u"คะแนนจุดประสงค์"};

// column must lie in 0 … kFields - 1.
QString header(int column) { return QString::fromUtf16(kHeaders[column]); }

// The twips added to a heading's length for its column's width.
int widthAddend(int column, bool byClass, int levelIndex) {
    // Example: the name heading has 12 UTF-16 units, so the examinee search gives 12 + 4000 twips,
    // or (4012 + 7) / 15 = 267 pixels; the class search at levels 2–5 gives 12 + 6000, or 401
    // pixels. A class search at level 1 uses the examinee table.
    static const int byExaminee[kFields] = {1000, 2000, 4000, 1500, 1000, 5000, 1000, 1000, 1000, 2200, 2200, 7200};
    const int level = levelIndex + 1;
    if (byClass && level >= 2) {
        if (column == 1 || column == 3) return 1000;
        if (column == 2 && level <= 5) return 6000;
        if (column == 5) return 6000;
    }
    return byExaminee[column];
}

// The attempt is always written as a number, while an invalid date or time becomes an empty cell.
QStringList fieldsOf(const ResultRow& r) {
    return {r.code,
            r.title,
            r.name,
            r.number,
            r.klass,
            r.subject,
            r.score,
            r.full,
            QString::number(r.attempt),
            r.date.isValid() ? r.date.toString(QStringLiteral("dd/MM/yyyy")) : QString(),
            r.time.isValid() ? r.time.toString(QStringLiteral("HH:mm:ss")) : QString(),
            r.objective};
}

// Codes, classes and subjects are matched without regard to letter case.
bool same(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

}  // namespace

ResultsBrowserScreen::ResultsBrowserScreen(AppContext& context) : Screen(context, screens::resultsBrowser) {
    setWindowTitle(QStringLiteral("โปรแกรมคลังข้อสอบ"));
    auto* central = new QWidget(this);
    auto* page = new QVBoxLayout(central);
    page->setContentsMargins(14, 12, 14, 12);
    page->setSpacing(10);

    m_who = named<QLabel>(QStringLiteral("LabelWho"), central, QString());
    m_grid = named<QTableWidget>(QStringLiteral("MSFlexGrid1"), central);
    setUpTextGrid(m_grid);

    auto* frame = named<QGroupBox>(QStringLiteral("Frame1"), central, QStringLiteral("ค้นหาผลสอบที่ต้องการ"));
    m_byExaminee = named<QRadioButton>(QStringLiteral("Option1"), frame, QStringLiteral("ผลสอบตามชื่อผู้สอบและรายวิชา"));
    m_byClass = named<QRadioButton>(QStringLiteral("Option4"), frame, QStringLiteral("ผลสอบตามชื่อวิชาและสาขาวิชา"));
    // The group keeps the two options exclusive; unselect relaxes this briefly so that an option
    // can be unchecked.
    m_options = new QButtonGroup(this);
    m_options->addButton(m_byExaminee);
    m_options->addButton(m_byClass);
    auto* options = new QVBoxLayout(frame);
    options->addWidget(m_byExaminee);
    options->addWidget(m_byClass);

    auto* print = printButton(central, QStringLiteral("Command1"), QStringLiteral("พิมพ์ผลสอบ"),
                              [this](PrintOutput output) { this->print(output); });
    auto* exportButton = named<QToolButton>(QStringLiteral("CommandExport"), central);
    exportButton->setText(QStringLiteral("ส่งออกผลสอบ"));
    exportButton->setPopupMode(QToolButton::MenuButtonPopup);
    exportButton->setMinimumHeight(30);
    auto* exportMenu = new QMenu(exportButton);
    QAction* toXlsx = exportMenu->addAction(QStringLiteral("ส่งออกเป็นแฟ้ม Excel (.xlsx)"));
    toXlsx->setObjectName(QStringLiteral("mexportxlsx"));
    QAction* toCsv = exportMenu->addAction(QStringLiteral("ส่งออกเป็นแฟ้ม CSV (.csv)"));
    toCsv->setObjectName(QStringLiteral("mexportcsv"));
    exportButton->setMenu(exportMenu);
    auto* back = named<QPushButton>(QStringLiteral("Command2"), central, QStringLiteral("เมนูหลัก"));
    auto* hint = named<QLabel>(QStringLiteral("Label1"), central, QStringLiteral("เวลาพิมพ์ตั้งเครื่องพิมพ์ในแนวนอน"));

    auto* commands = new QVBoxLayout;
    commands->addWidget(print);
    commands->addWidget(hint);
    commands->addWidget(exportButton);
    // The analysis button exists only when the host knows the item-analysis screen, which then
    // opens over this one.
    if (ctx().host && ctx().host->knows(screens::itemAnalysis)) {
        auto* analysis = named<QPushButton>(QStringLiteral("CommandAnalysis"), central, QStringLiteral("วิเคราะห์ข้อสอบ"));
        commands->addWidget(analysis);
        connect(analysis, &QPushButton::clicked, this, [this] { ctx().host->showOver(screens::itemAnalysis, this); });
    }
    commands->addStretch(1);
    commands->addWidget(back);
    auto* lower = new QHBoxLayout;
    lower->addWidget(frame, 1);
    lower->addLayout(commands);

    page->addWidget(m_who);
    page->addWidget(m_grid, 1);
    page->addLayout(lower);
    setCentralWidget(central);
    setMinimumSize(790, 560);

    QMenu* del = menuBar()->addMenu(QStringLiteral("ลบผลสอบ"));
    del->setObjectName(QStringLiteral("mdel"));
    // Menu entries 1 … 6 call deleteLevel with level indexes 0 … 5.
    for (int k = 1; k <= kLevels; ++k) {
        QAction* a = del->addAction(QStringLiteral("&ลบผลสอบระดับชั้นที่%1 ทั้งหมด").arg(k));
        a->setObjectName(QStringLiteral("mdel%1").arg(k));
        connect(a, &QAction::triggered, this, [this, k] { deleteLevel(k - 1); });
    }
    QMenu* person = menuBar()->addMenu(QStringLiteral("ลบผลสอบรายบุคคล"));
    person->setObjectName(QStringLiteral("md1"));
    QAction* one = person->addAction(QStringLiteral("ลบผลสอบ"));
    one->setObjectName(QStringLiteral("md2"));
    connect(one, &QAction::triggered, this, &ResultsBrowserScreen::deleteExaminee);

    connect(m_byExaminee, &QRadioButton::clicked, this, &ResultsBrowserScreen::searchByExaminee);
    connect(m_byClass, &QRadioButton::clicked, this, &ResultsBrowserScreen::searchByClass);
    // The export button's face exports to xlsx, the same as the first menu entry.
    connect(exportButton, &QToolButton::clicked, this, [this] { exportListed(ExportFormat::Xlsx); });
    connect(toXlsx, &QAction::triggered, this, [this] { exportListed(ExportFormat::Xlsx); });
    connect(toCsv, &QAction::triggered, this, [this] { exportListed(ExportFormat::Csv); });
    // Unlike a plain show-if-hidden, this always shows the main menu after unloading.
    connect(back, &QPushButton::clicked, this, [this] {
        ctx().host->unload(formName());
        ctx().host->show(screens::mainMenu);
    });
}

void ResultsBrowserScreen::onLoad() {
    // Neither option is checked at load; onActivate checks the examinee option later.
    unselect(m_byExaminee);
    unselect(m_byClass);
}

void ResultsBrowserScreen::onActivate() {
    const SharedState& st = *ctx().state;
    m_who->setText(QStringLiteral("ผู้สอบรหัส %1   ระดับชั้น/สาขาวิชา %2   วิชา %3")
                       .arg(st.student_code, st.student_class, st.subject_code));
    // openingListing must run before the search: the search blanks the cells and overwrites them,
    // or, when nothing matches, leaves them blank.
    openingListing();
    m_byExaminee->setChecked(true);
    searchByExaminee();
}

// With wholeClass false only the first three characters of the class are compared; for example,
// class "ABC12" matches a level named "ABC", and with true it must equal "ABC12". Empty names
// never match, and repeated names give several levels.
QList<int> ResultsBrowserScreen::levelsMatching(bool wholeClass) {
    const SharedState& st = *ctx().state;
    const QString klass = wholeClass ? st.student_class : st.student_class.left(3);
    QList<int> out;
    for (int a = 0; a < kLevels; ++a) {
        const QString name = st.level_names.value(a);
        if (!name.isEmpty() && name == klass) out << a;
    }
    return out;
}

void ResultsBrowserScreen::clearCells() {
    // Only the texts are blanked; the row and column counts, the items and the widths stay.
    for (int r = 0; r < m_grid->rowCount(); ++r)
        for (int c = 0; c < m_grid->columnCount(); ++c)
            if (QTableWidgetItem* item = m_grid->item(r, c)) item->setText(QString());
}

void ResultsBrowserScreen::unselect(QRadioButton* option) {
    // An exclusive group will not uncheck its checked button, so exclusivity is switched off for
    // the uncheck.
    m_options->setExclusive(false);
    option->setChecked(false);
    m_options->setExclusive(true);
}

// Every activation lists the whole result table of the class level when the examinee has results in the subject;
// the search by examinee and subject that follows replaces it.
void ResultsBrowserScreen::openingListing() {
    // The grid is reset to two rows by eleven columns. For each matching level with results for
    // the examinee, the heading and every row of that level are written, not just the examinee's;
    // a level with no results shows a message and the next level is tried, while a failure stops
    // the listing.
    const SharedState& st = *ctx().state;
    m_grid->clear();
    m_grid->setRowCount(2);
    m_grid->setColumnCount(kFields - 1);
    m_grid->setCurrentCell(0, 0);
    ResultTables tables(*ctx().bank);
    // Header widths come first, then each row overwrites columns 0–9 with its own text length plus
    // rowAddend, so the last row decides; column 10 keeps its header width. For example, a last
    // code of "12345" gives (5 + 1500 + 7) / 15 = 100 pixels.
    static const int headerAddend[kFields - 1] = {1500, 1500, 4000, 1000, 1000, 6000, 1000, 1000, 1000, 2200, 2200};
    static const int rowAddend[kFields - 2] = {1500, 1500, 2500, 1000, 1000, 6000, 1000, 1000, 1000, 1000};
    for (int a : levelsMatching(false)) {
        auto count = tables.countOf(a, st.student_code, st.subject_code);
        if (!count) {
            ctx().dialogs->message(this, count.message(), QString(), Dialogs::Icon::Critical);
            return;
        }
        if (count.value() == 0) {
            ctx().dialogs->message(this, QStringLiteral("ยังไม่ได้สอบไม่มีคะแนน"));
            continue;
        }
        auto rows = tables.rows(a);
        if (!rows) {
            ctx().dialogs->message(this, rows.message(), QString(), Dialogs::Icon::Critical);
            return;
        }
        for (int c = 0; c < kFields - 1; ++c) {
            setCellText(m_grid, 0, c, header(c));
            m_grid->setColumnWidth(c, twipsToPixels(static_cast<int>(header(c).size()) + headerAddend[c]));
        }
        // The twelfth column is added but stays empty in this listing.
        m_grid->setColumnCount(kFields);
        m_grid->setRowCount(static_cast<int>(rows->size()) + 1);
        int r = 1;
        for (const ResultRow& row : rows.value()) {
            const QStringList fields = fieldsOf(row);
            for (int c = 0; c < kFields - 1; ++c) {
                setCellText(m_grid, r, c, fields[c]);
                if (c < kFields - 2)
                    m_grid->setColumnWidth(c, twipsToPixels(static_cast<int>(fields[c].size()) + rowAddend[c]));
            }
            ++r;
        }
    }
}

void ResultsBrowserScreen::showRows(const std::vector<ResultRow>& rows, Search search, int levelIndex) {
    m_grid->setColumnCount(kFields);
    // The grid is resized for every call, so with several levels the last one shown decides the
    // rows.
    m_grid->setRowCount(static_cast<int>(rows.size()) + 1);
    for (int c = 0; c < kFields; ++c) {
        setCellText(m_grid, 0, c, header(c));
        m_grid->setColumnWidth(c, twipsToPixels(static_cast<int>(header(c).size()) +
                                                widthAddend(c, search == Search::ByClass, levelIndex)));
    }
    int r = 1;
    for (const ResultRow& row : rows) {
        const QStringList fields = fieldsOf(row);
        // Empty fields are not written and a cell keeps its earlier text, which is why search
        // blanks the cells before calling this.
        for (int c = 0; c < kFields; ++c)
            if (!fields[c].isEmpty()) setCellText(m_grid, r, c, fields[c]);
        ++r;
    }
}

void ResultsBrowserScreen::searchByExaminee() {
    const SharedState& st = *ctx().state;
    // Levels are matched on the whole class; rows must match the examinee's code and the subject.
    search(
        Search::ByExaminee, true,
        [&](const ResultRow& r) { return same(r.code, st.student_code) && same(r.subject, st.subject_code); },
        [](int) { return QStringLiteral("ไม่พบข้อมูล."); });
}

void ResultsBrowserScreen::searchByClass() {
    const SharedState& st = *ctx().state;
    // Levels are matched on the first three characters of the class, but rows must match the whole
    // class; level index 0 gives a different "nothing found" text from the others.
    search(
        Search::ByClass, false,
        [&](const ResultRow& r) { return same(r.klass, st.student_class) && same(r.subject, st.subject_code); },
        [](int level) { return level == 0 ? QStringLiteral("ไม่มีคะแนนสอบ") : QStringLiteral("ไม่พบข้อมูล."); });
}

void ResultsBrowserScreen::search(Search kind, bool wholeClass, const std::function<bool(const ResultRow&)>& wanted,
                                  const std::function<QString(int)>& noneMessage) {
    QRadioButton* option = kind == Search::ByExaminee ? m_byExaminee : m_byClass;
    // If no level matches, nothing changes: the grid keeps its earlier content and the option
    // stays checked. The first level without matching rows ends the loop.
    for (int a : levelsMatching(wholeClass)) {
        clearCells();
        auto all = ResultTables(*ctx().bank).rows(a);
        if (!all) {
            ctx().dialogs->message(this, all.message(), QString(), Dialogs::Icon::Critical);
            return;
        }
        std::vector<ResultRow> rows;
        for (const ResultRow& r : all.value())
            if (wanted(r)) rows.push_back(r);
        if (rows.empty()) {
            ctx().dialogs->message(this, noneMessage(a));
            unselect(option);
            return;
        }
        showRows(rows, kind, a);
    }
}

std::vector<QStringList> ResultsBrowserScreen::listedRows() const {
    std::vector<QStringList> rows;
    // Every row below the heading and every column is read; a cell without an item gives an empty
    // string.
    for (int r = 1; r < m_grid->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < m_grid->columnCount(); ++c) {
            const QTableWidgetItem* item = m_grid->item(r, c);
            cells << (item ? item->text() : QString());
        }
        rows.push_back(cells);
    }
    return rows;
}

void ResultsBrowserScreen::print(PrintOutput output) {
    const std::vector<QStringList> rows = listedRows();
    const QString font = ctx().settings->printFont;
    // The title takes field 5 of the first row, the same subject that drawResultsList puts in the
    // heading; rows and font are copied into the lambda.
    const QString subject = rows.empty() ? QString() : rows.front().value(5);
    printReport(
        *this, QStringLiteral("รายงานผลสอบวิชา ") + subject, output,
        [rows, font](PrintSurface& surface) { drawResultsList(surface, rows, font); }, PageOrientation::Landscape);
}

void ResultsBrowserScreen::exportListed(ExportFormat format) {
    std::vector<QStringList> rows;
    for (const QStringList& r : listedRows()) {
        // Rows whose cells are all empty, such as those blanked by clearCells, are left out.
        bool any = false;
        for (const QString& cell : r) any = any || !cell.isEmpty();
        if (any) rows.push_back(r);
    }
    if (rows.empty()) {
        ctx().dialogs->message(this, QStringLiteral("ไม่มีผลสอบในตารางให้ส่งออก กรุณาค้นหาผลสอบก่อน"), QString(),
                               Dialogs::Icon::Information);
        return;
    }
    const bool xlsx = format == ExportFormat::Xlsx;
    QString path = ctx().dialogs->saveFile(
        this, QStringLiteral("ส่งออกผลสอบ"),
        xlsx ? QStringLiteral("สมุดงาน Excel (*.xlsx)") : QStringLiteral("ข้อความคั่นด้วยจุลภาค (*.csv)"));
    if (path.isEmpty()) return;
    const QString suffix = xlsx ? QStringLiteral("xlsx") : QStringLiteral("csv");
    // The suffix is added only when it is missing, ignoring case: "results" becomes
    // "results.xlsx", while "a.XLSX" is kept.
    if (QFileInfo(path).suffix().compare(suffix, Qt::CaseInsensitive) != 0) path += u'.' + suffix;
    QStringList heading;
    for (int c = 0; c < kFields; ++c) heading << header(c);
    // The count is taken before the heading is inserted, so the message counts only results.
    const qsizetype count = static_cast<qsizetype>(rows.size());
    rows.insert(rows.begin(), heading);
    if (Status s = exportRows(path, format, rows); !s) {
        ctx().dialogs->message(this, QStringLiteral("ส่งออกผลสอบไม่ได้\n") + s.message(), QString(),
                               Dialogs::Icon::Critical);
        return;
    }
    ctx().dialogs->message(this, QStringLiteral("ส่งออกผลสอบ %1 รายการไปที่แฟ้ม %2 เรียบร้อยแล้ว").arg(count).arg(path),
                           QString(), Dialogs::Icon::Information);
}

void ResultsBrowserScreen::deleteLevel(int levelIndex) {
    ResultTables tables(*ctx().bank);
    const QString name = ctx().state->level_names.value(levelIndex);
    // The level reads as its number with the name in brackets when one is set, for example "3
    // (name)", or just "3".
    const QString level =
        QString::number(levelIndex + 1) + (name.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(name));
    // The count is checked before the question, so an empty level gets an information message and
    // nothing is asked.
    auto count = tables.count(levelIndex);
    if (!count) {
        ctx().dialogs->message(this, count.message(), QString(), Dialogs::Icon::Critical);
        return;
    }
    if (count.value() == 0) {
        ctx().dialogs->message(this, QStringLiteral("ระดับชั้นที่ %1 ไม่มีผลสอบให้ลบ").arg(level), QString(),
                               Dialogs::Icon::Information);
        return;
    }
    if (!ctx().dialogs->question(
            this, QStringLiteral("ต้องการลบผลสอบระดับชั้นที่ %1 ทั้งหมด %2 รายการหรือไม่").arg(level).arg(count.value())))
        return;
    auto removed = tables.removeLevel(levelIndex);
    if (!removed) {
        ctx().dialogs->message(this, removed.message(), QString(), Dialogs::Icon::Critical);
        return;
    }
    // After a removal the cells are blanked but the grid keeps its shape; the message gives the
    // number removeLevel reports.
    clearCells();
    ctx().dialogs->message(this, QStringLiteral("เรียบร้อยแล้ว\nลบผลสอบไป %1 รายการ").arg(removed.value()));
}

void ResultsBrowserScreen::deleteExaminee() {
    const SharedState& st = *ctx().state;
    ResultTables tables(*ctx().bank);
    // Every matching level is counted before the question, so that it shows one total, and a
    // failed count stops before anything is asked.
    const QList<int> levels = levelsMatching(false);
    int total = 0;
    for (int a : levels) {
        auto count = tables.countOf(a, st.student_code, st.subject_code);
        if (!count) {
            ctx().dialogs->message(this, count.message(), QString(), Dialogs::Icon::Critical);
            return;
        }
        total += count.value();
    }
    if (total == 0) {
        ctx().dialogs->message(
            this, QStringLiteral("ไม่พบผลสอบของผู้สอบรหัส %1 วิชา %2 ให้ลบ").arg(st.student_code, st.subject_code), QString(),
            Dialogs::Icon::Information);
        return;
    }
    if (!ctx().dialogs->question(this, QStringLiteral("ต้องการลบผลสอบของผู้สอบรหัส %1 วิชา %2 จำนวน %3 รายการหรือไม่")
                                           .arg(st.student_code, st.subject_code)
                                           .arg(total)))
        return;
    int removed = 0;
    for (int a : levels) {
        auto gone = tables.removeOf(a, st.student_code, st.subject_code);
        if (!gone) {
            ctx().dialogs->message(this, gone.message(), QString(), Dialogs::Icon::Critical);
            // A failed removal ends the loop, but the cells are still blanked and the message
            // gives the number removed before the failure.
            break;
        }
        removed += gone.value();
    }
    clearCells();
    ctx().dialogs->message(this, QStringLiteral("เรียบร้อยแล้ว\nลบผลสอบไป %1 รายการ").arg(removed));
}

}  // namespace velloq
