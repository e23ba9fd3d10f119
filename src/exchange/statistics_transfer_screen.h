#pragma once

#include <optional>

#include "sheets/analysis_database.h"
#include "ui/screen.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace velloq {

// The transfer screen (Form29): steps through a table of the item-analysis database and copies the R and P values
// of the current record into the statistics boxes of the add or the edit screen (`stats_import_for_add`), the pair
// of the item's correct choice also into the item's own boxes.
class StatisticsTransferScreen : public Screen {
    Q_OBJECT

  public:
    explicit StatisticsTransferScreen(AppContext& context);

    void onLoad() override;
    void onActivate() override;

    // The database the table chooser lists: the one in the settings, or the one the teacher chose here.
    QString databasePath() const { return m_path; }

    // Option2 "MDB": shows the grid and opens the table chooser.
    void chooseTable();
    // Command5: another database file (.mdb, .accdb, .xlsx, .xls, .csv).
    void chooseFile();
    // Command1: reads the chosen table (`analysis_table`) and stands on its first record.
    void loadTable();
    // Command3 / Command4: the next or the previous record; past the last one there is no record to transfer.
    void nextRecord();
    void previousRecord();
    // Command2: the current record into the item screen's boxes.
    void transfer();

    int position() const { return m_position; }
    const std::optional<AnalysisTable>& table() const { return m_table; }

  private:
    void showPosition();
    void warn(const QString& text);
    // The correct choices of the item on the add or the edit screen (1 … 5).
    std::vector<int> correctChoices(Screen* target, bool forAdd) const;

    QString m_path;
    std::optional<AnalysisTable> m_table;
    int m_position = -1;
    QRadioButton* m_mdb = nullptr;     // Option2
    QLabel* m_file = nullptr;          // Label2: the database file
    QLineEdit* m_tableName = nullptr;  // Text1
    QLineEdit* m_recordNo = nullptr;   // Text2
    QTableWidget* m_grid = nullptr;    // DBGrid1
};

}  // namespace velloq
