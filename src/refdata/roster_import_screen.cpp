/*
 * Takes a workbook through three steps. openFile lists a file's sheet names into the list and the
 * completer. readSheet reads the named sheet into m_sheet and previews it. send turns the sheet
 * into roster entries and replaces the stored roster after a question. m_sheet is tied to the file
 * path and sheet name it was read for, so send re-reads it when either box has changed. Reads and
 * the replacement report progress through BusyProgress on the status bar, and a successful send
 * reloads an open roster grid.
 */
#include "refdata/roster_import_screen.h"

#include <QComboBox>
#include <QCompleter>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QStringListModel>
#include <QTableWidget>

#include "ui/named_widget.h"
#include "ui/screen_host.h"
#include "platform/dialogs.h"
#include "refdata/busy_progress.h"
#include "refdata/grid_screen.h"
#include "bank/roster_import.h"
#include "ui/screen_names.h"

namespace velloq {

namespace {
// The preview shows at most this many data rows; the status text still counts every row.
constexpr int kPreviewRows = 100;
// The preview takes this many leading cells of each row; shorter rows show empty cells, because
// QStringList::value returns an empty string past the end.
constexpr int kRosterColumns = 5;
}  // namespace

RosterImportScreen::RosterImportScreen(AppContext& context) : Screen(context, screens::rosterImport) {
    setWindowTitle(QStringLiteral("โปรแกรมคลังข้อสอบ"));
    auto* central = new QWidget(this);
    auto* grid = new QGridLayout(central);
    m_file = new QComboBox(central);
    m_file->setObjectName(QStringLiteral("Combo1"));
    m_file->setEditable(true);
    // Typed paths are not added to the list; only paths picked in the file dialog are added.
    m_file->setInsertPolicy(QComboBox::NoInsert);
    m_file->setMinimumContentsLength(40);
    m_sheetBox = new QLineEdit(central);
    m_sheetBox->setObjectName(QStringLiteral("Text1"));
    // setSheetNames casts the completer's model back to QStringListModel, so this model type must
    // stay.
    m_completer = new QCompleter(new QStringListModel(this), this);
    m_completer->setCaseSensitivity(Qt::CaseInsensitive);
    // The popup lists every sheet name whatever prefix has been typed.
    m_completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    m_sheetBox->setCompleter(m_completer);
    m_sheetNames = new QListWidget(central);
    m_sheetNames->setObjectName(QStringLiteral("List1"));
    m_sheetNames->setToolTip(QStringLiteral("แผ่นงานในแฟ้มนี้ คลิกเพื่อเลือก"));
    m_sheetNames->setMaximumHeight(90);
    m_preview = new QTableWidget(central);
    m_preview->setObjectName(QStringLiteral("Grid1"));
    m_preview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_preview->horizontalHeader()->setStretchLastSection(true);
    m_status = named<QLabel>(QStringLiteral("Label3"), central, QString());
    auto* openFile = named<QPushButton>(QStringLiteral("Command9"), central, QStringLiteral("เปิดแฟ้มข้อมูล"));
    auto* openSheet = named<QPushButton>(QStringLiteral("Command4"), central, QStringLiteral("เปิดแผ่นงาน"));
    auto* send = named<QPushButton>(QStringLiteral("Command2"), central, QStringLiteral("ส่งข้อมูล"));

    grid->addWidget(named<QLabel>(QStringLiteral("Label1"), central, QStringLiteral("เลือกแฟ้มข้อมูล")), 0, 0);
    grid->addWidget(m_file, 0, 1);
    grid->addWidget(openFile, 0, 2);
    grid->addWidget(named<QLabel>(QStringLiteral("Label2"), central, QStringLiteral("เลือกแผ่นงาน")), 1, 0);
    grid->addWidget(m_sheetBox, 1, 1);
    grid->addWidget(openSheet, 1, 2);
    grid->addWidget(m_sheetNames, 2, 1);
    grid->addWidget(send, 2, 2, Qt::AlignTop);
    grid->addWidget(m_status, 3, 0, 1, 3);
    grid->addWidget(m_preview, 4, 0, 1, 3);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(4, 1);
    setCentralWidget(central);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("ProgressBar1"));
    m_progress->hide();
    statusBar()->addPermanentWidget(m_progress, 1);
    resize(760, 520);

    connect(openFile, &QPushButton::clicked, this, &RosterImportScreen::openFile);
    connect(openSheet, &QPushButton::clicked, this, &RosterImportScreen::openSheet);
    connect(send, &QPushButton::clicked, this, &RosterImportScreen::send);
    // Clicking a name copies it into the box, which is what readSheet reads.
    connect(m_sheetNames, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { m_sheetBox->setText(item->text()); });
}

// Trimmed, so a box holding only spaces counts as empty.
QString RosterImportScreen::filePath() const { return m_file->currentText().trimmed(); }

void RosterImportScreen::setSheetNames(const QStringList& names) {
    m_sheetNames->clear();
    m_sheetNames->addItems(names);
    static_cast<QStringListModel*>(m_completer->model())->setStringList(names);
}

void RosterImportScreen::openFile() {
    // The dialog appears only when the box is empty; otherwise the typed path is used as it
    // stands.
    if (filePath().isEmpty()) {
        const QString chosen = ctx().dialogs->openFile(this, QStringLiteral("Select Database File..."), QString());
        if (chosen.isEmpty()) return;
        if (m_file->findText(chosen) < 0) m_file->addItem(chosen);
        m_file->setCurrentText(chosen);
    }
    // The old sheet and names are cleared before reading, so a failed read leaves nothing stale
    // behind.
    m_sheet.reset();
    setSheetNames({});
    auto names = workbookSheetNames(filePath());
    if (!names) {
        ctx().dialogs->message(this, names.message(), QString(), Dialogs::Icon::Warning);
        return;
    }
    setSheetNames(names.value());
    // The first sheet is filled in only when the box is empty, so a name the user typed is kept.
    if (m_sheetBox->text().trimmed().isEmpty() && !names.value().isEmpty()) m_sheetBox->setText(names.value().first());
    m_status->setText(QStringLiteral("แฟ้ม \"%1\" มี %2 แผ่นงาน")
                          .arg(QFileInfo(filePath()).fileName(), QString::number(names.value().size())));
}

bool RosterImportScreen::sheetIsCurrent() const {
    // The typed name is compared untrimmed, so even an added space makes send read the sheet
    // again.
    return m_sheet && m_sheetPath == filePath() && m_sheetTyped == m_sheetBox->text();
}

Status RosterImportScreen::readSheet() {
    // Everything is cleared first, so a failed read leaves m_sheet empty and sheetIsCurrent false.
    m_sheet.reset();
    m_preview->clear();
    m_preview->setRowCount(0);
    m_status->clear();
    if (filePath().isEmpty()) return Status::error(QStringLiteral("ยังไม่ได้เลือกแฟ้มข้อมูล กรุณากด \"เปิดแฟ้มข้อมูล\" ก่อน"));
    // The lambda scopes BusyProgress, so the bar is released before any error is returned and
    // shown; the reader's progress callback returns report's result to it.
    Result<Sheet> read = [this] {
        BusyProgress busy(m_progress);
        return readWorkbookSheet(filePath(), m_sheetBox->text(),
                                 [&busy](qint64 done, qint64 total) { return busy.report(done, total); });
    }();
    if (!read) return read.status();
    m_sheet = std::move(read.value());
    // The path and the name are recorded only after a successful read, together with m_sheet.
    m_sheetPath = filePath();
    m_sheetTyped = m_sheetBox->text();
    showSheet();
    return Status::ok();
}

void RosterImportScreen::openSheet() {
    if (Status s = readSheet(); !s) ctx().dialogs->message(this, s.message(), QString(), Dialogs::Icon::Warning);
}

void RosterImportScreen::showSheet() {
    const std::vector<QStringList>& rows = m_sheet->rows;
    // The first row holds headings, so 31 rows give 30 data rows; an empty sheet gives 0.
    const int dataRows = rows.empty() ? 0 : static_cast<int>(rows.size()) - 1;
    m_status->setText(
        QStringLiteral("แผ่นงาน \"%1\": %2 แถว (ไม่นับแถวหัวเรื่อง)").arg(m_sheet->name, QString::number(dataRows)));
    m_preview->setColumnCount(kRosterColumns);
    QStringList headings;
    for (int c = 0; c < kRosterColumns; ++c) headings << (rows.empty() ? QString() : rows.front().value(c));
    m_preview->setHorizontalHeaderLabels(headings);
    // With 250 data rows, the preview gets 100 rows.
    const int shown = std::min(dataRows, kPreviewRows);
    m_preview->setRowCount(shown);
    QStringList rowNumbers;
    for (int r = 0; r < shown; ++r) {
        // Preview row r comes from sheet row r + 1 and is labelled r + 2, because the sheet's
        // first row holds the headings.
        rowNumbers << QString::number(r + 2);  // the sheet's own row numbers
        for (int c = 0; c < kRosterColumns; ++c)
            m_preview->setItem(r, c, new QTableWidgetItem(rows[static_cast<size_t>(r) + 1].value(c)));
    }
    m_preview->setVerticalHeaderLabels(rowNumbers);
    m_preview->resizeColumnsToContents();
}

void RosterImportScreen::send() {
    // The sheet is read again when none has been read or either box changed since; a failed read
    // tells the user the roster was kept.
    if (!sheetIsCurrent()) {
        if (Status s = readSheet(); !s) {
            ctx().dialogs->message(this, s.message() + u'\n' + rostermsg::keptAsItWas(), QString(),
                                   Dialogs::Icon::Warning);
            return;
        }
    }
    // The source records only the file name, not its folder, together with the sheet name.
    const RosterSource source{QFileInfo(m_sheetPath).fileName(), m_sheet->name};
    auto entries = rosterFromSheet(*m_sheet, source);
    if (!entries) {
        ctx().dialogs->message(this, entries.message(), QString(), Dialogs::Icon::Warning);
        return;
    }
    // The current count goes into the replace question; if the count fails, nothing is replaced.
    auto old = Roster(*ctx().bank).count();
    if (!old) {
        ctx().dialogs->message(this, old.message() + u'\n' + rostermsg::keptAsItWas(), QString(),
                               Dialogs::Icon::Critical);
        return;
    }
    const int incoming = static_cast<int>(entries.value().size());
    if (!ctx().dialogs->question(this, rostermsg::replaceQuestion(old.value(), incoming, m_sheet->name),
                                 QStringLiteral("ส่งข้อมูล")))
        return;
    Status s;
    {
        BusyProgress busy(m_progress);
        s = replaceRoster(*ctx().bank, entries.value(), source,
                          [&busy](qint64 done, qint64 total) { return busy.report(done, total); });
    }
    if (!s) {
        ctx().dialogs->message(this, s.message(), QString(), Dialogs::Icon::Critical);
        return;
    }
    m_status->setText(QStringLiteral("ส่งรายชื่อผู้เข้าสอบ %1 คน จากแผ่นงาน \"%2\" แล้ว")
                          .arg(QString::number(entries.value().size()), m_sheet->name));
    ctx().dialogs->message(this, QStringLiteral("เรียบร้อยแล้ว"));
    // An open roster grid is reloaded so it shows the new roster; nothing happens when it is not
    // loaded.
    if (auto* roster = ctx().host->findAs<GridScreen>(screens::rosterGrid)) roster->reload();
}

}  // namespace velloq
