#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace velloq {

struct AppContext;

// The window of an import of an old bank: how far the import has come while it runs, then its report. It stays
// open until it is closed.
class LegacyImportDialog : public QDialog {
    Q_OBJECT

  public:
    explicit LegacyImportDialog(QWidget* parent);

    void showStep(const QString& what, int done, int total);
    void showReport(const QString& heading, const QString& report);

  private:
    QLabel* m_step;
    QProgressBar* m_bar;
    QPlainTextEdit* m_report;
    QPushButton* m_close;
};

// The installation menu's import of an old bank, for controllers: asks for the controller password, the old store
// file and its content folder, asks before it replaces a bank that holds data, imports with the progress shown,
// then shows the report. Everything it asks and tells goes through the dialogs service. The window of the import,
// or nullptr when it did not start.
LegacyImportDialog* importLegacyBankInteractively(QWidget* parent, AppContext& ctx);

}  // namespace velloq
