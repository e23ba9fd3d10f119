/*
 * Lays documents out in twips so that page breaks match the printer's paper. PageSetup turns the
 * paper size into twips, TwipDevice reports 1440 dots per inch so that a document laid out on it
 * measures in twips, and marginUnits converts twip margins into the frame-format units the layout
 * scales. PagedDocument owns such a clone for counting, locating and drawing pages, while
 * printableCopy returns a clone whose margins are reduced by the printer's border.
 */
#include "documents/paged_document.h"

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace velloq {

namespace {

// 1440 twips to the inch divided by 25.4 millimetres to the inch.
constexpr double kTwipsPerMillimetre = 1440.0 / 25.4;

void setMargins(QTextDocument& document, const QMarginsF& twips) {
    QTextFrameFormat format = document.rootFrame()->frameFormat();
    format.setLeftMargin(marginUnits(twips.left()));
    format.setTopMargin(marginUnits(twips.top()));
    format.setRightMargin(marginUnits(twips.right()));
    format.setBottomMargin(marginUnits(twips.bottom()));
    document.rootFrame()->setFrameFormat(format);
}

}  // namespace

QSizeF PageSetup::paperTwips() const {
    const QSizeF mm = paper.size(QPageSize::Millimeter);
    // Rounded to whole twips: A4's 210 × 297 mm gives 11906 × 16838.
    const QSizeF twips(std::round(mm.width() * kTwipsPerMillimetre), std::round(mm.height() * kTwipsPerMillimetre));
    // Landscape swaps the width and height.
    return landscape ? twips.transposed() : twips;
}

QRectF PageSetup::textRect() const {
    return QRectF(QPointF(0, 0), paperTwips()).marginsRemoved(margins);
}

int TwipDevice::metric(PaintDeviceMetric metric) const {
    switch (metric) {
        // The size is reported in device units, which are twips at 1440 dpi.
        case PdmWidth: return int(m_size.width());
        case PdmHeight: return int(m_size.height());
        case PdmWidthMM: return int(std::lround(m_size.width() * 25.4 / 1440));
        case PdmHeightMM: return int(std::lround(m_size.height() * 25.4 / 1440));
        case PdmNumColors: return 0x7fffffff;
        case PdmDepth: return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 1440;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
        default: return 0;
    }
}

double marginUnits(double twips) {
    // The layout scales frame margins by the paint device's resolution over the default one (the screen's).
    double dpi = 96;
    // With Qt::AA_Use96Dpi set, or with no screen at all, 96 is used; otherwise the primary
    // screen's rounded logical dpi. Example: at 96 dpi, a margin of 1440 twips becomes 96 units.
    if (QCoreApplication::testAttribute(Qt::AA_Use96Dpi))
        dpi = 96;
    else if (const QScreen* screen = QGuiApplication::primaryScreen())
        dpi = std::round(screen->logicalDotsPerInchY());
    return twips * dpi / 1440.0;
}

PagedDocument::PagedDocument(const QTextDocument& source, const PageSetup& setup)
    : m_setup(setup), m_device(setup.paperTwips()), m_document(source.clone()) {
    // The clone is laid out on the twip device, so the page size set next and the line breaks are
    // both in twips.
    m_document->documentLayout()->setPaintDevice(&m_device);
    m_document->setPageSize(setup.paperTwips());
    setMargins(*m_document, setup.margins);
}

PagedDocument::~PagedDocument() = default;

// An empty document still counts as one page.
int PagedDocument::pageCount() const { return std::max(1, m_document->pageCount()); }

int PagedDocument::pageOf(int position) const {
    const QTextBlock block = m_document->findBlock(position);
    // A position outside the document gives the last page.
    if (!block.isValid()) return pageCount();
    const QRectF box = m_document->documentLayout()->blockBoundingRect(block);
    const QTextLayout* layout = block.layout();
    double y = box.top();
    if (layout && layout->lineCount() > 0) {
        const QTextLine line = layout->lineForTextPosition(position - block.position());
        if (line.isValid()) y += line.y();
    }
    // Example: a line at y = 17000 on portrait A4 gives int(17000 / 16838) + 1, which is page 2;
    // the result is clamped to 1 … pageCount().
    return std::clamp(int(y / m_setup.paperTwips().height()) + 1, 1, pageCount());
}

void PagedDocument::drawPage(QPainter& painter, int page) const {
    const QSizeF paper = m_setup.paperTwips();
    const double top = (page - 1) * paper.height();
    painter.save();
    // The layout stacks the pages vertically, so moving up (page - 1) paper heights brings the
    // page's top edge to the painter's origin, and the clip keeps the other pages out.
    painter.translate(0, -top);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = QRectF(0, top, paper.width(), paper.height());
    // Text is drawn in black whatever the application palette holds.
    context.palette.setColor(QPalette::Text, Qt::black);
    painter.setClipRect(context.clip);
    m_document->documentLayout()->draw(&painter, context);
    painter.restore();
}

std::unique_ptr<QTextDocument> printableCopy(const QTextDocument& source, const PageSetup& setup,
                                             QSizeF printableTwips) {
    std::unique_ptr<QTextDocument> copy(source.clone());
    const QSizeF paper = setup.paperTwips();
    // Assumes the printer's border is split evenly on both sides. Example: paper 11906 twips wide
    // with 11500 printable gives 203 on each side, so a left margin of 1400 becomes 1197; margins
    // never drop below 0.
    const double offsetX = std::max(0.0, (paper.width() - printableTwips.width()) / 2);
    const double offsetY = std::max(0.0, (paper.height() - printableTwips.height()) / 2);
    const QMarginsF m = setup.margins;
    setMargins(*copy, QMarginsF(std::max(0.0, m.left() - offsetX), std::max(0.0, m.top() - offsetY),
                                std::max(0.0, m.right() - offsetX), std::max(0.0, m.bottom() - offsetY)));
    return copy;
}

}  // namespace velloq
