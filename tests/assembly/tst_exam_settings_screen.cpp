// The exam settings screen driven as a controller and an examinee would, on a fresh store: the screen reads the
// shared state the item selection and the main menu leave, and the stored exam.
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "../authoring/screenshot_check.h"
#include "app_fixture.h"
#include "bank/passwords.h"
#include "bank/stored_exam.h"
#include "delivery/exam_session.h"
#include "store/database.h"
#include "store/delivered_passwords.h"
#include "store/record_set.h"
#include "ui/screen_names.h"

using namespace velloq;
using velloq::test::AppFixture;

namespace {
const QString kChoice = QStringLiteral("ค21101");     // multiple choice
const QString kTrueFalse = QStringLiteral("ว21102");  // true/false
const QString kFillIn = QStringLiteral("ท21101");     // fill-in
const QString kFillIn2 = QStringLiteral("ส21103");    // fill-in as well
// The examinee's refusal when the stored exam belongs to another subject is compared against this
// exact text, so any change to the screen's wording must be repeated here.
const QString kNotStored = QStringLiteral("ข้อสอบยังไม่ได้บันทึก กรุณาเลือกวิชาเพื่อบันทึกข้อสอบใหม่");

// Builds zero-padded three-digit item numbers counting up from first. For example, numbers(3, 11)
// gives "011", "012" and "013", which are the strings the tests expect back from the DOMEN item
// fields and from login.
QStringList numbers(int count, int first = 1) {
    QStringList out;
    for (int i = first; i < first + count; ++i) out << QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0'));
    return out;
}

// The subject numbers of addSubjects(), as the main menu sets them with the subject.
int subjectNo(const QString& code) {
    // Returns 0 for any code that addSubjects() did not register, as for the removed subject in
    // subjectGoneIsRefused. The other results match the first argument of each addSubject call.
    return code == kChoice ? 1 : code == kTrueFalse ? 2 : code == kFillIn ? 3 : code == kFillIn2 ? 4 : 0;
}

// Only level ม.1 is added with addLevel, while kFillIn2 is filed under ม.2. Each subject carries a
// kind letter as its last argument, and the screen decides from that letter whether to offer
// choice shuffling.
void addSubjects(AppFixture& app) {
    app.store.addLevel(QStringLiteral("ม.1"), QStringLiteral("ม.1"));
    app.store.addSubject(1, kChoice, QStringLiteral("ม.1"), QStringLiteral("O"));
    app.store.addSubject(2, kTrueFalse, QStringLiteral("ม.1"), QStringLiteral("T"));
    app.store.addSubject(3, kFillIn, QStringLiteral("ม.1"), QStringLiteral("S"));
    app.store.addSubject(4, kFillIn2, QStringLiteral("ม.2"), QStringLiteral("s"));
}

// What the main menu and the item selection leave before the controller reaches the screen.
Screen* openAsController(AppFixture& app, const QString& subject, const QStringList& items) {
    // The controller's password hash comes from the bank's Passwords record, so read() is expected
    // to succeed on the fresh store.
    app.state.user_role = true;
    app.state.controller_password = Passwords(app.bank).read().value().controllerHash;
    app.state.subject_no = subjectNo(subject);
    // subject_code and exam_subject_code get the same subject, and exam_item_count mirrors
    // items.size(). The screen's label therefore agrees with the items, e.g. "จำนวน 30 ข้อ" for
    // numbers(30).
    app.state.subject_code = app.state.exam_subject_code = subject;
    app.state.exam_items = items;
    app.state.exam_item_count = static_cast<int>(items.size());
    // The screen is shown only after all state is in place, because it reads the shared state as
    // it opens.
    return app.show(screens::examSettings);
}

// What login and the main menu leave before an examinee reaches the screen: an examinee of class ม.1.
Screen* openAsExaminee(AppFixture& app, const QString& subject, const QString& klass = QStringLiteral("ม.1")) {
    // No exam_items are set here. Tests that need them either set them before calling, as
    // examineeSeesTheSavedSettingsReadOnly does, or get them from loginAsExaminee.
    app.state.user_role = false;
    app.state.subject_no = subjectNo(subject);
    app.state.student_class = klass;
    // There are six level-name slots with only the first two filled. An examinee whose class is in
    // none of them, such as "ม.1/3" or an empty class, is sent back to login (see
    // examineeOfNoLevelIsSentBack).
    app.state.level_names = QStringList{QStringLiteral("ม.1"), QStringLiteral("ม.2"), QString(), QString(), QString(),
                                        QString()};
    app.state.subject_code = app.state.exam_subject_code = subject;
    return app.show(screens::examSettings);
}

// Looks up a named widget on the exam settings screen and stops the whole run with qFatal when it
// is absent, so callers dereference the result without checking it.
template <typename T>
T* control(AppFixture& app, const char* name) {
    T* w = app.control<T>(screens::examSettings, QLatin1String(name));
    if (!w) qFatal("control %s missing", name);
    return w;
}

// Selects the hour by its text, then types the minutes. findText gives -1 for an hour the combo
// lacks, which leaves a different current text, so the QCOMPARE reports a mistyped hour.
void setTime(AppFixture& app, const QString& hours, const QString& minutes) {
    auto* combo = control<QComboBox>(app, "Combo3");
    combo->setCurrentIndex(combo->findText(hours));
    QCOMPARE(combo->currentText(), hours);
    auto* box = control<QLineEdit>(app, "Text4");
    // The box is cleared first so the typed minutes replace the screen's initial "0" rather than
    // follow it, giving "30" and not "030".
    box->clear();
    QTest::keyClicks(box, minutes);
}

// Clicks the screen's only button and then settles the fixture, so dialogs, screen changes and
// state writes caused by the click are finished before the caller checks them.
void press(AppFixture& app) {
    QTest::mouseClick(control<QPushButton>(app, "Command1"), Qt::LeftButton);
    AppFixture::settle();
}

// The exam was handed over: the question paper shows it, the settings screen and the item selection are gone.
void inTheExam(AppFixture& app) {
    // Handing over requires both the settings and item selection screens to be unloaded (find
    // returns nothing), not merely hidden.
    QVERIFY(app.host->isVisible(screens::questionPaper));
    QVERIFY(app.ctx.exam);
    QVERIFY(!app.host->find(screens::examSettings));
    QVERIFY(!app.host->find(screens::itemSelection));
}

// The controller leaves the exam tried out: the question paper's close box, with the controller password.
void leaveExam(AppFixture& app) {
    // The answer is queued before close(), so the password prompt raised by closing the question
    // paper receives the delivered controller password. The app then has to land on login.
    app.dialogs.answerPassword(deliveredControllerPassword());
    app.host->find(screens::questionPaper)->close();
    AppFixture::settle();
    QVERIFY(!app.host->find(screens::questionPaper));
    QVERIFY(app.host->isVisible(screens::login));
}

// The `DOMEN` record as stored (the test reads the store, not the bank's reading of it).
std::unique_ptr<RecordSet> domen(AppFixture& app) {
    // Opens the DOMEN table directly, and a failed open aborts the run with the store's message.
    // Tests pair this with countRows to show that a save replaces the single row rather than
    // adding one.
    auto rs = app.db().openTable(QStringLiteral("DOMEN"));
    if (!rs) qFatal("DOMEN: %s", qPrintable(rs.message()));
    return std::move(rs).value();
}

void storeExam(AppFixture& app, const StoredExam& exam) {
    // Plants an exam through StoredExamRecord before the screen opens, and a failing status fails
    // the test with its message.
    const Status s = StoredExamRecord(app.bank).write(exam);
    QVERIFY2(s.isOk(), qPrintable(s.message()));
}

// The items run "001" up to count. The subject, times and shuffle flag are stored as given; these
// tests pass 0 or 1 for the flag.
StoredExam choiceExam(int count, const QString& subject, const QString& hours, const QString& minutes, int shuffle) {
    StoredExam e;
    e.items = numbers(count);
    e.hours = hours;
    e.minutes = minutes;
    e.shuffle = shuffle;
    e.subjectCode = subject;
    return e;
}

// Chooses class ม.1 in the login combo and types the delivered examinee password, with Return
// submitting it. After settling, the main menu must be visible, and by then login has read the
// stored exam into the shared state.
void loginAsExaminee(AppFixture& app) {
    app.show(screens::login);
    app.control<QComboBox>(screens::login, QStringLiteral("Combo2"))->setCurrentText(QStringLiteral("ม.1"));
    auto* password = app.control<QLineEdit>(screens::login, QStringLiteral("Text6"));
    QVERIFY(password);
    password->setFocus();
    QTest::keyClicks(password, deliveredExamineePassword());
    QTest::keyClick(password, Qt::Key_Return);
    AppFixture::settle();
    QVERIFY(app.host->isVisible(screens::mainMenu));
}

// True only when all four setting controls are enabled. readOnly() demands all four disabled, so a
// screen with a mix fails both checks.
bool editable(AppFixture& app) {
    return control<QRadioButton>(app, "Option1")->isEnabled() && control<QRadioButton>(app, "Option2")->isEnabled() &&
           control<QComboBox>(app, "Combo3")->isEnabled() && control<QLineEdit>(app, "Text4")->isEnabled();
}

bool readOnly(AppFixture& app) {
    return !control<QRadioButton>(app, "Option1")->isEnabled() && !control<QRadioButton>(app, "Option2")->isEnabled() &&
           !control<QComboBox>(app, "Combo3")->isEnabled() && !control<QLineEdit>(app, "Text4")->isEnabled();
}
}  // namespace

class TestExamSettingsScreen : public QObject {
    Q_OBJECT

private slots:
    // The controller's screen opens on defaults: hour "0" selected from a list of hours, minutes
    // "0", and the option without shuffling checked.
    void controllerSeesEditableSettings() {
        AppFixture app;
        addSubjects(app);
        Screen* screen = openAsController(app, kChoice, numbers(30));
        QCOMPARE(screen->windowTitle(), QStringLiteral("โปรแกรมคลังข้อสอบ(ตั้งเวลาสอบ)"));
        QCOMPARE(control<QGroupBox>(app, "Frame1")->title(), QStringLiteral("สุ่มตัวเลือก"));
        QCOMPARE(control<QRadioButton>(app, "Option1")->text(), QStringLiteral("ไม่สุ่มตัวเลือก"));
        QCOMPARE(control<QRadioButton>(app, "Option2")->text(), QStringLiteral("สุ่มตัวเลือก"));
        QCOMPARE(control<QLabel>(app, "Label1")->text(), QStringLiteral("กำหนดเวลาในการทำข้อสอบ"));
        QCOMPARE(control<QLabel>(app, "Label2")->text(), QStringLiteral("ชั่วโมง"));
        QCOMPARE(control<QLabel>(app, "Label3")->text(), QStringLiteral("นาที"));
        QCOMPARE(control<QLabel>(app, "Label4")->text(), QStringLiteral("วิชา ค21101   จำนวน 30 ข้อ"));
        QCOMPARE(control<QPushButton>(app, "Command1")->text(), QStringLiteral("บันทึกเวลา"));
        auto* hours = control<QComboBox>(app, "Combo3");
        QStringList entries, expected;
        for (int i = 0; i < hours->count(); ++i) entries << hours->itemText(i);
        // The expected hours are the thirteen strings "0" to "12", in order; an extra, missing or
        // reordered entry fails the comparison.
        for (int h = 0; h <= 12; ++h) expected << QString::number(h);
        QCOMPARE(entries, expected);
        QCOMPARE(hours->currentText(), QStringLiteral("0"));
        QCOMPARE(control<QLineEdit>(app, "Text4")->text(), QStringLiteral("0"));
        QVERIFY(control<QRadioButton>(app, "Option1")->isChecked());
        QVERIFY(control<QRadioButton>(app, "Option2")->isVisible());
        QVERIFY(editable(app));

        setTime(app, QStringLiteral("1"), QStringLiteral("30"));
        QTest::mouseClick(control<QRadioButton>(app, "Option2"), Qt::LeftButton);
        QVERIFY(control<QRadioButton>(app, "Option2")->isChecked());
        // Each listed control must show more than 20 inked pixels in the saved picture, which
        // shows its text was drawn rather than left blank.
        test::saveScreenshot(screen, QStringLiteral("exam_settings_controller"));
        // The picture shows the Thai texts: the heading, both options, the labels and the button carry ink.
        for (const char* part : {"Label1", "Label2", "Label3", "Label4", "Option1", "Option2", "Command1", "Frame1"})
            QVERIFY2(test::inkPixels(control<QWidget>(app, part)) > 20, part);
        VELLOQ_VERIFY_DIALOGS(app.dialogs);
    }

    // Only kind "T", in either case, hides the shuffle option. Every other letter offers it,
    // including "X", which matches no kind that addSubjects uses.
    void shuffleOfferedBySubjectKind_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("offered");
        QTest::newRow("multiple choice") << "O" << true;
        QTest::newRow("true/false") << "T" << false;
        QTest::newRow("true/false, lower case") << "t" << false;
        QTest::newRow("fill-in") << "S" << true;
        QTest::newRow("plain text") << "X" << true;
    }
    void shuffleOfferedBySubjectKind() {
        QFETCH(QString, kind);
        QFETCH(bool, offered);
        AppFixture app;
        // Subject 9 is registered alone, without addSubjects or a level, so the kind letter is the
        // only thing that varies between rows.
        app.store.addSubject(9, QStringLiteral("วิชา9"), QStringLiteral("ม.1"), kind);
        openAsController(app, QStringLiteral("วิชา9"), numbers(5));
        QVERIFY(control<QRadioButton>(app, "Option1")->isVisible());
        QVERIFY(control<QRadioButton>(app, "Option1")->isChecked());
        QCOMPARE(control<QRadioButton>(app, "Option2")->isVisible(), offered);
        VELLOQ_VERIFY_DIALOGS(app.dialogs);
    }

    // 30 items fill positions 0-29; the rest stay Null. The controller is taken into the exam.
    void controllerSavesMultipleChoiceExam() {
        AppFixture app;
        addSubjects(app);
        // numbers(30, 11) gives "011" to "040", so item0 must read "011" and item29 "040". rand11
        // must be 1 because Option2 is clicked before saving.
        openAsController(app, kChoice, numbers(30, 11));
        setTime(app, QStringLiteral("1"), QStringLiteral("30"));
        QTest::mouseClick(control<QRadioButton>(app, "Option2"), Qt::LeftButton);
        press(app);

        QCOMPARE(app.dialogs.messages(), QStringList());
        auto d = domen(app);
        QCOMPARE(d->field(QStringLiteral("item0")).toString(), QStringLiteral("011"));
        QCOMPARE(d->field(QStringLiteral("item29")).toString(), QStringLiteral("040"));
        QVERIFY(!d->field(QStringLiteral("item30")).isValid());
        QVERIFY(!d->field(QStringLiteral("item319")).isValid());
        QCOMPARE(d->field(QStringLiteral("TIMEH100")).toString(), QStringLiteral("1"));
        QCOMPARE(d->field(QStringLiteral("TIMES100")).toString(), QStringLiteral("30"));
        QCOMPARE(d->field(QStringLiteral("rand11")), QVariant(1));
        QCOMPARE(d->field(QStringLiteral("Dsubject")).toString(), kChoice);
        // One row after the first save on a fresh store.
        QCOMPARE(app.db().countRows(QStringLiteral("DOMEN")), 1);

        // The saved settings are also copied into both the set_ and exam_ fields of the shared
        // state, hours and minutes alike, with shuffle_choices 1.
        QCOMPARE(app.state.shuffle_choices, 1);
        QCOMPARE(app.state.set_hours, QStringLiteral("1"));
        QCOMPARE(app.state.exam_hours, QStringLiteral("1"));
        QCOMPARE(app.state.set_minutes, QStringLiteral("30"));
        QCOMPARE(app.state.exam_minutes, QStringLiteral("30"));
        inTheExam(app);
        QCOMPARE(app.ctx.exam->positionCount(), 30);
        VELLOQ_VERIFY_DIALOGS(app.dialogs);
    }

    // A fill-in exam belongs to no subject and keeps no shuffle; an examinee starts it from another fill-in subject.
    void fillInExamLeavesShuffleAndSubjectNull() {
        AppFixture app;
        addSubjects(app);
        // Saving the fill-in subject with 8 items and 0 h 45 min must leave rand11 and Dsubject
        // invalid, and shuffle_choices 0, even though the option is offered for this kind.
        openAsController(app, kFillIn, numbers(8));
        setTime(app, QStringLiteral("0"), QStringLiteral("45"));
        press(app);
        QCOMPARE(app.dialogs.messages(), QStringList());
        inTheExam(app);
        QVERIFY(app.ctx.exam->fillIn());
        auto d = domen(app);
        // Eight items numbered from "001", so the last is item7 = "008" and item8 stays empty.
        QCOMPARE(d->field(QStringLiteral("item7")).toString(), QStringLiteral("008"));
        QVERIFY(!d->field(QStringLiteral("item8")).isValid());
        QCOMPARE(d->field(QStringLiteral("TIMES100")).toString(), QStringLiteral("45"));
        QVERIFY(!d->field(QStringLiteral("rand11")).isValid());
        QVERIFY(!d->field(QStringLiteral("Dsubject")).isValid());
        QCOMPARE(app.state.shuffle_choices, 0);

        leaveExam(app);
        // Dialogs recorded while leaving the exam are cleared, so the examinee part starts with an
        // empty message list.
        app.dialogs.clear();
        loginAsExaminee(app);
        // Login has read the 8 stored items back into exam_items.
        QCOMPARE(app.state.exam_items, numbers(8));
        // The main menu is unloaded and the settings screen opened directly, with the state the
        // menu would leave.
        app.host->unload(screens::mainMenu);
        QCOMPARE(app.state.student_class, QStringLiteral("ม.1"));
        // The examinee picks kFillIn2, not the kFillIn the controller saved. Because the stored
        // exam has no subject, no refusal appears, and the screen shows the stored 0 h 45 min with
        // no shuffle, read-only.
        openAsExaminee(app, kFillIn2);
        QVERIFY2(app.dialogs.messages().isEmpty(), qPrintable(app.dialogs.messages().join(u'\n')));
        QVERIFY(app.host->isVisible(screens::examSettings));
        QCOMPARE(control<QComboBox>(app, "Combo3")->currentText(), QStringLiteral("0"));
        QCOMPARE(control<QLineEdit>(app, "Text4")->text(), QStringLiteral("45"));
        QVERIFY(control<QRadioButton>(app, "Option1")->isChecked());
        QVERIFY(readOnly(app));
        // exam_minutes is cleared before the press, so the check afterwards proves the press
        // refills it from the screen with "45" rather than leaving an older value in place.
        app.state.exam_minutes.clear();
        press(app);
        QCOMPARE(app.state.exam_hours, QStringLiteral("0"));
        QCOMPARE(app.state.exam_minutes, QStringLiteral("45"));
        QCOMPARE(app.state.set_minutes, QStringLiteral("45"));
        QVERIFY(app.dialogs.messages().isEmpty());
        inTheExam(app);
        // The exam runs under the examinee's chosen subject kFillIn2, not the one the controller
        // saved it from.
        QCOMPARE(app.ctx.exam->subject().nameCode, kFillIn2);
        QVERIFY(app.ctx.exam->fillIn());
        VELLOQ_VERIFY_DIALOGS(app.dialogs);
    }

    // Every item of a long exam reaches the store and comes back at the examinee's login.
    void longExamsReadBackAtLogin_data() {
        QTest::addColumn<int>("count");
        QTest::newRow("150 items") << 150;
        // 320 is the largest count that is accepted, since 321 is refused in
        // refusedExamsChangeNothing. That row fills item0 to item319 and has no item320, which is
        // why the check at the end is guarded by count < 320.
        QTest::newRow("320 items, every position") << 320;
    }
    void longExamsReadBackAtLogin() {
        QFETCH(int, count);
        AppFixture app;
        addSubjects(app);
        // Items start at 101. For 150 items they run "101" to "250", so item149 must equal
        // numbers(1, 250), i.e. "250".
        openAsController(app, kChoice, numbers(count, 101));
        setTime(app, QStringLiteral("2"), QStringLiteral("0"));
        press(app);
        QCOMPARE(app.dialogs.messages(), QStringList());
        inTheExam(app);
        QCOMPARE(app.ctx.exam->positionCount(), count);
        leaveExam(app);
        auto d = domen(app);
        QCOMPARE(d->field(QStringLiteral("item%1").arg(count - 1)).toString(), numbers(1, 100 + count).first());
        if (count < 320) QVERIFY(!d->field(QStringLiteral("item%1").arg(count)).isValid());

        // Items, count and hours are cleared so that login must restore them from the store.
        // Minutes would still be "0" from the save.
        app.state.exam_items.clear();
        app.state.exam_item_count = 0;
        app.state.exam_hours.clear();
        loginAsExaminee(app);
        QCOMPARE(app.state.exam_items, numbers(count, 101));
        QCOMPARE(app.state.exam_item_count, count);
        QCOMPARE(app.state.exam_hours, QStringLiteral("2"));
        QCOMPARE(app.state.exam_minutes, QStringLiteral("0"));
        VELLOQ_VERIFY_DIALOGS(app.dialogs);
    }

    // Exams that cannot be stored are refused with a message; the previous exam and the shared state stay.
    void refusedExamsChangeNothing_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("message");
        // 321 is one over the 320 positions, and the message quotes the chosen count. Zero items
        // is refused with its own text.
        QTest::newRow("321 items") << 321
                                   << QStringLiteral("ข้อสอบชุดหนึ่งเก็บได้ไม่เกิน 320 ข้อ (เลือกไว้ 321 ข้อ) จึงยังไม่ได้บันทึก");
        QTest::newRow("no items") << 0
                                  << QStringLiteral("ยังไม่ได้เลือกข้อสอบเลยสักข้อ จึงไม่มีข้อสอบให้ทำ กรุณาเลือกข้อสอบก่อนบันทึก");
    }
    void refusedExamsChangeNothing() {
        QFETCH(int, count);
        QFETCH(QString, message);
        AppFixture app;
        addSubjects(app);
        // The previous exam has 12 true/false items at 3 h 5 min. The sentinel "before" in
        // exam_hours shows the refusal leaves shared state untouched.
        storeExam(app, choiceExam(12, kTrueFalse, QStringLiteral("3"), QStringLiteral("5"), 0));
        app.state.exam_hours = QStringLiteral("before");
        openAsController(app, kChoice, numbers(count));
        setTime(app, QStringLiteral("1"), QStringLiteral("0"));
        press(app);
        QCOMPARE(app.dialogs.messages(), QStringList{message});
        auto stored = StoredExamRecord(app.bank).read();
        // The planted exam must read back whole: same items, subject and hours, still one row.
        QCOMPARE(stored->items, numbers(12));
        QCOMPARE(stored->subjectCode, std::optional<QString>(kTrueFalse));
        QCOMPARE(stored->hours, QStringLiteral("3"));
        QCOMPARE(app.db().countRows(QStringLiteral("DOMEN")), 1);
        QCOMPARE(app.state.exam_hours, QStringLiteral("before"));
        QVERIFY(app.host->isVisible(screens::examSettings));
        VELLOQ_VERIFY_DIALOGS(app.dialogs);
    }

    // The subject was removed (at another station) after it was chosen: nothing is saved under an unknown kind.
    void subjectGoneIsRefused() {
        AppFixture app;
        addSubjects(app);
        // "ลบไปแล้ว" was never registered, so subjectNo gives 0, and Option2 is still shown
        // because the unknown kind is not "T". The refusal comes only on the press, with no DOMEN
        // row written.
        openAsController(app, QStringLiteral("ลบไปแล้ว"), numbers(5));
        QVERIFY(control<QRadioButton>(app, "Option2")->isVisible());
        setTime(app, QStringLiteral("1"), QStringLiteral("0"));
        press(app);
        QCOMPARE(app.dialogs.messages(),
                 QStringList{QStringLiteral("ไม่พบวิชา \"ลบไปแล้ว\" ในรายชื่อวิชา กรุณากลับไปเลือกวิชาที่เมนูหลักอีกครั้ง")});
        QCOMPARE(app.db().countRows(QStringLiteral("DOMEN")), 0);
        QVERIFY(app.state.exam_hours.isEmpty());
        QVERIFY(app.host->isVisible(screens::examSettings));
        VELLOQ_VERIFY_DIALOGS(app.dialogs);
    }

    // The first save stores 40 items with shuffling, the second 10 true/false items without it.
    // Afterwards there is still one row, item10 to item39 from the first exam are empty, and
    // rand11 is 0.
    void savingTwiceKeepsOnlyTheSecondExam() {
        AppFixture app;
        addSubjects(app);
        openAsController(app, kChoice, numbers(40));
        setTime(app, QStringLiteral("1"), QStringLiteral("0"));
        QTest::mouseClick(control<QRadioButton>(app, "Option2"), Qt::LeftButton);
        press(app);
        leaveExam(app);
        // After leaveExam the app is at login. The screen is reopened directly with the new
        // subject and items "201" to "210".
        openAsController(app, kTrueFalse, numbers(10, 201));
        QVERIFY(control<QRadioButton>(app, "Option1")->isChecked());  // the screen starts afresh
        setTime(app, QStringLiteral("0"), QStringLiteral("20"));
        press(app);
        QCOMPARE(app.dialogs.messages(), QStringList());
        inTheExam(app);
        QCOMPARE(app.ctx.exam->positionCount(), 10);
        QCOMPARE(app.db().countRows(QStringLiteral("DOMEN")), 1);
        auto d = domen(app);
        QCOMPARE(d->field(QStringLiteral("item0")).toString(), QStringLiteral("201"));
        QCOMPARE(d->field(QStringLiteral("item9")).toString(), QStringLiteral("210"));
        QVERIFY(!d->field(QStringLiteral("item10")).isValid());
        QVERIFY(!d->field(QStringLiteral("item39")).isValid());
        QCOMPARE(d->field(QStringLiteral("rand11")), QVariant(0));
        QCOMPARE(d->field(QStringLiteral("Dsubject")).toString(), kTrueFalse);
        QCOMPARE(d->field(QStringLiteral("TIMEH100")).toString(), QStringLiteral("0"));
        QCOMPARE(d->field(QStringLiteral("TIMES100")).toString(), QStringLiteral("20"));
        VELLOQ_VERIFY_DIALOGS(app.dialogs);
    }

    // Minutes must be a whole number from 0 to 59. Letters, 75, -1 and an empty box all get the
    // same template quoting the typed text. A total of 0 h 0 min is refused with its own message
    // even though 0 minutes alone is valid.
    void minutesRefused_data() {
        QTest::addColumn<QString>("hours");
        QTest::addColumn<QString>("minutes");
        QTest::addColumn<QString>("message");
        const QString range = QStringLiteral("จำนวนนาที \"%1\" ใช้ไม่ได้ กรุณาใส่นาทีเป็นจำนวนเต็มตั้งแต่ 0 ถึง 59");
        QTest::newRow("letters") << "1" << "abc" << range.arg(QStringLiteral("abc"));
        QTest::newRow("75") << "1" << "75" << range.arg(QStringLiteral("75"));
        QTest::newRow("-1") << "1" << "-1" << range.arg(QStringLiteral("-1"));
        QTest::newRow("empty") << "2" << "" << range.arg(QString());
        QTest::newRow("0 with 0 hours")
            << "0" << "0" << QStringLiteral("เวลาในการทำข้อสอบเป็น 0 ชั่วโมง 0 นาที กรุณากำหนดเวลาให้มากกว่า 0 นาที");
    }
    void minutesRefused() {
        QFETCH(QString, hours);
        QFETCH(QString, minutes);
        QFETCH(QString, message);
        AppFixture app;
        addSubjects(app);
        // The "before" sentinel shows that a refused press does not overwrite exam_minutes.
        app.state.exam_minutes = QStringLiteral("before");
        openAsController(app, kChoice, numbers(5));
        setTime(app, hours, minutes);
        press(app);
        QCOMPARE(app.dialogs.messages(), QStringList{message});
        // Refusals of the typed time are shown as warnings.
        QCOMPARE(app.dialogs.shown().back().icon, Dialogs::Icon::Warning);
        QCOMPARE(app.db().countRows(QStringLiteral("DOMEN")), 0);
        QCOMPARE(app.state.exam_minutes, QStringLiteral("before"));
        QVERIFY(app.host->isVisible(screens::examSettings));
        QCOMPARE(control<QLineEdit>(app, "Text4")->text(), minutes);  // left for correcting
        VELLOQ_VERIFY_DIALOGS(app.dialogs);
    }

    // The store refuses the new record after the old one was deleted: the message of the store, the old exam whole.
    void failedWriteKeepsThePreviousExam() {
        AppFixture app;
        addSubjects(app);
        storeExam(app, choiceExam(12, kTrueFalse, QStringLiteral("3"), QStringLiteral("5"), 0));
        // A SQLite trigger aborts every INSERT into DOMEN with a disk-full error. The save
        // therefore fails at the insert, and the old 12-item exam must still read back, so a
        // delete made before the insert cannot remain.
        QVERIFY(app.db()
                    .exec(QStringLiteral("CREATE TRIGGER refuse_exam BEFORE INSERT ON DOMEN "
                                         "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END"))
                    .isOk());
        openAsController(app, kChoice, numbers(30));
        setTime(app, QStringLiteral("1"), QStringLiteral("10"));
        press(app);
        QCOMPARE(app.dialogs.messages().size(), 1);
        // Only the start of the message is fixed, so whatever text follows it, such as any detail
        // from the store, is not compared.
        QVERIFY2(app.dialogs.lastMessage().startsWith(QStringLiteral("บันทึกไม่ได้ ที่ว่างในดิสก์เต็ม")),
                 qPrintable(app.dialogs.lastMessage()));
        // A failed write is shown with the Critical icon, unlike the Warning used for refused
        // input.
        QCOMPARE(app.dialogs.shown().back().icon, Dialogs::Icon::Critical);
        auto stored = StoredExamRecord(app.bank).read();
        QCOMPARE(stored->items, numbers(12));
        QCOMPARE(stored->subjectCode, std::optional<QString>(kTrueFalse));
        QVERIFY(app.state.exam_hours.isEmpty());
        QVERIFY(app.host->isVisible(screens::examSettings));
        VELLOQ_VERIFY_DIALOGS(app.dialogs);
    }

    // The examinee whose subject is the saved one sees its settings, unchangeable, and starts it.
    void examineeSeesTheSavedSettingsReadOnly() {
        AppFixture app;
        addSubjects(app);
        // The planted exam has 20 items at 2 h 15 min with shuffle 1. The examinee's screen must
        // show those values, Option2 checked, and the button text "ตกลง" instead of the
        // controller's.
        storeExam(app, choiceExam(20, kChoice, QStringLiteral("2"), QStringLiteral("15"), 1));
        app.state.exam_items = numbers(20);  // as login read them
        app.state.exam_item_count = 20;
        Screen* screen = openAsExaminee(app, kChoice);
        QVERIFY(app.dialogs.messages().isEmpty());
        QCOMPARE(control<QPushButton>(app, "Command1")->text(), QStringLiteral("ตกลง"));
        QCOMPARE(control<QComboBox>(app, "Combo3")->currentText(), QStringLiteral("2"));
        QCOMPARE(control<QLineEdit>(app, "Text4")->text(), QStringLiteral("15"));
        QVERIFY(control<QRadioButton>(app, "Option2")->isChecked());
        QVERIFY(control<QRadioButton>(app, "Option2")->isVisible());
        QVERIFY(readOnly(app));
        QCOMPARE(control<QLabel>(app, "Label4")->text(), QStringLiteral("วิชา ค21101   จำนวน 20 ข้อ"));
        test::saveScreenshot(screen, QStringLiteral("exam_settings_examinee"));
        for (const char* part : {"Label1", "Label4", "Option1", "Option2", "Combo3", "Text4", "Command1"})
            QVERIFY2(test::inkPixels(control<QWidget>(app, part)) > 20, part);

        // The controls cannot be changed by the keyboard either.
        QTest::keyClicks(control<QLineEdit>(app, "Text4"), QStringLiteral("9"));
        QCOMPARE(control<QLineEdit>(app, "Text4")->text(), QStringLiteral("15"));

        // For the examinee the press starts the planted exam without writing. The shared state
        // receives the stored settings, and the stored record reads back unchanged.
        press(app);
        QCOMPARE(app.state.shuffle_choices, 1);
        QCOMPARE(app.state.set_hours, QStringLiteral("2"));
        QCOMPARE(app.state.exam_hours, QStringLiteral("2"));
        QCOMPARE(app.state.set_minutes, QStringLiteral("15"));
        QCOMPARE(app.state.exam_minutes, QStringLiteral("15"));
        QCOMPARE(app.dialogs.messages(), QStringList());
        inTheExam(app);
        auto stored = StoredExamRecord(app.bank).read();  // nothing written
        QCOMPARE(stored->items, numbers(20));
        QCOMPARE(stored->hours, QStringLiteral("2"));
        VELLOQ_VERIFY_DIALOGS(app.dialogs);
    }

    // The result would be stored under the examinee's class level: a class that is no level does not start.
    void examineeOfNoLevelIsSentBack_data() {
        QTest::addColumn<QString>("klass");
        // "ม.1/3" is not one of the level names openAsExaminee provides, and an empty class
        // matches none of the filled entries either.
        QTest::newRow("a room typed at login") << QStringLiteral("ม.1/3");
        QTest::newRow("no class") << QString();
    }
    void examineeOfNoLevelIsSentBack() {
        QFETCH(QString, klass);
        AppFixture app;
        addSubjects(app);
        storeExam(app, choiceExam(20, kChoice, QStringLiteral("1"), QStringLiteral("0"), 0));
        openAsExaminee(app, kChoice, klass);
        // The refusal and the return to login are only complete after settling, so the checks
        // follow it.
        AppFixture::settle();
        QCOMPARE(app.dialogs.messages(),
                 QStringList{QStringLiteral("ไม่พบระดับชั้น \"%1\" ในรายชื่อระดับชั้น จึงยังเริ่มสอบไม่ได้ "
                                            "กรุณาติดต่ออาจารย์ผู้ควบคุมการสอบ")
                                 .arg(klass)});
        QCOMPARE(app.dialogs.shown().back().icon, Dialogs::Icon::Warning);
        // The settings screen is unloaded, not hidden, and no exam time reaches the shared state.
        QVERIFY(!app.host->find(screens::examSettings));
        QVERIFY(app.host->isVisible(screens::login));
        QVERIFY(app.state.exam_hours.isEmpty());
        VELLOQ_VERIFY_DIALOGS(app.dialogs);
    }

    // The two ways the examinee's subject can lack a saved exam: an exam stored for the true/false
    // subject while the examinee chose kChoice, or nothing stored at all. Each has its own
    // message.
    void examineeWithoutTheSavedExamIsSentBack_data() {
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QString>("message");
        QTest::newRow("saved for another subject") << true << kNotStored;
        QTest::newRow("nothing saved") << false
                                       << QStringLiteral("ยังไม่มีข้อสอบที่บันทึกไว้ให้ทำ "
                                                         "กรุณาแจ้งผู้ควบคุมการสอบให้เลือกและบันทึกข้อสอบก่อน");
    }
    void examineeWithoutTheSavedExamIsSentBack() {
        QFETCH(bool, stored);
        QFETCH(QString, message);
        AppFixture app;
        addSubjects(app);
        // The planted exam belongs to kTrueFalse, so the examinee choosing kChoice gets
        // kNotStored.
        if (stored) storeExam(app, choiceExam(20, kTrueFalse, QStringLiteral("1"), QStringLiteral("0"), 0));
        openAsExaminee(app, kChoice);
        AppFixture::settle();
        QCOMPARE(app.dialogs.messages(), QStringList{message});
        QVERIFY(!app.host->find(screens::examSettings));
        QVERIFY(app.host->isVisible(screens::login));
        QVERIFY(app.state.exam_hours.isEmpty());
        VELLOQ_VERIFY_DIALOGS(app.dialogs);
    }
};

// QTEST_MAIN creates the application object and runs every private slot, and each _data slot feeds
// the rows of its test. The .moc include supplies the meta-object code for the Q_OBJECT class
// defined in this .cpp file.
QTEST_MAIN(TestExamSettingsScreen)
#include "tst_exam_settings_screen.moc"
