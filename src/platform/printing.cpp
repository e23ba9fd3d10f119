/*
 * Sets up a high-resolution A4 QPrinter for one report and sends the report's drawing to a printer
 * chosen in the print dialog, to a preview window or to a PDF file. Every route ends in drawOn,
 * which wraps the printer in a PrinterSurface, runs the caller's drawing and ends the document.
 * The result is true when the report was printed or saved and false when the user backed out. The
 * only error is a PDF file that is missing or empty after drawing.
 */
#include "platform/printing.h"

#include <QFileInfo>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include "platform/dialogs.h"
#include "platform/print_surface.h"

namespace velloq {

namespace {

void drawOn(QPrinter* printer, const Printing::Draw& draw) {
    // The surface lives for one drawing only; endDocument ends the painter, which finishes the
    // printer's job.
    PrinterSurface surface(printer);
    draw(surface);
    surface.endDocument();
}

}  // namespace

Result<bool> QtPrinting::print(QWidget* parent, const QString& title, PrintOutput output, const Draw& draw,
                               PageOrientation orientation) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(title);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(orientation == PageOrientation::Landscape ? QPageLayout::Landscape
                                                                         : QPageLayout::Portrait);
    switch (output) {
        case PrintOutput::Printer: {
            QPrintDialog dialog(&printer, parent);
            dialog.setWindowTitle(QStringLiteral("พิมพ์ %1").arg(title));
            // A cancelled dialog returns false before anything is drawn.
            if (dialog.exec() != QDialog::Accepted) return false;
            drawOn(&printer, draw);
            return true;
        }
        case PrintOutput::Preview: {
            QPrintPreviewDialog dialog(&printer, parent);
            dialog.setWindowTitle(QStringLiteral("ตัวอย่างก่อนพิมพ์ %1").arg(title));
            // The preview asks for its pages through this signal, possibly more than once.
            // Capturing by reference is sound only because exec() blocks inside this scope.
            QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                             [&](QPrinter* p) { drawOn(p, draw); });
            return dialog.exec() == QDialog::Accepted;
        }
        case PrintOutput::Pdf: {
            QString path = m_dialogs.saveFile(parent, QStringLiteral("บันทึกเป็น PDF"),
                                              QStringLiteral("เอกสาร PDF (*.pdf)"));
            if (path.isEmpty()) return false;
            // A name without a suffix gets ".pdf": "report" becomes "report.pdf", while
            // "report.txt" is kept as typed.
            if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".pdf");
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(path);
            printer.setCreator(QStringLiteral("Velloq"));
            drawOn(&printer, draw);
            // Nothing here reports a write failure, so the file itself is checked after drawing.
            if (!QFileInfo(path).isFile() || QFileInfo(path).size() == 0)
                return Result<bool>::error(QStringLiteral("เขียนแฟ้ม PDF \"%1\" ไม่ได้ กรุณาเลือกที่เก็บแฟ้มอื่น").arg(path));
            return true;
        }
    }
    // Reached only for a value outside the enum.
    return false;
}

}  // namespace velloq
