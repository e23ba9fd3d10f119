#pragma once

// The drawing surface a Windows metafile is played onto. Plain C++ on purpose: the metafile player uses libwmf,
// whose headers cannot meet Qt's in one file, and talks to the Qt side only through this interface.

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace velloq::rtf {

struct WmfPoint {
    double x = 0;
    double y = 0;
};

struct WmfColor {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
};

struct WmfPen {
    bool visible = true;
    WmfColor color;
    double width = 1;  // pixels
    int style = 0;     // PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT
};

struct WmfBrush {
    bool visible = true;
    WmfColor color;
    bool hatched = false;
    int hatch = 0;  // HS_HORIZONTAL ... HS_DIAGCROSS
};

struct WmfFont {
    std::string face;
    int charset = 0;        // the metafile's character set (222 Thai, 2 Symbol, ...)
    double height = 12;     // pixels
    double escapement = 0;  // degrees, counter-clockwise
    int weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
};

struct WmfText {
    WmfPoint origin;         // start of the baseline, as the player placed it
    double playerWidth = 0;  // the width the player measured with its own fonts
    int alignment = 0;       // 0 left, 1 centre, 2 right
    std::string bytes;       // the metafile's bytes, in the font's code page
    WmfFont font;
    WmfColor color;
    bool opaque = false;  // fill the background first
    WmfColor background;
};

using WmfRect = std::pair<WmfPoint, WmfPoint>;  // top left, bottom right

class WmfCanvas {
  public:
    enum class ArcKind { Arc, Pie, Chord };

    virtual ~WmfCanvas() = default;

    virtual void polyline(const std::vector<WmfPoint>& points, const WmfPen& pen) = 0;
    virtual void polygons(const std::vector<std::vector<WmfPoint>>& polygons, bool winding, const WmfPen& pen,
                          const WmfBrush& brush) = 0;
    virtual void ellipse(const WmfRect& box, const WmfPen& pen, const WmfBrush& brush) = 0;
    virtual void arc(ArcKind kind, const WmfRect& box, WmfPoint start, WmfPoint end, const WmfPen& pen,
                     const WmfBrush& brush) = 0;
    virtual void rectangle(const WmfRect& box, double radiusX, double radiusY, const WmfPen& pen,
                           const WmfBrush& brush) = 0;
    virtual void fillRects(const std::vector<WmfRect>& rects, const WmfBrush& brush) = 0;
    virtual void text(const WmfText& text) = 0;
    // The part (x, y, width, height; y counted from the top row) of a device-independent bitmap (its header,
    // colours and bits) stretched over the box and combined with what is drawn by the raster operation.
    virtual void bitmap(const WmfRect& box, const std::vector<unsigned char>& dib, int x, int y, int width, int height,
                        std::uint32_t rasterOperation) = 0;
    virtual void pixel(WmfPoint point, WmfColor color) = 0;
    // Limits later drawing to the union of the rectangles; none lifts the limit.
    virtual void setClip(const std::vector<WmfRect>& rects) = 0;
    // The width of the text in the font at a height of 1, for the player to place text by.
    virtual double textWidth(const WmfFont& font, const std::string& bytes) = 0;
};

// The bytes of a Windows metafile (with or without its placeable header) made ready for the player: every record
// checked against its size and the input's length, cut after the end record, and the header's file size, object
// count and largest record set from the records themselves, since the player allocates by them. Empty when the
// bytes are not a sound metafile; only sound metafiles are handed to the player.
std::vector<unsigned char> soundWindowsMetafile(const unsigned char* data, std::size_t size);

// Plays a Windows metafile onto a canvas of width x height pixels, scaled to fill it. False when the bytes are
// not a sound metafile or the player fails.
bool playWindowsMetafile(const unsigned char* data, std::size_t size, int width, int height, WmfCanvas& canvas);

// The metafile's own extent in its logical units (from its placeable header or its SetWindowExt record), or
// false when it has none.
bool windowsMetafileExtent(const unsigned char* data, std::size_t size, int* width, int* height);

}  // namespace velloq::rtf
