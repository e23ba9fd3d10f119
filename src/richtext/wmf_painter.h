#pragma once

#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QSize>

#include "richtext/wmf_canvas.h"

namespace velloq::rtf {

// Draws a metafile's operations with QPainter. Text is decoded from the metafile font's code page (Thai metafile
// text is code page 874; Symbol-font bytes become their Unicode characters) and laid out by Qt, so Thai is
// shaped and drawn with a font that has it.
class WmfPainter final : public WmfCanvas {
  public:
    explicit WmfPainter(QImage* target);

    void polyline(const std::vector<WmfPoint>& points, const WmfPen& pen) override;
    void polygons(const std::vector<std::vector<WmfPoint>>& polygons, bool winding, const WmfPen& pen,
                  const WmfBrush& brush) override;
    void ellipse(const WmfRect& box, const WmfPen& pen, const WmfBrush& brush) override;
    void arc(ArcKind kind, const WmfRect& box, WmfPoint start, WmfPoint end, const WmfPen& pen,
             const WmfBrush& brush) override;
    void rectangle(const WmfRect& box, double radiusX, double radiusY, const WmfPen& pen,
                   const WmfBrush& brush) override;
    void fillRects(const std::vector<WmfRect>& rects, const WmfBrush& brush) override;
    void text(const WmfText& text) override;
    void bitmap(const WmfRect& box, const std::vector<unsigned char>& dib, int x, int y, int width, int height,
                std::uint32_t rasterOperation) override;
    void pixel(WmfPoint point, WmfColor color) override;
    void setClip(const std::vector<WmfRect>& rects) override;
    double textWidth(const WmfFont& font, const std::string& bytes) override;

  private:
    void use(const WmfPen& pen, const WmfBrush& brush);

    QImage* m_target;
    QPainter m_painter;
};

// The metafile drawn into an image of this size on white, as paper shows it; a null image when the bytes are not
// a metafile that can be played.
QImage renderWindowsMetafile(const QByteArray& metafile, QSize size);

// Text of a metafile font, decoded by the font's character set.
QString decodeMetafileText(const std::string& bytes, int charset, const std::string& face);

}  // namespace velloq::rtf
