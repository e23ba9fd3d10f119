#pragma once

#include <QString>

#include <array>
#include <vector>

#include "ui/screen.h"
#include "authoring/focus_marks.h"
#include "bank/item_draft.h"
#include "bank/items.h"
#include "bank/subject.h"
#include "content/content_paths.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace velloq {

class FontMenu;
class ItemForm;
class RichTextBox;

// The edit screen (Form14): walks through the items of the current subject one at a time in item-number order,
// shows each in the stem, choice and answer boxes (file mode: from its enciphered content files; plain mode: the
// texts of the record), finds one by its number, saves changes and deletes the shown item with the renumbering of
// every later one. A save checks every box first and then writes the content files and the record together, or
// nothing. After a save or a delete the items are read again, so the walk follows the bank as it is now.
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
    // Reads the subject and its items; false (after a message) when that fails.
    bool loadItems();
    SubjectItems subjectItems();
    // Reads the items again (after a message when that fails, keeping the list read before). The item with identity
    // `keep` stays current when it is still there; otherwise the current index stays, within the new list.
    bool rereadItems(qint64 keep);
    // The index in m_items of the item with that identity or that number; -1 when none has it.
    int indexOfId(qint64 id) const;
    int indexOfNumber(const QString& number) const;
    const Item& current() const { return m_items[static_cast<size_t>(m_current)]; }
    // Shows the current item by the show of the subject's mode.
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
    void afterDelete(int remaining, const QString& deletedNumber);
    void openPictureWindow(int slot);
    void openPassageEditor();
    QLineEdit* lineEdit(const char* name) const;
    bool hasCurrent() const;

    ContentPaths m_paths;
    Subject m_subject;
    bool m_subjectRead = false;  // the subject was read: the commands have items to work on
    std::vector<Item> m_items;   // the subject's items in item-number order
    int m_current = -1;          // index of the shown item in m_items; -1: none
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
