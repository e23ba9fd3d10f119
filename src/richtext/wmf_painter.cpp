/*
 * Draws a Windows metafile with QPainter onto a QImage. WmfPainter implements the canvas calls the
 * metafile player makes and turns pens, brushes, shapes, text, bitmaps and clip rectangles into
 * QPainter state and drawing. Most shape calls first go through use, which sets the pen and brush
 * from that record's own pen and brush. Metafile text arrives as code-page bytes and is decoded
 * the same way for measuring (textWidth, which the player uses to place text) and for drawing.
 * renderWindowsMetafile is the entry point: it prepares a white image, plays the metafile through
 * a WmfPainter and returns a null image when playing fails.
 */
#include "richtext/wmf_painter.h"

#include <QFontMetricsF>
#include <QPainterPath>
#include <QRegion>
#include <cmath>

#include "richtext/code_page.h"
#include "richtext/rtf_picture.h"

namespace velloq::rtf {

using namespace Qt::StringLiterals;

namespace {

QColor qtColor(WmfColor c) { return QColor(c.red, c.green, c.blue); }
QPointF qtPoint(WmfPoint p) { return QPointF(p.x, p.y); }
// normalized() makes a box given bottom-right first still draw with positive width and height.
QRectF qtRect(const WmfRect& r) { return QRectF(qtPoint(r.first), qtPoint(r.second)).normalized(); }

// Indices run solid, dash, dot, dash-dot, dash-dot-dot; any other value draws solid.
Qt::PenStyle penStyle(int style) {
    switch (style) {
        case 1:
            return Qt::DashLine;
        case 2:
            return Qt::DotLine;
        case 3:
            return Qt::DashDotLine;
        case 4:
            return Qt::DashDotDotLine;
        default:
            return Qt::SolidLine;
    }
}

// Values 0 to 4 map in order, and 5 and any other value give the diagonal cross.
Qt::BrushStyle hatchStyle(int hatch) {
    switch (hatch) {
        case 0:
            return Qt::HorPattern;
        case 1:
            return Qt::VerPattern;
        case 2:
            return Qt::FDiagPattern;
        case 3:
            return Qt::BDiagPattern;
        case 4:
            return Qt::CrossPattern;
        default:
            return Qt::DiagCrossPattern;
    }
}

// The angle of a point on the ellipse of the box, in degrees counter-clockwise from three o'clock.
double angleOnEllipse(const QRectF& box, QPointF point) {
    const QPointF centre = box.center();
    const double rx = std::max(box.width() / 2, 1e-9);
    const double ry = std::max(box.height() / 2, 1e-9);
    // y is negated because image rows grow downward, and each offset is divided by its radius.
    // Example: in the box (0,0)-(100,50), the point (100,25) gives 0 and (50,0) gives 90.
    return std::atan2(-(point.y() - centre.y()) / ry, (point.x() - centre.x()) / rx) * 180.0 / M_PI;
}

bool isSymbolFace(const std::string& face) {
    return QString::fromLatin1(face.data(), static_cast<qsizetype>(face.size()))
        .startsWith(u"Symbol"_s, Qt::CaseInsensitive);
}

// The Qt font for a metafile font at a pixel height. Symbol-font text is decoded to Unicode, so it is drawn in the
// default font, which falls back to one that has the characters.
QFont qtFont(const WmfFont& f, double height) {
    QFont font;
    // An empty face or a Symbol face keeps the default family.
    if (!isSymbolFace(f.face) && !f.face.empty()) {
        font.setFamilies({QString::fromLatin1(f.face.data(), static_cast<qsizetype>(f.face.size()))});
    }
    // Pixel size is a whole number of at least 1, so heights under 0.5 still draw at 1 px.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(height))));
    // Weights from 600 upward are bold; everything else is normal.
    font.setWeight(f.weight >= 600 ? QFont::Bold : QFont::Normal);
    font.setItalic(f.italic);
    font.setUnderline(f.underline);
    font.setStrikeOut(f.strikeOut);
    return font;
}

}  // namespace

QString decodeMetafileText(const std::string& bytes, int charset, const std::string& face) {
    int codePage = codePageForCharset(charset);
    // A Symbol charset or face wins over the charset's own code page.
    if (charset == 2 || isSymbolFace(face)) {
        codePage = kSymbolCodePage;
    } else if (codePage == 0 || codePage == 1252) {
        // Text of the Thai system: its default and ANSI fonts are code page 874.
        codePage = 874;
    }
    const CodePage decoder(codePage);
    return decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

// The QPainter is active on the image for the painter's whole lifetime, so the image must outlive
// it.
WmfPainter::WmfPainter(QImage* target) : m_target(target), m_painter(target) {
    m_painter.setRenderHint(QPainter::Antialiasing);
    m_painter.setRenderHint(QPainter::TextAntialiasing);
    m_painter.setRenderHint(QPainter::SmoothPixmapTransform);
}

void WmfPainter::use(const WmfPen& pen, const WmfBrush& brush) {
    if (pen.visible) {
        QPen p(qtColor(pen.color), pen.width, penStyle(pen.style));
        m_painter.setPen(p);
    } else {
        m_painter.setPen(Qt::NoPen);
    }
    if (!brush.visible) {
        m_painter.setBrush(Qt::NoBrush);
    } else {
        m_painter.setBrush(QBrush(qtColor(brush.color), brush.hatched ? hatchStyle(brush.hatch) : Qt::SolidPattern));
    }
}

void WmfPainter::polyline(const std::vector<WmfPoint>& points, const WmfPen& pen) {
    if (points.size() < 2 || !pen.visible) return;
    QPolygonF polygon;
    polygon.reserve(static_cast<qsizetype>(points.size()));
    for (const WmfPoint& p : points) polygon.append(qtPoint(p));
    // An invisible brush keeps a polyline from ever being filled.
    use(pen, WmfBrush{false, {}, false, 0});
    m_painter.drawPolyline(polygon);
}

void WmfPainter::polygons(const std::vector<std::vector<WmfPoint>>& polygons, bool winding, const WmfPen& pen,
                          const WmfBrush& brush) {
    QPainterPath path;
    path.setFillRule(winding ? Qt::WindingFill : Qt::OddEvenFill);
    for (const std::vector<WmfPoint>& points : polygons) {
        if (points.empty()) continue;
        QPolygonF polygon;
        for (const WmfPoint& p : points) polygon.append(qtPoint(p));
        // Each polygon is closed back to its first point, so the outline is drawn all the way
        // round; empty point lists are skipped.
        polygon.append(polygon.first());
        path.addPolygon(polygon);
    }
    use(pen, brush);
    m_painter.drawPath(path);
}

void WmfPainter::ellipse(const WmfRect& box, const WmfPen& pen, const WmfBrush& brush) {
    use(pen, brush);
    m_painter.drawEllipse(qtRect(box));
}

void WmfPainter::arc(ArcKind kind, const WmfRect& box, WmfPoint start, WmfPoint end, const WmfPen& pen,
                     const WmfBrush& brush) {
    const QRectF r = qtRect(box);
    const double from = angleOnEllipse(r, qtPoint(start));
    double span = angleOnEllipse(r, qtPoint(end)) - from;
    // Equal start and end points give a span of 0, which becomes 360, a full ellipse. A start at
    // 90 and an end at 0 give 270.
    if (span <= 0) span += 360;  // metafile arcs run counter-clockwise from start to end
    // QPainter takes arc angles in sixteenths of a degree.
    const int a = static_cast<int>(std::lround(from * 16));
    const int s = static_cast<int>(std::lround(span * 16));
    switch (kind) {
        case ArcKind::Arc:
            use(pen, WmfBrush{false, {}, false, 0});
            m_painter.drawArc(r, a, s);
            break;
        case ArcKind::Pie:
            use(pen, brush);
            m_painter.drawPie(r, a, s);
            break;
        case ArcKind::Chord:
            use(pen, brush);
            m_painter.drawChord(r, a, s);
            break;
    }
}

void WmfPainter::rectangle(const WmfRect& box, double radiusX, double radiusY, const WmfPen& pen,
                           const WmfBrush& brush) {
    use(pen, brush);
    // Both radii must be positive to round the corners; otherwise a plain rectangle is drawn.
    if (radiusX > 0 && radiusY > 0) {
        m_painter.drawRoundedRect(qtRect(box), radiusX, radiusY);
    } else {
        m_painter.drawRect(qtRect(box));
    }
}

void WmfPainter::fillRects(const std::vector<WmfRect>& rects, const WmfBrush& brush) {
    if (!brush.visible) return;
    const QBrush b(qtColor(brush.color), brush.hatched ? hatchStyle(brush.hatch) : Qt::SolidPattern);
    for (const WmfRect& r : rects) m_painter.fillRect(qtRect(r), b);
}

double WmfPainter::textWidth(const WmfFont& font, const std::string& bytes) {
    // Measuring at a height of 100 and dividing keeps the rounding of qtFont's whole-pixel size
    // small relative to the width per unit of height.
    constexpr double kHeight = 100;
    const QString decoded = decodeMetafileText(bytes, font.charset, font.face);
    return QFontMetricsF(qtFont(font, kHeight)).horizontalAdvance(decoded) / kHeight;
}

void WmfPainter::text(const WmfText& text) {
    const QString decoded = decodeMetafileText(text.bytes, text.font.charset, text.font.face);
    if (decoded.isEmpty()) return;
    const QFont font = qtFont(text.font, text.font.height);
    const QFontMetricsF metrics(font);
    const double width = metrics.horizontalAdvance(decoded);
    // The player placed the text by its own measure; keep the same centre or right edge with ours.
    double dx = 0;
    // Example: the player measured 80 and this font gives 70; centred text moves right by 5,
    // right-aligned text by 10.
    if (text.alignment == 1) dx = (text.playerWidth - width) / 2;
    if (text.alignment == 2) dx = text.playerWidth - width;

    m_painter.save();
    m_painter.translate(qtPoint(text.origin));
    // Escapement is counter-clockwise, and QPainter's rotation is clockwise on y-down images,
    // hence the minus sign.
    if (text.font.escapement != 0) m_painter.rotate(-text.font.escapement);
    if (text.opaque) {
        // The background box runs from the ascent above the baseline down by the full font height,
        // over the text's width.
        m_painter.fillRect(QRectF(dx, -metrics.ascent(), width, metrics.height()), qtColor(text.background));
    }
    m_painter.setFont(font);
    m_painter.setPen(qtColor(text.color));
    m_painter.drawText(QPointF(dx, 0), decoded);
    m_painter.restore();
}

QPainter::CompositionMode compositionFor(std::uint32_t rasterOperation) {
    switch (rasterOperation) {
        case 0x00EE0086:
            return QPainter::RasterOp_SourceOrDestination;  // SRCPAINT
        case 0x008800C6:
            return QPainter::RasterOp_SourceAndDestination;  // SRCAND
        case 0x00660046:
            return QPainter::RasterOp_SourceXorDestination;  // SRCINVERT
        case 0x00330008:
            return QPainter::RasterOp_NotSource;  // NOTSRCCOPY
        case 0x00440328:
            return QPainter::RasterOp_SourceAndNotDestination;  // SRCERASE
        case 0x001100A6:
            return QPainter::RasterOp_NotSourceAndNotDestination;  // NOTSRCERASE
        case 0x00BB0226:
            return QPainter::RasterOp_NotSourceOrDestination;  // MERGEPAINT
        default:
            return QPainter::CompositionMode_SourceOver;  // SRCCOPY and the rest
    }
}

void WmfPainter::bitmap(const WmfRect& box, const std::vector<unsigned char>& dib, int x, int y, int width, int height,
                        std::uint32_t rasterOperation) {
    const QByteArray bytes(reinterpret_cast<const char*>(dib.data()), static_cast<qsizetype>(dib.size()));
    const QImage source = dibToImage(bytes, 16LL * 1024 * 1024);
    if (source.isNull()) return;
    // save and restore keep the raster operation's composition mode from applying to later
    // drawing.
    m_painter.save();
    m_painter.setCompositionMode(compositionFor(rasterOperation));
    // The source rectangle picks the part of the bitmap given in its pixels, and that part is
    // stretched over the box.
    m_painter.drawImage(qtRect(box), source.convertToFormat(QImage::Format_RGB32), QRectF(x, y, width, height));
    m_painter.restore();
}

void WmfPainter::pixel(WmfPoint point, WmfColor color) {
    // Coordinates are truncated toward zero, and a point outside the image draws nothing.
    const int x = static_cast<int>(point.x);
    const int y = static_cast<int>(point.y);
    if (m_target->rect().contains(x, y)) m_painter.fillRect(QRect(x, y, 1, 1), qtColor(color));
}

void WmfPainter::setClip(const std::vector<WmfRect>& rects) {
    if (rects.empty()) {
        m_painter.setClipping(false);
        return;
    }
    QRegion region;
    // Each rectangle is rounded outward to whole pixels, and the clip is the union of all of them.
    for (const WmfRect& r : rects) region += qtRect(r).toAlignedRect();
    m_painter.setClipRegion(region);
}

QImage renderWindowsMetafile(const QByteArray& metafile, QSize size) {
    if (size.isEmpty()) return {};
    // Raster operations (masks combined with bitmaps) need an image without alpha.
    QImage image(size, QImage::Format_RGB32);
    if (image.isNull()) return {};
    image.fill(Qt::white);
    bool played = false;
    {
        WmfPainter painter(&image);
        played = playWindowsMetafile(reinterpret_cast<const unsigned char*>(metafile.constData()),
                                     static_cast<std::size_t>(metafile.size()), size.width(), size.height(), painter);
    }
    // Partial drawing from a failed play is discarded, not returned.
    return played ? image : QImage();
}

}  // namespace velloq::rtf
