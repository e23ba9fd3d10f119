/*
 * Builds the item editing area: a stem box with its toolbar and optional picture button above a
 * grid of five choice rows. Each row holds a label edit, a rich text box, a toolbar, an optional
 * picture button, a radio button of the correct-answer group, and R and P edits. itemFormNames
 * supplies the object names that other code finds the widgets by. The toolbar factory decides what
 * sits beside each box, and a plain named frame stands in when it gives none. The form reports
 * focus through boxFocused and picks through choicePicked, and readInto copies every box and edit
 * into an ItemDraft.
 */
#include "authoring/item_form.h"

#include <QButtonGroup>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

#include "ui/named_widget.h"
#include "authoring/rich_text_toolbar.h"
#include "richtext/rich_text_box.h"

namespace velloq {

namespace {

// The minimum heights give the stem about twice the room of a choice, and the widths fix the label
// and R/P edits in pixels.
constexpr int kStemHeight = 110;
constexpr int kChoiceHeight = 56;
constexpr int kLabelWidth = 60;
constexpr int kStatWidth = 64;

QLineEdit* lineEdit(const QString& name, const QString& tip, int width, QWidget* parent) {
    auto* e = withToolTip(named<QLineEdit>(name, parent), tip);
    e->setFixedWidth(width);
    return e;
}

// A row without a picture slot has no picture name and gets no button.
QPushButton* makePictureButton(const QString& name, const QString& caption, QWidget* parent) {
    return name.isEmpty() ? nullptr : named<QPushButton>(name, parent, caption);
}

QLabel* heading(const QString& text, const QString& name, QWidget* parent) {
    auto* l = named<QLabel>(name, parent, text);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    return l;
}

}  // namespace

// The stem is number 1, choices 1 … 4 are numbers 2 … 5 and choice 5 is number 7, so choice 3 gets
// RichTextBox4 in Frame4 with Option3. The label, picture, R and P names come from rows, and an
// empty picture name later yields no button.
ItemFormNames itemFormNames(const QString& stemPicture, const std::array<ItemFormRowNames, 5>& rows) {
    using namespace Qt::StringLiterals;
    static const char* const kLetters[] = {"ก", "ข", "ค", "ง", "จ"};
    ItemFormNames n;
    n.stemBox = u"RichTextBox1"_s;
    n.stemToolbar = u"Frame6"_s;
    n.stemPicture = stemPicture;
    n.pictureCaption = u"รูปภาพ"_s;
    for (int k = 1; k <= 5; ++k) {
        const size_t i = static_cast<size_t>(k - 1);
        ItemFormNames::Row& row = n.choices[i];
        const int number = k <= 4 ? k + 1 : 7;  // the fifth choice is RichTextBox7 in Frame7
        row.box = u"RichTextBox%1"_s.arg(number);
        row.toolbar = u"Frame%1"_s.arg(number);
        row.label = QLatin1String(rows[i].label);
        row.labelText = u"(%1)."_s.arg(QString::fromUtf8(kLetters[i]));
        row.picture = QLatin1String(rows[i].picture);
        row.option = u"Option%1"_s.arg(k);
        row.r = QLatin1String(rows[i].r);
        row.p = QLatin1String(rows[i].p);
    }
    n.pickFrame = u"Frame1"_s;
    n.pickLabel = u"Label1"_s;
    n.pickLabelText = u"คำตอบที่ถูกต้องคือ"_s;
    return n;
}

ItemForm::ItemForm(const ItemFormNames& names, const ToolbarFactory& toolbars, QWidget* parent) : QWidget(parent) {
    // The factory may be empty or return null; either way a named empty QFrame takes the toolbar's
    // place, so that frame name still exists.
    auto makeToolbar = [&](RichTextBox* box, const QString& frameName, int index, QWidget* owner) {
        QWidget* bar = toolbars ? toolbars(box, frameName, index, owner) : nullptr;
        return bar ? bar : named<QFrame>(frameName, owner);
    };

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);

    m_stem = new RichTextBox(this);
    m_stem->setObjectName(names.stemBox);
    if (!names.stemTip.isEmpty()) m_stem->setToolTip(names.stemTip);
    m_stem->setMinimumHeight(kStemHeight);
    // The form filters the focus events of the stem and all five choice boxes to emit boxFocused.
    m_stem->installEventFilter(this);
    auto* stemRow = new QHBoxLayout;
    stemRow->addWidget(m_stem, 1);
    stemRow->addWidget(makeToolbar(m_stem, names.stemToolbar, 0, this), 0, Qt::AlignTop);
    m_stemPicture = makePictureButton(names.stemPicture, names.pictureCaption, this);
    if (m_stemPicture) stemRow->addWidget(m_stemPicture, 0, Qt::AlignTop);
    column->addLayout(stemRow, 2);

    auto* frame = new QFrame(this);
    frame->setObjectName(names.pickFrame);
    auto* grid = new QGridLayout(frame);
    grid->setContentsMargins(0, 0, 0, 0);
    // Columns: label, box, toolbar, picture button, correct-choice button, R, P.
    if (!names.pickLabel.isEmpty()) grid->addWidget(heading(names.pickLabelText, names.pickLabel, frame), 0, 4);
    // Each heading is placed only when its object name is set; headings take grid row 0, so choice
    // k sits in row k.
    if (!names.rHeadingName.isEmpty()) grid->addWidget(heading(names.rHeading, names.rHeadingName, frame), 0, 5);
    if (!names.pHeadingName.isEmpty()) grid->addWidget(heading(names.pHeading, names.pHeadingName, frame), 0, 6);

    m_pick = new QButtonGroup(this);
    for (int k = 1; k <= 5; ++k) {
        const ItemFormNames::Row& n = names.choices[static_cast<size_t>(k - 1)];
        RowWidgets& row = m_rows[static_cast<size_t>(k - 1)];
        row.label = lineEdit(n.label, QString(), kLabelWidth, frame);
        row.label->setText(n.labelText);
        row.box = new RichTextBox(frame);
        row.box->setObjectName(n.box);
        row.box->setMinimumHeight(kChoiceHeight);
        row.box->installEventFilter(this);
        row.option = new QRadioButton(n.labelText, frame);
        row.option->setObjectName(n.option);
        row.option->setToolTip(n.optionTip);
        // The button's id is its choice number, so checkedId and idClicked speak in 1 … 5, and -1
        // means nothing is checked.
        m_pick->addButton(row.option, k);
        row.r = lineEdit(n.r, n.rTip, kStatWidth, frame);
        row.p = lineEdit(n.p, n.pTip, kStatWidth, frame);
        grid->addWidget(row.label, k, 0, Qt::AlignTop);
        grid->addWidget(row.box, k, 1);
        grid->addWidget(makeToolbar(row.box, n.toolbar, k, frame), k, 2, Qt::AlignTop);
        row.picture = makePictureButton(n.picture, names.pictureCaption, frame);
        if (row.picture) grid->addWidget(row.picture, k, 3, Qt::AlignTop);
        grid->addWidget(row.option, k, 4, Qt::AlignTop);
        grid->addWidget(row.r, k, 5, Qt::AlignTop);
        grid->addWidget(row.p, k, 6, Qt::AlignTop);
        // Row stretch shares extra height equally among the five choices, and column 1, the boxes,
        // takes all extra width.
        grid->setRowStretch(k, 1);
    }
    grid->setColumnStretch(1, 1);
    column->addWidget(frame, 5);

    connect(m_pick, &QButtonGroup::idClicked, this, &ItemForm::choicePicked);
}

RichTextBox* ItemForm::choice(int k) const {
    return k >= 1 && k <= 5 ? m_rows[static_cast<size_t>(k - 1)].box : nullptr;
}
QLineEdit* ItemForm::label(int k) const {
    return k >= 1 && k <= 5 ? m_rows[static_cast<size_t>(k - 1)].label : nullptr;
}
QRadioButton* ItemForm::option(int k) const {
    return k >= 1 && k <= 5 ? m_rows[static_cast<size_t>(k - 1)].option : nullptr;
}
QLineEdit* ItemForm::choiceR(int k) const { return k >= 1 && k <= 5 ? m_rows[static_cast<size_t>(k - 1)].r : nullptr; }
QLineEdit* ItemForm::choiceP(int k) const { return k >= 1 && k <= 5 ? m_rows[static_cast<size_t>(k - 1)].p : nullptr; }

QPushButton* ItemForm::pictureButton(int index) const {
    if (index == 0) return m_stemPicture;
    return index >= 1 && index <= 5 ? m_rows[static_cast<size_t>(index - 1)].picture : nullptr;
}

// checkedId is -1 when nothing is checked; max turns that into 0, the form's "no answer".
int ItemForm::picked() const { return std::max(0, m_pick->checkedId()); }

void ItemForm::setPicked(int k) {
    // A k outside 1 … 5, 0 included, has no button and clears the pick instead.
    if (QRadioButton* b = option(k)) {
        b->setChecked(true);
        return;
    }
    // An exclusive group keeps one button checked; it lets go of it only while it is not exclusive.
    m_pick->setExclusive(false);
    for (QAbstractButton* b : m_pick->buttons()) b->setChecked(false);
    m_pick->setExclusive(true);
}

void ItemForm::offerChoices(int count) {
    // A pick above count goes through clearPick before the options above count are disabled; with
    // count 3, choices 4 and 5 are turned off.
    if (picked() > count) clearPick();
    for (int k = 1; k <= 5; ++k) option(k)->setEnabled(k <= count);
}

// Each box yields its RTF, its plain text and whether it is blank, in that order.
ItemDraft::Box ItemForm::content(const RichTextBox* box) { return {box->textRtf(), box->text(), isBlank(box)}; }

void ItemForm::readInto(ItemDraft& draft) const {
    draft.stem = content(m_stem);
    for (int k = 1; k <= 5; ++k) {
        const size_t i = static_cast<size_t>(k - 1);
        const RowWidgets& row = m_rows[i];
        draft.choices[i] = content(row.box);
        draft.labels[i] = row.label->text();
        draft.choiceR[i] = row.r->text();
        draft.choiceP[i] = row.p->text();
    }
    // The answer is 0 when no choice is picked.
    draft.answer = picked();
}

bool ItemForm::isBlank(const RichTextBox* box) {
    // Pictures and symbol objects stand in the text as the object replacement character, which is not blank.
    const QString text = box->toPlainText();
    // An empty box is blank too, since all_of holds on an empty range.
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isSpace(); });
}

bool ItemForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        // Indexes run 0 … 5 with 0 the stem, the same indexes the toolbar factory receives.
        for (int i = 0; i <= 5; ++i)
            if (watched == box(i)) emit boxFocused(i);
    }
    return QWidget::eventFilter(watched, event);
}

ItemForm* itemFormWithToolbars(AppContext& context, const QString& formName, const ItemFormNames& names,
                               QWidget* parent) {
    // Every box, the stem included, gets a RichTextToolbar bound to formName and to that box's
    // frame name.
    return new ItemForm(
        names,
        [&context, formName](RichTextBox* box, const QString& frame, int, QWidget* owner) -> QWidget* {
            return new RichTextToolbar(context, box, formName, frame, owner);
        },
        parent);
}

}  // namespace velloq
