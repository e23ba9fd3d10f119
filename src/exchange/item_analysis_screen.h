#pragma once

#include <QStringList>
#include <optional>
#include <vector>

#include "bank/item_analysis.h"
#include "bank/subject.h"
#include "platform/printing.h"
#include "ui/screen.h"

class QDateEdit;
class QLabel;
class QLineEdit;
class QTableWidget;
class QTextDocument;

namespace velloq {

class DifficultyScatter;
class ScoreHistogram;

// "วิเคราะห์ข้อสอบ": the item analysis of a subject's stored attempts over a range of dates, as a table and two
// plots; printed or saved as PDF; its R and P values written into the item bank after a preview.
class ItemAnalysisScreen : public Screen {
    Q_OBJECT

  public:
    explicit ItemAnalysisScreen(AppContext& context);

    void onLoad() override;

    // CommandAnalyse "วิเคราะห์".
    void analyse();
    // CommandWrite "บันทึกค่าลงคลังข้อสอบ": previews old → new values per item, then writes all of them or none.
    void writeBack();
    // CommandPrint / CommandPdf.
    void printReport(PrintOutput output);
    // CommandXlsx "ส่งออก Excel": the table of items and the figures of the exam as an .xlsx workbook.
    void exportWorkbook();

    const std::optional<ItemAnalysis>& analysis() const { return m_analysis; }
    // The report as printed: the heading, the figures of the exam, the two plots and the table of items.
    void fillReport(QTextDocument& document) const;

  private:
    void showAnalysis();
    // The rows of the exported workbook: the heading, one row per item, then the figures of the exam.
    std::vector<QStringList> reportRows() const;
    void warn(const QString& text);

    QLineEdit* m_subject = nullptr;          // Text1
    QDateEdit* m_from = nullptr;             // DateFrom
    QDateEdit* m_to = nullptr;               // DateTo
    QLabel* m_summary = nullptr;             // LabelSummary
    QTableWidget* m_grid = nullptr;          // GridItems
    ScoreHistogram* m_histogram = nullptr;   // PlotHistogram
    DifficultyScatter* m_scatter = nullptr;  // PlotScatter
    std::optional<ItemAnalysis> m_analysis;
    Subject m_analysed;
};

}  // namespace velloq
