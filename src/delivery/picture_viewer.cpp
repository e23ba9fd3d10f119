/*
 * Shows up to five stored pictures of an item, one large and four small, each in a PictureBox that
 * keeps the decoded image and rescales it to its own size on every resize. showPictures maps pic1
 * … pic5 to the five places in order, and showFile reads each through readPicture, which turns
 * every failure into a message shown in place of that picture. onLoad fills the viewer only when
 * no exam is open; during an exam showPictures or clearPictures is called from outside. picture()
 * and pictureMessage() read back what a place holds, by 1-based place number.
 */
#include "delivery/picture_viewer.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

#include "bank/bank.h"
#include "bank/items.h"
#include "ui/named_widget.h"
#include "ui/screen_host.h"
#include "ui/screen_names.h"
#include "ui/shared_state.h"

namespace velloq {

using namespace Qt::StringLiterals;

namespace {

// The largest picture, in pixels, that is decoded; an 8000 × 6000 picture (48 million pixels) is
// refused before its pixels are read.
constexpr qint64 kMaxPixels = 40LL * 1000 * 1000;

// A picture's bytes as an image; a Thai message naming the file when it cannot be shown.
Result<QImage> readPicture(const ContentStore& content, const QString& stored) {
    const QString location = content.locate(stored);
    const QString shown = QDir::toNativeSeparators(location);
    Result<QByteArray> bytes = content.readStored(stored);
    if (!bytes) {
        // When the read fails the store is asked whether the file exists: a definite no gives a
        // not-found message with the native path, while any other outcome, including a failed
        // check, keeps the read's own status.
        const Result<bool> there = content.contains(location);
        return there && !there.value() ? Result<QImage>::error(u"ไม่พบแฟ้มรูปภาพ %1"_s.arg(shown)) : bytes.status();
    }
    QBuffer buffer(&bytes.value());
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The format is decided from the bytes rather than the stored name, and any orientation the
    // file records is applied on reading.
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    // reader.size() is read before decoding, so the pixel limit is checked first; a format that
    // cannot report a size gives an invalid size and skips the check.
    const QSize size = reader.size();
    if (size.isValid() && static_cast<qint64>(size.width()) * size.height() > kMaxPixels)
        return Result<QImage>::error(u"รูปภาพในแฟ้ม %1 ใหญ่เกินกว่าจะแสดงได้"_s.arg(shown));
    QImage image = reader.read();
    // A null image means the bytes could not be decoded; the message covers both a file that is no
    // picture and a damaged one.
    if (image.isNull())
        return Result<QImage>::error(u"แสดงรูปภาพไม่ได้: แฟ้ม %1 ไม่ใช่รูปภาพที่อ่านได้ หรือแฟ้มเสียหาย"_s.arg(shown));
    return image;
}

}  // namespace

// One picture place: the picture scaled to fit (its proportions kept), or a message, or nothing.
class PictureViewer::PictureBox : public QLabel {
  public:
    explicit PictureBox(QWidget* parent) : QLabel(parent) {
        setAlignment(Qt::AlignCenter);
        setWordWrap(true);
        setFrameShape(QFrame::Panel);
        setFrameShadow(QFrame::Sunken);
        // Ignored size policies let the layout set the box's size without regard to the pixmap, so
        // a large picture cannot grow the window; rescale then fits the picture into whatever size
        // the box is given.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    }
    void showImage(const QImage& image) {
        m_image = image;
        m_message.clear();
        // QLabel::setText drops any pixmap, so clearing the text has to come before rescale sets
        // the new pixmap.
        setText(QString());
        rescale();
    }
    void showMessage(const QString& message) {
        // A null m_image also stops later resizes from bringing back the old picture.
        m_image = QImage();
        m_message = message;
        setPixmap(QPixmap());
        setText(message);
    }
    const QImage& image() const { return m_image; }
    const QString& message() const { return m_message; }

  protected:
    void resizeEvent(QResizeEvent* event) override {
        QLabel::resizeEvent(event);
        rescale();
    }

  private:
    void rescale() {
        // With no image the label keeps its text and a resize does nothing.
        if (m_image.isNull()) return;
        const QSize area = contentsRect().size();
        // Scales from the kept original each time, not from the last pixmap, so shrinking and
        // growing again loses no detail; an empty area, as before the first layout, shows the
        // picture unscaled.
        setPixmap(QPixmap::fromImage(area.isValid() && !area.isEmpty()
                                         ? m_image.scaled(area, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                                         : m_image));
    }

    QImage m_image;
    QString m_message;
};

PictureViewer::PictureViewer(AppContext& context) : Screen(context, screens::pictureViewer) {
    setWindowTitle(u"โปรแกรมคลังข้อสอบ"_s);
    // Only a title and a close button are requested, so the window has no minimise or maximise
    // buttons.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* central = new QWidget(this);
    central->setObjectName(u"PictureArea"_s);
    central->setAutoFillBackground(true);
    QPalette colours = central->palette();
    colours.setColor(QPalette::Window, QColor(0xFF, 0xFF, 0xC0));
    central->setPalette(colours);
    setCentralWidget(central);
    auto* page = new QVBoxLayout(central);

    auto* large = new QHBoxLayout;
    m_images[0] = new PictureBox(central);
    m_images[0]->setObjectName(u"Image1"_s);
    m_images[0]->setMinimumSize(440, 290);
    large->addStretch(1);
    large->addWidget(m_images[0], 6);
    large->addStretch(1);
    page->addLayout(large, 3);

    auto* small = new QGridLayout;
    // Places 1 … 4 of m_images are the small boxes, named Image2 … Image5 under captions numbered
    // 1 … 4, so caption k sits above place k in grid column k − 1.
    for (int k = 1; k < 5; ++k) {
        auto* caption = named<QLabel>(u"Label%1"_s.arg(k), central, u"รูปภาพที่ %1"_s.arg(k));
        caption->setAlignment(Qt::AlignCenter);
        m_images[k] = new PictureBox(central);
        m_images[k]->setObjectName(u"Image%1"_s.arg(k + 1));
        m_images[k]->setMinimumSize(150, 140);
        small->addWidget(caption, 0, k - 1);
        small->addWidget(m_images[k], 1, k - 1);
    }
    small->setRowStretch(1, 1);
    page->addLayout(small, 2);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(named<QLabel>(u"Label5"_s, central, u"ข้อ"_s));
    m_number = withToolTip(named<QLineEdit>(u"Text1"_s, central), u"ข้อที่"_s);
    m_number->setReadOnly(true);
    m_number->setMaximumWidth(64);
    bottom->addWidget(m_number);
    // Next, previous, search and shrink/expand are there as on every picture window, without an action here.
    bottom->addWidget(named<QPushButton>(u"Command1"_s, central, u"ข้อที่แล้ว"_s));
    bottom->addWidget(named<QPushButton>(u"Command3"_s, central, u"ข้อถัดไป"_s));
    bottom->addWidget(named<QPushButton>(u"Command4"_s, central, u"ค้นหาข้อที่"_s));
    bottom->addWidget(named<QPushButton>(u"Command5"_s, central, u"ย่อ/ขยาย"_s));
    bottom->addStretch(1);
    auto* close = named<QPushButton>(u"Command2"_s, central, u"ปิดรูปภาพ"_s);
    bottom->addWidget(close);
    page->addLayout(bottom);

    // Closing unloads the screen through the host rather than only hiding the window.
    connect(close, &QPushButton::clicked, this, [this] { ctx().host->unload(formName()); });
}

PictureViewer::~PictureViewer() = default;

void PictureViewer::onLoad() {
    const QString number = ctx().state->selection_item_number;
    // During an exam, or with no item chosen, onLoad leaves the places as they are.
    if (ctx().exam || number.isEmpty()) return;
    auto subject = loadSubject(*ctx().bank, ctx().state->subject_no);
    // A subject that fails to load, or an item that is not found, leaves the viewer blank with no
    // message.
    if (!subject) return;
    auto found = SubjectItems(*ctx().bank, subject.value()).find(number);
    // The number box shows the item number as an integer, so "007" appears as "7".
    if (found && found.value()) showPictures(QString::number(number.toInt()), *found.value());
}

void PictureViewer::onActivate() {
    raise();
    activateWindow();
}

void PictureViewer::showFile(int k, const QVariant& stored) {
    PictureBox* box = m_images[static_cast<size_t>(k)];
    // A Null or empty field blanks the place with an empty message, so pictureMessage() tells a
    // blank place from a failed picture only by being empty.
    const QString path = stored.isValid() ? stored.toString() : QString();
    if (path.isEmpty()) {
        box->showMessage(QString());
        return;
    }
    Result<QImage> image = readPicture(ctx().bank->content(), path);
    if (image)
        box->showImage(image.value());
    else
        box->showMessage(image.message());
}

void PictureViewer::showPictures(const QString& shownNumber, const Item& item) {
    m_number->setText(shownNumber);
    // pic1 … pic5 go to places 0 … 4 in order, so pic1 is always the large picture.
    const std::array<const QVariant*, 5> pictures{&item.pic1, &item.pic2, &item.pic3, &item.pic4, &item.pic5};
    for (int k = 0; k < 5; ++k) showFile(k, *pictures[static_cast<size_t>(k)]);
}

void PictureViewer::clearPictures(const QString& shownNumber) {
    m_number->setText(shownNumber);
    for (PictureBox* box : m_images) box->showMessage(QString());
}

QImage PictureViewer::picture(int k) const {
    // Places are 1-based here but 0-based in m_images; a k outside 1 … 5 gives a null image rather
    // than an out-of-range read.
    return k >= 1 && k <= 5 ? m_images[static_cast<size_t>(k - 1)]->image() : QImage();
}

QString PictureViewer::pictureMessage(int k) const {
    return k >= 1 && k <= 5 ? m_images[static_cast<size_t>(k - 1)]->message() : QString();
}

}  // namespace velloq
