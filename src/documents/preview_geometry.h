#pragma once

#include <QRect>
#include <QSize>
#include <QStringList>

// Where the print preview puts the page image, its page-number box, the margin guides and the drop shadow, in twips
// inside the page area. No widgets.
namespace velloq::preview {

inline constexpr int kMinZoom = 30;
inline constexpr int kMaxZoom = 200;
inline constexpr int kZoomStep = 10;

// The zoom list: "200%" down to "30%".
QStringList zoomEntries();
// One step up or down the list from `zoom`, held between 30 and 200.
int zoomIn(int zoom);
int zoomOut(int zoom);

struct Geometry {
    QRect image;
    QRect pageNumber;
    QRect leftGuide, rightGuide, topGuide, bottomGuide;
    QRect rightShadow, bottomShadow;
    QSize canvas;  // what the page area scrolls over
};

// The page of `paperTwips` at `zoom` percent in a page area of `areaTwips`: centred when it fits, at the top-left
// corner otherwise.
Geometry layout(QSize paperTwips, int zoom, QSize areaTwips);

}  // namespace velloq::preview
