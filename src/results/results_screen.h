#pragma once

#include <QTimer>

#include <optional>
#include <vector>

#include "bank/result_rows.h"
#include "platform/printing.h"
#include "ui/screen.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace velloq {

// The results screen (Form11), shown when an examinee sends the answers. On opening it writes the item-analysis
// files, shows the verdicts, score and percentage, stores the attempt in the result table of the examinee's class
// level and stores the per-objective report with it. The examinee may print the result, store it again, toggle the
// report, go back to the login screen or leave the program.
//
// With the bank on a server that cannot be reached, the result waits on the screen, which says so and stores it
// the moment the server is back (trying every few seconds); leaving before that asks first.
class ResultsScreen : public Screen {
    Q_OBJECT

  public:
    explicit ResultsScreen(AppContext& context);
    void onLoad() override;
    void onActivate() override;

    void storeResult();  // "เก็บผลสอบ": a further row with the next attempt number, then the report
    // Tries again to store a result that waits for the server (the screen does so itself every kRetryMs).
    void retryPendingResult();
    bool resultPending() const { return m_pending.has_value(); }
    static constexpr int kRetryMs = 5000;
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
    // Stores the attempt; a result the server could not take waits for it. False when it is not stored (yet).
    bool storeAttempt(int level, ResultRow row, const std::vector<AttemptAnswer>& answers);
    // Whether the examinee may leave the screen: asks first while a result waits for the server.
    bool mayLeave();

    struct PendingResult {
        int level = 0;
        ResultRow row;
        std::vector<AttemptAnswer> answers;
    };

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
    QLabel* m_pendingNote;
    std::optional<PendingResult> m_pending;
    QTimer m_retry;
};

}  // namespace velloq
