#pragma once

#include <array>
#include <optional>

#include "ui/screen.h"
#include "bank/add_item_rules.h"
#include "bank/subject.h"
#include "content/content_paths.h"

class QComboBox;
class QLineEdit;
class QMenu;

namespace velloq {

class FontMenu;
class ItemForm;
class RichTextBox;
class SubjectItems;

// The add screen: writes new items into the bank of the current subject (`subject_no`), one at a time, in file
// mode (enciphered content files named in the record) or plain mode (texts in the record).
class AddItemScreen : public Screen {
    Q_OBJECT

  public:
    explicit AddItemScreen(AppContext& context);

    void onLoad() override;
    void onActivate() override;

    // "ตกลงเพิ่ม": stores the item all or nothing, then clears the screen for the next one.
    void confirmAdd();
    // A pick of the correct choice k (1 … 5).
    void pickChoice(int k);
    // Command9: "0" into the R and P boxes of the item and of choices 1 … 4.
    void zeroStatistics();
    // mchoice1 / mchoice2: the labels of choices 1 … 4 in English or Thai letters.
    void setChoiceLetters(bool english);
    // mbeo1: renumbers the subject's items in the order of their objectives.
    void orderByObjective();

    // The value the record's answer field receives (set by a pick, and by the save in file mode).
    const QString& answerValue() const { return m_answerValue; }
    ItemForm* form() const { return m_form; }
    FontMenu* fontMenu() const { return m_fontMenu; }

  private:
    void buildMenus();
    QWidget* buildBottom(QWidget* parent);
    void fillCategories();
    SubjectItems subjectItems();
    // Reads the subject's record; shows the message and returns false when it cannot.
    bool reloadSubject();
    // Continues from the most recently stored item: on activation its labels go into the label boxes and option
    // captions; after a save its number is announced. Then the next number is proposed.
    void continueFromLastItem(bool afterSave);
    // The number of the most recently stored item, nullopt for an empty table; the labels of that item in `labels`.
    std::optional<QString> lastStoredItem(QStringList* labels);
    // Proposes the number after the subject's highest item number (the box keeps its text after 999).
    void proposeNextNumber();
    ItemDraft readDraft();
    void clearAfterSave(bool fileMode);
    void openPictureWindow(int slot);
    void openPassageWindow();
    void showError(const QString& message);

    ContentPaths m_paths;
    Subject m_subject;
    ItemForm* m_form = nullptr;
    QLineEdit* m_number = nullptr;         // Text1
    RichTextBox* m_answer = nullptr;       // RichTextBox6
    QLineEdit* m_itemR = nullptr;          // Text20
    QLineEdit* m_itemP = nullptr;          // Text21
    QLineEdit* m_date = nullptr;           // Text22
    QLineEdit* m_objectiveNo = nullptr;    // Text23
    QLineEdit* m_objectiveText = nullptr;  // Text24
    QComboBox* m_category = nullptr;       // Combo1
    // The R and P boxes in the order of their names: Text12 … Text19 (choices 1 … 4), Text20, Text21 (the item),
    // Text25, Text26 (choice 5).
    std::array<QLineEdit*, 12> m_statistics{};
    QString m_answerValue;
    FontMenu* m_fontMenu = nullptr;  // mfont, with the focus marks of the stem and choices 1 … 4
};

}  // namespace velloq
