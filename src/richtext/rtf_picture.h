#pragma once

#include <QByteArray>
#include <QImage>
#include <QSizeF>
#include <QString>
#include <QTextFormat>

class QTextDocument;
class QTextImageFormat;

namespace velloq::rtf {

// How a picture's bytes are encoded, as RTF names it.
enum class PictureKind {
    None = 0,
    Png,           // \pngblip
    Jpeg,          // \jpegblip
    Wmf,           // \wmetafileN: a Windows metafile without its placeable header
    Emf,           // \emfblip
    Dib,           // \dibitmapN: a device-independent bitmap without its file header
    DeviceBitmap,  // \wbitmapN: raw bitmap bits
};

// What a picture in a document carries on its QTextImageFormat, so that it can be written again.
enum PictureProperty : int {
    PictureKindProperty = QTextFormat::UserProperty + 0x5610,  // int (PictureKind)
    PictureDataProperty,                                       // QByteArray: the picture in its own encoding
    PicturePixelWidthProperty,                                 // int: \picw
    PicturePixelHeightProperty,                                // int: \pich
    PictureRtfProperty,        // QByteArray: the groups read from RTF, written back unchanged
    PictureRtfWidthProperty,   // double: display width when read; a different width means it was resized
    PictureRtfHeightProperty,  // double
};

// A \pict group as read.
struct RtfPicture {
    PictureKind kind = PictureKind::None;
    QByteArray data;
    int picw = 0;
    int pich = 0;
    int goalWidth = 0;  // twips
    int goalHeight = 0;
    int scaleX = 100;  // percent
    int scaleY = 100;
    int bitsPerPixel = 1;
    int widthBytes = 0;
    bool unsupported = false;  // a kind this program cannot show (\macpict, \pmmetafile)
};

// Limits on the pixels that the pictures of one document may decode into.
struct PictureBudget {
    qint64 pixelsLeft = 96LL * 1000 * 1000;
    int picturesLeft = 2000;
};

struct DecodedPicture {
    QImage image;        // what is shown (a grey placeholder when the picture cannot be shown)
    QSizeF displaySize;  // pixels at 96 dpi
    bool shown = false;  // false for a placeholder
    QString problem;     // why it is a placeholder
};

inline constexpr double kTwipsPerPixel = 15.0;  // at 96 dpi

// Settles what kind a picture is when RTF did not say (by the data's signature), and takes a BMP file header off
// device-independent bitmap data.
void identifyPicture(RtfPicture& picture);

// Decodes a picture read from RTF (PNG, JPEG, DIB, device bitmap, WMF). Never allocates beyond the budget.
DecodedPicture decodePicture(const RtfPicture& picture, PictureBudget& budget);

// Adds the picture's image to the document's resources and gives the format that shows it and writes it back.
QTextImageFormat pictureFormat(QTextDocument* document, PictureKind kind, const QByteArray& data, int pixelWidth,
                               int pixelHeight, const QImage& image, QSizeF displaySize);

// The canonical \pict group for a picture of this kind and data, shown at this size.
QByteArray pictGroup(PictureKind kind, const QByteArray& data, int pixelWidth, int pixelHeight, QSizeF displaySize);

// A device-independent bitmap (its header, colours and bits, without a file header) as an image; a null image
// when it is damaged or has more than maxPixels pixels.
QImage dibToImage(const QByteArray& dib, qint64 maxPixels);

// PNG bytes of an image, always the same for the same image.
QByteArray encodePng(const QImage& image);

}  // namespace velloq::rtf
