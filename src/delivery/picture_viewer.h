#pragma once

#include <QImage>
#include <QString>
#include <array>

#include "ui/screen.h"

class QLabel;
class QLineEdit;

namespace velloq {

struct Item;

// The picture viewer (Form19): the five pictures of an item, one large (Image1) and four small (Image2 … Image5).
// The question paper puts an item's pictures into it each time it opens it for that item.
class PictureViewer : public Screen {
    Q_OBJECT

  public:
    explicit PictureViewer(AppContext& context);
    ~PictureViewer() override;

    // Opened from the item selection (no exam open): shows the pictures of the item it shows. During an exam the
    // question paper names the item with showPictures().
    void onLoad() override;
    void onActivate() override;

    // Shows the picture files of fields pic1 … pic5 of the item in Image1 … Image5 (blank where a field is Null, a
    // Thai message in place of a picture that cannot be read); `shownNumber` goes to the number box.
    void showPictures(const QString& shownNumber, const Item& item);
    // Blanks every picture.
    void clearPictures(const QString& shownNumber);

    // Picture k (1 … 5) as shown; a null image when that place is blank (the exam document copies them in order).
    Q_INVOKABLE QImage picture(int k) const;
    // What place k shows instead of a picture (a message), empty otherwise.
    QString pictureMessage(int k) const;

  private:
    class PictureBox;
    void showFile(int k, const QVariant& stored);

    std::array<PictureBox*, 5> m_images{};
    QLineEdit* m_number = nullptr;
};

}  // namespace velloq
