#pragma once

#include <QImage>
#include <QLabel>
#include <QString>

#include "platform/result.h"

namespace velloq {

// Reads a picture file: Windows metafiles (WMF) are drawn by the rich-text library's metafile player, the other
// kinds (BMP, JPEG, PNG, GIF, SVG, ...) by the image readers. A missing, unreadable or damaged file gives a clear
// message naming it.
Result<QImage> readPictureFile(const QString& path);
// The same for a picture's bytes read elsewhere (the table of a bank on a server); `path` names it in messages.
Result<QImage> readPictureBytes(const QByteArray& bytes, const QString& path);

// The picture box of the picture windows: shows a picture file scaled to fit (never enlarged), or, when there is
// no picture to show, a message in its place.
class PictureView : public QLabel {
    Q_OBJECT

  public:
    explicit PictureView(QWidget* parent = nullptr);

    // Shows the picture of the file. On failure the message takes the picture's place and is returned.
    Status showFile(const QString& path);
    // Shows a picture read already, or the message of the failed read.
    Status showPicture(Result<QImage> image);
    // Shows the text in place of a picture.
    void showMessage(const QString& text);

    bool hasPicture() const { return !m_image.isNull(); }
    const QImage& image() const { return m_image; }
    // What is shown in place of a picture (empty while a picture is shown).
    QString message() const { return hasPicture() ? QString() : m_message; }

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void showScaled();

    QImage m_image;
    QString m_message;
};

}  // namespace velloq
