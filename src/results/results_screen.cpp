/*
 * Builds the results window and runs what follows an exam: onLoad copies the examinee and item
 * verdicts from the shared state, and the first onActivate writes the analysis files and stores
 * the result. Storing goes through storeAttempt, which either records the attempt number or, when
 * the server was lost during the try, keeps the row in m_pending for a five-second timer to retry.
 * Once the row is stored, buildReport fills the two report lists, narrows the grid and stores the
 * objective summary against the attempt number this screen stored. Leaving by either exit button
 * first asks while a result still waits.
 */
#include "results/results_screen.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "bank/bank.h"
#include "bank/result_rows.h"
#include "platform/dialogs.h"
#include "platform/services.h"
#include "platform/settings.h"
#include "results/exam_outcome.h"
#include "results/grid_units.h"
#include "results/print_commands.h"
#include "results/result_reports.h"
#include "ui/named_widget.h"
#include "ui/screen_host.h"
#include "ui/screen_names.h"
#include "ui/shared_state.h"

namespace velloq {

namespace {
constexpr int kVerdictColumns = 11;
constexpr int kVerdictRows = 32;
constexpr int kNarrowGridTwips = 6735;
constexpr int kWideGridTwips = 11775;

QLineEdit* box(const char* name, QWidget* parent, bool readOnly) {
    auto* b = named<QLineEdit>(QLatin1String(name), parent);
    b->setReadOnly(readOnly);
    return b;
}

QLabel* label(const char* name, QWidget* parent, const QString& text) {
    return named<QLabel>(QLatin1String(name), parent, text);
}
}  // namespace

ResultsScreen::ResultsScreen(AppContext& context) : Screen(context, screens::results) {
    setWindowTitle(QStringLiteral("ผลการสอบ"));
    removeCloseBox();
    auto* central = new QWidget(this);
    auto* page = new QVBoxLayout(central);
    page->setContentsMargins(14, 12, 14, 12);
    page->setSpacing(10);

    m_title = box("Text4", central, false);
    m_title->setMaximumWidth(90);
    m_name = box("Text3", central, false);
    m_class = box("Text5", central, false);
    m_number = box("Text6", central, false);
    // The score boxes show what the exam gave; they are not typed into.
    m_score = box("Text1", central, true);
    m_full = box("Text2", central, true);
    m_percent = box("Text7", central, true);
    for (QLineEdit* b : {m_score, m_full, m_class, m_number}) b->setMaximumWidth(110);
    m_percent->setMaximumWidth(170);

    auto* who = new QGridLayout;
    who->addWidget(label("Label1", central, QStringLiteral("ผลสอบ ")), 0, 0);
    who->addWidget(m_title, 0, 1);
    who->addWidget(m_name, 0, 2);
    who->addWidget(label("Label6", central, QStringLiteral("ระดับชั้น/สาขาวิชา")), 0, 3);
    who->addWidget(m_class, 0, 4);
    who->addWidget(label("Label7", central, QStringLiteral("เลขที่/คณะ")), 0, 5);
    who->addWidget(m_number, 0, 6);
    who->setColumnStretch(2, 1);
    auto* score = new QHBoxLayout;
    score->addWidget(label("Label2", central, QStringLiteral("คะแนน")));
    score->addWidget(m_score);
    score->addSpacing(12);
    score->addWidget(label("Label3", central, QStringLiteral("คะแนนเต็ม")));
    score->addWidget(m_full);
    score->addSpacing(12);
    score->addWidget(label("Label4", central, QStringLiteral("คิดเป็น")));
    score->addWidget(m_percent);
    score->addWidget(label("Label5", central, QStringLiteral("เปอร์เซนต์")));
    score->addStretch(1);

    // The grid starts at its wide width; toggleLayout later switches it between the two twip
    // widths.
    m_grid = named<QTableWidget>(QStringLiteral("MSFlexGrid1"), central);
    setUpTextGrid(m_grid);
    m_grid->setFixedWidth(twipsToPixels(kWideGridTwips));
    m_itemLines = named<QListWidget>(QStringLiteral("List1"), central);
    m_objectiveLines = named<QListWidget>(QStringLiteral("List2"), central);
    // Both report lists stay hidden until toggleLayout shows them.
    m_itemLines->hide();
    m_objectiveLines->hide();
    // The report stands beside the narrowed grid: the per-item lines above the per-objective lines.
    auto* report = new QVBoxLayout;
    report->addWidget(m_itemLines, 3);
    report->addWidget(m_objectiveLines, 2);
    auto* body = new QHBoxLayout;
    body->addWidget(m_grid);
    body->addLayout(report, 1);

    auto* print = printButton(central, QStringLiteral("Command1"), QStringLiteral("พิมพ์ผลสอบ"),
                              [this](PrintOutput output) { this->print(output); });
    auto* store = named<QPushButton>(QStringLiteral("Command3"), central, QStringLiteral("เก็บผลสอบ"));
    m_report = named<QPushButton>(QStringLiteral("Command4"), central, QStringLiteral("รายงานผล"));
    auto* toggle = named<QPushButton>(QStringLiteral("Command5"), central, QStringLiteral("ย่อ/ขยายรายงาน"));
    auto* objectives = named<QPushButton>(QStringLiteral("Command6"), central, QStringLiteral("เก็บจุดประสงค์"));
    auto* end = named<QPushButton>(QStringLiteral("Command2"), central, QStringLiteral("จบการทำงาน"));
    auto* back = named<QPushButton>(QStringLiteral("Command24"), central, QStringLiteral("เมนูหลัก"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(print);
    for (QPushButton* b : {store, m_report, toggle, objectives}) buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(end);
    buttons->addWidget(back);

    // The note is shown only while storeAttempt keeps a result waiting; the style sheet selects it
    // by its object name, so the name given here and the one in the style must match.
    m_pendingNote = label("ResultPending", central,
                          QStringLiteral("ยังเก็บผลสอบไม่ได้ เพราะติดต่อเครื่องแม่ข่ายไม่ได้ "
                                         "โปรแกรมจะลองเก็บใหม่เองทุก 5 วินาที กรุณาอย่าปิดโปรแกรม"));
    m_pendingNote->setWordWrap(true);
    m_pendingNote->setStyleSheet(QStringLiteral(
        "QLabel#ResultPending { background: #fff4c2; color: #8a1c00; border: 1px solid #e0b000; padding: 6px; }"));
    m_pendingNote->hide();
    // Each timeout calls retryPendingResult, which returns at once when nothing waits.
    m_retry.setInterval(kRetryMs);
    connect(&m_retry, &QTimer::timeout, this, &ResultsScreen::retryPendingResult);

    page->addWidget(m_pendingNote);
    page->addLayout(who);
    page->addLayout(score);
    page->addLayout(body, 1);
    page->addLayout(buttons);
    setCentralWidget(central);
    setMinimumSize(790, 560);

    connect(store, &QPushButton::clicked, this, &ResultsScreen::storeResult);
    connect(m_report, &QPushButton::clicked, this, &ResultsScreen::buildReport);
    connect(toggle, &QPushButton::clicked, this, &ResultsScreen::toggleReport);
    connect(objectives, &QPushButton::clicked, this, &ResultsScreen::storeObjectives);
    connect(end, &QPushButton::clicked, this, &ResultsScreen::endProgram);
    connect(back, &QPushButton::clicked, this, &ResultsScreen::backToLogin);
}

void ResultsScreen::onLoad() {
    const SharedState& st = *ctx().state;
    m_title->setText(st.student_title);
    m_name->setText(st.student_name);
    m_class->setText(st.student_class);
    m_number->setText(st.student_number);
    // The layout flag is reset to wide, so the first buildReport narrows the grid; the percentage
    // is left to onActivate.
    m_gridWide = true;
    fillVerdicts();
    m_score->setText(QString::number(st.correct_count));
    m_full->setText(QString::number(st.exam_item_count));
}

// Recording runs on the first activation, once the screen shows the score, so that a message (a name left empty,
// a file that could not be written) stands over the examinee's result.
void ResultsScreen::onActivate() {
    const SharedState& st = *ctx().state;
    // The percentage is refreshed on every activation; only the recording below is guarded to run
    // once.
    m_percent->setText(percentText(st.correct_count, st.exam_item_count));
    if (m_recorded) return;
    m_recorded = true;
    recordExam();
}

void ResultsScreen::fillVerdicts() {
    const SharedState& st = *ctx().state;
    // A negative item count is treated as zero and leaves the grid empty.
    const int n = std::max(st.exam_item_count, 0);
    m_grid->clear();
    m_grid->setColumnCount(kVerdictColumns);
    // Verdicts fill the grid eleven to a row with at least 32 rows: 40 items need 4 rows, so 32
    // are kept, while 400 items need (400 + 10) / 11 = 37.
    m_grid->setRowCount(std::max(kVerdictRows, (n + kVerdictColumns - 1) / kVerdictColumns));
    for (int i = 1; i <= n; ++i) {
        // Item 11 lands in row 0, column 10; item 12 in row 1, column 0.
        const int row = (i - 1) / kVerdictColumns;
        const int column = (i - 1) % kVerdictColumns;
        const QString verdict = st.item_verdicts.value(i);
        setCellText(m_grid, row, column, verdict);
        // Each column takes the wider of 1500 twips and the measured verdict text, and every item
        // in a column sets it again, so the last one set in that column decides its width.
        m_grid->setColumnWidth(column, std::max(twipsToPixels(1500) + static_cast<int>(verdict.size()),
                                                m_grid->fontMetrics().horizontalAdvance(verdict) + 12));
    }
    m_grid->setCurrentCell(0, 0);
}

void ResultsScreen::recordExam() {
    const SharedState& st = *ctx().state;
    QString filesProblem;
    // A failure writing the analysis files does not stop the result from being stored; its message
    // is kept and shown after storing.
    if (st.analysis_files_enabled) {
        const Status written = writeAnalysisFiles(analysisPathsOf(st), analysisExamOf(st));
        if (!written) filesProblem = written.message();
    }
    storeResult();
    if (!filesProblem.isEmpty()) ctx().dialogs->message(this, filesProblem, QString(), Dialogs::Icon::Warning);
}

void ResultsScreen::storeResult() {
    SharedState& st = *ctx().state;
    // Without a name or title nothing is stored and no report is built.
    if (m_name->text().isEmpty() || m_title->text().isEmpty()) {
        ctx().dialogs->message(this, QStringLiteral("ไม่ได้ใส่ชื่อผู้สอบไม่สามารถเก็บผลสอบได้"));
        return;
    }
    const std::optional<int> level = resultLevelOf(m_class->text(), st.level_names);
    // A class that matches no level name is not stored, but the report is still built below.
    if (!level) {
        ctx().dialogs->message(this,
                               QStringLiteral("ไม่พบระดับชั้น \"%1\" ในรายชื่อระดับชั้น จึงไม่ได้เก็บผลสอบ "
                                              "กรุณาติดต่ออาจารย์ผู้ควบคุมการสอบ")
                                   .arg(m_class->text()),
                               QString(), Dialogs::Icon::Warning);
    } else {
        ResultRow row;
        row.code = st.student_code;
        row.title = m_title->text();
        row.name = m_name->text();
        row.number = m_number->text();
        row.klass = m_class->text();
        row.subject = st.subject_code;
        row.score = QString::number(st.correct_count);
        row.full = QString::number(st.exam_item_count);
        const QDateTime now = ctx().clock->now();
        row.date = now.date();
        row.time = now.time();
        // A result that waits for the server gets its report once it is stored.
        if (!storeAttempt(*level, row, attemptAnswersOf(st)) && m_pending) return;
    }
    buildReport();
}

bool ResultsScreen::storeAttempt(int level, ResultRow row, const std::vector<AttemptAnswer>& answers) {
    // The bank's server-loss count is read before the try, so a change afterwards tells a lost
    // server apart from any other failure.
    const int losses = ctx().bank->serverLosses();
    ResultTables tables(*ctx().bank);
    Result<int> stored = 0;
    // A result tried before may have been stored by a reply that never came back: it is not stored twice.
    if (m_pending) stored = tables.storedAttempt(level, row);
    // A value of 0 means nothing was pending or no earlier row was found, so the row is stored
    // now; an error from the lookup skips storing and falls to the checks below.
    if (stored && stored.value() == 0) stored = tables.store(level, row, answers);
    if (stored) {
        m_pending.reset();
        m_retry.stop();
        m_pendingNote->hide();
        // The attempt number goes both to the shared state and to this screen; storeObjectives
        // needs m_storedAttempt to be positive.
        ctx().state->attempt_no = m_storedAttempt = stored.value();
        return true;
    }
    if (ctx().bank->serverLosses() != losses) {
        // The row and answers are kept so the timer can try them again; a repeated failure
        // replaces them with the same values.
        m_pending = PendingResult{level, std::move(row), answers};
        m_pendingNote->show();
        if (!m_retry.isActive()) m_retry.start();
        return false;
    }
    // Any other failure drops the waiting result and stops the timer, so the error is reported
    // once and not retried.
    m_pending.reset();
    m_retry.stop();
    m_pendingNote->hide();
    ctx().dialogs->message(this, QStringLiteral("เก็บผลสอบไม่ได้\n") + stored.message(), QString(),
                           Dialogs::Icon::Critical);
    return false;
}

void ResultsScreen::retryPendingResult() {
    if (!m_pending) return;
    // Works on a copy so the arguments stay valid while storeAttempt resets or replaces m_pending.
    const PendingResult pending = *m_pending;
    // The end of the run, if it waited as well, is written by the exam's own retry.
    if (storeAttempt(pending.level, pending.row, pending.answers)) buildReport();
}

bool ResultsScreen::mayLeave() {
    if (!m_pending) return true;
    // True only when the examinee confirms leaving while the result still waits.
    return ctx().dialogs->question(
        this, QStringLiteral("ผลสอบยังไม่ได้เก็บลงคลังข้อสอบ เพราะติดต่อเครื่องแม่ข่ายไม่ได้\n"
                             "ถ้าออกตอนนี้ ผลสอบครั้งนี้จะไม่ถูกเก็บ\nต้องการออกหรือไม่"));
}

void ResultsScreen::buildReport() {
    m_itemLines->clear();
    m_objectiveLines->clear();
    // A report that cannot be built leaves both lists empty after a warning; the layout change and
    // objective storing below still run.
    auto report = examObjectiveReport(*ctx().bank, *ctx().state);
    if (report) {
        m_itemLines->addItems(report->itemLines);
        m_objectiveLines->addItems(report->objectiveLines);
    } else {
        ctx().dialogs->message(this, QStringLiteral("สร้างรายงานผลตามจุดประสงค์ไม่ได้\n") + report.message(), QString(),
                               Dialogs::Icon::Warning);
    }
    // Reached with the grid wide, this narrows it and shows both lists; a call while it is narrow
    // widens it and hides both.
    toggleLayout(true);
    // The report button works once; storeResult still rebuilds the report after each row it
    // stores.
    m_report->setEnabled(false);
    storeObjectives();
}

void ResultsScreen::storeObjectives() {
    const SharedState& st = *ctx().state;
    const std::optional<int> level = resultLevelOf(m_class->text(), st.level_names);
    // Only the row this screen stored: the attempt number of an earlier exam may name another examinee's row.
    if (!level || m_storedAttempt <= 0) return;
    QString summary;
    // Every objective line is followed by a space, the last included: lines A and B give "A B ".
    for (int j = 0; j < m_objectiveLines->count(); ++j) summary += m_objectiveLines->item(j)->text() + u' ';
    auto stored = ResultTables(*ctx().bank)
                      .setObjectiveSummary(*level, st.student_code, st.subject_code, m_storedAttempt, summary);
    if (!stored)
        ctx().dialogs->message(this, QStringLiteral("เก็บผลตามจุดประสงค์ไม่ได้\n") + stored.message(), QString(),
                               Dialogs::Icon::Critical);
}

void ResultsScreen::toggleReport() { toggleLayout(false); }

void ResultsScreen::toggleLayout(bool fromReport) {
    // m_gridWide decides the direction: wide becomes narrow with the lists shown, narrow becomes
    // wide with them hidden.
    const bool narrow = m_gridWide;
    m_grid->setFixedWidth(twipsToPixels(narrow ? kNarrowGridTwips : kWideGridTwips));
    m_itemLines->setVisible(narrow);
    // The toggle button moves only the per-item list, so after one report and one toggle the grid
    // is wide with the objective lines still shown.
    if (fromReport) m_objectiveLines->setVisible(narrow);
    m_gridWide = !narrow;
}

void ResultsScreen::print(PrintOutput output) {
    ResultSheet sheet;
    sheet.subjectCode = ctx().state->subject_code;
    sheet.studentCode = ctx().state->student_code;
    sheet.name = m_name->text();
    sheet.klass = m_class->text();
    sheet.number = m_number->text();
    sheet.score = m_score->text();
    sheet.full = m_full->text();
    sheet.percent = m_percent->text();
    for (int j = 0; j < m_objectiveLines->count(); ++j) sheet.objectiveLines << m_objectiveLines->item(j)->text();
    const QString font = ctx().settings->printFont;
    // The sheet and font are captured by value, so the drawing uses what the screen showed when
    // print was called.
    printReport(*this, QStringLiteral("ผลสอบ ") + sheet.subjectCode, output,
                [sheet, font](PrintSurface& surface) { drawResultSheet(surface, sheet, font); });
}

void ResultsScreen::endProgram() {
    if (!mayLeave()) return;
    if (ctx().dialogs->question(this, QStringLiteral("ต้องการออกจากโปรแกรมคลังข้อสอบ\n \n "))) ctx().host->quit();
}

void ResultsScreen::backToLogin() {
    if (!mayLeave()) return;
    SharedState& st = *ctx().state;
    // The shared score counts are zeroed, then every answer-sheet page, the other exam forms, the
    // login form and this screen are unloaded before login is shown again from scratch.
    st.correct_count = 0;
    st.exam_item_count = 0;
    ScreenHost& host = *ctx().host;
    for (int page = 1; page <= screens::kAnswerSheetPages; ++page) host.unload(screens::answerSheetPage(page));
    for (const QString& form : {screens::fillInSheet, screens::questionPaper, screens::pictureViewer,
                                screens::passageViewer, screens::itemSelection, screens::mainMenu, screens::login})
        host.unload(form);
    host.unload(formName());
    host.show(screens::login);
}

}  // namespace velloq
