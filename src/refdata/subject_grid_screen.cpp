/*
 * Edits the book table's six subject fields, with a legend of item types and permissions above the
 * grid and a row check from checkSubjectRow. Its deleteRow stores the pending row and counts the
 * items tied to the row's code. A subject with no items goes through the base question and delete;
 * otherwise it asks its own question and removes the subject with its items through
 * Subjects::remove. The close button stores the pending row and unloads the screen.
 */
#include "refdata/subject_grid_screen.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "bank/subject_rules.h"
#include "bank/subjects.h"
#include "platform/dialogs.h"
#include "ui/record_set_model.h"
#include "ui/screen_host.h"
#include "ui/screen_names.h"

namespace velloq {

SubjectGridScreen::SubjectGridScreen(AppContext& context)
    : GridScreen(context, screens::subjectGrid, QStringLiteral("book"),
                 {QStringLiteral("code"), QStringLiteral("name_code"), QStringLiteral("class"), QStringLiteral("tag1"),
                  QStringLiteral("tag2"), QStringLiteral("tag3")}) {
    setWindowTitle(QStringLiteral("แก้ไขข้อสอบ"));
    auto* legend = new QGroupBox(centralWidget());
    legend->setObjectName(QStringLiteral("Frame1"));
    auto* lines = new QGridLayout(legend);
    const char* names[] = {"Label1", "Label2", "Label3", "Label4", "Label5"};
    const QStringList texts{QStringLiteral(" ข้อสอบเลือกตอบ --> O"), QStringLiteral(" ข้อสอบเติมคำ --> S"),
                            QStringLiteral(" ข้อสอบถูกผิด --> T"), QStringLiteral(" อุนญาติเข้าทำข้อสอบ T"),
                            QStringLiteral(" ไม่อุนญาติเข้าทำข้อสอบ F")};
    // With i % 3 and i / 3, labels 0 to 2 fill rows 0 to 2 of column 0, and labels 3 and 4 go to
    // rows 0 and 1 of column 1.
    for (int i = 0; i < texts.size(); ++i) {
        auto* line = new QLabel(texts[i], legend);
        line->setObjectName(QLatin1String(names[i]));
        lines->addWidget(line, i % 3, i / 3);  // item types in the first column, permissions in the second
    }
    // Inserting at index 0 puts the legend above the grid in the base layout.
    body()->insertWidget(0, legend);
    model()->setRowCheck([this](const QVariantList& before, QVariantList& after, bool isNew) {
        return checkSubjectRow(*ctx().bank, before, after, isNew);
    });
    auto* close = addButton(QStringLiteral("ปิดหน้าต่าง"), "Command1");
    connect(close, &QPushButton::clicked, this, [this] {
        leaveGrid();
        ctx().host->unload(formName());
    });
}

void SubjectGridScreen::deleteRow() {
    // Read before leaveGrid, which clears the current index.
    const int row = currentRow();
    if (row < 0) {
        GridScreen::deleteRow();  // asks to choose a row first
        return;
    }
    // The row being typed is stored first; a refusal has been told, and a new row left empty is gone.
    if (!leaveGrid() || row >= model()->rowCount()) return;
    // The columns are found by field name, so a change in the field order does not break these
    // lookups.
    const QString nameCode = model()->index(row, model()->columnOfField(QStringLiteral("name_code"))).data().toString();
    const int code = model()->index(row, model()->columnOfField(QStringLiteral("code"))).data().toInt();
    Subjects subjects(*ctx().bank);
    auto items = subjects.itemsGoingWith(code);
    if (!items) {
        ctx().dialogs->message(this, items.message(), QString(), Dialogs::Icon::Critical);
        return;
    }
    // leaveGrid cleared the caret; putting it back on the row lets the base deleteRow, which reads
    // the current row, act on this row.
    goToRow(row);
    if (items.value() == 0) {
        GridScreen::deleteRow();
        return;
    }
    if (!ctx().dialogs->question(this, subjectmsg::deleteWithItems(nameCode, code, items.value()),
                                 subjectmsg::deleteTitle()))
        return;
    const Status s = subjects.remove(code, nameCode);
    // Reloads whether or not the removal succeeded, then puts the caret on the same index or on
    // the new last row.
    reload();
    goToRow(std::min(row, model()->rowCount() - 1));
    if (!s) {
        ctx().dialogs->message(this, s.message(), QString(), Dialogs::Icon::Critical);
        return;
    }
    ctx().dialogs->message(
        this, QStringLiteral("ลบวิชา %1 พร้อมข้อสอบ %2 ข้อเรียบร้อยแล้ว").arg(nameCode, QString::number(items.value())));
}

}  // namespace velloq
