/*
 * Runs the question paper of an exam: it creates and owns the ExamSession, publishes it in the
 * shared context for the answer sheets and viewers, and shows items either one position at a time
 * from stored content (file mode) or as one plain text of the whole exam. The exam opens on the
 * first activation, not on load: openExam looks for an unfinished run, asks for the controller's
 * password to resume one, opens the session, and only then shows the answer sheet and starts the
 * countdown. Session signals drive the clock, the five-minute warning and the end of time, which
 * locks the navigation and loads the answer-sheet pages. Closing is held back while the exam is in
 * progress.
 */
#include "delivery/question_paper_screen.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

#include "bank/bank.h"
#include "bank/exam_paper.h"
#include "content/content_box.h"
#include "delivery/exam_guard.h"
#include "delivery/exam_session.h"
#include "delivery/picture_viewer.h"
#include "platform/dialogs.h"
#include "platform/password_hash.h"
#include "platform/safe_file.h"
#include "platform/services.h"
#include "richtext/rich_text_box.h"
#include "ui/content_view.h"
#include "ui/named_widget.h"
#include "ui/screen_host.h"
#include "ui/screen_names.h"
#include "ui/shared_state.h"

namespace velloq {

using namespace Qt::StringLiterals;

namespace {

// Positions per answer-sheet page; endOfTime uses it to count the pages the exam fills.
constexpr int kPositionsPerPage = 40;
constexpr int kTimeUpBeeps = 100;
// The default labels of the five choice boxes, used wherever an item leaves its own label Null.
const std::array<QString, 5> kBoxLabels{u"ก."_s, u"ข."_s, u"ค."_s, u"ง."_s, u"จ."_s};

// An invalid QVariant, a null one and an empty string all count as Null, so an empty field is
// treated as absent everywhere on this screen.
bool isNull(const QVariant& v) { return !v.isValid() || v.isNull() || v.toString().isEmpty(); }

// True as soon as any of pic1 … pic5 is set; showPosition opens the picture viewer only then.
bool hasPictures(const Item& item) {
    for (const QVariant* pic : {&item.pic1, &item.pic2, &item.pic3, &item.pic4, &item.pic5})
        if (!isNull(*pic)) return true;
    return false;
}

RichTextBox* contentBox(const QString& name, QWidget* parent) {
    auto* box = named<RichTextBox>(name, parent);
    box->setReadOnly(true);
    return box;
}

}  // namespace

QuestionPaperScreen::QuestionPaperScreen(AppContext& context) : Screen(context, screens::questionPaper) {
    setWindowTitle(u"กระดาษคำถาม"_s);
    auto* central = new QWidget(this);
    setCentralWidget(central);
    auto* page = new QVBoxLayout(central);

    // The position shown, the time of day and the end of the exam.
    auto* top = new QHBoxLayout;
    m_numberCaption = named<QLabel>(u"Label1"_s, central, u"ข้อที่"_s);
    top->addWidget(m_numberCaption);
    m_number = named<QLabel>(u"Label3"_s, central, u"1"_s);
    QFont big = m_number->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.4);
    m_number->setFont(big);
    m_number->setMinimumWidth(48);
    top->addWidget(m_number);
    top->addStretch(1);
    top->addWidget(named<QLabel>(u"Label2"_s, central, u"เวลา"_s));
    m_clock = withToolTip(named<QLineEdit>(u"Text1"_s, central), u"เวลา"_s);
    top->addWidget(m_clock);
    top->addWidget(named<QLabel>(u"Label9"_s, central, u"หมดเวลาสอบ"_s));
    m_end = withToolTip(named<QLineEdit>(u"Text3"_s, central), u"เวลาหมดเวลาสอบ"_s);
    top->addWidget(m_end);
    for (QLineEdit* box : {m_clock, m_end}) {
        box->setReadOnly(true);
        box->setFocusPolicy(Qt::NoFocus);
        box->setAlignment(Qt::AlignCenter);
        box->setMaximumWidth(96);
    }
    page->addLayout(top);

    // One item: the stem and five labelled choice boxes.
    m_itemPage = new QWidget(central);
    auto* grid = new QGridLayout(m_itemPage);
    grid->setContentsMargins(0, 0, 0, 0);
    m_stem = contentBox(u"RichTextBox2"_s, m_itemPage);
    m_stem->setMinimumHeight(120);
    grid->addWidget(m_stem, 0, 0, 1, 2);
    grid->setRowStretch(0, 3);
    for (int k = 0; k < 5; ++k) {
        m_labels[k] = named<QLabel>(u"Label%1"_s.arg(k + 4), m_itemPage, kBoxLabels[k]);
        m_labels[k]->setAlignment(Qt::AlignTop | Qt::AlignRight);
        m_labels[k]->setMinimumWidth(32);
        m_choices[k] = contentBox(u"RichTextBox%1"_s.arg(k + 3), m_itemPage);
        m_choices[k]->setMinimumHeight(56);
        grid->addWidget(m_labels[k], k + 1, 0);
        grid->addWidget(m_choices[k], k + 1, 1);
        grid->setRowStretch(k + 1, 2);
    }
    page->addWidget(m_itemPage, 1);

    // The whole exam as one text (plain mode).
    m_whole = contentBox(u"RichTextBox1"_s, central);
    m_whole->setVisible(false);
    page->addWidget(m_whole, 1);

    auto* buttons = new QHBoxLayout;
    m_previous = named<QPushButton>(u"Command8"_s, central, u"ข้อที่แล้ว"_s);
    m_next = named<QPushButton>(u"Command10"_s, central, u"ข้อต่อไป"_s);
    m_search = named<QPushButton>(u"Command4"_s, central, u"ค้นหาข้อสอบ"_s);
    m_pictures = named<QPushButton>(u"Command2"_s, central, u"เลือกรูปภาพ"_s);
    m_passage = named<QPushButton>(u"Command5"_s, central, u"เลือกดูเนื้อเรื่อง"_s);
    m_print = named<QPushButton>(u"Command1"_s, central, u"เลือกพิมพ์ข้อสอบ"_s);
    m_save = named<QPushButton>(u"Command3"_s, central, u"เก็บลงแฟ้มข้อมูล"_s);
    for (QPushButton* b : {m_previous, m_next, m_search, m_pictures, m_passage, m_print, m_save}) buttons->addWidget(b);
    buttons->addStretch(1);
    page->addLayout(buttons);
    central->setMinimumSize(760, 600);

    connect(m_next, &QPushButton::clicked, this, &QuestionPaperScreen::next);
    connect(m_previous, &QPushButton::clicked, this, &QuestionPaperScreen::previous);
    connect(m_search, &QPushButton::clicked, this, &QuestionPaperScreen::search);
    connect(m_pictures, &QPushButton::clicked, this, &QuestionPaperScreen::openPictures);
    connect(m_passage, &QPushButton::clicked, this, &QuestionPaperScreen::openPassage);
    connect(m_print, &QPushButton::clicked, this, &QuestionPaperScreen::print);
    connect(m_save, &QPushButton::clicked, this, &QuestionPaperScreen::saveText);
}

QuestionPaperScreen::~QuestionPaperScreen() {
    // Clears the shared pointer only while it still names this screen's session; the session is a
    // child of this screen and is destroyed with it, so nothing is left pointing at it.
    if (ctx().exam == m_session) ctx().exam = nullptr;
}

void QuestionPaperScreen::onLoad() {}

void QuestionPaperScreen::onActivate() {
    // The exam opens when the screen is first shown, so that a refusal can hand over to another screen.
    if (m_opened) return;
    // Set before opening, so a failed open is not tried again on a later activation.
    m_opened = true;
    openExam();
}

ExamSession* QuestionPaperScreen::session() const { return m_session; }

bool QuestionPaperScreen::resumeAllowed() {
    const auto typed =
        ctx().dialogs->password(this,
                                u"การสอบครั้งก่อนของผู้สอบคนนี้หยุดไปกลางคันโดยไม่ได้ตั้งใจ "
                                u"ถ้าอาจารย์ผู้ควบคุมการสอบใส่รหัสผ่าน จะสอบต่อจากที่ค้างไว้ (คำตอบที่ทำไว้และเวลาที่เหลืออยู่ครบ)"_s,
                                u"สอบต่อจากที่ค้างไว้"_s);
    // Resuming needs the typed text to verify against controller_password; a cancelled dialog
    // gives no text and goes straight to leave, with the wrong-password words added only when
    // something was typed.
    if (typed && verifyPassword(*typed, ctx().state->controller_password)) return true;
    // A refused resume always goes to the login screen, even for a signed-in user.
    leave((typed ? u"รหัสผ่านไม่ถูกต้อง "_s : QString()) +
              u"สอบต่อจากที่ค้างไว้ไม่ได้ถ้าอาจารย์ผู้ควบคุมการสอบไม่ได้ใส่รหัสผ่าน กรุณาเรียกอาจารย์ผู้ควบคุมการสอบ"_s,
          true);
    return false;
}

bool QuestionPaperScreen::openExam() {
    auto run = ExamSession::unfinishedRun(ctx());
    // A store failure while looking for an unfinished run ends the visit with its message before
    // any session exists.
    if (!run) {
        leave(run.message());
        return false;
    }
    // A new exam goes straight on; an unfinished one goes on only with the controller's password.
    if (run.value() && !resumeAllowed()) return false;

    m_session = new ExamSession(ctx(), this);
    // Passed to open() as the shuffle question for each position; the examinee's yes or no decides
    // that position's choice order.
    const ExamSession::ShuffleQuestion ask = [this](int position) {
        return ctx().dialogs->question(this, u"ต้องการสุ่มตัวเลือกหรือไม่ ข้อที่ "_s + QString::number(position), u"สุ่มตัวเลือก"_s);
    };
    // A failed open deletes the half-built session before leaving, so ctx().exam is never set to a
    // session that did not open.
    if (const Status s = m_session->open(run.value(), ask); !s) {
        delete m_session;
        m_session = nullptr;
        leave(s.message());
        return false;
    }
    // Published only after open succeeded; the answer sheets and viewers reach the exam through
    // this pointer.
    ctx().exam = m_session;
    connect(m_session, &ExamSession::ticked, this, &QuestionPaperScreen::updateClock);
    connect(m_session, &ExamSession::warning, this, &QuestionPaperScreen::warn);
    connect(m_session, &ExamSession::timeUp, this, &QuestionPaperScreen::endOfTime);

    applyLayout();
    // Both the stepping cursor and the shown position start at 1.
    m_current = m_shown = 1;
    if (m_session->fileMode())
        showPosition(1);
    else
        showWholeExam();
    // A fill-in exam is answered by typing; every other exam by marking choices.
    ctx().host->show(m_session->fillIn() ? screens::fillInSheet : screens::answerSheetPage(1));
    // The countdown starts only after the paper and the answer sheet have been shown.
    m_session->start();
    return true;
}

void QuestionPaperScreen::leave(const QString& message, bool toLogin) {
    ctx().dialogs->message(this, message, QString(), Dialogs::Icon::Warning);
    ScreenHost& host = *ctx().host;
    host.unload(formName());
    // Goes back to the main menu for a signed-in user unless toLogin asks for the login screen;
    // with no role it is always the login screen.
    host.show(ctx().state->user_role && !toLogin ? screens::mainMenu : screens::login);
}

void QuestionPaperScreen::applyLayout() {
    const bool fileMode = m_session->fileMode();
    const bool fillIn = m_session->fillIn();
    // A fill-in exam shows no choice boxes; otherwise the first choiceCount boxes show, so with 4
    // choices the fifth box and its label are hidden.
    const int shownChoices = fillIn ? 0 : m_session->choiceCount();
    m_itemPage->setVisible(fileMode);
    m_numberCaption->setVisible(fileMode);
    m_number->setVisible(fileMode);
    m_whole->setVisible(!fileMode);
    for (int k = 0; k < 5; ++k) {
        m_labels[k]->setVisible(k < shownChoices);
        m_choices[k]->setVisible(k < shownChoices);
    }
    // Stepping and search are shown only in file mode, and saving the whole text only in plain
    // mode.
    for (QPushButton* b : {m_next, m_previous, m_search}) b->setVisible(fileMode);
    m_save->setVisible(!fileMode);
    // Print shows only for a signed-in user and only when the host knows the document editor;
    // print() checks the same again.
    m_print->setVisible(ctx().state->user_role && ctx().host->knows(screens::documentEditor));
    // With a single position there is nowhere to step, so next starts disabled.
    m_next->setEnabled(m_session->positionCount() > 1);
}

void QuestionPaperScreen::fillBox(RichTextBox* box, const QVariant& stored) {
    if (isNull(stored)) {
        box->clear();
        return;
    }
    // In plain mode the field is the text itself; in file mode it names stored content, read with
    // the bank's content key, and a failure shows its message in the box.
    if (!m_session->fileMode()) {
        box->setText(stored.toString());
        return;
    }
    const Status s = showStoredContent(ctx().bank->content(), stored.toString(), box, ctx().bank->contentKey());
    if (!s) box->setText(s.message());
}

void QuestionPaperScreen::showMissing(const ExamPosition& position) {
    m_stem->setText(missingItemMessage(position.number));
    for (RichTextBox* box : m_choices) box->clear();
}

void QuestionPaperScreen::showPosition(int position) {
    m_shown = position;
    m_number->setText(QString::number(position));
    // position is 1-based; the session's index is 0-based.
    const ExamPosition& p = m_session->position(position - 1);
    // A position whose item could not be read shows a message in the stem and empty choice boxes
    // instead.
    if (!p.item) {
        showMissing(p);
        return;
    }
    const Item& item = *p.item;
    const std::array<const QVariant*, 5> labels{&item.an0, &item.an1, &item.an2, &item.an3, &item.an4};
    // Each item may name its own choice labels; a Null label falls back to the default for that
    // box.
    for (int k = 0; k < 5; ++k) m_labels[k]->setText(isNull(*labels[k]) ? kBoxLabels[k] : labels[k]->toString());
    // The passage and picture viewers open on their own whenever a position with a passage or
    // pictures is shown, not only from their buttons.
    if (!isNull(item.richt)) openPassage();
    if (hasPictures(item)) showPictureViewerFor(position);
    fillBox(m_stem, item.stem);
    // Every box is filled afresh: a box whose field is Null is emptied, never left with the previous item. A
    // fill-in item's accepted answers never reach the (hidden) choice boxes.
    const int shownChoices = m_session->fillIn() ? 0 : m_session->choiceCount();
    // Box k + 1 takes p.shown(k + 1), the choice the position's fixed order puts in that box.
    for (int k = 0; k < 5; ++k) {
        if (k < shownChoices)
            fillBox(m_choices[k], p.shown(k + 1));
        else
            m_choices[k]->clear();
    }
}

void QuestionPaperScreen::showWholeExam() {
    QString text;
    const QString lineEnd = u"\n"_s;  // a paragraph of the box each
    for (int i = 0; i < m_session->positionCount(); ++i) {
        const ExamPosition& p = m_session->position(i);
        // Each position is written as its number, the stem, four labelled choices in shown order
        // and a blank line; plain mode writes exactly four choices whatever choiceCount is.
        text += QString::number(i + 1) + u'.';
        if (!p.item) {
            text += missingItemMessage(p.number) + lineEnd + lineEnd;
            continue;
        }
        text += p.item->stem.toString() + lineEnd;
        const std::array<const QVariant*, 4> labels{&p.item->an0, &p.item->an1, &p.item->an2, &p.item->an3};
        for (int k = 0; k < 4; ++k) text += labels[k]->toString() + p.shown(k + 1).toString() + lineEnd;
        text += lineEnd;
    }
    m_whole->setText(text);
}

void QuestionPaperScreen::next() {
    // m_current runs over 1 … positionCount; at the last position next does nothing.
    if (!m_session || m_current >= m_session->positionCount()) return;
    m_previous->setEnabled(true);
    ++m_current;
    // Disables next on reaching the last position, for example on moving from 39 to 40 of 40.
    if (m_current >= m_session->positionCount()) m_next->setEnabled(false);
    showPosition(m_current);
}

void QuestionPaperScreen::previous() {
    if (!m_session || m_current <= 0) return;
    // Previous enables next again and disables itself on reaching position 1.
    m_next->setEnabled(true);
    --m_current;
    if (m_current <= 1) m_previous->setEnabled(false);
    if (m_current <= 0) return;  // the display stays; next shows position 1 again
    showPosition(m_current);
}

void QuestionPaperScreen::search() {
    if (!m_session) return;
    const auto answer = ctx().dialogs->input(this, u"ป้อนหมายเลขข้อที่ต้องการค้นหา"_s, u"ค้นหาข้อสอบ"_s);
    const QString typed = answer ? answer->trimmed() : QString();
    if (typed.isEmpty()) {
        ctx().dialogs->message(this, u"ไม่ได้เลือกข้อ"_s);
        return;
    }
    bool ok = false;
    const double value = typed.toDouble(&ok);
    const int n = m_session->positionCount();
    // The number is rounded, so "2.5" gives 3; anything that is not a finite number becomes 0 and
    // is refused with the valid range.
    const long long position = ok && std::isfinite(value) ? std::llround(value) : 0;
    if (position < 1 || position > n) {
        ctx().dialogs->message(this, u"ข้อสอบชุดนี้ไม่มีข้อที่ \"%1\" กรุณาป้อนหมายเลขข้อตั้งแต่ 1 ถึง %2"_s.arg(typed).arg(n),
                               QString(), Dialogs::Icon::Warning);
        return;
    }
    // The current position stays: next and previous go on from where they were.
    showPosition(static_cast<int>(position));
}

void QuestionPaperScreen::showPictureViewerFor(int position) {
    // The picture viewer is shown first and then filled; a host that returns some other kind of
    // screen leaves it as it is.
    Screen* shown = ctx().host->show(screens::pictureViewer);
    auto* viewer = qobject_cast<PictureViewer*>(shown);
    if (!viewer || !m_session) return;
    const ExamPosition& p = m_session->position(position - 1);
    if (p.item)
        viewer->showPictures(QString::number(position), *p.item);
    else
        viewer->clearPictures(QString::number(position));
}

void QuestionPaperScreen::openPictures() {
    // Uses m_shown, so after a search the pictures are those of the searched position, not of
    // m_current.
    if (m_session) showPictureViewerFor(m_shown);
}

void QuestionPaperScreen::openPassage() { ctx().host->show(screens::passageViewer); }

void QuestionPaperScreen::print() {
    // The same check as in applyLayout, so the editor opens only where the button was shown.
    if (ctx().state->user_role && ctx().host->knows(screens::documentEditor)) ctx().host->show(screens::documentEditor);
}

void QuestionPaperScreen::saveText() {
    QString path = ctx().dialogs->saveFile(this, u"เก็บลงแฟ้มข้อมูล"_s, u"เอกสาร RTF (*.rtf)"_s);
    if (path.isEmpty()) return;
    // A name typed without an extension gets ".rtf"; the RTF of the whole-exam box is written
    // atomically, and a failure is shown as a critical message.
    if (QFileInfo(path).suffix().isEmpty()) path += u".rtf"_s;
    if (const Status s = writeFileAtomically(path, m_whole->textRtf()); !s)
        ctx().dialogs->message(this, s.message(), QString(), Dialogs::Icon::Critical);
}

void QuestionPaperScreen::updateClock() {
    // The time of day comes from the shared clock service; the end time is the session's text,
    // empty without a session.
    m_clock->setText(ctx().clock->time().toString(u"HH:mm:ss"_s));
    m_end->setText(m_session ? m_session->endTimeText() : QString());
}

void QuestionPaperScreen::warn() { ctx().dialogs->message(this, u"เหลือเวลาสอบอีก 5 นาที"_s); }

void QuestionPaperScreen::endOfTime() {
    m_timeUp = true;
    // kTimeUpBeeps beeps are sent in a row through the beeper service before the message.
    for (int i = 0; i < kTimeUpBeeps; ++i) ctx().beeper->beep();
    // Pages not opened yet are loaded, unseen, so that they open locked.
    if (m_session && !m_session->fillIn()) {
        // Pages round up: 41 positions at 40 per page give (41 + 39) / 40 = 2 pages, and no more
        // than kAnswerSheetPages are loaded.
        const int pages = (m_session->positionCount() + kPositionsPerPage - 1) / kPositionsPerPage;
        for (int q = 1; q <= pages && q <= screens::kAnswerSheetPages; ++q)
            ctx().host->load(screens::answerSheetPage(q));
    }
    // The plain-mode text is hidden and the stepping, search, picture, print and passage buttons
    // are disabled.
    m_whole->setVisible(false);
    for (QPushButton* b : {m_next, m_previous, m_search, m_pictures, m_print, m_passage}) b->setEnabled(false);
    ctx().dialogs->message(this, u"หมดเวลาแล้วกรุณาส่งคำตอบ"_s);
}

void QuestionPaperScreen::closeEvent(QCloseEvent* event) {
    // With no exam in progress the window closes normally.
    if (!examInProgress(ctx())) {
        Screen::closeEvent(event);
        return;
    }
    // An examinee cannot leave a running exam, nor buy time by closing it.
    event->ignore();
    // When controllerAllowsLeaving agrees, abandonExam is called; the close event itself stays
    // ignored either way.
    if (controllerAllowsLeaving(ctx(), this)) abandonExam(ctx());
}

void QuestionPaperScreen::mousePressEvent(QMouseEvent* event) {
    Screen::mousePressEvent(event);
    // A click anywhere in the paper brings its window to the front and gives it focus.
    raise();
    activateWindow();
}

}  // namespace velloq
