#pragma once

#include "ui/screen.h"

class QLineEdit;
class QPushButton;

namespace velloq {

class PictureView;

// The picture windows of the item screens. Form17 (opened by the add screen) chooses a picture for the slots
// whose flag is set in picture_slot_flags and stores its path in picture_paths; Form18 (opened by the edit
// screen) first shows the slot's stored picture, and keeps a newly chosen one in edit_picture_paths until the
// edit screen saves the item. Closing either window clears all five slot flags.
class PictureWindow : public Screen {
    Q_OBJECT

  public:
    enum class Kind { Add, Change };

    PictureWindow(AppContext& context, Kind kind);

    void onLoad() override;

    Kind kind() const { return m_kind; }
    PictureView* view() const { return m_view; }

    void choosePicture();
    // Form17: store the path for every flagged slot. Form18: keep it as the flagged slots' change.
    void storePicture();
    void closeWindow();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void showPicture(const QString& storedPath);

    Kind m_kind;
    PictureView* m_view;
    QLineEdit* m_path;
};

}  // namespace velloq
