/*
 * Computes, in twips, where the print preview places the scaled page, its page-number label, four
 * margin guides and two shadow strips inside the page area, and builds the zoom list and the
 * single zoom steps. layout scales the paper by the zoom percentage and centres the page on each
 * axis where the page plus its shadow fits. It sizes the scrolled canvas to cover both the area
 * and everything placed.
 */
#include "documents/preview_geometry.h"

#include <algorithm>

namespace velloq::preview {

namespace {
constexpr int kGuide = 15;  // a guide line's thickness, twips (one screen pixel)
constexpr int kLabelWidth = 1800;
constexpr int kLabelHeight = 300;
}  // namespace

QStringList zoomEntries() {
    QStringList entries;
    // Counts down from kMaxZoom in kZoomStep steps, so 200, 190 … 30 gives 18 entries, each
    // written as the number followed by "%".
    for (int z = kMaxZoom; z >= kMinZoom; z -= kZoomStep) entries << QStringLiteral("%1%").arg(z);
    return entries;
}

int zoomIn(int zoom) { return std::min(kMaxZoom, zoom + kZoomStep); }
int zoomOut(int zoom) { return std::max(kMinZoom, zoom - kZoomStep); }

Geometry layout(QSize paperTwips, int zoom, QSize areaTwips) {
    Geometry g;
    // Integer arithmetic truncates: an 11906-twip width at 30% gives 357180 / 100 = 3571.
    const int w = paperTwips.width() * zoom / 100;
    const int h = paperTwips.height() * zoom / 100;
    const int shadowRight = zoom * 120 / 100;
    const int shadowBelow = zoom * 90 / 100;
    // Centring also needs room for the shadow; when it does not fit, the page sits at 0 on that
    // axis and the canvas grows instead.
    const int left = w + shadowRight < areaTwips.width() ? areaTwips.width() / 2 - w / 2 : 0;
    const int top = h + shadowBelow < areaTwips.height() ? areaTwips.height() / 2 - h / 2 : 0;
    g.image = QRect(left, top, w, h);
    g.pageNumber = QRect(left + w / 2 - kLabelWidth / 2, top + 100, kLabelWidth, kLabelHeight);
    g.leftGuide = QRect(left + 320 * zoom / 100, top, kGuide, h);
    g.rightGuide = QRect(left + w - 560 * zoom / 100, top, kGuide, h);
    g.topGuide = QRect(left + 10, top + 440 * zoom / 100, w - 20, kGuide);
    g.bottomGuide = QRect(left + 10, top + h - 600 * zoom / 100, w - 20, kGuide);
    g.rightShadow = QRect(left + w, top + zoom * 80 / 100, shadowRight, h);
    g.bottomShadow = QRect(left + zoom * 80 / 100, top + h, w, shadowBelow);
    g.canvas = QSize(std::max(areaTwips.width(), left + w + shadowRight),
                     std::max(areaTwips.height(), top + h + shadowBelow));
    return g;
}

}  // namespace velloq::preview
