#pragma once

// What a screenshot of a screen shows, for the tests that save one: the pixels drawn in one part of it.
#include <QAbstractScrollArea>
#include <QHash>
#include <QImage>
#include <QWidget>

#include <algorithm>

namespace velloq::test {

// How many pixels of `part`, drawn as on screen, differ from its most common colour (its background): the ink
// of the text, symbols or pictures it shows. For a scroll area (a rich-text box) only its viewport counts, so the
// frame around it is no ink.
inline int inkPixels(QWidget* part) {
    if (auto* area = qobject_cast<QAbstractScrollArea*>(part)) part = area->viewport();
    const QImage image = part->grab().toImage();
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) ++counts[image.pixel(x, y)];
    int background = 0;
    for (int n : std::as_const(counts)) background = std::max(background, n);
    return image.width() * image.height() - background;
}

}  // namespace velloq::test
