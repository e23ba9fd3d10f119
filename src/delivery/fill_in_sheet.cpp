/*
 * Builds the fill-in answer sheet: a scrolling grid with one numbered line edit per exam position,
 * kept in step with the open ExamSession in both directions. Typing in a box calls record(), which
 * hands the text to ExamSession::setAnswer. The session's answerChanged signal calls showAnswer(),
 * which copies the stored answer back into the box only when it differs. The boxes are created in
 * onLoad from the session's position count, so with no session in the shared context the sheet has
 * none. Sending and the close guard are left to the shared hand-in helpers.
 */
#include "delivery/fill_in_sheet.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

#include "delivery/answer_hand_in.h"
#include "delivery/exam_session.h"
#include "delivery/server_notice.h"
#include "platform/dialogs.h"
#include "ui/named_widget.h"
#include "ui/screen_names.h"

namespace velloq {

namespace {
// Rows in view without scrolling; longer exams scroll.
constexpr int kRowsInView = 20;
}  // namespace

// The rows widget starts empty here; its grid and boxes are built in onLoad, once the exam session
// is known.
FillInSheet::FillInSheet(AppContext& context) : Screen(context, screens::fillInSheet) {
    setWindowTitle(QStringLiteral("กระดาษคำตอบ"));
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->setSpacing(10);

    m_area = named<QScrollArea>(QStringLiteral("AnswerArea"), central);
    m_area->setWidgetResizable(true);
    m_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_rows = new QWidget(m_area);
    m_area->setWidget(m_rows);

    m_serverNotice = new ServerNotice(central);
    m_send = named<QPushButton>(QStringLiteral("Command1"), central, QStringLiteral("ส่งคำตอบ"));
    m_send->setMinimumWidth(110);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_send);

    layout->addWidget(m_serverNotice);
    layout->addWidget(m_area, 1);
    layout->addLayout(buttons);
    setCentralWidget(central);
    connect(m_send, &QPushButton::clicked, this, [this] { handInAnswers(*this, true); });
}

FillInSheet::~FillInSheet() = default;

void FillInSheet::onLoad() {
    ExamSession* exam = ctx().exam;
    // With no session the grid is built with no rows, and the method returns before connecting
    // anything to a session.
    const int positions = exam ? exam->positionCount() : 0;
    auto* grid = new QGridLayout(m_rows);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(4);
    grid->setColumnStretch(1, 1);
    // Grid row r holds position r + 1, so m_boxes[n − 1] is the box of position n; the number
    // label is the box's buddy, so its mnemonic and accessibility lead to the box.
    for (int position = 1; position <= positions; ++position) {
        auto* number = new QLabel(QString::number(position), m_rows);
        number->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        number->setMinimumWidth(32);
        auto* box = named<QLineEdit>(QStringLiteral("Text%1").arg(position), m_rows);
        box->setMinimumWidth(260);
        box->setAccessibleName(QStringLiteral("คำตอบข้อ %1").arg(position));
        number->setBuddy(box);
        grid->addWidget(number, position - 1, 0);
        grid->addWidget(box, position - 1, 1);
        m_boxes << box;
        // textEdited fires only on user edits, not on setText, so showAnswer writing an answer
        // back into a box never calls record again.
        connect(box, &QLineEdit::textEdited, this, [this, position](const QString& text) { record(position, text); });
    }
    // The stretch row after the last position keeps a short list packed at the top of the area.
    grid->setRowStretch(positions, 1);
    if (!m_boxes.isEmpty()) {
        // The area is made tall enough for up to kRowsInView rows: for example 30 positions with a
        // 26-pixel box and 4-pixel spacing give 20 × 30 + 16 = 616 pixels, and the other rows
        // scroll.
        const int rowHeight = m_boxes.front()->sizeHint().height() + grid->verticalSpacing();
        m_area->setMinimumHeight(std::min(positions, kRowsInView) * rowHeight + 16);
    }
    // The width follows the rows' size hint plus 24 pixels; horizontal scrolling was switched off
    // in the constructor.
    m_area->setMinimumWidth(m_rows->sizeHint().width() + 24);
    if (!exam) return;
    connect(exam, &ExamSession::answerChanged, this, &FillInSheet::showAnswer);
    m_serverNotice->follow(exam);
    // Boxes start with the answers the session already holds, such as those taken over from a
    // resumed run.
    for (int position = 1; position <= positions; ++position) showAnswer(position);
}

void FillInSheet::onActivate() {
    // Refreshes every box from the session, so answers changed while the sheet was hidden show
    // when it comes back.
    for (int position = 1; position <= m_boxes.size(); ++position) showAnswer(position);
}

void FillInSheet::record(int position, const QString& text) {
    ExamSession* exam = ctx().exam;
    if (!exam) return;
    const Status s = exam->setAnswer(position, text);
    // Told once when the store starts refusing, not at every key; the typed text stays in the box.
    if (!s && !m_writeFailed) ctx().dialogs->message(this, s.message(), QString(), Dialogs::Icon::Warning);
    // Reset on success, so a refusal that comes again after the store has recovered is reported
    // again.
    m_writeFailed = !s;
}

void FillInSheet::showAnswer(int position) {
    const ExamSession* exam = ctx().exam;
    // Positions outside 1 … box count are ignored, so a signal for a position this sheet has no
    // box for does nothing.
    if (!exam || position < 1 || position > m_boxes.size()) return;
    QLineEdit* box = m_boxes[position - 1];
    const QString answer = exam->answer(position);
    // Comparing first leaves a box untouched when it already shows the answer, so the caret is not
    // moved while the examinee is typing in it.
    if (box->text() != answer) box->setText(answer);
}

void FillInSheet::closeEvent(QCloseEvent* event) {
    // When sheetMayClose refuses, the close event is ignored and the window stays open.
    if (!sheetMayClose(ctx(), this)) {
        event->ignore();
        return;
    }
    Screen::closeEvent(event);
}

}  // namespace velloq
