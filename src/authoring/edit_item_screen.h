#pragma once

#include <QString>

#include <memory>

#include "ui/screen.h"
#include "authoring/focus_marks.h"
#include "bank/subject.h"
#include "content/content_paths.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace velloq {

class FontMenu;
class ItemForm;
class RecordSet;
class RichTextBox;

// The edit screen (Form14): walks through the items of the current subject one at a time, shows each in the stem,
// choice and answer boxes (file mode: from its enciphered content files; plain mode: the texts of the record),
// finds one by its number, saves changes and deletes the shown item with the renumbering of every later one.
// A save checks every box first and then writes the content files and the record together, or nothing.
class EditItemScreen : public Screen {
    Q_OBJECT

public:
    explicit EditItemScreen(AppContext& context);
    ~EditItemScreen() override;

    void onLoad() override;
    void onActivate() override;

    // The commands of the buttons and menus.
    void saveItem();       // Command1
    void deleteItem();     // Command2
    void nextItem();       // Command3
    void previousItem();   // Command4
    void backToLogin();    // Command5
    void findItem();       // search2
    void pickChoice(int k);

    // The value the save writes as the correct answer when the answer box shows none of the choices.
    const QString& answerValue() const { return m_answerValue; }
    const FocusMarks& focusMarks() const;
    ItemForm* form() const { return m_form; }

private:
    void buildControls();
    void buildMenus();
    // Reads the subject and its item table; false (after a message) when that fails.
    bool loadItems();
    // Shows the current record by the show of the subject's mode.
    void showCurrent();
    void showFileMode();
    void showPlainMode();
    void showTextFields();
    void clearBoxes();
    // Checks the boxes that the save needs; false (after a message naming the box) when one is empty.
    bool checkBoxes();
    Status writeItem();
    void afterDelete(int remaining);
    void openPictureWindow(int slot);
    void openPassageEditor();
    QLineEdit* lineEdit(const char* name) const;
    bool hasCurrent() const;

    ContentPaths m_paths;
    Subject m_subject;
    std::unique_ptr<RecordSet> m_items;
    bool m_loaded = false;
    QString m_answerValue;
    FontMenu* m_fontMenu = nullptr;  // the font menu with the focus marks of stem and choices 1 … 4

    ItemForm* m_form = nullptr;
    RichTextBox* m_answer = nullptr;
    QLineEdit* m_number = nullptr;
    QLineEdit* m_date = nullptr;
    QComboBox* m_category = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_next = nullptr;
    QPushButton* m_previous = nullptr;
    QPushButton* m_menu = nullptr;
    QPushButton* m_passage = nullptr;
};

}  // namespace velloq
