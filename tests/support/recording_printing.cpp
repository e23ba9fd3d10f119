/*
 * Records printing in memory: the surface logs each text with its page, position and font, moving
 * the position by fixed metrics. The printing double gives each recorded job a fresh surface and
 * passes it to the drawing callback.
 */
#include "recording_printing.h"

#include <QTextBlock>
#include <QTextDocument>

namespace velloq::test {

void RecordingSurface::printText(const QString& text) {
    m_texts.push_back({m_page, m_x, m_y, text, m_font.family(), m_font.pointSize(), m_font.bold()});
    m_x += textWidth(text);
}

void RecordingSurface::printLine(const QString& text) {
    const int x = m_x;
    printText(text);
    // printLine returns to its starting x and moves down one line, so at 12 pt the next line
    // starts 288 twips lower.
    m_x = x;
    m_y += textHeight();
}

int RecordingSurface::textWidth(const QString& text) const {
    // At 10 pt, "Total" is 5 × 10 × 10 = 500 twips wide; a font with no positive point size counts
    // as 1 pt.
    return static_cast<int>(text.size()) * std::max(m_font.pointSize(), 1) * 10;
}

int RecordingSurface::textHeight() const { return std::max(m_font.pointSize(), 1) * 24; }

void RecordingSurface::newPage() {
    ++m_page;
    m_x = 0;
    m_y = 0;
}

void RecordingSurface::printDocument(const QTextDocument& document) {
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next()) {
        // A new page starts before any block that would run past the page bottom, so each block
        // stays on one page.
        if (m_y + textHeight() > pageHeight()) newPage();
        printLine(b.text());
    }
}

QStringList RecordingSurface::lines() const {
    QStringList out;
    for (const Text& t : m_texts) out << t.text;
    return out;
}

const RecordingSurface::Text* RecordingSurface::find(const QString& part) const {
    for (const Text& t : m_texts)
        if (t.text.contains(part)) return &t;
    return nullptr;
}

Result<bool> RecordingPrinting::print(QWidget*, const QString& title, PrintOutput output, const Draw& draw,
                                      PageOrientation orientation) {
    // A cancelled job is neither recorded nor drawn, and the flag clears so that only one job is
    // cancelled.
    if (m_cancelNext) {
        m_cancelNext = false;
        return false;
    }
    m_jobs.push_back({title, output, {}, orientation});
    draw(m_jobs.back().surface);
    return true;
}

}  // namespace velloq::test
