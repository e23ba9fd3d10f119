/*
 * Builds a split tool button for results screens. Pressing the button's face, or choosing an entry
 * from its menu, calls one print callback with a PrintOutput of printer, preview or PDF.
 * printReport runs a draw callback through the context's printing service and shows any failure.
 * The results browser joins the two: its button's callback calls printReport with its own list
 * drawing.
 */
#include "results/print_commands.h"

#include <QMenu>
#include <QToolButton>

#include "platform/dialogs.h"
#include "ui/named_widget.h"
#include "ui/screen.h"

namespace velloq {

QToolButton* printButton(QWidget* parent, const QString& objectName, const QString& caption,
                         std::function<void(PrintOutput)> print) {
    auto* button = named<QToolButton>(objectName, parent);
    button->setText(caption);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // In this mode the arrow part opens the menu, and only the main part emits clicked.
    button->setPopupMode(QToolButton::MenuButtonPopup);
    button->setMinimumHeight(30);
    auto* menu = new QMenu(button);
    const struct {
        const char* suffix;
        QString caption;
        PrintOutput output;
    } entries[] = {{"Printer", caption, PrintOutput::Printer},
                   {"Preview", QStringLiteral("ตัวอย่างก่อนพิมพ์"), PrintOutput::Preview},
                   {"Pdf", QStringLiteral("บันทึกเป็น PDF"), PrintOutput::Pdf}};
    for (const auto& e : entries) {
        QAction* a = menu->addAction(e.caption);
        a->setObjectName(objectName + QLatin1String(e.suffix));
        // The output is copied out of the table so that each action's lambda captures its own
        // value together with a copy of the callback.
        const PrintOutput output = e.output;
        QObject::connect(a, &QAction::triggered, button, [print, output] { print(output); });
    }
    button->setMenu(menu);
    // The button's face prints to the printer, the same as the first menu entry.
    QObject::connect(button, &QToolButton::clicked, button, [print] { print(PrintOutput::Printer); });
    return button;
}

void printReport(Screen& screen, const QString& title, PrintOutput output, const Printing::Draw& draw,
                 PageOrientation orientation) {
    auto printed = screen.ctx().printing->print(&screen, title, output, draw, orientation);
    // Only a failed print produces a message; a cancelled or successful one is silent here.
    if (!printed) screen.ctx().dialogs->message(&screen, printed.message(), QString(), Dialogs::Icon::Critical);
}

}  // namespace velloq
