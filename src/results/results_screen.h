#pragma once

#include "platform/printing.h"
#include "ui/screen.h"

class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace velloq {

// The results screen (Form11), shown when an examinee sends the answers. On opening it writes the item-analysis
// files, shows the verdicts, score and percentage, stores the attempt in the result table of the examinee's class
// level and stores the per-objective report with it. The examinee may print the result, store it again, toggle the
// report, go back to the login screen or leave the program.
class ResultsScreen : public Screen {
    Q_OBJECT

  public:
    explicit ResultsScreen(AppContext& context);
    void onLoad() override;
    void onActivate() override;

    void storeResult();  // "เก็บผลสอบ": a further row with the next attempt number, then the report
    void buildReport();  // "รายงานผล"
    void storeObjectives();  // "เก็บจุดประสงค์"
    void toggleReport();     // "ย่อ/ขยายรายงาน"
    void print(PrintOutput output);
    void endProgram();   // "จบการทำงาน"
    void backToLogin();  // "เมนูหลัก"

  private:
    void fillVerdicts();
    void recordExam();
    void toggleLayout(bool fromReport);

    QLineEdit* m_score;
    QLineEdit* m_full;
    QLineEdit* m_percent;
    QLineEdit* m_title;
    QLineEdit* m_name;
    QLineEdit* m_class;
    QLineEdit* m_number;
    QTableWidget* m_grid;
    QListWidget* m_itemLines;
    QListWidget* m_objectiveLines;
    QPushButton* m_report;
    bool m_gridWide = true;
    bool m_recorded = false;
    int m_storedAttempt = 0;  // the attempt number of the row this screen stored last; 0: none
};

}  // namespace velloq
