#pragma once

#include <QString>

#include <functional>

#include "platform/result.h"

class QWidget;

namespace velloq {

class Dialogs;
class PrintSurface;

// Where a printed report goes.
enum class PrintOutput {
    Printer,  // the print dialog, then the chosen printer
    Preview,  // a preview window, from which it can be printed
    Pdf,      // a PDF file whose name the save dialog asks for
};

// How the page lies.
enum class PageOrientation { Portrait, Landscape };

// Prints the program's reports. A report is a drawing on a PrintSurface; where the drawing lands is chosen here,
// so every report can go to a printer, a preview or a PDF file, and tests can record it.
class Printing {
public:
    using Draw = std::function<void(PrintSurface&)>;

    virtual ~Printing() = default;
    // Prints `draw` to the output, after asking what the output needs (printer, file name), on pages lying as
    // `orientation` says (the printer dialog may still change it). True when printed, false when the user
    // cancelled; an error names what failed (a PDF file that cannot be written).
    virtual Result<bool> print(QWidget* parent, const QString& title, PrintOutput output, const Draw& draw,
                               PageOrientation orientation = PageOrientation::Portrait) = 0;
};

// Printing through Qt's printer, print dialog, preview window and PDF writer. File names come from the dialogs.
class QtPrinting final : public Printing {
public:
    explicit QtPrinting(Dialogs& dialogs) : m_dialogs(dialogs) {}
    Result<bool> print(QWidget* parent, const QString& title, PrintOutput output, const Draw& draw,
                       PageOrientation orientation = PageOrientation::Portrait) override;

private:
    Dialogs& m_dialogs;
};

}  // namespace velloq
