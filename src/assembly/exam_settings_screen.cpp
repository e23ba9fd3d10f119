/*
 * Builds and runs the exam settings window: a summary line, a keep-or-shuffle choice of answer
 * order, and an hours box plus a minutes field for the time limit. onLoad fills the hours list
 * once. Each onActivate resets the controls and then branches on the user role held in the shared
 * state. A controller edits the values, and accept saves them through StoredExamRecord with the
 * selected item numbers. An examinee gets the stored values locked, and accept copies them into
 * the shared state. Both paths end in handOver; each failure on the examinee's path shows a
 * message and returns to the login screen.
 */
#include "assembly/exam_settings_screen.h"

#include <QComboBox>
#include <QFont>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "bank/levels.h"
#include "bank/stored_exam.h"
#include "bank/subjects.h"
#include "platform/dialogs.h"
#include "ui/named_widget.h"
#include "ui/screen_host.h"
#include "ui/screen_names.h"
#include "ui/shared_state.h"

namespace velloq {

namespace {
// Captions of the two radio buttons; the shuffle caption is also the group box title.
const QString kKeepCaption = QStringLiteral("ไม่สุ่มตัวเลือก");
const QString kShuffleCaption = QStringLiteral("สุ่มตัวเลือก");

// Multiple-choice ("O") and true/false ("T") exams are answered by choice; every other kind is answered by typing.
bool answeredByChoice(const QString& kindUpper) {
    return kindUpper == QLatin1String("O") || kindUpper == QLatin1String("T");
}
}  // namespace

// Only builds widgets and wires accept. The list contents and checked states are set in onLoad and
// onActivate.
ExamSettingsScreen::ExamSettingsScreen(AppContext& context) : Screen(context, screens::examSettings) {
    setWindowTitle(QStringLiteral("โปรแกรมคลังข้อสอบ(ตั้งเวลาสอบ)"));
    auto* central = new QWidget(this);
    auto* page = new QVBoxLayout(central);
    page->setContentsMargins(18, 16, 18, 16);
    page->setSpacing(12);

    m_summary = named<QLabel>(QStringLiteral("Label4"), central, QString());
    m_summary->setWordWrap(true);

    m_frame = named<QGroupBox>(QStringLiteral("Frame1"), central, kShuffleCaption);
    m_keep = named<QRadioButton>(QStringLiteral("Option1"), m_frame, kKeepCaption);
    m_shuffle = named<QRadioButton>(QStringLiteral("Option2"), m_frame, kShuffleCaption);
    auto* options = new QHBoxLayout(m_frame);
    options->addWidget(m_keep);
    options->addSpacing(24);
    options->addWidget(m_shuffle);
    options->addStretch(1);

    auto* heading = named<QLabel>(QStringLiteral("Label1"), central, QStringLiteral("กำหนดเวลาในการทำข้อสอบ"));
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);

    m_hours = named<QComboBox>(QStringLiteral("Combo3"), central);
    m_hours->setMinimumWidth(72);
    // Minutes are free text; they are checked only on the controller's save path (checkExamTime),
    // and the examinee's path copies them as they are.
    m_minutes = named<QLineEdit>(QStringLiteral("Text4"), central);
    m_minutes->setMaximumWidth(72);
    m_minutes->setAlignment(Qt::AlignRight);
    auto* hoursLabel = named<QLabel>(QStringLiteral("Label2"), central, QStringLiteral("ชั่วโมง"));
    hoursLabel->setBuddy(m_hours);
    auto* minutesLabel = named<QLabel>(QStringLiteral("Label3"), central, QStringLiteral("นาที"));
    minutesLabel->setBuddy(m_minutes);
    auto* time = new QHBoxLayout;
    time->addWidget(m_hours);
    time->addWidget(hoursLabel);
    time->addSpacing(24);
    time->addWidget(m_minutes);
    time->addWidget(minutesLabel);
    time->addStretch(1);

    m_ok = named<QPushButton>(QStringLiteral("Command1"), central, QStringLiteral("ตกลง"));
    m_ok->setDefault(true);
    m_ok->setMinimumWidth(120);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_ok);

    page->addWidget(m_summary);
    page->addWidget(m_frame);
    page->addWidget(heading);
    page->addLayout(time);
    page->addStretch(1);
    page->addLayout(buttons);
    setCentralWidget(central);
    setMinimumWidth(440);

    connect(m_ok, &QPushButton::clicked, this, &ExamSettingsScreen::accept);
    // Return in the minutes field accepts like the OK button, so a time can be typed and confirmed
    // without the mouse.
    connect(m_minutes, &QLineEdit::returnPressed, this, &ExamSettingsScreen::accept);
}

ExamSettingsScreen::~ExamSettingsScreen() = default;

void ExamSettingsScreen::onLoad() {
    // Adds the hours 0 to kExamMaxHours, kExamMaxHours + 1 entries in all; resetControls trims
    // back to this count.
    for (int h = 0; h <= kExamMaxHours; ++h) m_hours->addItem(QString::number(h));
    m_keep->setChecked(true);
}

void ExamSettingsScreen::onActivate() {
    const SharedState& st = *ctx().state;
    // Resetting first clears locked controls or an extra hour entry left by an earlier activation
    // of this screen.
    resetControls();
    m_summary->setText(QStringLiteral("วิชา %1   จำนวน %2 ข้อ").arg(st.exam_subject_code).arg(st.exam_item_count));
    // A controller (non-zero role) only edits; no stored record is read on this path.
    if (st.user_role) {
        m_ok->setText(QStringLiteral("บันทึกเวลา"));
        m_minutes->setFocus();
        m_minutes->selectAll();
        return;
    }
    // The result is stored under the examinee's class level: a class that is no level has nowhere to keep it.
    if (levelIndexFor(st.student_class, st.level_names, -1) < 0) {
        ctx().dialogs->message(this,
                               QStringLiteral("ไม่พบระดับชั้น \"%1\" ในรายชื่อระดับชั้น จึงยังเริ่มสอบไม่ได้ "
                                              "กรุณาติดต่ออาจารย์ผู้ควบคุมการสอบ")
                                   .arg(st.student_class),
                               QString(), Dialogs::Icon::Warning);
        leaveTo(screens::login);
        return;
    }
    // Focus goes to OK only when the stored exam was shown; otherwise this screen has already been
    // unloaded.
    if (showStoredExam()) m_ok->setFocus();
}

void ExamSettingsScreen::resetControls() {
    while (m_hours->count() > kExamMaxHours + 1) m_hours->removeItem(m_hours->count() - 1);
    m_hours->setCurrentIndex(0);
    m_minutes->setText(QStringLiteral("0"));
    m_keep->setChecked(true);
    for (QWidget* w : {static_cast<QWidget*>(m_keep), static_cast<QWidget*>(m_shuffle), static_cast<QWidget*>(m_hours),
                       static_cast<QWidget*>(m_minutes)})
        w->setEnabled(true);
    // With mustExist false, a missing subject gives an empty kind and a read failure gives nullopt
    // after a message; both keep the shuffle option visible, and only "T" hides it.
    const std::optional<QString> kind = examSubjectKind(false);
    m_shuffle->setVisible(!kind || *kind != QLatin1String("T"));
}

// Matches the exact text, so a stored "02" does not match "2" and is appended as its own entry.
void ExamSettingsScreen::selectHours(const QString& hours) {
    int i = m_hours->findText(hours);
    if (i < 0) {  // a stored time outside the list is shown as it was stored
        m_hours->addItem(hours);
        i = m_hours->count() - 1;
    }
    m_hours->setCurrentIndex(i);
}

bool ExamSettingsScreen::showStoredExam() {
    // A read failure, a record for another subject and a record without items each send the
    // examinee back to login, each with its own message.
    auto stored = StoredExamRecord(*ctx().bank).read();
    if (!stored) {
        ctx().dialogs->message(this, stored.message(), QString(), Dialogs::Icon::Critical);
        leaveTo(screens::login);
        return false;
    }
    const StoredExam& exam = stored.value();
    // A record with no subject code passes this check; saveExam stores the code only for subjects
    // answered by choice.
    if (exam.subjectCode && *exam.subjectCode != ctx().state->subject_code) {
        ctx().dialogs->message(this, QStringLiteral("ข้อสอบยังไม่ได้บันทึก กรุณาเลือกวิชาเพื่อบันทึกข้อสอบใหม่"));
        leaveTo(screens::login);
        return false;
    }
    if (exam.items.isEmpty()) {
        ctx().dialogs->message(this, QStringLiteral("ยังไม่มีข้อสอบที่บันทึกไว้ให้ทำ กรุณาแจ้งผู้ควบคุมการสอบให้เลือกและบันทึกข้อสอบก่อน"),
                               QString(), Dialogs::Icon::Information);
        leaveTo(screens::login);
        return false;
    }
    m_ok->setText(QStringLiteral("ตกลง"));
    // Any other stored shuffle value leaves the keep option that resetControls checked.
    if (exam.shuffle == 0) m_keep->setChecked(true);
    if (exam.shuffle == 1) m_shuffle->setChecked(true);
    // Empty stored times keep the reset values of 0 hours and "0" minutes.
    if (!exam.hours.isEmpty()) selectHours(exam.hours);
    if (!exam.minutes.isEmpty()) m_minutes->setText(exam.minutes);
    // Locking the four controls makes the examinee start with the stored settings, which
    // startStoredExam then reads back from these controls.
    for (QWidget* w : {static_cast<QWidget*>(m_keep), static_cast<QWidget*>(m_shuffle), static_cast<QWidget*>(m_hours),
                       static_cast<QWidget*>(m_minutes)})
        w->setEnabled(false);
    return true;
}

// Has three outcomes: a read error gives nullopt after a critical message; an unknown code gives
// nullopt with a warning when mustExist, otherwise an empty kind; a found subject gives its kind
// in upper case.
std::optional<QString> ExamSettingsScreen::examSubjectKind(bool mustExist) {
    const QString& code = ctx().state->exam_subject_code;
    auto found = Subjects(*ctx().bank).byNameCode(code);
    if (!found) {
        ctx().dialogs->message(this, found.message(), QString(), Dialogs::Icon::Critical);
        return std::nullopt;
    }
    if (!found.value()) {
        if (mustExist)
            ctx().dialogs->message(this,
                                   QStringLiteral("ไม่พบวิชา \"%1\" ในรายชื่อวิชา กรุณากลับไปเลือกวิชาที่เมนูหลักอีกครั้ง").arg(code),
                                   QString(), Dialogs::Icon::Warning);
        return mustExist ? std::nullopt : std::optional<QString>(QString());
    }
    return found.value()->subject().kindUpper();
}

void ExamSettingsScreen::accept() {
    // The same role test as in onActivate chooses between saving and starting.
    if (ctx().state->user_role)
        saveExam();
    else
        startStoredExam();
}

void ExamSettingsScreen::saveExam() {
    SharedState& st = *ctx().state;
    // The time is validated before anything is written; on failure the minutes are selected for
    // retyping.
    const auto time = checkExamTime(m_hours->currentText(), m_minutes->text());
    if (!time) {
        ctx().dialogs->message(this, time.message(), QString(), Dialogs::Icon::Warning);
        m_minutes->setFocus();
        m_minutes->selectAll();
        return;
    }
    const std::optional<QString> kind = examSubjectKind(true);
    if (!kind) return;
    const bool byChoice = answeredByChoice(*kind);
    const int shuffle = m_shuffle->isChecked() ? 1 : 0;

    StoredExam exam;
    // exam_items ends with an empty entry after the last number, so only the first exam_item_count
    // entries are stored.
    exam.items = st.exam_items.mid(0, st.exam_item_count);
    exam.hours = time->hoursText();
    exam.minutes = time->minutesText();
    // Shuffle and subject code are stored only for "O" and "T" kinds; a typed-answer exam keeps
    // their defaults in the record.
    if (byChoice) {
        exam.shuffle = shuffle;
        exam.subjectCode = st.subject_code;
    }
    if (Status s = StoredExamRecord(*ctx().bank).write(exam); !s) {
        ctx().dialogs->message(this, s.message(), QString(), Dialogs::Icon::Critical);
        return;
    }
    // The shared state is updated only after the write succeeded, so a failed save leaves the
    // previous values.
    st.shuffle_choices = shuffle;
    st.set_hours = st.exam_hours = exam.hours;
    st.set_minutes = st.exam_minutes = exam.minutes;

    handOver();
}

void ExamSettingsScreen::startStoredExam() {
    SharedState& st = *ctx().state;
    // These controls hold the stored values that showStoredExam locked, so they are copied
    // straight into the shared state.
    st.shuffle_choices = m_shuffle->isChecked() ? 1 : 0;
    st.set_hours = st.exam_hours = m_hours->currentText();
    st.set_minutes = st.exam_minutes = m_minutes->text();
    if (!examSubjectKind(true)) return;  // the subject must still be there
    handOver();
}

void ExamSettingsScreen::handOver() {
    ScreenHost& host = *ctx().host;
    // For a controller, the item selection screen is unloaded before the question paper is shown.
    if (ctx().state->user_role) host.unload(screens::itemSelection);
    host.show(screens::questionPaper);  // it opens the answer sheet of the exam's kind itself
    // This screen is unloaded last, after the next screen has been shown.
    host.unload(formName());
}

void ExamSettingsScreen::leaveTo(const QString& form) {
    // Here the order is unload first, then show.
    ctx().host->unload(formName());
    ctx().host->show(form);
}

}  // namespace velloq
