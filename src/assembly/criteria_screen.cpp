/*
 * Lets the teacher draw items by one of four modes chosen with radio buttons: P alone, P and R,
 * objective with category, or category alone. showControlsOfMode shows only the fields the mode
 * uses; onLoad fills the objective list from the shared state and the categories from the bank,
 * and chooseObjective offers counts from the objective's first and last item numbers. draw sends
 * category-only requests to drawByCategoryOnly and the rest to drawInObjective; both build a
 * DrawCriteria, get the selection screen, have drawByCriteria pick items not already selected and
 * append the result there.
 */
#include "assembly/criteria_screen.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>
#include <tuple>

#include "assembly/item_selection_screen.h"
#include "assembly/selection_link.h"
#include "bank/categories.h"
#include "platform/dialogs.h"
#include "platform/services.h"
#include "ui/named_widget.h"
#include "ui/screen_names.h"
#include "ui/shared_state.h"

namespace velloq {

using namespace Qt::StringLiterals;

namespace {

// The same captions label the boxes and name them in bandOf's error, so the message points at the
// box as the teacher sees it.
const QString kPLow = u"ค่า P เริ่มที่"_s;
const QString kPHigh = u"ค่า P สุดท้ายที่"_s;
const QString kRLow = u"ค่า R เริ่มที่"_s;
const QString kRHigh = u"ค่า R สุดท้ายที่"_s;

// A label for `field`, placed at (row, column) of the grid with the field beside it; both are returned for
// showing and hiding together.
QList<QWidget*> labelled(QGridLayout* grid, int row, int column, const QString& caption, QWidget* field) {
    auto* label = new QLabel(caption, field->parentWidget());
    label->setBuddy(field);
    grid->addWidget(label, row, column);
    grid->addWidget(field, row, column + 1);
    return {label, field};
}

// The band typed in two boxes; an error naming the box whose text is not a number.
Result<StatBand> bandOf(const QLineEdit* low, const QString& lowLabel, const QLineEdit* high,
                        const QString& highLabel) {
    StatBand band;
    const std::tuple<const QLineEdit*, const QString&, double*> bounds[] = {{low, lowLabel, &band.low},
                                                                            {high, highLabel, &band.high}};
    for (const auto& [box, label, value] : bounds) {
        bool ok = false;
        *value = box->text().trimmed().toDouble(&ok);
        if (!ok) return Result<StatBand>::error(u"%1 ต้องเป็นตัวเลข เช่น 0.20 (ที่พิมพ์ไว้คือ \"%2\")"_s.arg(label, box->text()));
    }
    return band;
}

}  // namespace

CriteriaScreen::CriteriaScreen(AppContext& context) : Screen(context, screens::criteria) {
    setWindowTitle(u"เลือกข้อสอบตามจุดประสงค์"_s);
    auto* central = new QWidget(this);
    setCentralWidget(central);
    auto* page = new QVBoxLayout(central);

    auto* modes = new QGroupBox(u"วิธีเลือกข้อสอบ"_s, central);
    auto* modeGrid = new QGridLayout(modes);
    m_modeP = named<QRadioButton>(u"Option4"_s, modes, u"ค่า P"_s);
    m_modePR = named<QRadioButton>(u"Option2"_s, modes, u"ค่า P และ R"_s);
    m_modeObjCat = named<QRadioButton>(u"Option1"_s, modes, u"จุดประสงค์และพฤติกรรมด้านความรู้-ความจำ"_s);
    m_modeCategory = named<QRadioButton>(u"Option3"_s, modes, u"พฤติกรรมด้านความรู้-ความจำ"_s);
    // Within the group only one mode can be checked at a time.
    auto* group = new QButtonGroup(this);
    int k = 0;
    for (QRadioButton* b : {m_modeP, m_modePR, m_modeObjCat, m_modeCategory}) {
        group->addButton(b);
        // Two buttons per row: P and P-and-R on the first, objective-with-category and
        // category-only on the second.
        modeGrid->addWidget(b, k / 2, k % 2);
        ++k;
    }
    m_modeP->setChecked(true);
    page->addWidget(modes);

    auto* grid = new QGridLayout;
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    m_objective = named<QComboBox>(u"Combo1"_s, central);
    m_howMany = named<QComboBox>(u"Combo2"_s, central);
    m_first = named<QLineEdit>(u"Text1"_s, central);
    m_last = named<QLineEdit>(u"Text2"_s, central);
    // The objective's range is shown for reference: the draw takes every item of the objective.
    m_first->setReadOnly(true);
    m_last->setReadOnly(true);
    // The P and R bands start at 0 to 1.
    m_pLow = named<QLineEdit>(u"Text3"_s, central, u"0"_s);
    m_pHigh = named<QLineEdit>(u"Text4"_s, central, u"1"_s);
    m_rLow = named<QLineEdit>(u"Text5"_s, central, u"0"_s);
    m_rHigh = named<QLineEdit>(u"Text6"_s, central, u"1"_s);
    m_category = named<QComboBox>(u"Combo3"_s, central);
    // The widgets are kept in three lists so showControlsOfMode can hide or show each part as one.
    m_objectivePart << labelled(grid, 0, 0, u"จุดประสงค์ที่"_s, m_objective) << labelled(grid, 0, 2, u"เลือกข้อ"_s, m_howMany)
                    << labelled(grid, 1, 0, u"เริ่มข้อที่"_s, m_first) << labelled(grid, 1, 2, u"สุดท้ายข้อที่"_s, m_last)
                    << labelled(grid, 2, 0, kPLow, m_pLow) << labelled(grid, 2, 2, kPHigh, m_pHigh);
    m_rPart << labelled(grid, 3, 0, kRLow, m_rLow) << labelled(grid, 3, 2, kRHigh, m_rHigh);
    auto* categoryLabel = new QLabel(u"พฤติกรรม"_s, central);
    categoryLabel->setBuddy(m_category);
    grid->addWidget(categoryLabel, 4, 0);
    grid->addWidget(m_category, 4, 1, 1, 3);
    m_categoryPart << categoryLabel << m_category;
    page->addLayout(grid);

    auto* guide = new QGroupBox(u"ความหมายของค่า P"_s, central);
    auto* guideLines = new QVBoxLayout(guide);
    for (const QString& line : {u"ค่า P มากกว่า 0.95 ข้อสอบที่ง่ายมาก"_s, u"ค่า P อยู่ระหว่าง 0.81-0.94 เป็นข้อสอบที่ง่าย"_s,
                                u"ค่า P อยู่ระหว่าง 0.20-0.80 เป็นข้อสอบที่ดี"_s, u"ค่า P น้อยกว่า 0.20 เป็นข้อสอบที่ยากถึงยากเกินไป"_s})
        guideLines->addWidget(new QLabel(line, guide));
    page->addWidget(guide);

    auto* buttons = new QHBoxLayout;
    auto* drawButton = named<QPushButton>(u"Command1"_s, central, u"เลือกจุดประสงค์"_s);
    auto* closeButton = named<QPushButton>(u"Command2"_s, central, u"ปิดหน้าต่าง"_s);
    drawButton->setDefault(true);
    buttons->addStretch(1);
    buttons->addWidget(drawButton);
    buttons->addWidget(closeButton);
    page->addLayout(buttons);
    page->addStretch(1);

    // buttonToggled fires for the button switched off as well as the one switched on; only the
    // latter rearranges the form.
    connect(group, &QButtonGroup::buttonToggled, this, [this](QAbstractButton*, bool on) {
        if (on) showControlsOfMode();
    });
    connect(m_objective, &QComboBox::currentIndexChanged, this, &CriteriaScreen::chooseObjective);
    connect(drawButton, &QPushButton::clicked, this, &CriteriaScreen::draw);
    connect(closeButton, &QPushButton::clicked, this, &CriteriaScreen::close);
    // Called once here so the form opens showing only the P mode's fields.
    showControlsOfMode();
}

CriteriaScreen::~CriteriaScreen() = default;

void CriteriaScreen::onLoad() {
    const SharedState& st = *ctx().state;
    // Each load starts again in P mode.
    m_modeP->setChecked(true);
    {
        // Signals are held back so filling the list does not run chooseObjective once per added
        // entry.
        const QSignalBlocker quiet(m_objective);
        m_objective->clear();
        // Entries run from 1 to objective_count, never past the end of objective_numbers, and
        // index 0 of that list is not read; each entry's data is the objective number.
        for (int g = 1; g <= st.objective_count && g < st.objective_numbers.size(); ++g)
            m_objective->addItem(QString::number(st.objective_numbers[g]), st.objective_numbers[g]);
    }
    m_objective->setCurrentIndex(m_objective->count() > 0 ? 0 : -1);
    // Called directly because the first addItem already made index 0 current while signals were
    // blocked, so setCurrentIndex(0) emits nothing.
    chooseObjective(m_objective->currentIndex());

    // Cleared before the fetch, so on failure the list stays empty and any draw needing a category
    // reports that there is none.
    m_category->clear();
    Result<QStringList> names = Categories(*ctx().bank).names();
    if (!names) {
        ctx().dialogs->message(this, names.message(), QString(), Dialogs::Icon::Critical);
        return;
    }
    m_category->addItems(names.value());
    if (m_category->count() > 0) m_category->setCurrentIndex(0);
}

// P alone is the answer when none of the other three is checked.
CriteriaMode CriteriaScreen::mode() const {
    if (m_modePR->isChecked()) return CriteriaMode::DifficultyAndDiscrimination;
    if (m_modeObjCat->isChecked()) return CriteriaMode::ObjectiveAndCategory;
    if (m_modeCategory->isChecked()) return CriteriaMode::CategoryOnly;
    return CriteriaMode::Difficulty;
}

void CriteriaScreen::showControlsOfMode() {
    const CriteriaMode m = mode();
    // The objective part is hidden only for category-only; R shows for P-and-R and
    // objective-with-category; the category shows for objective-with-category and category-only.
    const bool objective = m != CriteriaMode::CategoryOnly;
    const bool r = m == CriteriaMode::DifficultyAndDiscrimination || m == CriteriaMode::ObjectiveAndCategory;
    const bool category = m == CriteriaMode::ObjectiveAndCategory || m == CriteriaMode::CategoryOnly;
    for (QWidget* w : std::as_const(m_objectivePart)) w->setVisible(objective);
    for (QWidget* w : std::as_const(m_rPart)) w->setVisible(r);
    for (QWidget* w : std::as_const(m_categoryPart)) w->setVisible(category);
    // The window fits the controls of the mode, without gaps where hidden ones stood: once the layouts have heard
    // of the change.
    if (isVisible()) QTimer::singleShot(0, this, [this] { adjustSize(); });
}

void CriteriaScreen::chooseObjective(int index) {
    const SharedState& st = *ctx().state;
    m_howMany->clear();
    if (index < 0) {
        m_first->clear();
        m_last->clear();
        return;
    }
    // g restores the 1-based numbering onLoad used, so combo index 0 reads entry 1 of the first-
    // and last-item lists.
    const int g = index + 1;
    m_first->setText(st.objective_first_items.value(g));
    m_last->setText(st.objective_last_items.value(g));
    // Example: first 11 and last 15 give choices 1 to 5; a missing or non-numeric bound reads as
    // 0, and a span below 1 leaves the list empty, which drawInObjective then reports as nothing
    // to choose.
    const int span = m_last->text().trimmed().toInt() - m_first->text().trimmed().toInt() + 1;
    for (int n = 1; n <= span; ++n) m_howMany->addItem(QString::number(n));
    if (m_howMany->count() > 0) m_howMany->setCurrentIndex(0);
}

void CriteriaScreen::draw() {
    if (mode() == CriteriaMode::CategoryOnly)
        drawByCategoryOnly();
    else
        drawInObjective();
}

void CriteriaScreen::drawInObjective() {
    DrawCriteria criteria;
    criteria.mode = mode();
    // A missing objective or count stops here, before any band is parsed.
    if (m_objective->currentIndex() < 0 || m_howMany->currentIndex() < 0) {
        ctx().dialogs->message(this, u"ไม่มีจุดประสงค์ให้เลือก"_s, QString(), Dialogs::Icon::Information);
        return;
    }
    // The objective number comes from the entry's data, not its position in the list.
    criteria.objective = m_objective->currentData().toInt();
    criteria.wanted = m_howMany->currentText().toInt();
    Result<StatBand> p = bandOf(m_pLow, kPLow, m_pHigh, kPHigh);
    if (!p) {
        ctx().dialogs->message(this, p.message(), QString(), Dialogs::Icon::Warning);
        return;
    }
    criteria.p = p.value();
    // The R band is parsed and set only in P-and-R mode; other modes leave criteria.r as
    // constructed.
    if (criteria.mode == CriteriaMode::DifficultyAndDiscrimination) {
        Result<StatBand> r = bandOf(m_rLow, kRLow, m_rHigh, kRHigh);
        if (!r) {
            ctx().dialogs->message(this, r.message(), QString(), Dialogs::Icon::Warning);
            return;
        }
        criteria.r = r.value();
    }
    // Only objective-with-category mode sends a category.
    if (criteria.mode == CriteriaMode::ObjectiveAndCategory) {
        if (m_category->currentIndex() < 0) {
            ctx().dialogs->message(this, u"ไม่มีพฤติกรรมให้เลือก"_s, QString(), Dialogs::Icon::Information);
            return;
        }
        criteria.category = m_category->currentText();
    }
    ItemSelectionScreen* selection = openSelectionScreen(*this);
    if (!selection) return;
    const auto items = currentSubjectItems(*this);
    if (!items) return;
    const DrawResult drawn = drawByCriteria(*items, selection->selectedNumbers(), criteria, *ctx().random);
    if (!drawn.numbers.isEmpty()) selection->appendSelected(drawn.numbers);
    // The result message is shown whatever its content.
    ctx().dialogs->message(this, drawn.message, QString(), Dialogs::Icon::Information);
}

void CriteriaScreen::drawByCategoryOnly() {
    if (m_category->currentIndex() < 0) {
        ctx().dialogs->message(this, u"ไม่มีพฤติกรรมให้เลือก"_s, QString(), Dialogs::Icon::Information);
        return;
    }
    // The selection screen and the items are obtained before the count is asked, so a cancelled
    // prompt comes after them.
    ItemSelectionScreen* selection = openSelectionScreen(*this);
    if (!selection) return;
    const auto items = currentSubjectItems(*this);
    if (!items) return;
    const auto answer = ctx().dialogs->input(this, u"ใส่จำนวนข้อที่ต้องการทำ"_s, u"เลือกจำนวนข้อสอบ"_s, u"1"_s);
    if (!answer) return;
    bool ok = false;
    DrawCriteria criteria;
    criteria.mode = CriteriaMode::CategoryOnly;
    criteria.category = m_category->currentText();
    criteria.wanted = answer->trimmed().toInt(&ok);
    // Anything that is not a whole number of 1 or more is refused, for example "0", "-2" or "2.5".
    if (!ok || criteria.wanted < 1) {
        ctx().dialogs->message(this, u"จำนวนข้อต้องเป็นตัวเลขจำนวนเต็มตั้งแต่ 1 ขึ้นไป"_s, QString(), Dialogs::Icon::Warning);
        return;
    }
    const DrawResult drawn = drawByCriteria(*items, selection->selectedNumbers(), criteria, *ctx().random);
    if (!drawn.numbers.isEmpty()) selection->appendSelected(drawn.numbers);
    // Unlike drawInObjective, an empty message is not shown.
    if (!drawn.message.isEmpty()) ctx().dialogs->message(this, drawn.message, QString(), Dialogs::Icon::Information);
}

}  // namespace velloq
