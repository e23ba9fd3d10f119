#pragma once

#include "platform/result.h"
#include "ui/screen.h"

class QLineEdit;

namespace velloq {

class RichTextBox;
class RichTextToolbar;

// The passage windows of the item screens, each a rich-text box with its toolbar.
//
// Form21 (opened by the add screen while passage_for_add is true) writes or chooses the passage of the new item.
// Storing a chosen file sets passage_path to that file, which stays where it is. Storing a typed passage sets
// passage_rtf to the box's RTF and passage_path to the content-folder file "mass" + subject + item number + ".rtf"
// of the item number shown on the add screen; the add screen writes that file together with the item, so that
// the item and its passage are stored all or nothing.
//
// Form23 (opened by the edit screen while passage_edit_open is true) shows the passage file of the item shown
// there (current_passage_path) and saves the box over that file.
class PassageWindow : public Screen {
    Q_OBJECT

  public:
    enum class Kind { Add, Edit };

    PassageWindow(AppContext& context, Kind kind);

    void onLoad() override;
    void onActivate() override;

    Kind kind() const { return m_kind; }
    RichTextBox* box() const { return m_box; }
    RichTextToolbar* toolbar() const { return m_toolbar; }

    void chooseFile();
    // Form21: store the passage for the new item. Form23: save the edited passage.
    void storePassage();
    void closeWindow();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void storeForAdd();
    void saveEdited();
    QString addScreenItemNumber();
    QString resolve(const QString& storedPath);
    // Replaces the passage a bank on a server keeps in its content table.
    Status storeInTable(const QString& storedPath);
    void warn(const QString& text);

    Kind m_kind;
    RichTextBox* m_box;
    RichTextToolbar* m_toolbar;
    QLineEdit* m_path;
};

}  // namespace velloq
