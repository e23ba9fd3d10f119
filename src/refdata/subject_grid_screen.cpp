#include "refdata/subject_grid_screen.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/record_set_model.h"
#include "ui/screen_host.h"
#include "bank/subject_rules.h"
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
    for (int i = 0; i < texts.size(); ++i) {
        auto* line = new QLabel(texts[i], legend);
        line->setObjectName(QLatin1String(names[i]));
        lines->addWidget(line, i % 3, i / 3);  // item types in the first column, permissions in the second
    }
    body()->insertWidget(0, legend);
    model()->setRowCheck([this](const QVariantList& before, QVariantList& after, bool isNew) {
        return checkSubjectRow(*ctx().db, before, after, isNew);
    });
    auto* close = addButton(QStringLiteral("ปิดหน้าต่าง"), "Command1");
    connect(close, &QPushButton::clicked, this, [this] {
        leaveGrid();
        ctx().host->unload(formName());
    });
}

}  // namespace velloq
