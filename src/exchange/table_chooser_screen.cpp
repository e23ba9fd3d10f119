/*
 * Lists the table names of an item-analysis file and stores the picked name in the shared state
 * `analysis_table`, where the transfer screen's loadTable reads it. onLoad takes the path from the
 * transfer screen when the host has one, and otherwise from the settings.
 */
#include "exchange/table_chooser_screen.h"

#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "exchange/statistics_transfer_screen.h"
#include "platform/dialogs.h"
#include "platform/settings.h"
#include "sheets/analysis_database.h"
#include "ui/named_widget.h"
#include "ui/screen_host.h"
#include "ui/screen_names.h"
#include "ui/shared_state.h"

namespace velloq {

using namespace Qt::StringLiterals;

TableChooserScreen::TableChooserScreen(AppContext& context) : Screen(context, screens::analysisTables) {
    setWindowTitle(u"คลังข้อสอบ"_s);
    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    m_list = named<QListWidget>(u"List1"_s, central);
    QPushButton* choose = named<QPushButton>(u"Command1"_s, central, u"เลือกตาราง"_s);
    column->addWidget(m_list, 1);
    column->addWidget(choose);
    setCentralWidget(central);
    connect(choose, &QPushButton::clicked, this, &TableChooserScreen::choose);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &TableChooserScreen::choose);
    setMinimumSize(320, 360);
}

void TableChooserScreen::onLoad() {
    // The transfer screen's path wins because chooseFile may have replaced the path from the
    // settings.
    auto* transfer = ctx().host ? ctx().host->findAs<StatisticsTransferScreen>(screens::statisticsTransfer) : nullptr;
    const QString path =
        transfer ? transfer->databasePath() : (ctx().settings ? ctx().settings->analysisDatabase : QString());
    Result<QStringList> names = analysisTableNames(path);
    // When the names cannot be read, the list stays empty and the screen stays open.
    if (!names) {
        ctx().dialogs->message(this, names.message(), windowTitle(), Dialogs::Icon::Warning);
        return;
    }
    m_list->addItems(*names);
}

void TableChooserScreen::choose() {
    QListWidgetItem* item = m_list->currentItem();
    if (!item) {
        ctx().dialogs->message(this, u"กรุณาเลือกตารางจากรายการก่อน"_s, windowTitle(), Dialogs::Icon::Information);
        return;
    }
    ctx().state->analysis_table = item->text();
    // Choosing only stores the name and unloads this screen; the table is read when "เปิดตาราง" is
    // clicked on the transfer screen.
    if (ctx().host) ctx().host->unload(formName());
}

}  // namespace velloq
