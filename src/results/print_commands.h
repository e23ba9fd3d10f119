#pragma once

#include <QString>
#include <functional>

#include "platform/printing.h"

class QToolButton;
class QWidget;

namespace velloq {

class Screen;

// A print command of a results screen: pressing the button prints on the printer; its menu offers the printer, a
// preview before printing and "บันทึกเป็น PDF". The menu's actions are named after the button: `<name>Printer`,
// `<name>Preview`, `<name>Pdf`.
QToolButton* printButton(QWidget* parent, const QString& objectName, const QString& caption,
                         std::function<void(PrintOutput)> print);

// Prints a report of the screen to the output; a failure (a PDF file that cannot be written) is shown.
void printReport(Screen& screen, const QString& title, PrintOutput output, const Printing::Draw& draw,
                 PageOrientation orientation = PageOrientation::Portrait);

}  // namespace velloq
