#pragma once

#include <optional>

#include "ui/screen.h"
#include "platform/result.h"
#include "sheets/workbook.h"

class QComboBox;
class QCompleter;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QTableWidget;

namespace velloq {

// Replaces the examinee roster by the rows of a workbook sheet (.xls, .xlsx or .csv). Opened from the roster grid.
class RosterImportScreen : public Screen {
    Q_OBJECT

  public:
    explicit RosterImportScreen(AppContext& context);

    void openFile();  // "เปิดแฟ้มข้อมูล": chooses the file when the box is empty, lists its sheets
    void openSheet();  // "เปิดแผ่นงาน": reads the sheet named in the sheet box
    void send();       // "ส่งข้อมูล": replaces the roster by the sheet's rows

  private:
    QString filePath() const;
    Status readSheet();  // reads the sheet named in the boxes into m_sheet
    bool sheetIsCurrent() const;
    void showSheet();
    void setSheetNames(const QStringList& names);

    QComboBox* m_file;
    QLineEdit* m_sheetBox;
    QListWidget* m_sheetNames;
    QCompleter* m_completer;
    QTableWidget* m_preview;
    QLabel* m_status;
    QProgressBar* m_progress;
    std::optional<Sheet> m_sheet;
    QString m_sheetPath;  // the file and the typed sheet name m_sheet was read for
    QString m_sheetTyped;
};

}  // namespace velloq
