/*
 * Shows the current subject's items one at a time for editing, with stepping, search and a jump to
 * an item by number. The first activation reads the subject's record and its item list into
 * m_items. m_current indexes that list, and every redisplay goes through showCurrent. showCurrent
 * picks the file-mode view, where fields name content entries decoded with the settings key, or
 * the plain view, where fields hold the text itself. Showing an item also places its picture and
 * passage paths in the shared state, and the picture and passage windows opened over this screen
 * work on those paths. A pick of a choice sets m_answerChoice, and answerValue derives the stored
 * answer from it.
 */
#include "authoring/edit_item_screen.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "ui/content_view.h"
#include "ui/named_widget.h"
#include "ui/screen_host.h"
#include "ui/shared_state.h"
#include "authoring/font_menu.h"
#include "bank/bank.h"
#include "bank/item_edit_rules.h"
#include "authoring/item_form.h"
#include "authoring/menu_shortcuts.h"
#include "authoring/statistics_link.h"
#include "bank/answer_match.h"
#include "bank/item_numbers.h"
#include "content/content_box.h"
#include "platform/dialogs.h"
#include "platform/settings.h"
#include "richtext/rich_text_box.h"
#include "store/schema.h"
#include "ui/screen_names.h"

namespace velloq {

using namespace Qt::StringLiterals;

namespace {

// Record field indexes of choices 1 … 5 in order, so kChoiceFields[k - 1] is choice k; the picture
// fields follow the same slot order.
constexpr int kChoiceFields[] = {item::ans0, item::ans1, item::ans2, item::ans3, item::ans4};
constexpr int kPictureFields[] = {item::pic1, item::pic2, item::pic3, item::pic4, item::pic5};
constexpr int kAnswerHeight = 56;

// Builds the names for each of the five form rows: its label box, picture button, and R and P
// boxes. The fifth row gets an empty picture button name. Example: choice 1 takes statistics boxes
// 2 and 3, because 0 and 1 are the item's own pair; choice 5 takes boxes 10 and 11.
ItemFormNames editFormNames() {
    const char* pictures[] = {"Command7", "Command8", "Command9", "Command10", ""};
    std::array<ItemFormRowNames, 5> rows{};
    for (int k = 1; k <= 5; ++k) {
        // R and P of choice k: the statistics boxes after the item's own pair.
        rows[static_cast<size_t>(k - 1)] = {editLabelBoxes()[k - 1].box, pictures[k - 1],
                                            editStatisticsBoxes()[2 * k].box, editStatisticsBoxes()[2 * k + 1].box};
    }
    return itemFormNames(u"Command6"_s, rows);
}

// A null field arrives as an invalid variant and is shown as an empty string.
QString textOrEmpty(const QVariant& v) { return v.isValid() ? v.toString() : QString(); }

}  // namespace

EditItemScreen::EditItemScreen(AppContext& context)
    : Screen(context, screens::editItem), m_paths(context.settings->contentFolder()) {
    setWindowTitle(u"โปรแกรมคลังข้อสอบ "_s);
    buildControls();
    buildMenus();
}

EditItemScreen::~EditItemScreen() = default;

void EditItemScreen::buildControls() {
    auto* central = new QWidget(this);
    setCentralWidget(central);
    auto* column = new QVBoxLayout(central);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(u"ข้อที่"_s, central));
    m_number = withToolTip(named<QLineEdit>(u"Text1"_s, central), u"ข้อที่"_s);
    m_number->setReadOnly(true);
    m_number->setMaximumWidth(80);
    top->addWidget(m_number);
    top->addStretch(1);
    column->addLayout(top);

    m_form = itemFormWithToolbars(ctx(), formName(), editFormNames(), central);
    column->addWidget(m_form, 1);
    connect(m_form, &ItemForm::choicePicked, this, &EditItemScreen::pickChoice);
    m_fontMenu = new FontMenu(*ctx().dialogs, this);
    // The font menu tracks the boxes the focus marks cover, indexes 0 up to FocusMarks::Count - 1,
    // so it knows which box had the focus last.
    for (int index = 0; index < FocusMarks::Count; ++index) m_fontMenu->track(m_form->box(index), index);

    auto* answerRow = new QHBoxLayout;
    answerRow->addWidget(new QLabel(u"คำตอบที่ถูก"_s, central));
    m_answer = new RichTextBox(central);
    m_answer->setObjectName(u"RichTextBox6"_s);
    m_answer->setToolTip(u"คำตอบที่ถูก"_s);
    m_answer->setMaximumHeight(kAnswerHeight * 2);
    m_answer->setMinimumHeight(kAnswerHeight);
    answerRow->addWidget(m_answer, 1);
    column->addLayout(answerRow);

    auto* facts = new QGridLayout;
    facts->addWidget(named<QLabel>(u"Label3"_s, central, u"ค่าอำนาจจำแนกของข้อ"_s), 0, 0);
    facts->addWidget(named<QLineEdit>(u"Text12"_s, central), 0, 1);
    facts->addWidget(named<QLabel>(u"Label4"_s, central, u"ค่าความยากของข้อ"_s), 0, 2);
    facts->addWidget(named<QLineEdit>(u"Text13"_s, central), 0, 3);
    facts->addWidget(named<QLabel>(u"Label7"_s, central, u"วันที่วิเคราะห์"_s), 0, 4);
    m_date = named<QLineEdit>(u"Text22"_s, central);
    facts->addWidget(m_date, 0, 5);
    facts->addWidget(named<QLabel>(u"Label8"_s, central, u"จุดประสงค์ที่ "_s), 1, 0);
    facts->addWidget(withToolTip(named<QLineEdit>(u"Text2"_s, central), u"จุดประสงค์ที่"_s), 1, 1);
    facts->addWidget(named<QLabel>(u"Label9"_s, central, u"รายละเอียดจุดประสงค์"_s), 1, 2);
    facts->addWidget(withToolTip(named<QLineEdit>(u"Text4"_s, central), u"รายละเอียดจุดประสงค์"_s), 1, 3, 1, 3);
    facts->addWidget(new QLabel(u"ประเภทของข้อสอบ"_s, central), 2, 0);
    m_category = new QComboBox(central);
    m_category->setObjectName(u"Combo1"_s);
    facts->addWidget(m_category, 2, 1, 1, 3);
    facts->setColumnStretch(3, 1);
    column->addLayout(facts);

    auto* buttons = new QHBoxLayout;
    m_save = named<QPushButton>(u"Command1"_s, central, u"แก้ไขข้อสอบ"_s);
    m_delete = named<QPushButton>(u"Command2"_s, central, u"ลบข้อสอบ"_s);
    m_next = withToolTip(named<QPushButton>(u"Command3"_s, central, u"ข้อต่อไป"_s), u"ข้อถัดไป"_s);
    m_previous = withToolTip(named<QPushButton>(u"Command4"_s, central, u"ข้อที่แล้ว"_s), u"ข้อย้อนกลับ"_s);
    m_passage = named<QPushButton>(u"Command11"_s, central, u"เนื้อเรื่อง"_s);
    m_menu = withToolTip(named<QPushButton>(u"Command5"_s, central, u"เมนูหลัก"_s), u"กลับเมนู"_s);
    for (QPushButton* b : {m_save, m_delete, m_previous, m_next, m_passage, m_menu}) buttons->addWidget(b);
    column->addLayout(buttons);

    connect(m_save, &QPushButton::clicked, this, &EditItemScreen::saveItem);
    connect(m_delete, &QPushButton::clicked, this, &EditItemScreen::deleteItem);
    connect(m_next, &QPushButton::clicked, this, &EditItemScreen::nextItem);
    connect(m_previous, &QPushButton::clicked, this, &EditItemScreen::previousItem);
    connect(m_menu, &QPushButton::clicked, this, &EditItemScreen::backToLogin);
    connect(m_passage, &QPushButton::clicked, this, &EditItemScreen::openPassageEditor);
    for (int slot = 1; slot <= 5; ++slot)
        if (QPushButton* b = m_form->pictureButton(slot - 1))
            connect(b, &QPushButton::clicked, this, [this, slot] { openPictureWindow(slot); });

    // The picture buttons and the passage button are enabled only when the host can show those
    // windows; the open methods check the host again before they show anything.
    const bool pictures = ctx().host && ctx().host->knows(screens::changePicture);
    for (int i = 0; i <= 4; ++i)
        if (QPushButton* b = m_form->pictureButton(i)) b->setEnabled(pictures);
    m_passage->setEnabled(ctx().host && ctx().host->knows(screens::editPassage));

    // The six form boxes and the answer box are watched, so the menu shortcuts reach the menus
    // before the rich text boxes can take those keys.
    auto* shortcuts = new MenuShortcutsFirst(this);
    for (int index = 0; index <= 5; ++index) shortcuts->watch(m_form->box(index));
    shortcuts->watch(m_answer);
}

void EditItemScreen::buildMenus() {
    QMenu* find = menuBar()->addMenu(u"ค้นหา"_s);
    QAction* search = find->addAction(u"ค้นหาข้อ"_s);
    search->setObjectName(u"search2"_s);
    search->setShortcut(QKeySequence(u"Ctrl+F1"_s));
    connect(search, &QAction::triggered, this, &EditItemScreen::findItem);
    QMenu* font = menuBar()->addMenu(u"เปลี่ยนฟอนต์"_s);
    font->addAction(m_fontMenu->createAction(u"mfont1"_s, QKeySequence(u"Ctrl+Y"_s)));
    QMenu* transfer = menuBar()->addMenu(u"โอนข้อมูล"_s);
    QAction* statistics = transfer->addAction(u"โอนค่าความยากและอำนาจจำแนก"_s);
    statistics->setObjectName(u"mold1"_s);
    statistics->setShortcut(QKeySequence(u"Ctrl+K"_s));
    connect(statistics, &QAction::triggered, this, [this] { openStatisticsTransfer(*this, false); });
}

const FocusMarks& EditItemScreen::focusMarks() const { return m_fontMenu->marks(); }

QLineEdit* EditItemScreen::lineEdit(const char* name) const { return findChild<QLineEdit*>(QLatin1String(name)); }

// m_current can be -1 or past the end after a reread or on an empty list; every access to the
// current item is guarded by this check.
bool EditItemScreen::hasCurrent() const { return m_current >= 0 && m_current < static_cast<int>(m_items.size()); }

SubjectItems EditItemScreen::subjectItems() { return SubjectItems(*ctx().bank, m_subject); }

// Finds the item by its id with a linear search, and returns -1 when no item in the list has that
// id.
int EditItemScreen::indexOfId(qint64 id) const {
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].id == id) return static_cast<int>(i);
    return -1;
}

// Returns the first item whose number text equals the given one exactly, or -1 when none does.
int EditItemScreen::indexOfNumber(const QString& number) const {
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].number == number) return static_cast<int>(i);
    return -1;
}

// Shared slots 1 … 5 are reset on each load, so flags and paths left by an earlier visit never
// reach the picture window.
void EditItemScreen::onLoad() {
    SharedState& st = *ctx().state;
    for (int slot = 1; slot <= 5; ++slot) {
        st.picture_slot_flags[slot] = false;
        st.picture_paths[slot].clear();
    }
    m_fontMenu->marks().clear();
}

void EditItemScreen::onActivate() {
    // The first activation reads the subject's items and shows the first. Coming back from the picture and passage
    // windows keeps the item on screen with everything typed into it.
    if (m_loaded) return;
    // The flag is set before loading, so a failed load is not tried again when the screen is
    // activated again.
    m_loaded = true;
    if (!loadItems()) return;
    if (m_items.empty()) {
        ctx().dialogs->message(this, u"ข้อสอบไม่มีในคลังข้อสอบ"_s);
        return;
    }
    m_current = 0;
    showCurrent();
}

// The order matters here. The subject is read first, because subjectItems() reads through
// m_subject. m_subjectRead is set only after the items are read, and findItem checks it before any
// lookup.
bool EditItemScreen::loadItems() {
    auto subject = loadSubject(*ctx().bank, ctx().state->subject_no);
    if (!subject) {
        ctx().dialogs->message(this, subject.message(), QString(), Dialogs::Icon::Critical);
        return false;
    }
    m_subject = subject.value();
    if (!rereadItems(0)) return false;
    m_subjectRead = true;
    m_form->offerChoices(offeredChoices(m_subject));
    fillCategories();
    return true;
}

// Keeps the item whose id is keep. When that item is gone, m_current is clamped to the new last
// index. Example: with m_current 9 and a list that shrinks to 5 items, m_current becomes 4; with
// an empty list it becomes -1, which hasCurrent rejects.
bool EditItemScreen::rereadItems(qint64 keep) {
    Result<std::vector<Item>> items = subjectItems().list();
    if (!items) {
        ctx().dialogs->message(this, items.message(), QString(), Dialogs::Icon::Critical);
        return false;
    }
    m_items = std::move(items.value());
    const int kept = indexOfId(keep);
    m_current = kept >= 0 ? kept : std::min(m_current, static_cast<int>(m_items.size()) - 1);
    return true;
}

void EditItemScreen::fillCategories() {
    m_category->clear();
    m_extraCategory.clear();
    auto categories = itemCategories(*ctx().bank);
    if (!categories) {
        ctx().dialogs->message(this, categories.message(), QString(), Dialogs::Icon::Warning);
        return;
    }
    m_category->addItems(categories.value());
}

// A stored category that is missing from the list is added for the item that uses it. Example:
// item A stores "X", which is not listed, so "X" is added; when item B with "Y" is shown, "X" is
// removed and "Y" is added. An empty category selects nothing.
void EditItemScreen::showCategory(const QString& stored) {
    if (!m_extraCategory.isEmpty() && stored != m_extraCategory) {
        // The entry added for the item shown before goes with it.
        m_category->removeItem(m_category->findText(m_extraCategory));
        m_extraCategory.clear();
    }
    if (!stored.isEmpty() && m_category->findText(stored) < 0) {
        m_category->addItem(stored);
        m_extraCategory = stored;
    }
    m_category->setCurrentIndex(stored.isEmpty() ? -1 : m_category->findText(stored));
}

void EditItemScreen::showCurrent() {
    if (!hasCurrent()) return;
    m_subject.fileMode() ? showFileMode() : showPlainMode();
}

// Each content field stores a content name. An empty or null field clears its box; otherwise the
// content is decoded into the box. Failures are collected and shown in one warning after every box
// is filled. m_stored keeps the raw names, and pickChoice uses them to tell which choices have a
// file.
void EditItemScreen::showFileMode() {
    const Item& r = current();
    const QString key = ctx().settings->contentKey;
    m_number->setText(r.number);
    QStringList problems;
    auto show = [&](int field, RichTextBox* box) {
        const QVariant stored = r.field(field);
        if (!stored.isValid() || stored.toString().isEmpty()) {
            box->clear();
            return;
        }
        if (Status s = showStoredContent(ctx().bank->content(), stored.toString(), box, key); !s)
            problems << s.message();
    };
    show(item::stem, m_form->stem());
    for (int k = 1; k <= 5; ++k) show(kChoiceFields[k - 1], m_form->choice(k));
    m_stored.stem = textOrEmpty(r.field(item::stem));
    for (int k = 1; k <= 5; ++k)
        m_stored.choices[static_cast<size_t>(k - 1)] = textOrEmpty(r.field(kChoiceFields[k - 1]));
    show(item::correct, m_answer);
    showTextFields();
    if (!problems.isEmpty())
        ctx().dialogs->message(this, problems.join(u'\n'), QString(), Dialogs::Icon::Warning);
    for (int field : kPictureFields) {
        if (!textOrEmpty(r.field(field)).isEmpty()) {
            // The picture notice is shown once, however many picture fields are filled.
            ctx().dialogs->message(this, u"มีรูปภาพ"_s);
            break;
        }
    }
}

void EditItemScreen::showPlainMode() {
    const Item& r = current();
    m_number->setText(r.number);
    m_form->stem()->setText(textOrEmpty(r.field(item::stem)));
    // A fifth choice is kept in the record when it is the item's correct answer.
    for (int k = 1; k <= 5; ++k) m_form->choice(k)->setText(textOrEmpty(r.field(kChoiceFields[k - 1])));
    // Plain mode keeps no stored names, so m_stored is reset.
    m_stored = {};
    m_answer->setText(textOrEmpty(r.field(item::correct)));
    showTextFields();
}

// The fields that both modes show as text, and the item's pictures and passage for the picture and passage
// windows. A new item on screen starts with no pick and no pending picture or passage change.
void EditItemScreen::showTextFields() {
    const Item& r = current();
    for (const FieldBox& b : editStatisticsBoxes()) lineEdit(b.box)->setText(textOrEmpty(r.field(b.field)));
    // Labels 1 … 4 fill both the label box and the caption of the matching option, so the pick
    // controls read the same as the labels.
    for (int k = 1; k <= 4; ++k) {
        const QString label = textOrEmpty(r.field(editLabelBoxes()[k - 1].field));
        m_form->label(k)->setText(label);
        m_form->option(k)->setText(label);
    }
    // The fifth label is the item's own; an item that stores none shows the usual "(จ).".
    const QString an4 = textOrEmpty(r.field(item::an4));
    m_form->label(5)->setText(an4.isEmpty() ? u"(จ)."_s : an4);
    showCategory(textOrEmpty(r.field(item::ana_detail1)));
    m_date->setText(analysisDateText(r.field(item::anadate)));
    m_form->clearPick();
    // The choice the stored answer names: its path (file mode) or its text (plain mode), the last when several are.
    m_storedAnswer = textOrEmpty(r.field(item::correct));
    QVector<QByteArray> stored;
    for (int field : kChoiceFields) stored << textOrEmpty(r.field(field)).toUtf8();
    m_answerChoice = matchingChoice(m_storedAnswer.toUtf8(), stored, m_storedAnswer.isEmpty());

    // The edit paths are cleared for each item shown, so a picture chosen but not saved for the
    // previous item cannot be saved with this one.
    SharedState& st = *ctx().state;
    for (int slot = 1; slot <= 5; ++slot) {
        st.picture_paths[slot] = textOrEmpty(r.field(kPictureFields[slot - 1]));
        st.edit_picture_paths[slot].clear();
    }
    st.current_passage_path = textOrEmpty(r.field(item::richt));
    st.edited_passage_path.clear();
}

// Only the form boxes, the answer box, the number and the answer state are cleared; the
// statistics, objective, date and category boxes keep their text.
void EditItemScreen::clearBoxes() {
    for (int i = 0; i <= 5; ++i) m_form->box(i)->clear();
    m_answer->clear();
    m_number->clear();
    m_form->clearPick();
    m_answerChoice = 0;
    m_storedAnswer.clear();
    m_stored = {};
}

// Next stops at the end instead of wrapping. Example: with 3 items and m_current at 2, Next is
// disabled and the last-item message is shown; Previous is enabled again by any press of Next.
void EditItemScreen::nextItem() {
    if (m_items.empty()) return;
    m_previous->setEnabled(true);
    const int last = static_cast<int>(m_items.size()) - 1;
    if (m_current >= last) {
        m_next->setEnabled(false);
        ctx().dialogs->message(this, u"ข้อสุดท้าย"_s);
        m_current = last;
        return;
    }
    ++m_current;
    showCurrent();
}

// Works like nextItem in mirror image: at the first item it shows the message and disables
// Previous, and any press re-enables Next.
void EditItemScreen::previousItem() {
    if (m_items.empty()) return;
    m_next->setEnabled(true);
    if (m_current <= 0) {
        ctx().dialogs->message(this, u"ข้อแรกแล้ว"_s);
        m_previous->setEnabled(false);
        m_current = 0;
        return;
    }
    --m_current;
    showCurrent();
}

void EditItemScreen::findItem() {
    const auto typed = ctx().dialogs->input(this, u"ป้อนหมายเลขข้อที่ต้องการค้นหา"_s, u"ค้นหาข้อสอบ"_s);
    // The number is asked for first; when the items were never read, the typed text is dropped
    // without a message.
    if (!typed || !m_subjectRead) return;
    const QString number = padItemNumber(typed->trimmed());
    const Result<std::optional<Item>> found = subjectItems().find(number);
    if (!found) {
        ctx().dialogs->message(this, found.message(), QString(), Dialogs::Icon::Critical);
        return;
    }
    if (!found.value()) {
        ctx().dialogs->message(this, unknownItemNumberMessage(typed->trimmed(), m_subject.nameCode), QString(),
                               Dialogs::Icon::Information);
        return;
    }
    // An item that another station stored or renumbered since the list was read: the list is read again for it.
    const Item& hit = *found.value();
    const int index = indexOfId(hit.id);
    // The list is read again when the found item is missing from it, or sits in it under another
    // number. The reread keeps the item on screen by its id, so a failed search leaves the view
    // unchanged.
    if (index < 0 || m_items[static_cast<size_t>(index)].number != hit.number) {
        if (!rereadItems(hasCurrent() ? current().id : 0)) return;
        if (indexOfId(hit.id) < 0) return;  // gone again meanwhile: the shown item stays
    }
    m_current = indexOfId(hit.id);
    showCurrent();
}

void EditItemScreen::pickChoice(int k) {
    RichTextBox* choice = m_form->choice(k);
    if (!choice || !hasCurrent()) return;
    // In file mode the answer box gets a copy of the choice's rich text, while the answer choice
    // changes only when that choice has a stored file. In plain mode any pick names the answer.
    if (m_subject.fileMode()) {
        m_answer->setTextRtf(choice->textRtf());
        // A choice without a file cannot be named as the answer.
        if (!m_stored.choices[static_cast<size_t>(k - 1)].isEmpty()) m_answerChoice = k;
    } else {
        m_answerChoice = k;
        m_answer->setText(choice->text());
    }
}

// A choice number outside 1 … 5 (0 means no match) gives back the stored answer text. Otherwise
// file mode gives the chosen choice's stored content name, and plain mode gives the text the
// choice box shows now.
QString EditItemScreen::answerValue() const {
    if (m_answerChoice < 1 || m_answerChoice > 5) return m_storedAnswer;
    return m_subject.fileMode() ? m_stored.choices[static_cast<size_t>(m_answerChoice - 1)]
                                : m_form->choice(m_answerChoice)->text();
}

void EditItemScreen::backToLogin() {
    ScreenHost* host = ctx().host;
    // This screen is unloaded by its form name before the login screen is shown.
    host->unload(formName());
    host->show(screens::login);
}

void EditItemScreen::openPictureWindow(int slot) {
    ScreenHost* host = ctx().host;
    if (!host->knows(screens::changePicture)) return;
    // The slot flag tells the picture window which picture slot it works on. When the user
    // returns, onActivate does not reload, so the typed text stays on screen.
    ctx().state->picture_slot_flags[slot] = true;
    host->showOver(screens::changePicture, this);
}

void EditItemScreen::openPassageEditor() {
    ScreenHost* host = ctx().host;
    if (!host->knows(screens::editPassage)) return;
    // The flag marks that the passage window was opened from this screen; the passage path comes
    // from the shared state set by showTextFields.
    ctx().state->passage_edit_open = true;
    host->showOver(screens::editPassage, this);
}

}  // namespace velloq
