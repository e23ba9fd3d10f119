/*
 * Runs an item analysis for one subject over a date range and shows the results in a grid, a
 * summary line and two charts. It can also write the statistics back to the bank, print or save a
 * report as PDF, or export it to an Excel workbook. analyse loads the stored attempts, runs
 * analyseItems, and keeps both the result and the analysed subject. The write, print and export
 * actions each need that stored analysis and warn when it is absent. The grid, printed table and
 * workbook all use the same headings and rowOf, so their columns always match.
 */
#include "exchange/item_analysis_screen.h"

#include <QDateEdit>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>

#include "bank/attempt_analysis.h"
#include "bank/subjects.h"
#include "exchange/analysis_plots.h"
#include "platform/dialogs.h"
#include "platform/print_surface.h"
#include "platform/services.h"
#include "sheets/xlsx_writer.h"
#include "ui/named_widget.h"
#include "ui/screen_host.h"
#include "ui/screen_names.h"
#include "ui/shared_state.h"

namespace velloq {

using namespace Qt::StringLiterals;

namespace {

const QString kTitle = u"วิเคราะห์ข้อสอบ"_s;
// The note uses kMinExamineesToStore, the examinee threshold that also decides which items are
// marked as not storable.
const QString kNote =
    u"ค่าอำนาจจำแนก (R) คิดจากกลุ่มสูงและกลุ่มต่ำกลุ่มละ 27% ของผู้สอบ เรียงตามคะแนนรวม; "
    u"ตัวลวงที่มีเครื่องหมาย * คือตัวลวงที่กลุ่มสูงเลือกมากกว่ากลุ่มต่ำ ควรปรับปรุง; "
    u"ข้อที่มีผู้สอบน้อยกว่า %1 คนแสดงผลไว้แต่ไม่บันทึกลงคลังข้อสอบ เพราะค่าจากผู้สอบจำนวนน้อยเชื่อถือไม่ได้"_s.arg(kMinExamineesToStore);
// Five choice letters, one per choice column; rowOf reads five choices to match.
const QStringList kLetters{u"ก"_s, u"ข"_s, u"ค"_s, u"ง"_s, u"จ"_s};

// Formats a statistic to two decimals, or "-" when it has no value.
QString value(const std::optional<double>& v) { return v ? QString::number(*v, 'f', 2) : u"-"_s; }

QString choiceText(const ItemStatistics& item, int k) {
    const ChoiceStatistics& c = item.choices[static_cast<size_t>(k)];
    QString text = QString::number(c.p, 'f', 2) + u" / "_s + value(c.r);
    if (k + 1 == item.correctChoice) text = u"["_s + text + u"]"_s;
    if (c.flagged) text += u" *"_s;
    return text;
}

// Explains why an item is not stored or has no R; otherwise the note cell is left empty.
QString itemNote(const ItemStatistics& item) {
    if (!item.storable) return u"ผู้สอบน้อยกว่า %1 คน ไม่บันทึก"_s.arg(kMinExamineesToStore);
    if (!item.r) return u"กลุ่มสูง/ต่ำมีผู้สอบน้อยกว่า 2 คน ไม่มีค่า R"_s;
    return QString();
}

// Seven fixed columns, five choice columns and a note column make 13 in all, which is the length
// of every rowOf row.
QStringList headings() {
    QStringList h{u"ข้อ"_s, u"ผู้สอบ"_s, u"P"_s, u"ความยาก"_s, u"R"_s, u"อำนาจจำแนก"_s, u"r(pb)"_s};
    for (const QString& l : kLetters) h << l + u" (P / R)"_s;
    h << u"หมายเหตุ"_s;
    return h;
}

// Reads choices 0 to 4, so each item must carry at least five choice entries.
QStringList rowOf(const ItemStatistics& item) {
    QStringList row{item.itemNumber,
                    QString::number(item.examinees),
                    QString::number(item.p, 'f', 2),
                    difficultyBand(item.p),
                    value(item.r),
                    discriminationBand(item.r),
                    value(item.pointBiserial)};
    for (int k = 0; k < 5; ++k) row << choiceText(item, k);
    row << itemNote(item);
    return row;
}

// The first two arguments fill %1 and %2, the next four fill %3 to %6 in one call, and the last
// fills %7.
QString summaryOf(const ExamStatistics& e) {
    return u"ผู้สอบ %1 คน  จำนวนข้อ %2  ค่าเฉลี่ย %3  ส่วนเบี่ยงเบนมาตรฐาน %4  ความเชื่อมั่น KR-20 %5  "
           u"ความคลาดเคลื่อนมาตรฐานของการวัด %6  (กลุ่มสูง/ต่ำกลุ่มละ %7 คน)"_s.arg(e.examinees)
               .arg(e.items)
               .arg(QString::number(e.mean, 'f', 2), QString::number(e.standardDeviation, 'f', 2), value(e.kr20),
                    value(e.standardError))
               .arg(e.groupSize);
}

}  // namespace

ItemAnalysisScreen::ItemAnalysisScreen(AppContext& context) : Screen(context, screens::itemAnalysis) {
    setWindowTitle(kTitle);
    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);

    auto* top = new QHBoxLayout;
    m_subject = withToolTip(named<QLineEdit>(u"Text1"_s, central), u"รหัสวิชา"_s);
    m_from = named<QDateEdit>(u"DateFrom"_s, central);
    m_to = named<QDateEdit>(u"DateTo"_s, central);
    for (QDateEdit* d : {m_from, m_to}) {
        d->setDisplayFormat(u"dd/MM/yyyy"_s);
        d->setCalendarPopup(true);
    }
    QPushButton* analyse = named<QPushButton>(u"CommandAnalyse"_s, central, u"วิเคราะห์"_s);
    top->addWidget(new QLabel(u"วิชา"_s, central));
    top->addWidget(m_subject);
    top->addWidget(new QLabel(u"ตั้งแต่วันที่"_s, central));
    top->addWidget(m_from);
    top->addWidget(new QLabel(u"ถึงวันที่"_s, central));
    top->addWidget(m_to);
    top->addWidget(analyse);
    column->addLayout(top);

    m_summary = named<QLabel>(u"LabelSummary"_s, central);
    m_summary->setWordWrap(true);
    column->addWidget(m_summary);
    m_grid = named<QTableWidget>(u"GridItems"_s, central);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setColumnCount(static_cast<int>(headings().size()));
    m_grid->setHorizontalHeaderLabels(headings());
    m_grid->verticalHeader()->setVisible(false);
    column->addWidget(m_grid, 2);
    QLabel* note = named<QLabel>(u"LabelNote"_s, central, kNote);
    note->setWordWrap(true);
    column->addWidget(note);

    auto* plots = new QHBoxLayout;
    m_histogram = named<ScoreHistogram>(u"PlotHistogram"_s, central);
    m_scatter = named<DifficultyScatter>(u"PlotScatter"_s, central);
    plots->addWidget(m_histogram, 1);
    plots->addWidget(m_scatter, 1);
    column->addLayout(plots, 1);

    auto* buttons = new QHBoxLayout;
    QPushButton* print = named<QPushButton>(u"CommandPrint"_s, central, u"พิมพ์รายงาน"_s);
    QPushButton* pdf = named<QPushButton>(u"CommandPdf"_s, central, u"บันทึกเป็น PDF"_s);
    QPushButton* xlsx = named<QPushButton>(u"CommandXlsx"_s, central, u"ส่งออก Excel"_s);
    QPushButton* write = named<QPushButton>(u"CommandWrite"_s, central, u"บันทึกค่าลงคลังข้อสอบ"_s);
    QPushButton* close = named<QPushButton>(u"CommandClose"_s, central, u"ปิด"_s);
    for (QPushButton* b : {print, pdf, xlsx, write, close}) buttons->addWidget(b);
    column->addLayout(buttons);
    setCentralWidget(central);
    setMinimumSize(980, 700);

    connect(analyse, &QPushButton::clicked, this, &ItemAnalysisScreen::analyse);
    connect(write, &QPushButton::clicked, this, &ItemAnalysisScreen::writeBack);
    connect(print, &QPushButton::clicked, this, [this] { printReport(PrintOutput::Printer); });
    connect(pdf, &QPushButton::clicked, this, [this] { printReport(PrintOutput::Pdf); });
    connect(xlsx, &QPushButton::clicked, this, &ItemAnalysisScreen::exportWorkbook);
    // Closing goes through the screen host, which unloads the screen by its form name.
    connect(close, &QPushButton::clicked, this, [this] { ctx().host->unload(formName()); });
}

// Starts with the shared subject code and a one-year range ending today. An injected clock is used
// when present, otherwise the system date.
void ItemAnalysisScreen::onLoad() {
    m_subject->setText(ctx().state->subject_code);
    const QDate today = ctx().clock ? ctx().clock->now().date() : QDate::currentDate();
    m_to->setDate(today);
    m_from->setDate(today.addYears(-1));
}

void ItemAnalysisScreen::warn(const QString& text) {
    ctx().dialogs->message(this, text, kTitle, Dialogs::Icon::Warning);
}

// Checks in order that a code was entered, that the subject exists, that attempts load, and that
// the range holds attempts; the first failure produces a warning and stops.
void ItemAnalysisScreen::analyse() {
    const QString code = m_subject->text().trimmed();
    if (code.isEmpty()) {
        warn(u"กรุณาใส่รหัสวิชาก่อน"_s);
        return;
    }
    Result<std::optional<SubjectEntry>> entry = Subjects(*ctx().bank).byNameCode(code);
    if (!entry) return warn(entry.message());
    if (!entry->has_value()) return warn(u"ไม่พบวิชา %1 ในคลังข้อสอบ"_s.arg(code));
    Result<AnalysisInput> input = storedAttempts(*ctx().bank, code, m_from->date(), m_to->date());
    if (!input) return warn(input.message());
    if (input->examinees.empty()) {
        return warn(u"ไม่มีผลสอบวิชา %1 ที่เก็บพร้อมคำตอบ ระหว่างวันที่ %2 ถึง %3"_s.arg(
            code, m_from->date().toString(u"dd/MM/yyyy"_s), m_to->date().toString(u"dd/MM/yyyy"_s)));
    }
    const SubjectEntry& s = **entry;
    // The analysed subject is kept apart from the text box, so write-back and reports use what was
    // analysed even if the box is edited later.
    m_analysed = Subject{s.no, s.nameCode, s.kind, s.choices};
    m_analysis = analyseItems(*input);
    showAnalysis();
}

// Fills one grid row per item, but only items with an R value go into the scatter. The histogram's
// full score is the item count, so there is one bin for each possible total.
void ItemAnalysisScreen::showAnalysis() {
    const ItemAnalysis& a = *m_analysis;
    m_summary->setText(summaryOf(a.exam));
    m_grid->setRowCount(static_cast<int>(a.items.size()));
    std::vector<DifficultyScatter::Point> points;
    for (size_t i = 0; i < a.items.size(); ++i) {
        const QStringList row = rowOf(a.items[i]);
        for (int c = 0; c < row.size(); ++c) m_grid->setItem(static_cast<int>(i), c, new QTableWidgetItem(row[c]));
        if (a.items[i].r) points.push_back({a.items[i].p, *a.items[i].r, a.items[i].itemNumber});
    }
    m_grid->resizeColumnsToContents();
    m_histogram->setTotals(a.exam.totals, a.exam.items);
    m_scatter->setPoints(std::move(points));
}

// Works out the changes, asks for confirmation with each item's old and new R and P, and then
// writes them with today's date. Index 0 of each change's values holds R and index 1 holds P, and
// an empty old value is shown as "-".
void ItemAnalysisScreen::writeBack() {
    if (!m_analysis) return warn(u"ยังไม่ได้วิเคราะห์ กรุณาคลิก \"วิเคราะห์\" ก่อน"_s);
    Result<std::vector<StatisticsChange>> changes = statisticsChanges(*ctx().bank, m_analysed, *m_analysis);
    if (!changes) return warn(changes.message());
    if (changes->empty()) return warn(u"ไม่มีข้อที่บันทึกได้: ทุกข้อมีผู้สอบน้อยกว่า %1 คน หรือไม่มีค่า R"_s.arg(kMinExamineesToStore));
    QStringList lines{
        u"บันทึกค่าอำนาจจำแนกและค่าความยากลงคลังข้อสอบวิชา %1 จำนวน %2 ข้อ (ค่าเดิม → ค่าใหม่)"_s.arg(m_analysed.nameCode)
            .arg(changes->size())};
    auto old = [](const QString& v) { return v.isEmpty() ? u"-"_s : v; };
    for (const StatisticsChange& c : *changes)
        lines << u"ข้อ %1: R %2 → %3, P %4 → %5"_s.arg(c.itemNumber, old(c.before.value(0)), c.after.value(0),
                                                      old(c.before.value(1)), c.after.value(1));
    lines << u"ตกลงบันทึกหรือไม่"_s;
    if (!ctx().dialogs->question(this, lines.join(u'\n'), kTitle)) return;
    const QDate today = ctx().clock ? ctx().clock->now().date() : QDate::currentDate();
    if (Status s = writeStatistics(*ctx().bank, m_analysed, *changes, today); !s) return warn(s.message());
    ctx().dialogs->message(this, u"บันทึกค่าลงคลังข้อสอบแล้ว %1 ข้อ"_s.arg(changes->size()), kTitle,
                           Dialogs::Icon::Information);
}

// Paints both charts into 640×360 images and registers them as document resources under the URLs
// that the img tags name. The images are shown at a width of 320 beside the escaped summary, the
// item table and the note.
void ItemAnalysisScreen::fillReport(QTextDocument& document) const {
    QImage histogram(640, 360, QImage::Format_RGB32);
    QImage scatter(640, 360, QImage::Format_RGB32);
    {
        QPainter h(&histogram);
        m_histogram->render(h, histogram.rect());
        QPainter s(&scatter);
        m_scatter->render(s, scatter.rect());
    }
    document.addResource(QTextDocument::ImageResource, QUrl(u"velloq:histogram"_s), histogram);
    document.addResource(QTextDocument::ImageResource, QUrl(u"velloq:scatter"_s), scatter);
    QString html = u"<h2>รายงานการวิเคราะห์ข้อสอบ วิชา %1</h2><p>ผลสอบระหว่างวันที่ %2 ถึง %3</p><p>%4</p>"_s.arg(
        m_analysed.nameCode.toHtmlEscaped(), m_from->date().toString(u"dd/MM/yyyy"_s),
        m_to->date().toString(u"dd/MM/yyyy"_s), summaryOf(m_analysis->exam).toHtmlEscaped());
    html += u"<p><img src=\"velloq:histogram\" width=\"320\"> <img src=\"velloq:scatter\" width=\"320\"></p>"_s;
    html += u"<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\"><tr>"_s;
    for (const QString& h : headings()) html += u"<th>"_s + h.toHtmlEscaped() + u"</th>"_s;
    html += u"</tr>"_s;
    for (const ItemStatistics& item : m_analysis->items) {
        html += u"<tr>"_s;
        for (const QString& cell : rowOf(item)) html += u"<td>"_s + cell.toHtmlEscaped() + u"</td>"_s;
        html += u"</tr>"_s;
    }
    html += u"</table><p>"_s + kNote.toHtmlEscaped() + u"</p>"_s;
    document.setHtml(html);
}

// Gives the header row, one row per item, a blank row, then label and value rows for the subject,
// dates and exam statistics, and finally the note. The caller must have checked that an analysis
// exists.
std::vector<QStringList> ItemAnalysisScreen::reportRows() const {
    std::vector<QStringList> rows{headings()};
    for (const ItemStatistics& item : m_analysis->items) rows.push_back(rowOf(item));
    const ExamStatistics& e = m_analysis->exam;
    rows.push_back({});
    rows.push_back({u"วิชา"_s, m_analysed.nameCode});
    rows.push_back({u"ผลสอบระหว่างวันที่"_s, m_from->date().toString(u"dd/MM/yyyy"_s),
                    m_to->date().toString(u"dd/MM/yyyy"_s)});
    rows.push_back({u"ผู้สอบ"_s, QString::number(e.examinees)});
    rows.push_back({u"จำนวนข้อ"_s, QString::number(e.items)});
    rows.push_back({u"ค่าเฉลี่ย"_s, QString::number(e.mean, 'f', 2)});
    rows.push_back({u"ส่วนเบี่ยงเบนมาตรฐาน"_s, QString::number(e.standardDeviation, 'f', 2)});
    rows.push_back({u"ความเชื่อมั่น KR-20"_s, value(e.kr20)});
    rows.push_back({u"ความคลาดเคลื่อนมาตรฐานของการวัด"_s, value(e.standardError)});
    rows.push_back({u"กลุ่มสูง/ต่ำกลุ่มละ (คน)"_s, QString::number(e.groupSize)});
    rows.push_back({kNote});
    return rows;
}

// Adds ".xlsx" when the chosen name lacks that suffix in any letter case, so "report" becomes
// "report.xlsx" while "report.XLSX" stays as it is.
void ItemAnalysisScreen::exportWorkbook() {
    if (!m_analysis) return warn(u"ยังไม่ได้วิเคราะห์ กรุณาคลิก \"วิเคราะห์\" ก่อน"_s);
    QString path = ctx().dialogs->saveFile(this, u"ส่งออกรายงานการวิเคราะห์ข้อสอบ"_s, u"สมุดงาน Excel (*.xlsx)"_s);
    if (path.isEmpty()) return;
    if (QFileInfo(path).suffix().compare(u"xlsx"_s, Qt::CaseInsensitive) != 0) path += u".xlsx"_s;
    XlsxSheet sheet{u"วิเคราะห์ข้อสอบ"_s, reportRows(), {}, true};
    if (Status s = writeXlsx(path, sheet); !s) return warn(u"ส่งออกรายงานไม่ได้\n"_s + s.message());
    ctx().dialogs->message(this, u"ส่งออกรายงานการวิเคราะห์ข้อสอบไปที่แฟ้ม %1 เรียบร้อยแล้ว"_s.arg(path), kTitle,
                           Dialogs::Icon::Information);
}

// Returns silently when there is no printing service. Otherwise the document is built inside the
// callback when the output is ready, printed in landscape, and any failure message is shown as a
// warning.
void ItemAnalysisScreen::printReport(PrintOutput output) {
    if (!m_analysis) return warn(u"ยังไม่ได้วิเคราะห์ กรุณาคลิก \"วิเคราะห์\" ก่อน"_s);
    if (!ctx().printing) return;
    Result<bool> printed = ctx().printing->print(
        this, u"รายงานการวิเคราะห์ข้อสอบ"_s, output,
        [this](PrintSurface& surface) {
            QTextDocument document;
            fillReport(document);
            surface.printDocument(document);
            surface.endDocument();
        },
        PageOrientation::Landscape);
    if (!printed) warn(printed.message());
}

}  // namespace velloq
