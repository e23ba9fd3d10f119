/*
 * Builds one page of the multiple-choice answer sheet and keeps its radio buttons in step with the
 * exam session. The constructor lays out two columns of rows, each a frame with a number label and
 * an exclusive button group, but adds no buttons. onLoad adds one button per choice the session
 * has, labels the headers, hides the rows and page buttons past the last position, and connects to
 * the session's answerChanged and timeUp signals. A click goes through mark to the session, and
 * answerChanged comes back to showMark, which sets the button from the stored answer. Sending and
 * closing go to the shared hand-in functions.
 */
#include "delivery/answer_sheet_page.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "delivery/answer_hand_in.h"
#include "delivery/exam_session.h"
#include "delivery/server_notice.h"
#include "platform/dialogs.h"
#include "ui/named_widget.h"
#include "ui/screen_host.h"
#include "ui/screen_names.h"

namespace velloq {

namespace {
// Twenty rows per column: the first column holds page rows 0 … 19 and the second holds rows 20 …
// 39.
constexpr int kRowsPerColumn = AnswerSheetPage::kPositionsPerPage / 2;
// The most choice boxes a row lays out; the header arrays and the captions hold exactly this many
// entries.
constexpr int kMaxChoices = 5;
constexpr int kNumberWidth = 44;
constexpr int kCellWidth = 40;
constexpr int kRowMargin = 4;
// Header captions used wherever the exam gives no label for a choice box; entry k stands over
// button k.
const char* const kDesignCaptions[kMaxChoices] = {"(ก).", "(ข).", "(ค).", "(ง).", "(จ)."};

// The grid shared by a header and the rows under it, so that the labels stand over their buttons.
QGridLayout* cellGrid(QWidget* owner, int margin) {
    // Header and rows are separate grids, so the same minimum column widths are what keep each
    // caption over its button.
    auto* grid = new QGridLayout(owner);
    grid->setContentsMargins(margin, 1, margin, 1);
    grid->setHorizontalSpacing(0);
    grid->setColumnMinimumWidth(0, kNumberWidth);
    for (int k = 1; k <= kMaxChoices; ++k) grid->setColumnMinimumWidth(k, kCellWidth);
    return grid;
}
}  // namespace

// Builds only the frame of the page: the choice buttons wait for onLoad, because the number of
// choices comes from the exam session.
AnswerSheetPage::AnswerSheetPage(AppContext& context, int page)
    : Screen(context, screens::answerSheetPage(page)), m_page(page) {
    setWindowTitle(QStringLiteral("กระดาษคำตอบ"));
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->setSpacing(8);

    m_timeUpNote = named<QLabel>(QStringLiteral("TimeUpNote"), central, QStringLiteral("หมดเวลาแล้วกรุณาส่งคำตอบ"));
    QFont bold = m_timeUpNote->font();
    bold.setBold(true);
    m_timeUpNote->setFont(bold);
    m_timeUpNote->setStyleSheet(QStringLiteral("color: #b00020;"));
    m_timeUpNote->hide();
    m_serverNotice = new ServerNotice(central);

    auto* columns = new QHBoxLayout;
    columns->setSpacing(18);
    columns->addWidget(buildColumn(central, 0, QStringLiteral("Label%1"), true), 0, Qt::AlignTop);
    columns->addWidget(buildColumn(central, kRowsPerColumn, QStringLiteral("Label45_%1"), false), 0, Qt::AlignTop);
    columns->addStretch(1);

    m_send = named<QPushButton>(QStringLiteral("Command1"), central, QStringLiteral("ส่งคำตอบ"));
    // Page 1 has only a next button, named "Command2"; later pages have a previous button as
    // "Command2" and, except on the last page, a next button as "Command3".
    if (m_page == 1) {
        m_next = named<QPushButton>(QStringLiteral("Command2"), central, QStringLiteral("หน้าต่อไป"));
    } else {
        m_previous = named<QPushButton>(QStringLiteral("Command2"), central, QStringLiteral("หน้าที่แล้ว"));
        if (m_page < screens::kAnswerSheetPages)
            m_next = named<QPushButton>(QStringLiteral("Command3"), central, QStringLiteral("หน้าถัดไป"));
    }
    auto* buttons = new QHBoxLayout;
    // Buttons are laid out previous, next, send, from left to right, and the stretch before send
    // pushes it to the right edge; buttons this page lacks are null and are skipped.
    for (QPushButton* b : {m_previous, m_next, m_send}) {
        if (!b) continue;
        b->setMinimumWidth(110);
        if (b == m_send) buttons->addStretch(1);
        buttons->addWidget(b);
    }

    layout->addWidget(m_serverNotice);
    layout->addWidget(m_timeUpNote);
    layout->addLayout(columns);
    layout->addStretch(1);
    layout->addLayout(buttons);
    setCentralWidget(central);

    // m_next and m_previous may be null depending on the page, so they are connected only when
    // present.
    if (m_next) connect(m_next, &QPushButton::clicked, this, &AnswerSheetPage::nextPage);
    if (m_previous) connect(m_previous, &QPushButton::clicked, this, &AnswerSheetPage::previousPage);
    connect(m_send, &QPushButton::clicked, this, &AnswerSheetPage::send);
}

AnswerSheetPage::~AnswerSheetPage() = default;

// firstRow is the page-relative row 0 or 20. Each row's position is firstPosition() + r, so page 2
// with r = 20 gives 41 + 20 = 61. The numbered header gets "Label1" … "Label5" and the other gets
// "Label45_0" … "Label45_4".
QWidget* AnswerSheetPage::buildColumn(QWidget* parent, int firstRow, const QString& headerPrefix, bool numberedHeader) {
    auto* column = new QWidget(parent);
    auto* rows = new QVBoxLayout(column);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(2);

    auto* header = new QWidget(column);
    // The rows' frames draw a one-pixel line inside their margin; the header leaves the same room.
    QGridLayout* headerGrid = cellGrid(header, kRowMargin + 1);
    // Chooses which header array this column fills, so setHeaders can reach both header rows
    // later.
    std::array<QLabel*, kMaxChoices>& labels = numberedHeader ? m_header1 : m_header2;
    for (int k = 0; k < kMaxChoices; ++k) {
        labels[static_cast<size_t>(k)] =
            named<QLabel>(headerPrefix.arg(numberedHeader ? k + 1 : k), header, QString::fromUtf8(kDesignCaptions[k]));
        headerGrid->addWidget(labels[static_cast<size_t>(k)], 0, k + 1, Qt::AlignCenter);
    }
    rows->addWidget(header);

    for (int r = firstRow; r < firstRow + kRowsPerColumn; ++r) {
        const int position = firstPosition() + r;
        auto* frame = named<QFrame>(QStringLiteral("Frame%1").arg(position), column);
        frame->setFrameShape(QFrame::Panel);
        frame->setFrameShadow(QFrame::Plain);
        frame->setLineWidth(1);
        // The selector names this one frame because QLabel derives from QFrame; a bare QFrame rule
        // would also grey the number label inside it.
        frame->setStyleSheet(QStringLiteral("QFrame#Frame%1 { color: #c8c8c8; }").arg(position));
        QGridLayout* grid = cellGrid(frame, kRowMargin);
        auto* number = named<QLabel>(QStringLiteral("Number%1").arg(position), frame, QString::number(position));
        number->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        number->setStyleSheet(QStringLiteral("color: black; padding-right: 8px;"));
        grid->addWidget(number, 0, 0);
        auto* group = new QButtonGroup(frame);
        group->setObjectName(QStringLiteral("Option%1").arg(position));
        group->setExclusive(true);
        // idClicked passes the id given in addButton, which is the 0-based element; the position
        // is captured per row.
        connect(group, &QButtonGroup::idClicked, this, [this, position](int element) { mark(position, element); });
        // m_rows is indexed by page-relative row, which is the same index rowOf computes as
        // position - firstPosition().
        m_rows[static_cast<size_t>(r)] = Row{frame, group};
        rows->addWidget(frame);
    }
    return column;
}

// Runs from onLoad once the choice count is known. It adds buttons to every row of the page, and
// the rows past the exam's end are hidden afterwards. Each button's id is its 0-based element, so
// mark and showMark agree; the accessible name counts from 1.
void AnswerSheetPage::addOptions(int choices) {
    for (int position = firstPosition(); position <= lastPosition(); ++position) {
        Row& row = rowOf(position);
        auto* grid = static_cast<QGridLayout*>(row.frame->layout());
        for (int element = 0; element < choices; ++element) {
            auto* option = named<QRadioButton>(QStringLiteral("Option%1_%2").arg(position).arg(element), row.frame);
            option->setAccessibleName(QStringLiteral("ข้อ %1 ตัวเลือกที่ %2").arg(position).arg(element + 1));
            grid->addWidget(option, 0, element + 1, Qt::AlignCenter);
            row.group->addButton(option, element);
        }
    }
}

// labels.value(k) gives an empty string when the exam has fewer labels than k + 1, or none at all,
// so the design caption fills in for it.
void AnswerSheetPage::setHeaders(const ExamSession* exam, int positions, int choices) {
    const QStringList labels = exam ? exam->choiceLabels() : QStringList();
    // The second header row stands over the later half of the page; it goes when the exam ends before it.
    const bool secondRow = positions >= firstPosition() - 1 + kRowsPerColumn;
    for (int k = 0; k < kMaxChoices; ++k) {
        const QString text =
            labels.value(k).trimmed().isEmpty() ? QString::fromUtf8(kDesignCaptions[k]) : labels.value(k).trimmed();
        QLabel* first = m_header1[static_cast<size_t>(k)];
        QLabel* second = m_header2[static_cast<size_t>(k)];
        first->setText(text);
        second->setText(text);
        // Captions past the choice count are hidden, so a four-choice exam shows no fifth caption
        // on either header row.
        first->setVisible(k < choices);
        second->setVisible(k < choices && secondRow);
    }
}

// With no exam open, positions is 0 and choices is 5. Every row then hides, the next button hides
// and send stays visible.
void AnswerSheetPage::onLoad() {
    ExamSession* exam = ctx().exam;
    const int positions = exam ? exam->positionCount() : 0;
    const int choices = exam ? exam->choiceCount() : kMaxChoices;
    addOptions(choices);
    setHeaders(exam, positions, choices);
    // The send button is on the page that holds the last position and nowhere else.
    if (m_next && positions <= lastPosition()) m_next->hide();
    // For 100 positions, page 2 (positions 41 … 80) hides send and keeps next, while page 3 (81 …
    // 120) hides next, keeps send and hides rows 101 … 120.
    if (positions > lastPosition()) m_send->hide();
    for (int position = firstPosition(); position <= lastPosition(); ++position)
        if (position > positions) rowOf(position).frame->hide();
    if (!exam) return;
    // The signals are connected before the marks are read. A run that is already out of time is
    // locked right away, because its timeUp signal will not fire again.
    connect(exam, &ExamSession::answerChanged, this, &AnswerSheetPage::showMark);
    connect(exam, &ExamSession::timeUp, this, &AnswerSheetPage::lockAnswers);
    m_serverNotice->follow(exam);
    showMarks();
    if (exam->timeIsUp()) lockAnswers();
}

// Reads every mark again from the session when the page comes forward.
void AnswerSheetPage::onActivate() { showMarks(); }

// Disables the buttons of all forty rows, hidden ones included. m_locked also makes mark ignore
// any click that still arrives.
void AnswerSheetPage::lockAnswers() {
    m_locked = true;
    for (Row& row : m_rows)
        for (QAbstractButton* option : row.group->buttons()) option->setEnabled(false);
    m_timeUpNote->show();
}

// Element 0 is stored as the answer "1". Clicking the mark that is already stored writes nothing.
// setAnswer emits answerChanged, which reaches showMark, and showMark finds the button already
// checked.
void AnswerSheetPage::mark(int position, int element) {
    ExamSession* exam = ctx().exam;
    if (!exam || m_locked) return;
    const QString value = QString::number(element + 1);
    if (exam->answer(position) == value) return;
    // The mark stays on the page even when the store refuses it; the examinee is told.
    if (const Status s = exam->setAnswer(position, value); !s)
        ctx().dialogs->message(this, s.message(), QString(), Dialogs::Icon::Warning);
}

// The session signals every position to every page, so positions outside this page are ignored.
// The stored answer "3" checks element 2. An empty or non-numeric answer, or one with no button,
// clears the row instead.
void AnswerSheetPage::showMark(int position) {
    const ExamSession* exam = ctx().exam;
    if (!exam || position < firstPosition() || position > lastPosition()) return;
    QButtonGroup* group = rowOf(position).group;
    bool ok = false;
    const int element = exam->answer(position).toInt(&ok) - 1;
    if (QAbstractButton* option = ok ? group->button(element) : nullptr) {
        if (!option->isChecked()) option->setChecked(true);
        return;
    }
    if (!group->checkedButton()) return;
    // An exclusive group keeps one button checked; it lets go only while it is not exclusive.
    group->setExclusive(false);
    for (QAbstractButton* option : group->buttons()) option->setChecked(false);
    group->setExclusive(true);
}

void AnswerSheetPage::showMarks() {
    for (int position = firstPosition(); position <= lastPosition(); ++position) showMark(position);
}

// The next page is shown before this page hides.
void AnswerSheetPage::nextPage() {
    ctx().host->show(screens::answerSheetPage(m_page + 1));
    ctx().host->hide(formName());
}

void AnswerSheetPage::previousPage() { ctx().host->show(screens::answerSheetPage(m_page - 1)); }

// Passing false makes the hand-in score by choice rather than by typed answers.
void AnswerSheetPage::send() { handInAnswers(*this, false); }

// A refused close is ignored so the page stays open; when the close is allowed during an exam,
// sheetMayClose has already abandoned the exam.
void AnswerSheetPage::closeEvent(QCloseEvent* event) {
    if (!sheetMayClose(ctx(), this)) {
        event->ignore();
        return;
    }
    Screen::closeEvent(event);
}

}  // namespace velloq
