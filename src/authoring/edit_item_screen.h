#pragma once

#include <QString>

#include <array>
#include <memory>

#include "ui/screen.h"
#include "authoring/focus_marks.h"
#include "bank/item_draft.h"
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

    // The value the save writes as the correct answer when the answer box shows none of the choices: the stored
    // path (file mode) or the text (plain mode) of the choice picked last or named by the stored answer, otherwise
    // the stored answer.
    QString answerValue() const;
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
    void fillCategories();
    // The item's category chosen in the list; one that the category table lacks is added for this item only.
    void showCategory(const QString& stored);
    void clearBoxes();
    // Checks the boxes that the save needs; false (after a message naming the box) when one is empty.
    bool checkBoxes();
    // The shown item as typed, its answer found by comparing the answer box with the choices.
    ItemDraft readDraft();
    Status writeItem(const ItemDraft& draft);
    void afterDelete(int remaining);
    void openPictureWindow(int slot);
    void openPassageEditor();
    QLineEdit* lineEdit(const char* name) const;
    bool hasCurrent() const;

    ContentPaths m_paths;
    Subject m_subject;
    std::unique_ptr<RecordSet> m_items;
    bool m_loaded = false;
    StoredContent m_stored;     // file mode: the content paths of the shown item
    int m_answerChoice = 0;     // the choice picked last, or the one the stored answer names; 0: none
    QString m_storedAnswer;     // field 10 of the shown item
    QString m_extraCategory;    // the shown item's category when the category table lacks it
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
