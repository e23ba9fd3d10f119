// Plays Windows metafiles through libwmf. This file includes libwmf and nothing of Qt: the two sets of headers
// clash. libwmf interprets the records, places text with its own fonts and calls the device functions below,
// which hand every drawing operation, already in canvas pixels, to a WmfCanvas.

#include "richtext/wmf_canvas.h"

#include <libwmf/api.h>
#include <libwmf/defs.h>
#include <libwmf/ipa.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace velloq::rtf {

namespace {

constexpr double kMaxCoordinate = 1.0e6;

struct Device {
    WmfCanvas* canvas = nullptr;
    wmfD_Rect bbox{};
    double width = 1;
    double height = 1;
};

Device* device(wmfAPI* api) { return static_cast<Device*>(api->device_data); }

double clampCoordinate(double v) {
    if (!std::isfinite(v)) return 0;
    return std::clamp(v, -kMaxCoordinate, kMaxCoordinate);
}

WmfPoint toCanvas(wmfAPI* api, wmfD_Coord c) {
    const Device* d = device(api);
    const double spanX = d->bbox.BR.x - d->bbox.TL.x;
    const double spanY = d->bbox.BR.y - d->bbox.TL.y;
    WmfPoint p;
    p.x = spanX != 0 ? (c.x - d->bbox.TL.x) / spanX * d->width : 0;
    p.y = spanY != 0 ? (c.y - d->bbox.TL.y) / spanY * d->height : 0;
    p.x = clampCoordinate(p.x);
    p.y = clampCoordinate(p.y);
    return p;
}

double scaleX(wmfAPI* api, double length) {
    const Device* d = device(api);
    const double span = d->bbox.BR.x - d->bbox.TL.x;
    return span != 0 ? clampCoordinate(std::fabs(length / span * d->width)) : 0;
}

double scaleY(wmfAPI* api, double length) {
    const Device* d = device(api);
    const double span = d->bbox.BR.y - d->bbox.TL.y;
    return span != 0 ? clampCoordinate(std::fabs(length / span * d->height)) : 0;
}

WmfColor color(const wmfRGB& rgb) { return WmfColor{rgb.r, rgb.g, rgb.b}; }

WmfPen pen(wmfAPI* api, wmfDC* dc) {
    WmfPen p;
    if (dc == nullptr || dc->pen == nullptr) return p;
    p.style = static_cast<int>(dc->pen->lopnStyle & PS_STYLE_MASK);
    p.visible = p.style != PS_NULL;
    p.color = color(dc->pen->lopnColor);
    p.width = std::max(1.0, std::min(scaleX(api, dc->pen->width), 1000.0));
    return p;
}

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

void noOp(wmfAPI*) {}
void floodNoOp(wmfAPI*, wmfFlood_t*) {}
void userDataNoOp(wmfAPI*, wmfUserData_t*) {}

void drawPixel(wmfAPI* api, wmfDrawPixel_t* p) { device(api)->canvas->pixel(toCanvas(api, p->pt), color(p->color)); }

void drawArc(wmfAPI* api, wmfDrawArc_t* a, WmfCanvas::ArcKind kind) {
    // The start and end points are relative to the centre of the box.
    const wmfD_Coord centre{(a->TL.x + a->BR.x) / 2, (a->TL.y + a->BR.y) / 2};
    const wmfD_Coord start{centre.x + a->start.x, centre.y + a->start.y};
    const wmfD_Coord end{centre.x + a->end.x, centre.y + a->end.y};
    device(api)->canvas->arc(kind, rect(api, a->TL, a->BR), toCanvas(api, start), toCanvas(api, end),
                             pen(api, a->dc), brush(a->dc));
}

void drawPie(wmfAPI* api, wmfDrawArc_t* a) { drawArc(api, a, WmfCanvas::ArcKind::Pie); }
void drawChord(wmfAPI* api, wmfDrawArc_t* a) { drawArc(api, a, WmfCanvas::ArcKind::Chord); }
void drawOpenArc(wmfAPI* api, wmfDrawArc_t* a) { drawArc(api, a, WmfCanvas::ArcKind::Arc); }

void drawEllipse(wmfAPI* api, wmfDrawArc_t* a) {
    device(api)->canvas->ellipse(rect(api, a->TL, a->BR), pen(api, a->dc), brush(a->dc));
}

void drawLine(wmfAPI* api, wmfDrawLine_t* l) {
    device(api)->canvas->polyline({toCanvas(api, l->from), toCanvas(api, l->to)}, pen(api, l->dc));
}

std::vector<WmfPoint> points(wmfAPI* api, const wmfD_Coord* pts, unsigned count) {
    std::vector<WmfPoint> result;
    if (pts == nullptr) return result;
    result.reserve(count);
    for (unsigned i = 0; i < count; ++i) result.push_back(toCanvas(api, pts[i]));
    return result;
}

void polyLine(wmfAPI* api, wmfPolyLine_t* p) {
    device(api)->canvas->polyline(points(api, p->pt, p->count), pen(api, p->dc));
}

bool winding(wmfDC* dc) { return dc != nullptr && dc->polyfillmode == WINDING; }

void drawPolygon(wmfAPI* api, wmfPolyLine_t* p) {
    device(api)->canvas->polygons({points(api, p->pt, p->count)}, winding(p->dc), pen(api, p->dc), brush(p->dc));
}

void drawPolyPolygon(wmfAPI* api, wmfPolyPoly_t* p) {
    std::vector<std::vector<WmfPoint>> polygons;
    if (p->pt != nullptr && p->count != nullptr) {
        for (unsigned i = 0; i < p->npoly; ++i) polygons.push_back(points(api, p->pt[i], p->count[i]));
    }
    device(api)->canvas->polygons(polygons, winding(p->dc), pen(api, p->dc), brush(p->dc));
}

void drawRectangle(wmfAPI* api, wmfDrawRectangle_t* r) {
    device(api)->canvas->rectangle(rect(api, r->TL, r->BR), scaleX(api, r->width) / 2, scaleY(api, r->height) / 2,
                                   pen(api, r->dc), brush(r->dc));
}

void ropDraw(wmfAPI* api, wmfROP_Draw_t* r) {
    WmfBrush b;
    switch (r->ROP) {
        case BLACKNESS: b.color = WmfColor{0, 0, 0}; break;
        case WHITENESS: b.color = WmfColor{255, 255, 255}; break;
        case PATCOPY: b = brush(r->dc); break;
        default: return;
    }
    device(api)->canvas->fillRects({rect(api, r->TL, r->BR)}, b);
}

void bmpRead(wmfAPI* api, wmfBMP_Read_t* r) { wmf_ipa_bmp_read(api, r); }
void bmpFree(wmfAPI* api, wmfBMP* b) { wmf_ipa_bmp_free(api, b); }

void bmpDraw(wmfAPI* api, wmfBMP_Draw_t* b) {
    if (b->bmp.data == nullptr || b->bmp.width == 0 || b->bmp.height == 0) return;
    const unsigned x0 = b->crop.x;
    const unsigned y0 = b->crop.y;
    const unsigned w = std::min<unsigned>(b->crop.w, b->bmp.width > x0 ? b->bmp.width - x0 : 0);
    const unsigned h = std::min<unsigned>(b->crop.h, b->bmp.height > y0 ? b->bmp.height - y0 : 0);
    if (w == 0 || h == 0) return;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * h);
    for (unsigned y = 0; y < h; ++y) {
        for (unsigned x = 0; x < w; ++x) {
            wmfRGB rgb{};
            const int opacity = wmf_ipa_bmp_color(api, &b->bmp, &rgb, x0 + x, y0 + y);
            const std::uint32_t alpha = opacity < 0 ? 0 : 0xFFu;
            // The bitmap's rows run bottom-up.
            pixels[static_cast<std::size_t>(h - 1 - y) * w + x] =
                (alpha << 24) | (static_cast<std::uint32_t>(rgb.r) << 16) | (static_cast<std::uint32_t>(rgb.g) << 8) |
                rgb.b;
        }
    }
    const wmfD_Coord br{static_cast<float>(b->pt.x + w * b->pixel_width),
                        static_cast<float>(b->pt.y + h * b->pixel_height)};
    device(api)->canvas->image(rect(api, b->pt, br), static_cast<int>(w), static_cast<int>(h), pixels);
}

void drawText(wmfAPI* api, wmfDrawText_t* t) {
    if (t->str == nullptr || t->dc == nullptr) return;
    WmfText text;
    text.bytes = std::string(t->str, strnlen(t->str, 65536));
    if (text.bytes.empty()) return;
    text.origin = toCanvas(api, t->pt);
    const WmfPoint left = toCanvas(api, t->bbox.TL);
    const WmfPoint right = toCanvas(api, t->bbox.TR);
    text.playerWidth = std::hypot(right.x - left.x, right.y - left.y);
    const unsigned align = t->dc->textalign & TA_CENTER;
    text.alignment = align == TA_CENTER ? 1 : (align == TA_RIGHT ? 2 : 0);
    if (const wmfFont* f = t->dc->font) {
        if (f->lfFaceName != nullptr) text.font.face = std::string(f->lfFaceName, strnlen(f->lfFaceName, 64));
        text.font.charset = f->lfCharSet;
        text.font.escapement = f->lfEscapement / 10.0;
        text.font.weight = f->lfWeight;
        text.font.italic = f->lfItalic != 0;
        text.font.underline = f->lfUnderline != 0;
        text.font.strikeOut = f->lfStrikeOut != 0;
    }
    text.font.height = std::clamp(scaleY(api, t->font_height), 1.0, 2000.0);
    text.color = color(t->dc->textcolor);
    text.opaque = t->dc->bgmode == OPAQUE;
    text.background = color(t->dc->bgcolor);
    device(api)->canvas->text(text);
}

std::vector<WmfRect> rects(wmfAPI* api, const wmfPolyRectangle_t* r) {
    std::vector<WmfRect> result;
    if (r->TL == nullptr || r->BR == nullptr) return result;
    for (unsigned i = 0; i < r->count; ++i) result.push_back(rect(api, r->TL[i], r->BR[i]));
    return result;
}

void regionFrame(wmfAPI* api, wmfPolyRectangle_t* r) {
    const WmfBrush b = brush(r->dc);
    WmfPen p;
    p.color = b.color;
    p.width = std::max(1.0, std::min(scaleX(api, r->width), 1000.0));
    for (const WmfRect& box : rects(api, r)) device(api)->canvas->rectangle(box, 0, 0, p, WmfBrush{false, {}, false, 0});
}

void regionPaint(wmfAPI* api, wmfPolyRectangle_t* r) { device(api)->canvas->fillRects(rects(api, r), brush(r->dc)); }
void regionClip(wmfAPI* api, wmfPolyRectangle_t* r) { device(api)->canvas->setClip(rects(api, r)); }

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
    api->device_data = wmf_malloc(api, sizeof(Device));
    if (api->device_data != nullptr) new (api->device_data) Device();
}

}  // namespace

bool playWindowsMetafile(const unsigned char* data, std::size_t size, int width, int height, WmfCanvas& canvas) {
    if (data == nullptr || width <= 0 || height <= 0 || size > 0x7FFFFFFF) return false;
    if (!isSoundWindowsMetafile(data, size)) return false;

    wmfAPI_Options options;
    std::memset(&options, 0, sizeof(options));
    options.function = installDevice;
    const unsigned long flags = WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
    wmfAPI* api = nullptr;
    if (wmf_api_create(&api, flags, &options) != wmf_E_None || api == nullptr || api->device_data == nullptr) {
        if (api != nullptr) wmf_api_destroy(api);
        return false;
    }
    // libwmf reads the buffer but takes it as non-const.
    std::vector<unsigned char> copy(data, data + size);
    bool ok = wmf_mem_open(api, copy.data(), static_cast<long>(copy.size())) == wmf_E_None;
    wmfD_Rect bbox{};
    if (ok) ok = wmf_scan(api, 0, &bbox) == wmf_E_None;
    if (ok) ok = std::isfinite(bbox.BR.x - bbox.TL.x) && std::isfinite(bbox.BR.y - bbox.TL.y) &&
                 bbox.BR.x > bbox.TL.x && bbox.BR.y > bbox.TL.y;
    if (ok) {
        Device* d = device(api);
        d->canvas = &canvas;
        d->bbox = bbox;
        d->width = width;
        d->height = height;
        ok = wmf_play(api, 0, &bbox) == wmf_E_None;
    }
    wmf_mem_close(api);
    device(api)->~Device();
    wmf_api_destroy(api);
    return ok;
}

}  // namespace velloq::rtf
