/*
 * Shows the program's title in an enlarged bold font, a two-line credit, the version and build
 * date, and a button that hides the box.
 */
#include "login/about_box.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/version.h"
#include "ui/screen_host.h"
#include "ui/screen_names.h"

namespace velloq {

AboutBox::AboutBox(AppContext& context) : Screen(context, screens::about) {
    setWindowTitle(QStringLiteral("โปรแกรมคลังข้อสอบ"));
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    auto* title = new QLabel(QStringLiteral("โปรแกรมคลังข้อสอบ Velloq"), central);
    title->setObjectName(QStringLiteral("Label1"));
    QFont f = title->font();
    // The title is six points larger than the label's default font size.
    f.setPointSize(f.pointSize() + 6);
    f.setBold(true);
    title->setFont(f);
    auto* credit = new QLabel(QStringLiteral("พัฒนาโดยทีมงาน Velloq เพื่อครูและสถานศึกษาไทย\n"
                                             "คลังข้อสอบ จัดชุดข้อสอบ สอบด้วยคอมพิวเตอร์ และรายงานผลสอบ"),
                              central);
    credit->setObjectName(QStringLiteral("Label2"));
    // programVersion() fills %1 and buildDate() fills %2.
    auto* version = new QLabel(QStringLiteral("รุ่น %1 สร้างเมื่อ %2").arg(programVersion(), buildDate()), central);
    version->setObjectName(QStringLiteral("Label3"));
    auto* close = new QPushButton(QStringLiteral("ปิดหน้าต่าง"), central);
    close->setObjectName(QStringLiteral("Command1"));
    layout->addWidget(title, 0, Qt::AlignHCenter);
    layout->addWidget(credit, 0, Qt::AlignHCenter);
    layout->addWidget(version, 0, Qt::AlignHCenter);
    layout->addWidget(close, 0, Qt::AlignHCenter);
    setCentralWidget(central);
    // The close button hides the box through the host rather than unloading it, so the box keeps
    // its widgets for the next time it is shown.
    connect(close, &QPushButton::clicked, this, [this] { ctx().host->hide(formName()); });
}

}  // namespace velloq
