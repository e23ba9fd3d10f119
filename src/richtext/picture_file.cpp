/*
 * Turns a picture file or an in-memory image into a picture inserted at a text cursor.
 * insertPictureFile checks the path and size, then picks a decoder from the file's leading bytes,
 * and tries SVG rendering for anything else. Every successful path ends in insert, which builds
 * the image format through pictureFormat and inserts it. PNG and JPEG keep the file's own bytes as
 * the picture data, while BMP, SVG and pasted images are re-encoded with encodePng first.
 */
#include "richtext/picture_file.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>

#include "richtext/rtf_picture.h"

namespace velloq::rtf {

using namespace Qt::StringLiterals;

namespace {

constexpr qint64 kMaxFileSize = 64LL * 1024 * 1024;
constexpr qint64 kMaxPixels = 32LL * 1000 * 1000;
constexpr int kMaxSvgSide = 4000;

// Reads the header size before decoding, so an invalid or oversized image is refused without
// allocating its pixels. For example, 8000×5000 is 40,000,000 pixels, which is above kMaxPixels
// and gives a null image.
QImage decode(const QByteArray& bytes, const char* format) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setAutoTransform(false);
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty() || static_cast<qint64>(size.width()) * size.height() > kMaxPixels) return {};
    return reader.read();
}

QImage renderSvg(const QByteArray& bytes, QSizeF* display) {
    QSvgRenderer renderer(bytes);
    if (!renderer.isValid()) return {};
    // The size comes from the declared size, then the view box, then 200×200.
    QSizeF size = renderer.defaultSize();
    if (size.isEmpty()) size = renderer.viewBoxF().size();
    if (size.isEmpty()) size = QSizeF(200, 200);
    // Caps each side at kMaxSvgSide and never enlarges. An 8000×2000 SVG gives a shrink of 0.5 and
    // a display size of 4000×1000.
    const double shrink = std::min({1.0, kMaxSvgSide / size.width(), kMaxSvgSide / size.height()});
    *display = size * shrink;
    // Rendered at twice the display size, so 4000×1000 becomes an 8000×2000 image. expandedTo
    // keeps a tiny display size from producing a zero-sized image.
    QImage image((*display * 2).toSize().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    return image;
}

void insert(QTextCursor& cursor, PictureKind kind, const QByteArray& data, const QImage& image, QSizeF display) {
    const QTextImageFormat format =
        pictureFormat(cursor.document(), kind, data, image.width(), image.height(), image, display);
    cursor.insertImage(format);
}

}  // namespace

Status insertPictureFile(QTextCursor& cursor, const QString& path) {
    const QString name = QFileInfo(path).fileName();
    QFile file(path);
    // A named pipe or a device would block the reading: only regular files are opened.
    if (file.exists() && !QFileInfo(path).isFile()) {
        return Status::error(u"%1 ไม่ใช่แฟ้มข้อมูลธรรมดา จึงไม่เปิดอ่าน"_s.arg(name));
    }
    if (!file.open(QIODevice::ReadOnly)) return Status::error(u"เปิดแฟ้มรูปภาพ %1 ไม่ได้"_s.arg(name));
    // The size is checked before readAll, so an over-limit file is never loaded into memory.
    if (file.size() > kMaxFileSize) return Status::error(u"แฟ้มรูปภาพ %1 ใหญ่เกินไป"_s.arg(name));
    const QByteArray bytes = file.readAll();
    // Checked after reading, so a cursor without a document still gets its own error message
    // rather than a decode attempt.
    if (cursor.document() == nullptr) return Status::error(u"ไม่มีเอกสารสำหรับใส่รูปภาพ"_s);

    if (bytes.startsWith("\x89PNG")) {
        const QImage image = decode(bytes, "png");
        if (!image.isNull()) {
            insert(cursor, PictureKind::Png, bytes, image, QSizeF(image.size()));
            return Status::ok();
        }
    } else if (bytes.startsWith("\xFF\xD8\xFF")) {
        const QImage image = decode(bytes, "jpeg");
        if (!image.isNull()) {
            insert(cursor, PictureKind::Jpeg, bytes, image, QSizeF(image.size()));
            return Status::ok();
        }
    } else if (bytes.startsWith("BM")) {
        const QImage image = decode(bytes, "bmp");
        if (!image.isNull()) {
            insert(cursor, PictureKind::Png, encodePng(image), image, QSizeF(image.size()));
            return Status::ok();
        }
    } else {
        // Anything without a PNG, JPEG or BMP signature is tried as SVG; a failed render falls
        // through to the error below.
        QSizeF display;
        const QImage image = renderSvg(bytes, &display);
        if (!image.isNull()) {
            insert(cursor, PictureKind::Png, encodePng(image), image, display);
            return Status::ok();
        }
    }
    // Also reached when the decoder chosen by the signature fails. A file that starts like a PNG
    // but fails to decode is not retried as another format.
    return Status::error(u"แฟ้ม %1 ไม่ใช่รูปภาพที่ใช้ได้ (PNG, JPEG, BMP หรือ SVG) หรือแฟ้มเสียหาย"_s.arg(name));
}

void insertImage(QTextCursor& cursor, const QImage& image) {
    // A null image or a cursor without a document inserts nothing and reports nothing.
    if (image.isNull() || cursor.document() == nullptr) return;
    insert(cursor, PictureKind::Png, encodePng(image), image, QSizeF(image.size()));
}

}  // namespace velloq::rtf
