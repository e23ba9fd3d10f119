/*
 * Implements the twip-addressed surface over a QPrinter. The QPainter is opened lazily on first
 * use, so a font set earlier is applied when painting begins. Positions stay in twips and are
 * multiplied by devicePerTwip only when drawing; widths and heights are measured in device pixels
 * and divided back into twips. endDocument ends the painter and resets the page and position, and
 * the destructor ends a painter that is still active.
 */
#include "platform/print_surface.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QTextDocument>

#include <cmath>

namespace velloq {

PrinterSurface::PrinterSurface(QPrinter* printer) : m_printer(printer) {}

PrinterSurface::~PrinterSurface() {
    if (m_painter && m_painter->isActive()) m_painter->end();
}

QPainter& PrinterSurface::painter() {
    if (!m_painter) {
        m_painter = std::make_unique<QPainter>();
        m_painter->begin(m_printer);
        m_painter->setFont(m_font);
    }
    return *m_painter;
}

// Resolution is dots per inch; at 1200 dpi this is 1200/1440 ≈ 0.833, so 1440 twips become 1200
// pixels.
double PrinterSurface::devicePerTwip() const { return m_printer->resolution() / 1440.0; }

void PrinterSurface::setFont(const QFont& font) {
    m_font = font;
    if (m_painter) m_painter->setFont(font);
}

QFont PrinterSurface::font() const { return m_font; }

void PrinterSurface::setPosition(int xTwips, int yTwips) {
    m_x = xTwips;
    m_y = yTwips;
}

void PrinterSurface::printText(const QString& text) {
    QPainter& p = painter();
    QFontMetricsF fm(m_font, m_printer);
    const double k = devicePerTwip();
    // drawText puts the baseline at the point, so adding the ascent puts the top of the text at
    // the current y.
    p.drawText(QPointF(m_x * k, m_y * k + fm.ascent()), text);
    // Moving right by the measured width lets the next printText continue on the same line.
    m_x += textWidth(text);
}

void PrinterSurface::printLine(const QString& text) {
    printText(text);
    m_x = 0;
    m_y += textHeight();
}

int PrinterSurface::textWidth(const QString& text) const {
    QFontMetricsF fm(m_font, m_printer);
    return static_cast<int>(std::lround(fm.horizontalAdvance(text) / devicePerTwip()));
}

int PrinterSurface::textHeight() const {
    QFontMetricsF fm(m_font, m_printer);
    return static_cast<int>(std::lround(fm.height() / devicePerTwip()));
}

int PrinterSurface::pageWidth() const {
    return static_cast<int>(m_printer->pageRect(QPrinter::DevicePixel).width() / devicePerTwip());
}

int PrinterSurface::pageHeight() const {
    return static_cast<int>(m_printer->pageRect(QPrinter::DevicePixel).height() / devicePerTwip());
}

void PrinterSurface::newPage() {
    // Starts the painter first, so the printer is being painted on when it is asked for the next
    // page.
    painter();
    m_printer->newPage();
    ++m_page;
    m_x = 0;
    m_y = 0;
}

void PrinterSurface::printDocument(const QTextDocument& document) {
    QPainter& p = painter();
    std::unique_ptr<QTextDocument> copy(document.clone());
    const QRectF page = m_printer->pageRect(QPrinter::DevicePixel);
    copy->documentLayout()->setPaintDevice(m_printer);
    copy->setPageSize(page.size());
    const int pages = copy->pageCount();
    for (int i = 0; i < pages; ++i) {
        // newPage also resets the position and counts the page, so a report's own position starts
        // again at the top.
        if (i > 0) newPage();
        p.save();
        // Page i shows the slice of the document that starts at i × page height. Shifting up by
        // that amount and clipping to the slice puts it at the top of the sheet: with 10000-pixel
        // pages, page 2 draws y from 10000 to 20000 at 0.
        p.translate(0, -i * page.height());
        copy->drawContents(&p, QRectF(0, i * page.height(), page.width(), page.height()));
        p.restore();
    }
}

void PrinterSurface::endDocument() {
    if (m_painter && m_painter->isActive()) m_painter->end();
    m_painter.reset();
    m_page = 1;
    m_x = 0;
    m_y = 0;
}

}  // namespace velloq
