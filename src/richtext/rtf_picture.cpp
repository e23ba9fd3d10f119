/*
 * Turns the \pict groups read from RTF into images that a QTextDocument can show, and turns such
 * pictures back into \pict groups and PNG bytes. identifyPicture runs first: it settles the kind
 * from the data's leading bytes and strips a BMP file header. decodePicture then picks a reader by
 * kind and charges every decoded or rendered pixel to a PictureBudget shared by the whole
 * document. Whatever fails becomes a grey placeholder with a problem message. pictureFormat
 * registers the image as a document resource and stores the original bytes on the format, so
 * pictGroup can later write the picture out again in its own encoding.
 */
#include "richtext/rtf_picture.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>
#include <algorithm>
#include <cmath>

#include "platform/byte_order.h"
#include "richtext/wmf_canvas.h"
#include "richtext/wmf_painter.h"

namespace velloq::rtf {

using namespace Qt::StringLiterals;

namespace {

// Longest side, in 96-dpi pixels, that a picture is shown at; clampDisplay scales larger sizes
// down to it.
constexpr double kMaxDisplaySide = 4000;
// Cap for any single picture, applied on top of the document-wide PictureBudget.pixelsLeft.
constexpr qint64 kMaxPicturePixels = 32LL * 1000 * 1000;
// A metafile is rendered at a resolution chosen here, not given by its data, so it has its own
// smaller cap.
constexpr qint64 kMaxMetafilePixels = 4LL * 1000 * 1000;
constexpr int kMaxPlaceholderSide = 256;

// Charges a picture's pixels to the budget. A zero or negative count, more than the per-picture
// cap, or more than what is left is refused and leaves the budget untouched.
bool reserve(PictureBudget& budget, qint64 pixels) {
    if (pixels <= 0 || pixels > kMaxPicturePixels || pixels > budget.pixelsLeft) return false;
    budget.pixelsLeft -= pixels;
    return true;
}

QImage readImage(const QByteArray& data, const char* format, PictureBudget& budget, QString* problem) {
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setAutoTransform(false);
    // The size comes from the image header before any decoding, so an oversized picture is refused
    // before its pixels are allocated.
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty()) {
        *problem = u"รูปภาพเสียหาย อ่านไม่ได้"_s;
        return {};
    }
    if (!reserve(budget, static_cast<qint64>(size.width()) * size.height())) {
        *problem = u"รูปภาพใหญ่เกินไป แสดงไม่ได้"_s;
        return {};
    }
    QImage image = reader.read();
    if (image.isNull()) *problem = u"รูปภาพเสียหาย อ่านไม่ได้"_s;
    return image;
}

// dibToImage is handed the smaller of the per-picture cap and what is left, so it refuses too
// large a bitmap itself; the image's real size is charged afterwards.
QImage readDib(const QByteArray& dib, PictureBudget& budget, QString* problem) {
    const QImage image = dibToImage(dib, std::min(kMaxPicturePixels, budget.pixelsLeft));
    if (image.isNull()) {
        *problem = u"รูปภาพเสียหาย อ่านไม่ได้"_s;
        return {};
    }
    reserve(budget, static_cast<qint64>(image.width()) * image.height());
    return image;
}

// Raw bits of a device bitmap: 1, 24 or 32 bits a pixel, rows of `widthBytes` bytes, top row first.
QImage readDeviceBitmap(const RtfPicture& picture, PictureBudget& budget, QString* problem) {
    *problem = u"รูปภาพเสียหาย อ่านไม่ได้"_s;
    const qint64 width = picture.picw;
    const qint64 height = picture.pich;
    const int bits = picture.bitsPerPixel;
    // The message was set to the damaged-picture text up front, so each early return here reports
    // it; only the success path clears it.
    if (width <= 0 || height <= 0 || width > 32768 || height > 32768) return {};
    if (bits != 1 && bits != 8 && bits != 24 && bits != 32) return {};
    qint64 stride = picture.widthBytes;
    // Without \picwN rows are padded to a whole number of 16-bit words; for example, 10 pixels at
    // 1 bit give (10 + 15) / 16 * 2 = 2 bytes.
    if (stride <= 0) stride = ((width * bits + 15) / 16) * 2;
    // The data must hold every row, and a row must be wide enough for its pixels, before any byte
    // is indexed.
    if (stride * height > picture.data.size() || stride * 8 < width * bits) return {};
    if (!reserve(budget, width * height)) {
        *problem = u"รูปภาพใหญ่เกินไป แสดงไม่ได้"_s;
        return {};
    }
    QImage image(static_cast<int>(width), static_cast<int>(height), QImage::Format_RGB32);
    const auto* bytes = reinterpret_cast<const uchar*>(picture.data.constData());
    for (qint64 y = 0; y < height; ++y) {
        const uchar* row = bytes + y * stride;
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(static_cast<int>(y)));
        for (qint64 x = 0; x < width; ++x) {
            switch (bits) {
                case 1:
                    // The leftmost pixel is the byte's high bit; a set bit is white and a clear
                    // bit is black.
                    out[x] = (row[x / 8] & (0x80 >> (x % 8))) ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
                    break;
                case 8:
                    out[x] = qRgb(row[x], row[x], row[x]);
                    break;
                case 24:
                    // Pixels are stored blue, green, red, so the bytes are reversed into qRgb;
                    // 32-bit pixels skip their fourth byte.
                    out[x] = qRgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
                    break;
                default:
                    out[x] = qRgb(row[4 * x + 2], row[4 * x + 1], row[4 * x]);
                    break;
            }
        }
    }
    problem->clear();
    return image;
}

bool isMetafile(PictureKind kind) { return kind == PictureKind::Wmf || kind == PictureKind::Emf; }

// The size the picture is shown at, from its goal size, else its own size; empty when neither is known.
QSizeF displaySizeOf(const RtfPicture& picture) {
    // Scales are clamped to 1..10000 percent, that is, factors of 0.01 to 100.
    const double sx = std::clamp(picture.scaleX, 1, 10000) / 100.0;
    const double sy = std::clamp(picture.scaleY, 1, 10000) / 100.0;
    double w = 0;
    double h = 0;
    // Goal sizes are twips: a \picwgoal1440 gives 1440 / 15 = 96 pixels, and with \picscalex50 it
    // is shown 48 pixels wide.
    if (picture.goalWidth > 0 && picture.goalHeight > 0) {
        w = picture.goalWidth / kTwipsPerPixel;
        h = picture.goalHeight / kTwipsPerPixel;
    } else if (picture.picw > 0 && picture.pich > 0) {
        // Metafile sizes are in hundredths of a millimetre, bitmap sizes in pixels.
        const double factor = isMetafile(picture.kind) ? 96.0 / 2540.0 : 1.0;
        w = picture.picw * factor;
        h = picture.pich * factor;
    }
    return QSizeF(w * sx, h * sy);
}

QSizeF clampDisplay(QSizeF size) {
    // A side under one pixel, or one that is not finite, gets each side clamped alone to 1..4000
    // without keeping the aspect ratio.
    if (size.width() < 1 || size.height() < 1 || !std::isfinite(size.width()) || !std::isfinite(size.height())) {
        return QSizeF(std::clamp(size.width(), 1.0, kMaxDisplaySide), std::clamp(size.height(), 1.0, kMaxDisplaySide));
    }
    // One factor for both sides keeps the shape: 8000x2000 gives factor min(1, 0.5, 2) = 0.5, so
    // 4000x1000.
    const double factor = std::min({1.0, kMaxDisplaySide / size.width(), kMaxDisplaySide / size.height()});
    return QSizeF(std::max(1.0, size.width() * factor), std::max(1.0, size.height() * factor));
}

QImage placeholder(QSizeF display) {
    // The grey box is at most 256 pixels a side, whatever the display size it stands in for.
    const int w = std::clamp(static_cast<int>(display.width()), 1, kMaxPlaceholderSide);
    const int h = std::clamp(static_cast<int>(display.height()), 1, kMaxPlaceholderSide);
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColor(0xE0, 0xE0, 0xE0));
    QPainter painter(&image);
    painter.setPen(QColor(0x90, 0x90, 0x90));
    painter.drawRect(0, 0, w - 1, h - 1);
    return image;
}

QImage renderMetafile(const RtfPicture& picture, QSizeF* display, PictureBudget& budget, QString* problem) {
    // With no goal or \picw size, the metafile's own extent, divided by 15 as twips, gives the
    // size; failing that, 96x96.
    if (display->isEmpty()) {
        int w = 0;
        int h = 0;
        if (windowsMetafileExtent(reinterpret_cast<const unsigned char*>(picture.data.constData()),
                                  static_cast<std::size_t>(picture.data.size()), &w, &h)) {
            *display = QSizeF(w / kTwipsPerPixel, h / kTwipsPerPixel);
        } else {
            *display = QSizeF(96, 96);
        }
        *display = clampDisplay(*display);
    }
    // Drawn at twice the display size, for sharp text, within a fixed number of pixels.
    double factor = 2.0;
    const double pixels = display->width() * display->height() * factor * factor;
    // For example, a 1500x1000 display at factor 2 is 6,000,000 pixels; the factor drops to 2 *
    // sqrt(4/6), about 1.63, giving about 2449x1632.
    if (pixels > kMaxMetafilePixels) factor *= std::sqrt(kMaxMetafilePixels / pixels);
    const QSize size(std::max(1, static_cast<int>(display->width() * factor)),
                     std::max(1, static_cast<int>(display->height() * factor)));
    if (!reserve(budget, static_cast<qint64>(size.width()) * size.height())) {
        *problem = u"รูปภาพใหญ่เกินไป แสดงไม่ได้"_s;
        return {};
    }
    QImage image = renderWindowsMetafile(picture.data, size);
    if (image.isNull()) *problem = u"ภาพแบบเมตาไฟล์ (WMF) เสียหายหรืออ่านไม่ได้"_s;
    return image;
}

// Any other kind, including a device bitmap, is written back under \pngblip.
const char* kindWord(PictureKind kind) {
    switch (kind) {
        case PictureKind::Jpeg:
            return "\\jpegblip";
        case PictureKind::Wmf:
            return "\\wmetafile8";
        case PictureKind::Emf:
            return "\\emfblip";
        case PictureKind::Dib:
            return "\\dibitmap0";
        default:
            return "\\pngblip";
    }
}

}  // namespace

// Builds a BMP file in memory by putting a 14-byte file header in front of the DIB, and lets
// QImage decode it. The only thing the header needs that the DIB does not give directly is the
// offset of the pixel bits, which is computed from the header size, any bit masks and the palette.
QImage dibToImage(const QByteArray& dib, qint64 maxPixels) {
    if (dib.size() < 16) return {};
    const quint32 headerSize = le::u32(dib, 0);
    qint64 width = 0;
    qint64 height = 0;
    int bitCount = 0;
    quint32 compression = 0;
    quint32 colorsUsed = 0;
    qsizetype paletteEntry = 4;
    // A 12-byte core header has 16-bit width, height and bit count, and 3-byte palette entries.
    if (headerSize == 12) {
        width = le::u16(dib, 4);
        height = le::u16(dib, 6);
        bitCount = le::u16(dib, 10);
        paletteEntry = 3;
    } else if (headerSize >= 40 && headerSize <= 124 && dib.size() >= static_cast<qsizetype>(headerSize)) {
        width = static_cast<qint32>(le::u32(dib, 4));
        // In the larger headers the height is signed, its sign giving the row order; only its
        // magnitude counts toward the pixel limit.
        height = std::abs(static_cast<qint64>(static_cast<qint32>(le::u32(dib, 8))));
        bitCount = le::u16(dib, 14);
        compression = le::u32(dib, 16);
        colorsUsed = le::u32(dib, 32);
    } else {
        return {};
    }
    if (width <= 0 || height <= 0 || width > 32768 || height > 32768 || width * height > maxPixels) return {};
    if (bitCount <= 0 || bitCount > 32) return {};
    qint64 paletteCount = 0;
    // Images of up to 8 bits carry a palette of colorsUsed entries, capped at 256, or 2^bitCount
    // entries when colorsUsed is 0.
    if (bitCount <= 8) paletteCount = colorsUsed != 0 ? std::min<qint64>(colorsUsed, 256) : (1LL << bitCount);
    // With BI_BITFIELDS compression and a 40-byte header, three 4-byte colour masks follow the
    // header.
    const qint64 masks = (compression == 3 && headerSize == 40) ? 12 : 0;
    // For example, a 40-byte header at 8 bits with colorsUsed 0: 14 + 40 + 256 * 4 = 1078.
    const qint64 bitsOffset = 14 + headerSize + masks + paletteCount * paletteEntry;
    QByteArray file("BM");
    le::append32(file, static_cast<quint32>(14 + dib.size()));
    le::append32(file, 0);
    le::append32(file, static_cast<quint32>(bitsOffset));
    file.append(dib);
    return QImage::fromData(file, "BMP");
}

void identifyPicture(RtfPicture& picture) {
    const QByteArray& d = picture.data;
    // A kind named by RTF, or one marked unsupported, is left as it is; the data is inspected only
    // when neither applies.
    if (picture.kind == PictureKind::None && !picture.unsupported) {
        if (d.startsWith("\x89PNG")) {
            picture.kind = PictureKind::Png;
        } else if (d.startsWith("\xFF\xD8\xFF")) {
            picture.kind = PictureKind::Jpeg;
        } else if (d.startsWith("BM")) {
            picture.kind = PictureKind::Dib;
        } else if (d.startsWith("\xD7\xCD\xC6\x9A") || d.startsWith(QByteArray("\x01\x00\x09\x00", 4)) ||
                   d.startsWith(QByteArray("\x02\x00\x09\x00", 4))) {
            picture.kind = PictureKind::Wmf;
        } else if (d.size() >= 44 && d.mid(40, 4) == " EMF") {
            picture.kind = PictureKind::Emf;
        }
    }
    // A DIB read from RTF may still begin with a BMP file header; its 14 bytes are dropped so that
    // dibToImage sees the bare header.
    if (picture.kind == PictureKind::Dib && d.startsWith("BM") && d.size() > 14) picture.data = d.mid(14);
}

// The display size is taken from the RTF before decoding, because a metafile renderer may need it
// and may set it.
DecodedPicture decodePicture(const RtfPicture& picture, PictureBudget& budget) {
    DecodedPicture result;
    result.displaySize = displaySizeOf(picture);
    if (budget.picturesLeft <= 0) {
        result.problem = u"เอกสารมีรูปภาพมากเกินไป"_s;
    } else {
        // The picture count falls for every picture tried, whether or not it then decodes.
        --budget.picturesLeft;
        switch (picture.kind) {
            case PictureKind::Png:
                result.image = readImage(picture.data, "png", budget, &result.problem);
                break;
            case PictureKind::Jpeg:
                result.image = readImage(picture.data, "jpeg", budget, &result.problem);
                break;
            case PictureKind::Dib:
                result.image = readDib(picture.data, budget, &result.problem);
                break;
            case PictureKind::DeviceBitmap:
                result.image = readDeviceBitmap(picture, budget, &result.problem);
                break;
            case PictureKind::Wmf:
                result.image = renderMetafile(picture, &result.displaySize, budget, &result.problem);
                break;
            case PictureKind::Emf:
                result.problem = u"ภาพแบบเมตาไฟล์ EMF แสดงไม่ได้"_s;
                break;
            case PictureKind::None:
                result.problem = picture.unsupported ? u"รูปภาพชนิดนี้แสดงไม่ได้"_s : u"รูปภาพเสียหาย อ่านไม่ได้"_s;
                break;
        }
    }
    // Display size falls back in order: the RTF's size, then the decoded image's own size, then
    // 96x96; the result is always clamped.
    if (result.displaySize.isEmpty() && !result.image.isNull()) result.displaySize = QSizeF(result.image.size());
    if (result.displaySize.isEmpty()) result.displaySize = QSizeF(96, 96);
    result.displaySize = clampDisplay(result.displaySize);
    result.shown = !result.image.isNull();
    // A picture that fails still takes its place in the text, as a grey box of its display size.
    if (!result.shown) result.image = placeholder(result.displaySize);
    return result;
}

QTextImageFormat pictureFormat(QTextDocument* document, PictureKind kind, const QByteArray& data, int pixelWidth,
                               int pixelHeight, const QImage& image, QSizeF displaySize) {
    // The resource name comes from the kind and the data, so the same picture's bytes give the
    // same name; only the first 32 hex digits of the SHA-1 are used, and the image size is added.
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(QByteArray::number(static_cast<int>(kind)));
    hash.addData(data);
    const QString name = u"velloq-picture:%1-%2x%3"_s.arg(QString::fromLatin1(hash.result().toHex().left(32)))
                             .arg(image.width())
                             .arg(image.height());
    document->addResource(QTextDocument::ImageResource, QUrl(name), image);
    QTextImageFormat format;
    format.setName(name);
    format.setWidth(displaySize.width());
    format.setHeight(displaySize.height());
    format.setProperty(PictureKindProperty, static_cast<int>(kind));
    // The original bytes and \picw/\pich travel on the format, so writing the document can
    // reproduce the picture without re-encoding it.
    format.setProperty(PictureDataProperty, data);
    format.setProperty(PicturePixelWidthProperty, pixelWidth);
    format.setProperty(PicturePixelHeightProperty, pixelHeight);
    return format;
}

QByteArray pictGroup(PictureKind kind, const QByteArray& data, int pixelWidth, int pixelHeight, QSizeF displaySize) {
    int picw = pixelWidth;
    int pich = pixelHeight;
    if (isMetafile(kind)) {
        // Metafiles give \picw and \pich in hundredths of a millimetre: 96 pixels * 2540 / 96 =
        // 2540.
        picw = static_cast<int>(std::lround(displaySize.width() * 2540.0 / 96.0));
        pich = static_cast<int>(std::lround(displaySize.height() * 2540.0 / 96.0));
    }
    QByteArray out = "{\\pict";
    out += kindWord(kind);
    out += "\\picw" + QByteArray::number(picw) + "\\pich" + QByteArray::number(pich);
    // Goal sizes are written in twips: a 96-pixel width gives \picwgoal1440.
    out += "\\picwgoal" + QByteArray::number(std::lround(displaySize.width() * kTwipsPerPixel));
    out += "\\pichgoal" + QByteArray::number(std::lround(displaySize.height() * kTwipsPerPixel));
    out += "\r\n";
    const QByteArray hex = data.toHex();
    constexpr qsizetype kLine = 128;
    // The hex is split into 128-character lines, each 64 bytes of data, ending in CRLF.
    for (qsizetype i = 0; i < hex.size(); i += kLine) {
        out += hex.mid(i, kLine);
        out += "\r\n";
    }
    out += "}";
    return out;
}

QByteArray encodePng(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    // Without text chunks, so that the same pixels always give the same bytes.
    const QImage converted =
        image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    // Building a new QImage over the converted pixels and copying it leaves behind any text keys
    // the source image had, so only the pixels reach the writer.
    const QImage plain = QImage(converted.constBits(), converted.width(), converted.height(), converted.bytesPerLine(),
                                converted.format())
                             .copy();
    writer.write(plain);
    return bytes;
}

}  // namespace velloq::rtf
