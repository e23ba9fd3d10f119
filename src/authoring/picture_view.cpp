/*
 * Turns picture files or bytes into a QImage and shows it in a label scaled to fit. Windows
 * metafiles are recognised and drawn by the metafile player at a size taken from their own extent.
 * Any other bytes go through Qt's image readers with a pixel-count cap. PictureView keeps either
 * the full-size image or a message. Each resize rescales from the kept image.
 */
#include "authoring/picture_view.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPixmap>

#include "richtext/wmf_canvas.h"
#include "richtext/wmf_painter.h"

namespace velloq {

using namespace Qt::StringLiterals;

namespace {

constexpr qint64 kMaxPictureFile = 64LL * 1024 * 1024;
// 40,000,000 pixels: 8000 × 5000 is exactly the limit and still read, while 8001 × 5000 is
// refused.
constexpr qint64 kMaxPixels = 40LL * 1000 * 1000;
constexpr int kMaxMetafileSide = 1600;
// 1440 twips per inch / 96 dpi = 15, so an extent of 6000 × 4500 twips gives 400 × 300 pixels.
constexpr double kTwipsPerPixel = 15.0;  // at 96 dpi

QString unreadable(const QString& path) {
    return u"แสดงรูปภาพไม่ได้: แฟ้ม %1 ไม่ใช่รูปภาพที่อ่านได้ หรือแฟ้มเสียหาย"_s.arg(QDir::toNativeSeparators(path));
}

// The metafile's own size in pixels, scaled down to fit kMaxMetafileSide.
QSize metafileSize(const QByteArray& bytes) {
    // The default is 400 × 300 when the extent cannot be read or is not positive.
    int width = 0;
    int height = 0;
    QSizeF size(400, 300);
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    if (rtf::windowsMetafileExtent(data, static_cast<std::size_t>(bytes.size()), &width, &height) && width > 0 &&
        height > 0) {
        size = QSizeF(width / kTwipsPerPixel, height / kTwipsPerPixel);
    }
    // For example, 32000 × 16000 twips gives 2133.3 × 1066.7 px; shrink = min(1, 0.75, 1.5) =
    // 0.75, giving 1600 × 800. Smaller pictures keep shrink 1.
    const double shrink = std::min({1.0, kMaxMetafileSide / size.width(), kMaxMetafileSide / size.height()});
    // At least 1 × 1, so the renderer never gets an empty size.
    return (size * shrink).toSize().expandedTo(QSize(1, 1));
}

QImage readImage(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    // The size comes from the header before decoding. The product is taken in 64 bits, so large
    // sides cannot overflow int.
    if (size.isValid() && static_cast<qint64>(size.width()) * size.height() > kMaxPixels) return {};
    return reader.read();
}

}  // namespace

Result<QImage> readPictureFile(const QString& path) {
    const QString shown = QDir::toNativeSeparators(path);
    if (path.isEmpty()) return Result<QImage>::error(u"ไม่มีรูปภาพ"_s);
    QFile file(path);
    if (!QFileInfo(path).isFile()) return Result<QImage>::error(u"ไม่พบแฟ้มรูปภาพ %1"_s.arg(shown));
    if (!file.open(QIODevice::ReadOnly)) {
        return Result<QImage>::error(u"เปิดแฟ้มรูปภาพ %1 ไม่ได้: %2"_s.arg(shown, file.errorString()));
    }
    if (file.size() > kMaxPictureFile) return Result<QImage>::error(u"แฟ้มรูปภาพ %1 ใหญ่เกินไป"_s.arg(shown));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        return Result<QImage>::error(u"อ่านแฟ้มรูปภาพ %1 ไม่ได้: %2"_s.arg(shown, file.errorString()));
    }
    return readPictureBytes(bytes, path);
}

Result<QImage> readPictureBytes(const QByteArray& bytes, const QString& path) {
    // Checked here too because these bytes may come from a bank table, not from readPictureFile.
    if (bytes.size() > kMaxPictureFile)
        return Result<QImage>::error(u"แฟ้มรูปภาพ %1 ใหญ่เกินไป"_s.arg(QDir::toNativeSeparators(path)));
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    QImage image;
    // A non-empty result selects the metafile player; anything else goes to the image readers.
    if (!rtf::soundWindowsMetafile(data, static_cast<std::size_t>(bytes.size())).empty()) {
        image = rtf::renderWindowsMetafile(bytes, metafileSize(bytes));
    } else {
        image = readImage(bytes);
    }
    if (image.isNull()) return Result<QImage>::error(unreadable(path));
    return image;
}

PictureView::PictureView(QWidget* parent) : QLabel(parent) {
    setAlignment(Qt::AlignCenter);
    setWordWrap(true);
    setFrameShape(QFrame::StyledPanel);
    setMinimumSize(120, 90);
    // With Ignored policies the pixmap does not set the label's size; the layout does, and
    // resizeEvent rescales to it.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
}

Status PictureView::showFile(const QString& path) { return showPicture(readPictureFile(path)); }

Status PictureView::showPicture(Result<QImage> image) {
    if (!image) {
        showMessage(image.message());
        return image.status();
    }
    m_image = std::move(image).value();
    m_message.clear();
    setText(QString());
    showScaled();
    return Status::ok();
}

void PictureView::showMessage(const QString& text) {
    // A null image makes hasPicture false, so resizes stop rescaling and message() returns this
    // text.
    m_image = QImage();
    m_message = text;
    setPixmap(QPixmap());
    // Long paths may break after their separators.
    QString shown = text;
    // A zero-width space after each separator lets word wrap break there.
    shown.replace(u'/', u"/\u200B"_s).replace(u'\\', u"\\\u200B"_s);
    setText(shown);
}

void PictureView::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    if (hasPicture()) showScaled();
}

// Scaling always starts from m_image, so repeated resizes lose no quality. Pictures smaller than
// the area, or an invalid area, are shown at full size.
void PictureView::showScaled() {
    const QSize area = contentsRect().size();
    QImage shown = m_image;
    if (area.isValid() && (m_image.width() > area.width() || m_image.height() > area.height())) {
        shown = m_image.scaled(area, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    setPixmap(QPixmap::fromImage(shown));
}

}  // namespace velloq
