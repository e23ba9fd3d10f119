#pragma once

#include <functional>

#include <QStringList>
#include <vector>

#include "bank/result_rows.h"
#include "platform/printing.h"
#include "results/results_export.h"
#include "ui/screen.h"

class QButtonGroup;
class QLabel;
class QRadioButton;
class QTableWidget;

namespace velloq {

// The results browser (Form16): the controller lists the stored results of the examinee and subject of the shared
// state (by examinee and subject, or every examinee of the class in the subject), prints or exports the list, and
// deletes results: every result of a class level, or the examinee's results in the subject.
class ResultsBrowserScreen : public Screen {
    Q_OBJECT

  public:
    explicit ResultsBrowserScreen(AppContext& context);
    void onLoad() override;
    void onActivate() override;

    void searchByExaminee();  // Option1
    void searchByClass();     // Option4
    void print(PrintOutput output);
    void exportListed(ExportFormat format);
    void deleteLevel(int levelIndex);  // mdel1 … mdel6
    void deleteExaminee();             // md2

    // The listed results below the heading row, every cell as shown.
    std::vector<QStringList> listedRows() const;

  private:
    enum class Search { ByExaminee, ByClass };
    // The levels (0 … 5) whose name equals the class, or its first three characters.
    QList<int> levelsMatching(bool wholeClass);
    // Lists the rows `wanted` picks from each matching level's table; none found: `noneMessage(level)`.
    void search(Search kind, bool wholeClass, const std::function<bool(const ResultRow&)>& wanted,
                const std::function<QString(int)>& noneMessage);
    void openingListing();
    void showRows(const std::vector<ResultRow>& rows, Search search, int levelIndex);
    void clearCells();
    void unselect(QRadioButton* option);

    QTableWidget* m_grid;
    QRadioButton* m_byExaminee;
    QRadioButton* m_byClass;
    QButtonGroup* m_options;
    QLabel* m_who;
};

}  // namespace velloq
