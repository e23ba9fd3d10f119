/*
 * Builds the item selection window for one subject and shows its items. The candidate list sits on
 * the left, the current item with its statistics in the centre, the selected list on the right,
 * and command buttons below. onLoad applies the user role, reads the subject and chooses file mode
 * or plain mode. File mode shows one item at a time in rich text boxes with previous, next and
 * find. Plain mode writes all items as text onto four pages browsed with page buttons. m_items
 * holds the bank's items and m_current the index on show. Buttons are looked up by object name,
 * which ties construction, connections and role handling together.
 */
#include "assembly/item_selection_screen.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

#include "bank/bank.h"
#include "bank/selection_rules.h"
#include "content/content_box.h"
#include "platform/dialogs.h"
#include "platform/settings.h"
#include "richtext/rich_text_box.h"
#include "store/schema.h"
#include "ui/content_view.h"
#include "ui/named_widget.h"
#include "ui/screen_host.h"
#include "ui/screen_names.h"
#include "ui/shared_state.h"

namespace velloq {

using namespace Qt::StringLiterals;

namespace {

// Item field indexes for the choices, their labels and the pictures, matched by position 0 to 4.
constexpr int kChoiceFields[] = {item::ans0, item::ans1, item::ans2, item::ans3, item::ans4};
constexpr int kLabelFields[] = {item::an0, item::an1, item::an2, item::an3, item::an4};
constexpr int kPictureFields[] = {item::pic1, item::pic2, item::pic3, item::pic4, item::pic5};
// Captions of the five label rows when first built; showLabels replaces them with the stored
// labels.
const QString kDesignLabels[] = {u"ก."_s, u"ข."_s, u"ค."_s, u"ง."_s, u"จ."_s};

// The buttons an examinee finds disabled until the controller password unlocks them.
const char* const kLockedButtons[] = {"Command4", "Command6", "Command8", "Command9", "Command10", "Command14"};

// Treats an invalid QVariant and a null one alike, so textOf gives an empty string for both.
bool isNull(const QVariant& v) { return !v.isValid() || v.isNull(); }
QString textOf(const QVariant& v) { return isNull(v) ? QString() : v.toString(); }

}  // namespace

ItemSelectionScreen::ItemSelectionScreen(AppContext& context) : Screen(context, screens::itemSelection) {
    setWindowTitle(u"เลือกข้อสอบ(เฉพาะอาจารย์,เจ้าหน้าที่) "_s);
    // Builds before connecting: connectControls finds each button by its object name and uses it
    // at once.
    buildControls();
    connectControls();
}

ItemSelectionScreen::~ItemSelectionScreen() = default;

// Every button is a child of the central widget, so findChild on this window reaches it by name.
QPushButton* ItemSelectionScreen::button(const QString& name, const QString& caption, const QString& tip) {
    return withToolTip(named<QPushButton>(name, centralWidget(), caption), tip);
}

void ItemSelectionScreen::buildControls() {
    auto* central = new QWidget(this);
    setCentralWidget(central);
    auto* column = new QVBoxLayout(central);
    auto* splitter = new QSplitter(Qt::Horizontal, central);
    column->addWidget(splitter, 1);

    // Left: the subject's items.
    auto* left = new QWidget(splitter);
    auto* leftColumn = new QVBoxLayout(left);
    leftColumn->setContentsMargins(0, 0, 0, 0);
    leftColumn->addWidget(new QLabel(u"ข้อสอบในคลัง (ดับเบิลคลิกเพื่อเลือก)"_s, left));
    m_candidates = named<QListWidget>(u"List1"_s, left);
    m_candidates->setToolTip(u"ข้อสอบทุกข้อของวิชานี้ ดับเบิลคลิกเพื่อเลือกข้อ"_s);
    leftColumn->addWidget(m_candidates, 1);
    leftColumn->addWidget(button(u"Command2"_s, u"เลือกข้อนี้ >>"_s, u"เพิ่มข้อที่เลือกในรายการลงในข้อสอบ"_s));

    // Centre: the item on show with its statistics, or the pages of a plain-mode subject.
    auto* centre = new QWidget(splitter);
    auto* centreColumn = new QVBoxLayout(centre);
    centreColumn->setContentsMargins(0, 0, 0, 0);
    auto* numberRow = new QHBoxLayout;
    numberRow->addWidget(new QLabel(u"ข้อที่"_s, centre));
    m_number = named<QLabel>(u"Label3"_s, centre);
    QFont big = m_number->font();
    big.setBold(true);
    m_number->setFont(big);
    numberRow->addWidget(m_number);
    numberRow->addStretch(1);
    centreColumn->addLayout(numberRow);

    m_itemPanel = new QWidget(centre);
    auto* panel = m_panel = new QGridLayout(m_itemPanel);
    panel->setContentsMargins(0, 0, 0, 0);
    m_stem = named<RichTextBox>(u"RichTextBox2"_s, m_itemPanel);
    m_stem->setReadOnly(true);
    m_stem->setToolTip(u"โจทย์"_s);
    panel->addWidget(m_stem, 0, 0, 1, 2);
    panel->setRowStretch(0, 3);
    for (int k = 1; k <= 5; ++k) {
        // Object names follow the form numbering: choice row k gets Label(k+3) and
        // RichTextBox(k+2), so row 1 is Label4 with RichTextBox3.
        auto* label = named<QLabel>(u"Label%1"_s.arg(k + 3), m_itemPanel, kDesignLabels[k - 1]);
        label->setAlignment(Qt::AlignRight | Qt::AlignTop);
        auto* box = named<RichTextBox>(u"RichTextBox%1"_s.arg(k + 2), m_itemPanel);
        box->setReadOnly(true);
        box->setToolTip(u"ตัวเลือกที่ %1"_s.arg(k));
        panel->addWidget(label, k, 0);
        panel->addWidget(box, k, 1);
        panel->setRowStretch(k, 1);
        m_labels[static_cast<size_t>(k - 1)] = label;
        m_choices[static_cast<size_t>(k - 1)] = box;
    }
    panel->setColumnStretch(1, 1);
    centreColumn->addWidget(m_itemPanel, 3);

    // The page box shares the centre column with the item panel; each mode shows one and hides the
    // other.
    m_pageBox = named<RichTextBox>(u"RichTextBox1"_s, centre);
    m_pageBox->setReadOnly(true);
    m_pageBox->hide();
    centreColumn->addWidget(m_pageBox, 3);

    centreColumn->addWidget(new QLabel(u"ค่าสถิติของข้อสอบ"_s, centre));
    m_statisticsBox = named<QPlainTextEdit>(u"Text1"_s, centre);
    m_statisticsBox->setReadOnly(true);
    // Room for the seven lines of the statistics text (the last one wraps; Thai lines stand taller than the font's
    // line spacing).
    const int statisticsHeight = m_statisticsBox->fontMetrics().lineSpacing() * 11 + 12;
    m_statisticsBox->setMinimumHeight(statisticsHeight);
    m_statisticsBox->setMaximumHeight(statisticsHeight);
    centreColumn->addWidget(m_statisticsBox);

    auto* navigation = new QHBoxLayout;
    navigation->addWidget(button(u"Command8"_s, u"ข้อที่แล้ว"_s));
    navigation->addWidget(button(u"Command10"_s, u"ข้อต่อไป"_s));
    navigation->addWidget(button(u"Command9"_s, u"ค้นหาข้อสอบ"_s));
    navigation->addWidget(button(u"Command4"_s, u"หน้าที่แล้ว"_s));
    navigation->addWidget(button(u"Command5"_s, u"หน้าถัดไป"_s));
    navigation->addStretch(1);
    navigation->addWidget(button(u"Command14"_s, u"ดูเนื้อเรื่อง"_s));
    navigation->addWidget(button(u"Command7"_s, u"เลือกรูปภาพ"_s));
    centreColumn->addLayout(navigation);

    // Right: the exam being built.
    auto* frame = named<QGroupBox>(u"Frame1"_s, splitter, u"ข้อสอบที่เลือก"_s);
    auto* frameColumn = new QVBoxLayout(frame);
    m_selected = named<QListWidget>(u"List2"_s, frame);
    m_selected->setToolTip(u"ข้อสอบที่เลือกตามลำดับ ดับเบิลคลิกเพื่อยกเลิกข้อ"_s);
    frameColumn->addWidget(m_selected, 1);
    auto* countRow = new QHBoxLayout;
    countRow->addWidget(new QLabel(u"จำนวนข้อที่เลือก"_s, frame));
    m_count = named<QLabel>(u"Label1"_s, frame, u"0"_s);
    countRow->addWidget(m_count);
    countRow->addStretch(1);
    frameColumn->addLayout(countRow);
    frameColumn->addWidget(button(u"Command1"_s, u"ยกเลิกข้อที่ถูกเลือก"_s));

    splitter->setStretchFactor(0, 2);
    splitter->setStretchFactor(1, 5);
    splitter->setStretchFactor(2, 1);
    splitter->setChildrenCollapsible(false);
    // Starting widths; the stretch factors 2:5:1 share any later resize.
    splitter->setSizes({330, 650, 190});

    // Bottom: the draws, the hand-over and the way back.
    auto* commands = new QHBoxLayout;
    commands->addWidget(button(u"Command11"_s, u"สุ่มข้อสอบ"_s, u"สุ่มข้อสอบที่ยังไม่ถูกเลือก"_s));
    commands->addWidget(button(u"Command13"_s, u"เลือกตามเกณฑ์"_s, u"เลือกข้อสอบตามจุดประสงค์และค่าสถิติ"_s));
    commands->addWidget(button(u"Command15"_s, u"ดูรายการจุดประสงค์"_s));
    commands->addWidget(
        button(u"cmdBlueprint"_s, u"ตารางกำหนดข้อสอบ"_s, u"สุ่มข้อสอบตามจำนวนข้อของแต่ละจุดประสงค์และพฤติกรรม"_s));
    commands->addStretch(1);
    commands->addWidget(button(u"Command17"_s, u"ปลดล็อก"_s, u"ใส่รหัสผ่านผู้ควบคุมเพื่อปลดล็อกปุ่มต่าง ๆ"_s));
    // Command16 is a disabled flat marker, shown for a controller or after the unlock button is
    // pressed.
    QPushButton* marker = button(u"Command16"_s, u"ผู้ควบคุม"_s, u"ปุ่มต่าง ๆ ใช้ได้ด้วยสิทธิ์ของผู้ควบคุม"_s);
    marker->setEnabled(false);
    marker->setFlat(true);
    commands->addWidget(marker);
    commands->addWidget(button(u"Command3"_s, u"ใส่เวลาข้อสอบ"_s, u"ส่งข้อสอบที่เลือกไปกำหนดเวลาและบันทึก"_s));
    // The two "เมนูหลัก" buttons take the same place: Command12 in file mode, Command6 in plain mode.
    commands->addWidget(button(u"Command12"_s, u"เมนูหลัก"_s));
    commands->addWidget(button(u"Command6"_s, u"เมนูหลัก"_s));
    column->addLayout(commands);

    resize(1180, 760);
}

void ItemSelectionScreen::connectControls() {
    // Connects a button found by name to a member slot; each name must match a button made in
    // buildControls.
    auto on = [this](const char* name, void (ItemSelectionScreen::*slot)()) {
        connect(findChild<QPushButton*>(QLatin1String(name)), &QPushButton::clicked, this, slot);
    };
    on("Command10", &ItemSelectionScreen::nextItem);
    on("Command8", &ItemSelectionScreen::previousItem);
    on("Command9", &ItemSelectionScreen::findItem);
    on("Command5", &ItemSelectionScreen::nextPage);
    on("Command4", &ItemSelectionScreen::previousPage);
    on("Command2", &ItemSelectionScreen::pickSelected);
    on("Command1", &ItemSelectionScreen::unpickSelected);
    on("Command11", &ItemSelectionScreen::drawRandom);
    on("Command13", &ItemSelectionScreen::openCriteria);
    on("Command3", &ItemSelectionScreen::handOver);
    on("Command6", &ItemSelectionScreen::backToLogin);
    on("Command12", &ItemSelectionScreen::backToLogin);
    connect(findChild<QPushButton*>(u"Command15"_s), &QPushButton::clicked, this,
            [this] { openOver(screens::objectiveList); });
    connect(findChild<QPushButton*>(u"cmdBlueprint"_s), &QPushButton::clicked, this,
            [this] { openOver(screens::blueprint); });
    connect(findChild<QPushButton*>(u"Command14"_s), &QPushButton::clicked, this,
            [this] { openOver(screens::passageViewer); });
    connect(findChild<QPushButton*>(u"Command7"_s), &QPushButton::clicked, this,
            [this] { openOver(screens::pictureViewer); });
    connect(findChild<QPushButton*>(u"Command17"_s), &QPushButton::clicked, this, [this] {
        findChild<QPushButton*>(u"Command16"_s)->show();
        openOver(screens::unlockPrompt);
    });
    // A double-click picks or unpicks through the same row-based methods the buttons use.
    connect(m_candidates, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* it) { pickAt(m_candidates->row(it)); });
    connect(m_selected, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* it) { unpickAt(m_selected->row(it)); });
}

// A screen the host does not know is not opened, and the click does nothing.
void ItemSelectionScreen::openOver(const QString& formName) {
    ScreenHost* host = ctx().host;
    if (host && host->knows(formName)) host->showOver(formName, this);
}

void ItemSelectionScreen::onLoad() {
    // The role is applied first, so the locked buttons are set even when the subject read below
    // ends early.
    applyRole();
    // The viewers of passages and pictures open from here once the program has them.
    const bool viewers = ctx().host && ctx().host->knows(screens::passageViewer);
    findChild<QPushButton*>(u"Command14"_s)->setVisible(viewers);
    findChild<QPushButton*>(u"Command7"_s)->setVisible(ctx().host && ctx().host->knows(screens::pictureViewer));

    // On a read failure the message is shown and the lists stay empty; the mode's button
    // visibility is not applied.
    auto subject = loadSubject(*ctx().bank, ctx().state->subject_no);
    if (!subject) {
        ctx().dialogs->message(this, subject.message(), QString(), Dialogs::Icon::Critical);
        return;
    }
    m_subject = subject.value();
    m_subjectRead = true;
    m_fileMode = m_subject.fileMode();
    applyChoiceLayout();
    const bool file = m_fileMode;
    // File mode moves item by item (Command8, 9, 10) and goes back with Command12; plain mode
    // pages with Command4 and 5 and goes back with Command6.
    for (const char* name : {"Command8", "Command9", "Command10", "Command12"})
        findChild<QPushButton*>(QLatin1String(name))->setVisible(file);
    for (const char* name : {"Command4", "Command5", "Command6"})
        findChild<QPushButton*>(QLatin1String(name))->setVisible(!file);
    file ? listFileMode() : listPlainMode();
}

void ItemSelectionScreen::applyRole() {
    const bool controller = ctx().state->user_role;
    // Each locked button is enabled only for a non-zero role; the marker and the unlock button
    // swap visibility.
    for (const char* name : kLockedButtons) findChild<QPushButton*>(QLatin1String(name))->setEnabled(controller);
    findChild<QPushButton*>(u"Command16"_s)->setVisible(controller);
    findChild<QPushButton*>(u"Command17"_s)->setVisible(!controller);
}

// Enables every locked button whatever the role and shows both the marker and the unlock button.
void ItemSelectionScreen::unlockButtons() {
    findChild<QPushButton*>(u"Command16"_s)->show();
    findChild<QPushButton*>(u"Command17"_s)->show();
    for (const char* name : kLockedButtons) findChild<QPushButton*>(QLatin1String(name))->setEnabled(true);
}

void ItemSelectionScreen::applyChoiceLayout() {
    // A choice count in the shared state overrides the subject's own count.
    const QString count = ctx().state->choice_count.isEmpty() ? m_subject.choices : ctx().state->choice_count;
    const bool fillIn = m_subject.kindUpper() == u"S"_s;
    // A fill-in item is its stem alone; a four-choice subject has no fifth row.
    for (int k = 1; k <= 5; ++k) {
        // Rows 1 to 4 show for any subject that is not fill-in; row 5 is hidden only when the
        // trimmed count is "4". For example, " 4 " hides it, while "5" or an empty count shows it.
        const bool visible = !fillIn && (k <= 4 || count.trimmed() != u"4"_s);
        m_labels[static_cast<size_t>(k - 1)]->setVisible(visible);
        m_choices[static_cast<size_t>(k - 1)]->setVisible(visible);
        // The rows shown share the panel.
        m_panel->setRowStretch(k, visible ? 1 : 0);
    }
}

SubjectItems ItemSelectionScreen::subjectItems() { return SubjectItems(*ctx().bank, m_subject); }

bool ItemSelectionScreen::readItems() {
    // On failure m_items keeps its previous contents and false is returned.
    Result<std::vector<Item>> items = subjectItems().list();
    if (!items) {
        ctx().dialogs->message(this, items.message(), QString(), Dialogs::Icon::Critical);
        return false;
    }
    m_items = std::move(items.value());
    return true;
}

void ItemSelectionScreen::listFileMode() {
    m_pageBox->hide();
    m_itemPanel->show();
    if (!readItems()) return;
    if (m_items.empty()) return;
    const Item& first = m_items.front();
    QStringList labels;
    // File mode copies all five choice labels into the shared state from the first item only.
    for (int k = 0; k < 5; ++k) labels << textOf(first.field(kLabelFields[k]));
    ctx().state->choice_labels = labels;
    QStringList entries;
    entries.reserve(static_cast<qsizetype>(m_items.size()));
    // Entries are added in m_items order, one per item.
    for (const Item& it : m_items) entries << candidateEntry(it, true);
    m_candidates->addItems(entries);
    // Shows the first item with its statistics; an empty subject returned above and leaves the
    // panel blank.
    showItem(0);
    showStatistics();
}

void ItemSelectionScreen::showLabels(const Item& item) {
    for (int k = 0; k < 5; ++k) m_labels[static_cast<size_t>(k)]->setText(textOf(item.field(kLabelFields[k])));
}

void ItemSelectionScreen::showItem(int index) {
    // An index out of range leaves the current item and m_current unchanged.
    if (index < 0 || index >= static_cast<int>(m_items.size())) return;
    m_current = index;
    const Item& it = m_items[static_cast<size_t>(index)];
    m_number->setText(shownItemNumber(it.number));
    // The shown item's number goes into the shared state before any viewer is opened over this
    // screen.
    ctx().state->selection_item_number = it.number;
    showLabels(it);
    openViewersFor(it);
    showContent(it);
}

void ItemSelectionScreen::openViewersFor(const Item& item) {
    ScreenHost* host = ctx().host;
    if (!host) return;
    // A passage (richt) opens the passage viewer, and any of the five picture fields opens the
    // picture viewer, each only when the host knows that screen.
    if (!isNull(item.richt) && host->knows(screens::passageViewer)) host->showOver(screens::passageViewer, this);
    bool pictures = false;
    for (int field : kPictureFields) pictures = pictures || !isNull(item.field(field));
    if (pictures && host->knows(screens::pictureViewer)) host->showOver(screens::pictureViewer, this);
}

void ItemSelectionScreen::showContent(const Item& item) {
    // The key is read once and used for every field of the item.
    const QString key = ctx().bank->contentKey();
    QStringList problems;
    auto show = [&](const QVariant& stored, RichTextBox* box) {
        // A field without a file leaves its box as it was.
        if (isNull(stored) || stored.toString().isEmpty()) return;
        if (Status s = showStoredContent(ctx().bank->content(), stored.toString(), box, key); !s)
            problems << s.message();
    };
    show(item.stem, m_stem);
    for (int k = 1; k <= 5; ++k) show(item.field(kChoiceFields[k - 1]), m_choices[static_cast<size_t>(k - 1)]);
    // Failures are gathered and reported in one warning after all six fields were tried.
    if (!problems.isEmpty()) ctx().dialogs->message(this, problems.join(u'\n'), QString(), Dialogs::Icon::Warning);
}

void ItemSelectionScreen::showStatistics() {
    if (m_current < 0 || m_current >= static_cast<int>(m_items.size())) return;
    const Item& it = m_items[static_cast<size_t>(m_current)];
    // nullopt means the item has no statistics: the box is cleared and a message names the item.
    const std::optional<QString> text = statisticsText(it, true);
    m_statistics = text.value_or(QString());
    // m_statistics keeps the stored CRLF line breaks; the box gets a copy with LF only.
    m_statisticsBox->setPlainText(QString(m_statistics).replace(u"\r\n"_s, u"\n"_s));
    if (!text) ctx().dialogs->message(this, missingStatisticsMessage(it.number));
}

void ItemSelectionScreen::listPlainMode() {
    m_itemPanel->hide();
    m_pageBox->show();
    m_statisticsBox->clear();
    // Plain mode starts on page 1 with the back button disabled and all four pages cleared.
    m_page = 1;
    m_pages.fill(QString());
    findChild<QPushButton*>(u"Command4"_s)->setEnabled(false);
    if (!readItems()) return;
    if (!m_items.empty()) {
        const Item& first = m_items.front();
        showLabels(first);
        QStringList& labels = ctx().state->choice_labels;
        while (labels.size() < 5) labels << QString();
        // Only the first four labels are replaced; the list is padded to five entries so that the
        // fifth still exists.
        for (int k = 0; k < 4; ++k) labels[k] = textOf(first.field(kLabelFields[k]));
    }
    const QString crlf = u"\r\n"_s;
    QStringList missing;
    QStringList entries;
    int page = 1;
    for (const Item& it : m_items) {
        // Items go 100 numbers to a page: 1 to 100 on page 1, 101 to 200 on page 2, 201 to 300 on
        // page 3, and above that on page 4. The page only moves forward, so an item listed after a
        // higher number stays on the later page.
        const int n = it.number.trimmed().toInt();
        // Items beyond the fourth page's range go on the fourth page, so that none is hidden.
        while (page < 4 && n > 100 * page) ++page;
        QString& text = m_pages[static_cast<size_t>(page - 1)];
        // Each item adds its number and stem, four label-and-choice lines, a blank line, its
        // statistics and a closing line break.
        text += shownItemNumber(it.number) + u'.' + textOf(it.stem) + crlf;
        for (int k = 0; k < 4; ++k)
            text += textOf(it.field(kLabelFields[k])) + textOf(it.field(kChoiceFields[k])) + crlf;
        text += crlf;
        if (const auto stats = statisticsText(it, false))
            text += *stats;
        else
            missing << missingStatisticsMessage(it.number);
        text += crlf;
        entries << candidateEntry(it, false);
    }
    m_candidates->addItems(entries);
    // Statistics are part of the page text in plain mode, so the statistics box stays cleared.
    showPage();
    // One message for every item without statistics, a line each.
    if (!missing.isEmpty()) ctx().dialogs->message(this, missing.join(u'\n'));
}

void ItemSelectionScreen::showPage() {
    // nextPage and previousPage keep m_page within 1 to 4, so the index runs from 0 to 3.
    m_pageBox->setText(QString(m_pages[static_cast<size_t>(m_page - 1)]).replace(u"\r\n"_s, u"\n"_s));
}

void ItemSelectionScreen::nextPage() {
    if (m_page >= 4) return;
    ++m_page;
    // Forward is disabled on reaching page 4, and back is enabled again after any forward step.
    if (m_page == 4) findChild<QPushButton*>(u"Command5"_s)->setEnabled(false);
    findChild<QPushButton*>(u"Command4"_s)->setEnabled(true);
    showPage();
}

void ItemSelectionScreen::previousPage() {
    if (m_page <= 1) return;
    --m_page;
    if (m_page == 1) findChild<QPushButton*>(u"Command4"_s)->setEnabled(false);
    findChild<QPushButton*>(u"Command5"_s)->setEnabled(true);
    showPage();
}

void ItemSelectionScreen::nextItem() {
    if (m_items.empty()) return;
    findChild<QPushButton*>(u"Command8"_s)->setEnabled(true);
    // At the last item, next is disabled and a message shown; the statistics are refreshed either
    // way.
    if (m_current >= static_cast<int>(m_items.size()) - 1) {
        findChild<QPushButton*>(u"Command10"_s)->setEnabled(false);
        ctx().dialogs->message(this, u"ข้อสุดท้าย"_s);
    } else {
        showItem(m_current + 1);
    }
    showStatistics();
}

void ItemSelectionScreen::previousItem() {
    if (m_items.empty()) return;
    findChild<QPushButton*>(u"Command10"_s)->setEnabled(true);
    if (m_current <= 0) {
        findChild<QPushButton*>(u"Command8"_s)->setEnabled(false);
        ctx().dialogs->message(this, u"ข้อแรกแล้ว"_s);
    } else {
        showItem(m_current - 1);
    }
    showStatistics();
}

// A linear search by exact text, so a typed number must be padded the same way as the stored ones
// (findItem uses padItemNumber).
int ItemSelectionScreen::indexOfNumber(const QString& number) const {
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].number == number) return static_cast<int>(i);
    return -1;
}

QStringList ItemSelectionScreen::candidateEntries() const {
    QStringList out;
    out.reserve(m_candidates->count());
    // Collects the full entry texts; in the selected list, by contrast, each entry is a bare item
    // number.
    for (int i = 0; i < m_candidates->count(); ++i) out << m_candidates->item(i)->text();
    return out;
}

QStringList ItemSelectionScreen::selectedNumbers() const {
    QStringList out;
    out.reserve(m_selected->count());
    for (int i = 0; i < m_selected->count(); ++i) out << m_selected->item(i)->text();
    return out;
}

void ItemSelectionScreen::appendSelected(const QStringList& numbers) {
    // Both this method and unpickAt refresh the count label after they change the selected list.
    m_selected->addItems(numbers);
    updateCount();
}

void ItemSelectionScreen::updateCount() { m_count->setText(QString::number(m_selected->count())); }

}  // namespace velloq
