/*
 * Runs the screen where a teacher types a new item for the current subject and stores it. The
 * form's choice boxes, the statistics boxes and the answer box are built in the constructor. The
 * subject is re-read on each activation and before each store, so the check and the write use the
 * bank's current subject settings. A store reads the form into a draft, checks it, writes it, and
 * clears the form. Pictures and passages reach the draft through shared state, which this screen
 * resets on load and after each store.
 */
#include "authoring/add_item_screen.h"

#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

#include "ui/named_widget.h"
#include "ui/screen_host.h"
#include "ui/shared_state.h"
#include "authoring/bank_progress_dialog.h"
#include "authoring/font_menu.h"
#include "authoring/item_form.h"
#include "authoring/menu_shortcuts.h"
#include "authoring/statistics_link.h"
#include "bank/item_numbers.h"
#include "bank/item_writer.h"
#include "bank/items.h"
#include "platform/dialogs.h"
#include "platform/services.h"
#include "platform/settings.h"
#include "richtext/rich_text_box.h"
#include "store/schema.h"
#include "ui/screen_names.h"

namespace velloq {

using namespace Qt::StringLiterals;

namespace {

constexpr int kNumberWidth = 64;
constexpr int kStatisticWidth = 64;
constexpr int kAnswerHeight = 56;

const QString kPictureWindow = screens::addPicture;
const QString kPassageWindow = screens::addPassage;
const QString kLoginScreen = screens::login;

ItemFormNames addScreenNames() {
    ItemFormNames n = itemFormNames(u"Command3"_s, {{{"Text3", "Command4", "Text12", "Text13"},
                                                     {"Text5", "Command5", "Text14", "Text15"},
                                                     {"Text7", "Command6", "Text16", "Text17"},
                                                     {"Text9", "Command7", "Text18", "Text19"},
                                                     {"Text27", "", "Text25", "Text26"}}});
    // The tip takes the character after the first in the row's label, so a label such as "(A)."
    // gives "A".
    for (ItemFormNames::Row& row : n.choices) row.optionTip = u"ข้อ %1. ถูก"_s.arg(row.labelText.mid(1, 1));
    n.rHeading = u"ค่าอำนาจจำแนกของตัวเลือก"_s;
    n.rHeadingName = u"Label5"_s;
    n.pHeading = u"ค่าความยากของตัวเลือก"_s;
    n.pHeadingName = u"Label6"_s;
    return n;
}

}  // namespace

AddItemScreen::AddItemScreen(AppContext& context)
    : Screen(context, screens::addItem), m_paths(context.settings ? context.settings->contentFolder() : QString()) {
    setWindowTitle(u"โปรแกรมคลังข้อสอบ "_s);
    // With no close box, leaving goes through the main-menu button, which unloads the screen.
    removeCloseBox();
    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);

    auto* top = new QHBoxLayout;
    QLabel* headingLabel = named<QLabel>(u"Label2"_s, central, u"รายการเพิ่มข้อสอบ"_s);
    QFont headingFont = headingLabel->font();
    headingFont.setBold(true);
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.4);
    headingLabel->setFont(headingFont);
    m_number = withToolTip(named<QLineEdit>(u"Text1"_s, central), u"ข้อที่"_s);
    m_number->setFixedWidth(kNumberWidth);
    top->addWidget(headingLabel);
    top->addStretch(1);
    top->addWidget(named<QLabel>(u"Label10"_s, central, u"ข้อที่"_s));
    top->addWidget(m_number);
    column->addLayout(top);

    m_form = itemFormWithToolbars(ctx(), formName(), addScreenNames(), central);
    column->addWidget(m_form, 1);
    // buildBottom creates m_itemR and m_itemP, so it must run before the statistics array is
    // filled below.
    column->addWidget(buildBottom(central));
    setCentralWidget(central);

    // Slots 0 … 7 alternate discrimination and difficulty for choices 1 … 4; k = 3 fills slots 4
    // and 5. Slots 8 and 9 are the item's own values and 10 and 11 belong to choice 5. Plain-mode
    // code relies on this order, because it touches only the first ten slots.
    for (int k = 1; k <= 4; ++k) {
        m_statistics[static_cast<size_t>(2 * k - 2)] = m_form->choiceR(k);
        m_statistics[static_cast<size_t>(2 * k - 1)] = m_form->choiceP(k);
    }
    m_statistics[8] = m_itemR;
    m_statistics[9] = m_itemP;
    m_statistics[10] = m_form->choiceR(5);
    m_statistics[11] = m_form->choiceP(5);

    // Buttons are 1-based slots as shared state counts them. Each stays disabled when the host has
    // no picture window registered.
    for (int slot = 1; slot <= 5; ++slot) {
        QPushButton* picture = m_form->pictureButton(slot - 1);
        picture->setEnabled(ctx().host && ctx().host->knows(kPictureWindow));
        connect(picture, &QPushButton::clicked, this, [this, slot] { openPictureWindow(slot); });
    }
    connect(m_form, &ItemForm::choicePicked, this, &AddItemScreen::pickChoice);
    m_fontMenu = new FontMenu(*ctx().dialogs, this);
    // Each of the form's boxes is tracked under its own index, so the font menu knows which box
    // had focus.
    for (int index = 0; index < FocusMarks::Count; ++index) m_fontMenu->track(m_form->box(index), index);
    buildMenus();
    auto* shortcuts = new MenuShortcutsFirst(this);
    // Shortcuts are watched in boxes 0 … 5 and in the answer box, so menu keys still work while
    // one of them has focus.
    for (int index = 0; index <= 5; ++index) shortcuts->watch(m_form->box(index));
    shortcuts->watch(m_answer);
}

QWidget* AddItemScreen::buildBottom(QWidget* parent) {
    auto* bottom = new QWidget(parent);
    auto* grid = new QGridLayout(bottom);
    grid->setContentsMargins(0, 0, 0, 0);
    m_itemR = withToolTip(named<QLineEdit>(u"Text20"_s, bottom), u"ค่าอำนาจจำแนก"_s);
    m_itemP = withToolTip(named<QLineEdit>(u"Text21"_s, bottom), u"ค่าความยาก"_s);
    m_itemR->setFixedWidth(kStatisticWidth);
    m_itemP->setFixedWidth(kStatisticWidth);
    auto* zero = new QPushButton(bottom);
    zero->setObjectName(u"Command9"_s);
    zero->setIcon(style()->standardIcon(QStyle::SP_DialogResetButton));
    m_date = withToolTip(named<QLineEdit>(u"Text22"_s, bottom), u"วันที่วิเคราะห์"_s);
    m_objectiveNo = withToolTip(named<QLineEdit>(u"Text23"_s, bottom), u"จุดประสงค์"_s);
    // New items start with objective 0 and the text "-" until the teacher types others.
    m_objectiveNo->setText(u"0"_s);
    m_objectiveNo->setFixedWidth(kStatisticWidth);
    m_objectiveText = withToolTip(named<QLineEdit>(u"Text24"_s, bottom), u"รายละเอียดจุดประสงค์"_s);
    m_objectiveText->setText(u"-"_s);
    m_category = new QComboBox(bottom);
    m_category->setObjectName(u"Combo1"_s);
    m_answer = new RichTextBox(bottom);
    m_answer->setObjectName(u"RichTextBox6"_s);
    m_answer->setToolTip(u"ข้อที่ถูก"_s);
    // The answer box is read-only: only a pick of a choice fills it.
    m_answer->setReadOnly(true);
    m_answer->setMaximumHeight(kAnswerHeight);

    grid->addWidget(named<QLabel>(u"Label3"_s, bottom, u"ค่าอำนาจจำแนกของข้อ"_s), 0, 0);
    grid->addWidget(m_itemR, 0, 1);
    grid->addWidget(named<QLabel>(u"Label4"_s, bottom, u"ค่าความยากของข้อ"_s), 0, 2);
    grid->addWidget(m_itemP, 0, 3);
    grid->addWidget(zero, 0, 4);
    // The answer box spans two rows and two columns beside the statistics.
    grid->addWidget(m_answer, 0, 5, 2, 2);
    grid->addWidget(named<QLabel>(u"Label7"_s, bottom, u"วันที่วิเคราะห์"_s), 1, 0);
    grid->addWidget(m_date, 1, 1);
    grid->addWidget(named<QLabel>(u"Label8"_s, bottom, u"จุดประสงค์ที่"_s), 1, 2);
    grid->addWidget(m_objectiveNo, 1, 3);
    grid->addWidget(named<QLabel>(u"Label9"_s, bottom, u"รายละเอียดจุดประสงค์"_s), 2, 0);
    grid->addWidget(m_objectiveText, 2, 1, 1, 4);
    grid->addWidget(named<QLabel>(u"Label11"_s, bottom, u"พฤติกรรมด้านความรู้-ความจำ"_s), 2, 5);
    grid->addWidget(m_category, 2, 6);
    grid->setColumnStretch(6, 1);

    auto* buttons = new QHBoxLayout;
    QPushButton* passage = named<QPushButton>(u"Command8"_s, bottom, u"เนื้อเรื่อง"_s);
    passage->setEnabled(ctx().host && ctx().host->knows(kPassageWindow));
    QPushButton* add = named<QPushButton>(u"Command1"_s, bottom, u"ตกลงเพิ่ม"_s);
    QPushButton* back = named<QPushButton>(u"Command2"_s, bottom, u"เมนูหลัก"_s);
    back->setToolTip(u"กลับเมนู"_s);
    buttons->addWidget(passage);
    buttons->addStretch(1);
    buttons->addWidget(add);
    buttons->addWidget(back);
    grid->addLayout(buttons, 3, 0, 1, 7);

    connect(zero, &QPushButton::clicked, this, &AddItemScreen::zeroStatistics);
    connect(passage, &QPushButton::clicked, this, &AddItemScreen::openPassageWindow);
    connect(add, &QPushButton::clicked, this, &AddItemScreen::confirmAdd);
    // The screen is unloaded before the login screen is shown.
    connect(back, &QPushButton::clicked, this, [this] {
        ctx().host->unload(formName());
        ctx().host->show(kLoginScreen);
    });
    return bottom;
}

void AddItemScreen::buildMenus() {
    // Each menu command gets an object name and a shortcut. The returned action lets the caller
    // connect its handler in one expression.
    auto action = [this](QMenu* menu, const QString& caption, const QString& name, const QString& shortcut) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(name);
        a->setShortcut(QKeySequence(shortcut));
        return a;
    };
    QMenu* letters = menuBar()->addMenu(u"เลือกชนิดของตัวเลือก"_s);
    letters->setObjectName(u"mchoicemenu"_s);
    connect(action(letters, u"&ตัวเลือกอักษรภาษาอังกฤษ"_s, u"mchoice1"_s, u"Ctrl+A"_s), &QAction::triggered, this,
            [this] { setChoiceLetters(true); });
    connect(action(letters, u"ตัวเลือกอักษรภาษาไทย"_s, u"mchoice2"_s, u"Ctrl+B"_s), &QAction::triggered, this,
            [this] { setChoiceLetters(false); });
    QMenu* font = menuBar()->addMenu(u"เปลี่ยนฟอนต์"_s);
    font->setObjectName(u"mfontmenu"_s);
    font->addAction(m_fontMenu->createAction(u"mfont"_s, QKeySequence(u"Ctrl+H"_s)));
    QMenu* order = menuBar()->addMenu(u"เรียงจุดประสงค์"_s);
    order->setObjectName(u"mbeomenu"_s);
    connect(action(order, u"เรียง&ตามจุดประสงค์"_s, u"mbeo1"_s, u"Ctrl+Z"_s), &QAction::triggered, this,
            &AddItemScreen::orderByObjective);
    QMenu* transfer = menuBar()->addMenu(u"โอนข้อมูล"_s);
    transfer->setObjectName(u"mchmenu"_s);
    connect(action(transfer, u"โอนค่าความยากและอำนาจจำแนก"_s, u"mch1"_s, u"Ctrl+K"_s), &QAction::triggered, this,
            [this] { openStatisticsTransfer(*this, true); });
    QMenu* help = menuBar()->addMenu(u"ช่วยเหลือ"_s);
    help->setObjectName(u"mhelpmenu"_s);
    connect(action(help, u"ช่วยเหลือ"_s, u"mhelp1"_s, u"F1"_s), &QAction::triggered, this,
            [this] { showManual(u"bank.html#items"_s); });
}

// Runs when the screen loads. Picture paths and their slot flags for slots 1 … 5 are cleared, so
// pictures chosen in an earlier visit do not attach to the next item.
void AddItemScreen::onLoad() {
    SharedState& st = *ctx().state;
    for (int slot = 1; slot <= 5; ++slot) {
        st.picture_paths[slot].clear();
        st.picture_slot_flags[slot] = false;
    }
    // A passage left from an item that was never stored does not go with the first item of this visit.
    st.passage_path.clear();
    st.passage_rtf.clear();
    // Font marks from an earlier visit are dropped as well.
    m_fontMenu->marks().clear();
}

// The categories are refreshed on every activation. If the subject cannot be read, focus and the
// proposed number are left as they were.
void AddItemScreen::onActivate() {
    fillCategories();
    if (!reloadSubject()) return;
    m_form->stem()->setFocus();
    continueFromLastItem(false);
}

void AddItemScreen::fillCategories() {
    const QString chosen = m_category->currentText();
    // The list is cleared before the query, so a failed query leaves it empty.
    m_category->clear();
    auto categories = itemCategories(*ctx().bank);
    if (!categories) {
        showError(categories.message());
        return;
    }
    m_category->addItems(categories.value());
    // The category chosen before stays chosen while it is still in the list.
    const int keep = m_category->findText(chosen);
    // When the earlier choice is gone (findText gives -1), the first category is chosen instead.
    m_category->setCurrentIndex(keep >= 0 ? keep : 0);
}

bool AddItemScreen::reloadSubject() {
    auto subject = loadSubject(*ctx().bank, ctx().state->subject_no);
    if (!subject) {
        showError(subject.message());
        return false;
    }
    m_subject = subject.value();
    // The subject decides which choices the form offers, so a change made to the subject elsewhere
    // takes effect here.
    m_form->offerChoices(offeredChoices(m_subject));
    return true;
}

SubjectItems AddItemScreen::subjectItems() { return SubjectItems(*ctx().bank, m_subject); }

// Gives the last stored item's number, or nullopt when the subject has no items or the read
// failed; a failure is shown first. When `labels` is given, the item's four choice labels are
// appended to it as strings.
std::optional<QString> AddItemScreen::lastStoredItem(QStringList* labels) {
    const Result<std::optional<Item>> last = subjectItems().lastStored();
    if (!last) {
        showError(last.message());
        return std::nullopt;
    }
    if (!last.value()) return std::nullopt;
    const Item& it = *last.value();
    if (labels) {
        for (const QVariant* label : {&it.an0, &it.an1, &it.an2, &it.an3}) *labels << label->toString();
    }
    return it.number;
}

// Before a store, a new item takes its letters from the last item. After a store, the teacher sees
// the count message instead. Both paths then propose the next number, even when no item is stored
// yet.
void AddItemScreen::continueFromLastItem(bool afterSave) {
    QStringList labels;
    const std::optional<QString> last = lastStoredItem(&labels);
    if (last && !afterSave) {
        // A new item continues the letter style of the last one.
        for (int k = 1; k <= 4; ++k) {
            const QString text = labels.value(k - 1);
            // An empty stored label leaves that choice's current letter in place.
            if (text.isEmpty()) continue;
            m_form->label(k)->setText(text);
            m_form->option(k)->setText(text);
        }
    }
    // The letters are not copied again here; after a store the form's letters simply carry over.
    if (last && afterSave) ctx().dialogs->message(this, itemCountMessage(*last));
    proposeNextNumber();
}

void AddItemScreen::proposeNextNumber() {
    const Result<QString> next = subjectItems().nextFreeNumber();
    if (!next) {
        showError(next.message());
        return;
    }
    // An empty answer leaves the number box as the teacher left it.
    if (!next.value().isEmpty()) m_number->setText(next.value());
}

ItemDraft AddItemScreen::readDraft() {
    const SharedState& st = *ctx().state;
    ItemDraft draft;
    m_form->readInto(draft);
    draft.number = m_number->text().trimmed();
    // Shared state is indexed by slot 1 … 5, the draft by 0 … 4.
    for (int k = 1; k <= 5; ++k) draft.pictures[static_cast<size_t>(k - 1)] = st.picture_paths.value(k);
    draft.itemR = m_itemR->text();
    draft.itemP = m_itemP->text();
    draft.analysisDate = m_date->text().trimmed();
    draft.objectiveNo = m_objectiveNo->text();
    draft.objectiveText = m_objectiveText->text();
    draft.category = m_category->currentText();
    if (!st.passage_rtf.isEmpty()) {
        // A passage typed in the passage window is written with the item, under the number it is stored with.
        draft.passageRtf = st.passage_rtf;
        // The path is built from the subject and the number typed, so a passage stored with item
        // 012 is named after 012.
        draft.passagePath = m_paths.passage(m_subject.no, draft.number);
    } else {
        draft.passagePath = st.passage_path;  // an outside file, used where it is
    }
    return draft;
}

void AddItemScreen::confirmAdd() {
    // All twelve boxes are filled, choice 5's included, so an empty box is stored as 0 rather than
    // as blank text. The zeros stay even if the check below fails.
    for (QLineEdit* box : m_statistics)
        if (box->text().isEmpty()) box->setText(u"0"_s);
    if (!reloadSubject()) return;
    const ItemDraft draft = readDraft();
    if (const Status checked = checkNewItem(m_subject, draft); !checked) {
        ctx().dialogs->message(this, checked.message());
        return;
    }
    // The date written with the item is the clock's current date.
    const ItemWrite write = newItemWrite(m_subject, m_paths, draft, ctx().clock->now().date());
    const Status stored = subjectItems().add(write);
    if (!stored) {
        showError(stored.message());
        return;
    }
    // In file mode the answer kept is the value written to the bank, so it matches the stored
    // item.
    if (m_subject.fileMode()) m_answerValue = write.fields.value(item::correct).toString();
    clearAfterSave(m_subject.fileMode());
}

// Plain mode clears only choices 1 … 4 and the first ten statistics boxes, leaving choice 5's
// statistics as they were. The passage is cleared only in file mode, so in plain mode it stays for
// the next item. Pictures are cleared in both modes.
void AddItemScreen::clearAfterSave(bool fileMode) {
    m_form->stem()->clear();
    for (int k = 1; k <= (fileMode ? 5 : 4); ++k) m_form->choice(k)->clear();
    m_answer->clear();
    for (size_t i = 0; i < (fileMode ? m_statistics.size() : 10); ++i) m_statistics[i]->clear();
    m_form->stem()->setFocus();
    continueFromLastItem(true);
    SharedState& st = *ctx().state;
    for (int slot = 1; slot <= 5; ++slot) {
        st.picture_paths[slot].clear();
        st.picture_slot_flags[slot] = false;
    }
    if (fileMode) {
        st.passage_path.clear();
        st.passage_rtf.clear();
    }
    m_form->clearPick();
}

void AddItemScreen::pickChoice(int k) {
    RichTextBox* chosen = m_form->choice(k);
    if (!chosen) return;
    // For a rich-answer subject, the answer box shows the choice's formatting. The value kept is
    // the choice file's path, built from the number in the box at the moment of the pick, so
    // changing the number afterwards does not change it.
    if (isRichAnswerSubject(m_subject.no)) {
        m_answer->setTextRtf(chosen->textRtf());
        m_answerValue = m_paths.choice(m_subject.no, m_number->text().trimmed(), k);
    } else {
        m_answerValue = chosen->text();
        m_answer->setText(m_answerValue);
    }
}

void AddItemScreen::zeroStatistics() {
    // Only the first ten boxes are set, so choice 5's statistics keep their values.
    for (size_t i = 0; i < 10; ++i) m_statistics[i]->setText(u"0"_s);
}

void AddItemScreen::setChoiceLetters(bool english) {
    static const char* const kEnglish[] = {"(A).", "(B).", "(C).", "(D)."};
    static const char* const kThai[] = {"(ก).", "(ข).", "(ค).", "(ง)."};
    // Only the letters beside the choices change; the option buttons keep their text, unlike when
    // letters come from the last item.
    for (int k = 1; k <= 4; ++k) m_form->label(k)->setText(QString::fromUtf8((english ? kEnglish : kThai)[k - 1]));
}

void AddItemScreen::orderByObjective() {
    if (!reloadSubject()) return;
    // Every item of the subject may take a new number and its files new names: the teacher agrees first.
    const Result<int> count = subjectItems().count();
    if (!count) {
        showError(count.message());
        return;
    }
    const int items = count.value();
    if (items > 0 &&
        !ctx().dialogs->question(
            this, u"การเรียงตามจุดประสงค์จะเปลี่ยนหมายเลขข้อสอบทั้ง %1 ข้อของวิชานี้ ต้องการเรียงหรือไม่"_s.arg(items),
            u"เรียงตามจุดประสงค์"_s))
        return;
    // The progress dialog lives only inside the lambda, so it is closed before any result is
    // shown.
    Result<int> ordered = [this] {
        BankProgressDialog progress(this, windowTitle());
        return subjectItems().orderByObjective(progress.callback());
    }();
    if (!ordered) {
        showError(ordered.message());
        return;
    }
    ctx().dialogs->message(this, u"เรียบร้อยแล้ว"_s);
    // The items are now numbered 001 … N: the next one takes the number after the highest.
    proposeNextNumber();
}

void AddItemScreen::openPictureWindow(int slot) {
    // The flag is set before the window opens, so the picture window can tell which slot it fills.
    ctx().state->picture_slot_flags[slot] = true;
    ctx().host->showOver(kPictureWindow, this);
}

void AddItemScreen::openPassageWindow() {
    // The flag tells the passage window that it is serving this screen.
    ctx().state->passage_for_add = true;
    ctx().host->showOver(kPassageWindow, this);
}

void AddItemScreen::showError(const QString& message) {
    // Every failure on this screen is shown with the warning icon.
    ctx().dialogs->message(this, message, QString(), Dialogs::Icon::Warning);
}

}  // namespace velloq
