// Plays Windows metafiles through libwmf. This file includes libwmf and nothing of Qt: the two sets of headers
// clash. libwmf interprets the records and calls the device functions below, which hand every drawing operation,
// already in canvas pixels, to a WmfCanvas. The canvas also measures text for the player, so text is placed by
// the fonts it is drawn with (Thai included) and no font files are loaded for the player.

#include <libwmf/api.h>
#include <libwmf/defs.h>
#include <libwmf/ipa.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/byte_order.h"
#include "richtext/wmf_canvas.h"

namespace velloq::rtf {

namespace {

// Upper bound on every canvas coordinate and length produced below, so huge extents or a tiny
// window cannot hand the canvas values far outside any image; clampCoordinate turns values that
// are not finite into 0 rather than clamping them.
constexpr double kMaxCoordinate = 1.0e6;

// State shared by every device callback during one play, reached through api->device_data.
// playWindowsMetafile fills canvas, bbox, width and height before wmf_play. The first drawing
// callback settles frame through useWindow, and every coordinate mapping below divides by it.
struct Device {
    WmfCanvas* canvas = nullptr;
    wmfD_Rect bbox{};   // what the records draw
    wmfD_Rect frame{};  // the metafile's window, which fills the canvas
    bool frameKnown = false;
    double width = 1;
    double height = 1;
};

// Valid only after installDevice has constructed a Device in the storage libwmf holds.
Device* device(wmfAPI* api) { return static_cast<Device*>(api->device_data); }

// The picture shows the metafile's window (SetWindowOrg/SetWindowExt), as Windows does, not just the bounds of
// what is drawn. libwmf places the window's origin at 0 and scales logical units by the pixel size.
void useWindow(wmfAPI* api, const wmfDC* dc) {
    Device* d = device(api);
    // Only the first drawing callback decides the frame, so later window records inside the
    // metafile do not move it.
    if (d->frameKnown) return;
    d->frameKnown = true;
    // The scanned bounds stay as the frame when no DC is given or when the window's extent is zero
    // or not finite.
    d->frame = d->bbox;
    if (dc == nullptr) return;
    // Window extent in libwmf's units: a window 1000 wide with pixel_width 0.5 gives w = 500.
    const double w = dc->Window.width * dc->pixel_width;
    const double h = dc->Window.height * dc->pixel_height;
    if (!std::isfinite(w) || !std::isfinite(h) || std::fabs(w) < 1e-6 || std::fabs(h) < 1e-6) return;
    // min and max keep TL above and left of BR even for a negative extent: h = -300 gives TL.y =
    // -300 and BR.y = 0.
    d->frame.TL = wmfD_Coord{static_cast<float>(std::min(0.0, w)), static_cast<float>(std::min(0.0, h))};
    d->frame.BR = wmfD_Coord{static_cast<float>(std::max(0.0, w)), static_cast<float>(std::max(0.0, h))};
}

// Values that are not finite become 0; the rest are held within plus or minus kMaxCoordinate.
double clampCoordinate(double v) {
    if (!std::isfinite(v)) return 0;
    return std::clamp(v, -kMaxCoordinate, kMaxCoordinate);
}

// Linear map that puts frame.TL at canvas (0,0) and frame.BR at (width,height): with a frame x
// range of 0..500 and width 250, x = 100 maps to 100/500*250 = 50. A zero span sends that whole
// axis to 0.
WmfPoint toCanvas(wmfAPI* api, wmfD_Coord c) {
    const Device* d = device(api);
    const double spanX = d->frame.BR.x - d->frame.TL.x;
    const double spanY = d->frame.BR.y - d->frame.TL.y;
    WmfPoint p;
    p.x = spanX != 0 ? (c.x - d->frame.TL.x) / spanX * d->width : 0;
    p.y = spanY != 0 ? (c.y - d->frame.TL.y) / spanY * d->height : 0;
    p.x = clampCoordinate(p.x);
    p.y = clampCoordinate(p.y);
    return p;
}

// Scales a length, not a position, by the same ratio as toCanvas. Taking the absolute value keeps
// pen widths and radii non-negative even when the frame runs backwards.
double scaleX(wmfAPI* api, double length) {
    const Device* d = device(api);
    const double span = d->frame.BR.x - d->frame.TL.x;
    return span != 0 ? clampCoordinate(std::fabs(length / span * d->width)) : 0;
}

double scaleY(wmfAPI* api, double length) {
    const Device* d = device(api);
    const double span = d->frame.BR.y - d->frame.TL.y;
    return span != 0 ? clampCoordinate(std::fabs(length / span * d->height)) : 0;
}

WmfColor color(const wmfRGB& rgb) { return WmfColor{rgb.r, rgb.g, rgb.b}; }

// A null DC or pen gives a default WmfPen. The width is scaled along x and held between 1 and 1000
// canvas pixels, so a zero-width pen still draws one pixel wide.
WmfPen pen(wmfAPI* api, wmfDC* dc) {
    WmfPen p;
    if (dc == nullptr || dc->pen == nullptr) return p;
    p.style = static_cast<int>(dc->pen->lopnStyle & PS_STYLE_MASK);
    p.visible = p.style != PS_NULL;
    p.color = color(dc->pen->lopnColor);
    p.width = std::max(1.0, std::min(scaleX(api, dc->pen->width), 1000.0));
    return p;
}

// A null DC or brush gives a default WmfBrush; BS_NULL makes it invisible. lbHatch is copied
// whatever the style, but it counts only when hatched is set.
WmfBrush brush(wmfDC* dc) {
    WmfBrush b;
    if (dc == nullptr || dc->brush == nullptr) return b;
    b.visible = dc->brush->lbStyle != BS_NULL;
    b.color = color(dc->brush->lbColor);
    b.hatched = dc->brush->lbStyle == BS_HATCHED;
    b.hatch = dc->brush->lbHatch;
    return b;
}

WmfRect rect(wmfAPI* api, wmfD_Coord tl, wmfD_Coord br) { return {toCanvas(api, tl), toCanvas(api, br)}; }

// The face name is read for at most 64 bytes, so a name with no terminator stops there. Escapement
// arrives in tenths of a degree: 900 becomes 90. Height is left unset here; drawText fills it in.
WmfFont fontOf(const wmfFont* f) {
    WmfFont font;
    if (f == nullptr) return font;
    if (f->lfFaceName != nullptr) font.face = std::string(f->lfFaceName, strnlen(f->lfFaceName, 64));
    font.charset = f->lfCharSet;
    font.escapement = f->lfEscapement / 10.0;
    font.weight = f->lfWeight;
    font.italic = f->lfItalic != 0;
    font.underline = f->lfUnderline != 0;
    font.strikeOut = f->lfStrikeOut != 0;
    return font;
}

// No font files are loaded; each font carries no user data, and measuring goes to stringWidth.
void mapFont(wmfAPI*, wmfFont* font) {
    if (font != nullptr) font->user_data = nullptr;
}

// libwmf calls this to place text, so text is positioned by the canvas's own measurement of the
// font it will draw with. Widths that are not finite give 0; other widths are held within 0..1e5.
float stringWidth(wmfAPI* api, wmfFont* font, char* text) {
    if (text == nullptr || device(api)->canvas == nullptr) return 0;
    const double width = device(api)->canvas->textWidth(fontOf(font), std::string(text, strnlen(text, 65536)));
    return std::isfinite(width) ? static_cast<float>(std::clamp(width, 0.0, 1.0e5)) : 0.0f;
}

// Installed for the lifecycle and flood-fill slots, where nothing is drawn.
void noOp(wmfAPI*) {}
void floodNoOp(wmfAPI*, wmfFlood_t*) {}
void userDataNoOp(wmfAPI*, wmfUserData_t*) {}

void drawPixel(wmfAPI* api, wmfDrawPixel_t* p) {
    // Each drawing callback calls useWindow before its first toCanvas, so the frame is fixed
    // before any point is mapped.
    useWindow(api, p->dc);
    device(api)->canvas->pixel(toCanvas(api, p->pt), color(p->color));
}

void drawArc(wmfAPI* api, wmfDrawArc_t* a, WmfCanvas::ArcKind kind) {
    useWindow(api, a->dc);
    // The start and end points are relative to the centre of the box.
    const wmfD_Coord centre{(a->TL.x + a->BR.x) / 2, (a->TL.y + a->BR.y) / 2};
    // Example: a box of (0,0)-(100,50) has its centre at (50,25), so a start of (50,0) becomes the
    // absolute point (100,25).
    const wmfD_Coord start{centre.x + a->start.x, centre.y + a->start.y};
    const wmfD_Coord end{centre.x + a->end.x, centre.y + a->end.y};
    device(api)->canvas->arc(kind, rect(api, a->TL, a->BR), toCanvas(api, start), toCanvas(api, end), pen(api, a->dc),
                             brush(a->dc));
}

void drawPie(wmfAPI* api, wmfDrawArc_t* a) { drawArc(api, a, WmfCanvas::ArcKind::Pie); }
void drawChord(wmfAPI* api, wmfDrawArc_t* a) { drawArc(api, a, WmfCanvas::ArcKind::Chord); }
void drawOpenArc(wmfAPI* api, wmfDrawArc_t* a) { drawArc(api, a, WmfCanvas::ArcKind::Arc); }

void drawEllipse(wmfAPI* api, wmfDrawArc_t* a) {
    useWindow(api, a->dc);
    device(api)->canvas->ellipse(rect(api, a->TL, a->BR), pen(api, a->dc), brush(a->dc));
}

void drawLine(wmfAPI* api, wmfDrawLine_t* l) {
    useWindow(api, l->dc);
    device(api)->canvas->polyline({toCanvas(api, l->from), toCanvas(api, l->to)}, pen(api, l->dc));
}

// A null array gives an empty list. The count comes from a record whose point count
// soundWindowsMetafile checked against the record's size.
std::vector<WmfPoint> points(wmfAPI* api, const wmfD_Coord* pts, unsigned count) {
    std::vector<WmfPoint> result;
    if (pts == nullptr) return result;
    result.reserve(count);
    for (unsigned i = 0; i < count; ++i) result.push_back(toCanvas(api, pts[i]));
    return result;
}

void polyLine(wmfAPI* api, wmfPolyLine_t* p) {
    useWindow(api, p->dc);
    device(api)->canvas->polyline(points(api, p->pt, p->count), pen(api, p->dc));
}

// WINDING selects the nonzero fill rule; any other mode, and a null DC, give false, which means
// alternate filling.
bool winding(wmfDC* dc) { return dc != nullptr && dc->polyfillmode == WINDING; }

void drawPolygon(wmfAPI* api, wmfPolyLine_t* p) {
    useWindow(api, p->dc);
    device(api)->canvas->polygons({points(api, p->pt, p->count)}, winding(p->dc), pen(api, p->dc), brush(p->dc));
}

// Every ring goes to the canvas in one call, so a single fill rule covers them all and holes can
// show. Null arrays still produce a call, with an empty list.
void drawPolyPolygon(wmfAPI* api, wmfPolyPoly_t* p) {
    useWindow(api, p->dc);
    std::vector<std::vector<WmfPoint>> polygons;
    if (p->pt != nullptr && p->count != nullptr) {
        for (unsigned i = 0; i < p->npoly; ++i) polygons.push_back(points(api, p->pt[i], p->count[i]));
    }
    device(api)->canvas->polygons(polygons, winding(p->dc), pen(api, p->dc), brush(p->dc));
}

void drawRectangle(wmfAPI* api, wmfDrawRectangle_t* r) {
    useWindow(api, r->dc);
    // r->width and r->height describe the corner ellipse; halving each one turns it into the radii
    // the canvas takes.
    device(api)->canvas->rectangle(rect(api, r->TL, r->BR), scaleX(api, r->width) / 2, scaleY(api, r->height) / 2,
                                   pen(api, r->dc), brush(r->dc));
}

// Only three raster operations are drawn: BLACKNESS and WHITENESS fill with a fixed colour, and
// PATCOPY fills with the DC's brush. Every other operation is dropped.
void ropDraw(wmfAPI* api, wmfROP_Draw_t* r) {
    useWindow(api, r->dc);
    WmfBrush b;
    switch (r->ROP) {
        case BLACKNESS:
            b.color = WmfColor{0, 0, 0};
            break;
        case WHITENESS:
            b.color = WmfColor{255, 255, 255};
            break;
        case PATCOPY:
            b = brush(r->dc);
            break;
        default:
            return;
    }
    device(api)->canvas->fillRects({rect(api, r->TL, r->BR)}, b);
}

// libwmf hands over the bitmap's bytes; the canvas decodes them. The bytes were checked before playing.
void bmpRead(wmfAPI*, wmfBMP_Read_t* r) {
    // Zero size and null data are written first, so each early return leaves libwmf a bitmap that
    // bmpDraw skips.
    r->bmp.data = nullptr;
    r->bmp.width = 0;
    r->bmp.height = 0;
    if (r->buffer == nullptr || r->length < 16) return;
    // The copy is owned through bmp.data from here on, and bmpFree deletes it.
    auto* dib = new std::vector<unsigned char>(r->buffer, r->buffer + r->length);
    const unsigned char* p = dib->data();
    const std::uint32_t headerSize = le::u32(p);
    long width = 0;
    long height = 0;
    // A 12-byte core header stores its sizes as 16-bit values. Headers of 40 bytes or more use
    // signed 32-bit values, where a negative height marks a top-down bitmap, so the magnitude is
    // taken.
    if (headerSize == 12) {
        width = le::u16(p + 4);
        height = le::u16(p + 6);
    } else if (headerSize >= 40 && dib->size() >= 12) {
        width = le::s32(p + 4);
        height = std::labs(le::s32(p + 8));
    }
    // Sizes outside 1..16384 are rejected, which also means the U16 casts below cannot lose bits.
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        delete dib;
        return;
    }
    r->bmp.width = static_cast<U16>(width);
    r->bmp.height = static_cast<U16>(height);
    r->bmp.data = dib;
}

void bmpFree(wmfAPI*, wmfBMP* b) {
    // Deleting a null pointer does nothing, so a bitmap that bmpRead rejected passes through here
    // too.
    delete static_cast<std::vector<unsigned char>*>(b->data);
    b->data = nullptr;
}

void bmpDraw(wmfAPI* api, wmfBMP_Draw_t* b) {
    useWindow(api, b->dc);
    if (b->bmp.data == nullptr || b->bmp.width == 0 || b->bmp.height == 0) return;
    const auto* dib = static_cast<const std::vector<unsigned char>*>(b->bmp.data);
    const int width = b->bmp.width;
    const int height = b->bmp.height;
    // The crop is clamped to the bitmap, so the source rectangle stays inside the decoded pixels.
    const int x = std::min<int>(b->crop.x, width);
    const int w = std::min<int>(b->crop.w, width - x);
    const int fromBottom = std::min<int>(b->crop.y, height);
    const int h = std::min<int>(b->crop.h, height - fromBottom);
    if (w <= 0 || h <= 0) return;
    // The destination corner is the cropped pixel count times libwmf's pixel size, so any
    // stretching is carried by pixel_width and pixel_height.
    const wmfD_Coord br{static_cast<float>(b->pt.x + w * b->pixel_width),
                        static_cast<float>(b->pt.y + h * b->pixel_height)};
    // The source rectangle's y counts from the bitmap's bottom row.
    device(api)->canvas->bitmap(rect(api, b->pt, br), *dib, x, height - fromBottom - h, w, h, b->type);
}

void drawText(wmfAPI* api, wmfDrawText_t* t) {
    useWindow(api, t->dc);
    if (t->str == nullptr || t->dc == nullptr) return;
    WmfText text;
    text.bytes = std::string(t->str, strnlen(t->str, 65536));
    if (text.bytes.empty()) return;
    text.origin = toCanvas(api, t->pt);
    const WmfPoint left = toCanvas(api, t->bbox.TL);
    const WmfPoint right = toCanvas(api, t->bbox.TR);
    // The length of the top edge of libwmf's text box in canvas pixels. This is the width the
    // player laid out, and the canvas can fit its own layout to it.
    text.playerWidth = std::hypot(right.x - left.x, right.y - left.y);
    // TA_CENTER's bits include TA_RIGHT's, so this mask keeps only the horizontal alignment:
    // TA_CENTER gives 1, TA_RIGHT gives 2, and anything else gives 0 (left).
    const unsigned align = t->dc->textalign & TA_CENTER;
    text.alignment = align == TA_CENTER ? 1 : (align == TA_RIGHT ? 2 : 0);
    text.font = fontOf(t->dc->font);
    // The font height is scaled along y and held within 1..2000 pixels.
    text.font.height = std::clamp(scaleY(api, t->font_height), 1.0, 2000.0);
    text.color = color(t->dc->textcolor);
    text.opaque = t->dc->bgmode == OPAQUE;
    text.background = color(t->dc->bgcolor);
    device(api)->canvas->text(text);
}

// Pairs TL[i] with BR[i]; either array being null gives an empty list.
std::vector<WmfRect> rects(wmfAPI* api, const wmfPolyRectangle_t* r) {
    std::vector<WmfRect> result;
    if (r->TL == nullptr || r->BR == nullptr) return result;
    for (unsigned i = 0; i < r->count; ++i) result.push_back(rect(api, r->TL[i], r->BR[i]));
    return result;
}

// Outlines each rectangle, without filling it, using a pen in the brush's colour, with its width
// scaled from r->width.
void regionFrame(wmfAPI* api, wmfPolyRectangle_t* r) {
    useWindow(api, r->dc);
    const WmfBrush b = brush(r->dc);
    WmfPen p;
    p.color = b.color;
    p.width = std::max(1.0, std::min(scaleX(api, r->width), 1000.0));
    for (const WmfRect& box : rects(api, r))
        device(api)->canvas->rectangle(box, 0, 0, p, WmfBrush{false, {}, false, 0});
}

void regionPaint(wmfAPI* api, wmfPolyRectangle_t* r) {
    useWindow(api, r->dc);
    device(api)->canvas->fillRects(rects(api, r), brush(r->dc));
}
// Hands the canvas the whole rectangle list as the new clip, even when the list is empty.
void regionClip(wmfAPI* api, wmfPolyRectangle_t* r) {
    useWindow(api, r->dc);
    device(api)->canvas->setClip(rects(api, r));
}

// Called by libwmf while it creates the API: installs the device functions above.
void installDevice(wmfAPI* api) {
    auto* functions = static_cast<wmfFunctionReference*>(api->function_reference);
    functions->device_open = noOp;
    functions->device_close = noOp;
    functions->device_begin = noOp;
    functions->device_end = noOp;
    functions->flood_interior = floodNoOp;
    functions->flood_exterior = floodNoOp;
    functions->draw_pixel = drawPixel;
    functions->draw_pie = drawPie;
    functions->draw_chord = drawChord;
    functions->draw_arc = drawOpenArc;
    functions->draw_ellipse = drawEllipse;
    functions->draw_line = drawLine;
    functions->poly_line = polyLine;
    functions->draw_polygon = drawPolygon;
    functions->draw_polypolygon = drawPolyPolygon;
    functions->draw_rectangle = drawRectangle;
    functions->rop_draw = ropDraw;
    functions->bmp_draw = bmpDraw;
    functions->bmp_read = bmpRead;
    functions->bmp_free = bmpFree;
    functions->draw_text = drawText;
    functions->udata_init = userDataNoOp;
    functions->udata_copy = userDataNoOp;
    functions->udata_set = userDataNoOp;
    functions->udata_free = userDataNoOp;
    functions->region_frame = regionFrame;
    functions->region_paint = regionPaint;
    functions->region_clip = regionClip;
    // The Device lives in memory from libwmf's allocator and is built with placement new.
    // playWindowsMetafile runs its destructor before wmf_lite_destroy. If allocation fails,
    // device_data is null, and the caller checks for that.
    api->device_data = wmf_malloc(api, sizeof(Device));
    if (api->device_data != nullptr) new (api->device_data) Device();
}

}  // namespace

bool playWindowsMetafile(const unsigned char* data, std::size_t size, int width, int height, WmfCanvas& canvas) {
    // The size limit keeps the length within the long that is passed to wmf_mem_open.
    if (data == nullptr || width <= 0 || height <= 0 || size > 0x7FFFFFFF) return false;
    // libwmf only ever plays the checked and repaired copy; an empty result means the bytes were
    // rejected.
    std::vector<unsigned char> metafile = soundWindowsMetafile(data, size);
    if (metafile.empty()) return false;

    wmfAPI_Options options;
    std::memset(&options, 0, sizeof(options));
    options.function = installDevice;
    // Nonfatal record errors are ignored, and libwmf's own error and debug output is turned off.
    const unsigned long flags = WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
    wmfAPI* api = nullptr;
    if (wmf_lite_create(&api, flags, &options) != wmf_E_None || api == nullptr || api->device_data == nullptr) {
        if (api != nullptr) wmf_lite_destroy(api);
        return false;
    }
    // The font hooks route measuring to the canvas through stringWidth, and no font files are
    // loaded.
    auto* fonts = static_cast<wmfFontData*>(wmf_malloc(api, sizeof(wmfFontData)));
    if (fonts == nullptr) {
        wmf_lite_destroy(api);
        return false;
    }
    fonts->map = mapFont;
    fonts->stringwidth = stringWidth;
    fonts->user_data = nullptr;
    api->font_data = fonts;
    device(api)->canvas = &canvas;
    bool ok = wmf_mem_open(api, metafile.data(), static_cast<long>(metafile.size())) == wmf_E_None;
    wmfD_Rect bbox{};
    if (ok) ok = wmf_scan(api, 0, &bbox) == wmf_E_None;
    // The scanned bounds must have a finite, positive width and height. They become the frame's
    // fallback and stand in for the window when the DC gives none.
    if (ok)
        ok = std::isfinite(bbox.BR.x - bbox.TL.x) && std::isfinite(bbox.BR.y - bbox.TL.y) && bbox.BR.x > bbox.TL.x &&
             bbox.BR.y > bbox.TL.y;
    if (ok) {
        Device* d = device(api);
        d->bbox = bbox;
        d->width = width;
        d->height = height;
        ok = wmf_play(api, 0, &bbox) == wmf_E_None;
    }
    // Teardown runs on every path after creation: the memory source is closed, then the Device is
    // destroyed, then the API is released.
    wmf_mem_close(api);
    device(api)->~Device();
    wmf_lite_destroy(api);
    return ok;
}

}  // namespace velloq::rtf
