#pragma once

#include <QString>
#include <QWidget>

#include <array>
#include <functional>

#include "bank/item_draft.h"

class QButtonGroup;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace velloq {

struct AppContext;
class RichTextBox;

// The part the add and the edit screen share: the stem box and five choice rows, each row with its label box,
// rich-text box, toolbar, picture button, correct-choice button and R/P pair. The two screens name these controls
// differently, so every name comes from ItemFormNames.
struct ItemFormNames {
    struct Row {
        QString box;        // RichTextBox2 …
        QString toolbar;    // Frame2 …
        QString label;      // Text3 …
        QString labelText;  // initial text of the label box, "(ก)." …
        QString picture;    // picture button of the choice (empty: none)
        QString option;     // Option1 …
        QString optionTip;  // "ข้อ ก. ถูก" …
        QString r;          // R box of the choice
        QString p;          // P box of the choice
        QString rTip;       // tooltips of the R and P boxes (empty: none)
        QString pTip;
    };
    QString stemBox;
    QString stemToolbar;
    QString stemTip;         // tooltip of the stem box (empty: none)
    QString stemPicture;     // picture button of the stem (empty: none)
    QString pictureCaption;  // caption of the picture buttons ("รูปภาพ")
    std::array<Row, 5> choices;
    QString pickFrame;      // the frame that holds the correct-choice buttons ("Frame1")
    QString pickLabel;      // its heading label ("Label1") …
    QString pickLabelText;  // … and text ("คำตอบที่ถูกต้องคือ")
    QString rHeading;       // column headings over the R and P boxes (empty: none) …
    QString pHeading;
    QString rHeadingName;  // … and their object names
    QString pHeadingName;
};

// The names of one choice row that differ between the two item screens.
struct ItemFormRowNames {
    const char* label;    // the label box
    const char* picture;  // the picture button ("": none)
    const char* r;        // the R box
    const char* p;        // the P box
};

// The names both item screens share — stem RichTextBox1 with toolbar Frame6, choice boxes RichTextBox2 … 5 and 7
// with Frame2 … 5 and 7, label texts and captions of Option1 … 5 "(ก)." … "(จ).", Frame1 with Label1
// "คำตอบที่ถูกต้องคือ", picture buttons "รูปภาพ" — completed by the screen's own: the picture button of the stem and
// the names of each choice row.
ItemFormNames itemFormNames(const QString& stemPicture, const std::array<ItemFormRowNames, 5>& rows);

// Builds the toolbar widget of one rich-text box: `frameName` is its object name. `index` is 0 for the stem and
// 1 … 5 for the choices.
using ToolbarFactory = std::function<QWidget*(RichTextBox* box, const QString& frameName, int index, QWidget* parent)>;

// The stem and the five choice rows, laid out in a grid: label, box, toolbar, picture button, correct-choice
// button, R, P.
class ItemForm : public QWidget {
    Q_OBJECT

  public:
    // Without a toolbar factory every toolbar is an empty frame of the given name.
    ItemForm(const ItemFormNames& names, const ToolbarFactory& toolbars, QWidget* parent = nullptr);

    RichTextBox* stem() const { return m_stem; }
    RichTextBox* choice(int k) const;   // k = 1 … 5
    QLineEdit* label(int k) const;      // k = 1 … 5
    QRadioButton* option(int k) const;  // k = 1 … 5
    QLineEdit* choiceR(int k) const;    // k = 1 … 5
    QLineEdit* choiceP(int k) const;    // k = 1 … 5
    // The picture button of index 0 (stem) … 5 (choice 5); nullptr where the names give none.
    QPushButton* pictureButton(int index) const;
    // The box of index 0 (stem) … 5 (choice 5).
    RichTextBox* box(int index) const { return index == 0 ? m_stem : choice(index); }

    // The picked correct choice (1 … 5), 0 when none.
    int picked() const;
    void setPicked(int k);  // 0 picks none
    void clearPick() { setPicked(0); }

    // Offers choices 1 … count as the correct answer; the buttons of the others are disabled and let go.
    void offerChoices(int count);

    // Whether a box holds nothing: no characters but white space, and no picture or symbol object.
    static bool isBlank(const RichTextBox* box);
    // A box's content as an item draft holds it.
    static ItemDraft::Box content(const RichTextBox* box);
    // The stem, the choices with their labels and their R and P into `draft`; the pick as its answer.
    void readInto(ItemDraft& draft) const;

  signals:
    // A correct-choice button was clicked (k = 1 … 5).
    void choicePicked(int k);
    // A box received the focus: 0 stem, 1 … 5 choices.
    void boxFocused(int index);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    struct RowWidgets {
        RichTextBox* box = nullptr;
        QPushButton* picture = nullptr;
        QLineEdit* label = nullptr;
        QRadioButton* option = nullptr;
        QLineEdit* r = nullptr;
        QLineEdit* p = nullptr;
    };

    RichTextBox* m_stem = nullptr;
    QPushButton* m_stemPicture = nullptr;
    std::array<RowWidgets, 5> m_rows;
    QButtonGroup* m_pick = nullptr;
};

// The item form of the add or the edit screen (`formName`), with a rich-text toolbar beside each box.
ItemForm* itemFormWithToolbars(AppContext& context, const QString& formName, const ItemFormNames& names,
                               QWidget* parent);

}  // namespace velloq
