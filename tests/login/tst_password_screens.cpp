// The change-password screen, the examinee access switch and the unlock prompt, driven as a user would.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "app_fixture.h"
#include "bank/login_rules.h"
#include "platform/password_hash.h"
#include "store/database.h"
#include "store/record_set.h"

using namespace velloq;
using velloq::test::AppFixture;

namespace {
// Plain passwords that setPasswords stores only as hashes; the tests type them into screens and
// check stored hashes against them with verifyPassword.
const QString kController = QStringLiteral("kru");
const QString kExaminee = QStringLiteral("nak");

// One snapshot of the password1 row, taken before and after an action so a test can tell which of
// the three stored values changed.
struct StoredPasswords {
    QString controllerHash;
    QString access;
    QString examineeHash;
};

// Reads the current row of password1; if the table cannot be opened or holds no row, it returns a
// default-built snapshot with every field empty instead of failing.
StoredPasswords stored(Database& db) {
    auto rs = db.openTable(QStringLiteral("password1"));
    if (!rs || rs.value()->eof()) return {};
    const RecordSet& p = *rs.value();
    return {p.text(password1::controllerPassword), p.text(password1::accessSwitch),
            p.text(password1::examineePassword)};
}

// Edits the table's current row in place with edit, setField and update, so the fixture must
// already hold a row; a failed QVERIFY here returns only from this helper, and the calling test
// records the failure but keeps running.
void setPasswords(Database& db, const QString& access = QStringLiteral("PASS")) {
    auto rs = db.openTable(QStringLiteral("password1"));
    QVERIFY(rs.isOk());
    QVERIFY(rs.value()->edit().isOk());
    // Both passwords go in hashed, so a screen can accept them only by hashing what is typed,
    // never by a plain string comparison.
    rs.value()->setField(password1::controllerPassword, hashPassword(kController));
    rs.value()->setField(password1::examineePassword, hashPassword(kExaminee));
    rs.value()->setField(password1::accessSwitch, access);
    QVERIFY(rs.value()->update().isOk());
}

// Select-all plus Backspace empties whatever the box held, for example the single space a reopened
// change screen leaves in it, so the typed text replaces rather than appends; an empty text leaves
// the box empty.
void type(QLineEdit* box, const QString& text) {
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, text);
}

// Accepts any QAbstractButton, so it presses push buttons and radio buttons alike; a missing
// control fails with its name, and settle runs after each click before the caller checks messages,
// screens or the store.
void click(AppFixture& app, const QString& form, const QString& name) {
    auto* button = app.control<QAbstractButton>(form, name);
    QVERIFY2(button, qPrintable(name));
    QTest::mouseClick(button, Qt::LeftButton);
    AppFixture::settle();
}

// Opens the change-password screen the way a user does: from the login screen's menu.
Screen* openFromLogin(AppFixture& app) {
    // Form15 is the login screen; its menu action is found by object name, and a null return lets
    // each caller QVERIFY the result instead of crashing.
    Screen* login = app.show(QStringLiteral("Form15"));
    QAction* change = login->findChild<QAction*>(QStringLiteral("mchangepass"));
    if (!change) return nullptr;
    change->trigger();
    // Triggering the action gives back no screen, so the change screen Form24 is looked up through
    // the host afterwards.
    return app.host->find(QStringLiteral("Form24"));
}

// A selection screen that offers the unlock hook, counting the calls.
class LockedSelection : public Screen {
    Q_OBJECT

public:
    // unlockPrompt registers this class under Form1, so the unlock prompt opened over it meets
    // this counting screen in place of the real selection screen.
    explicit LockedSelection(AppContext& c) : Screen(c, QStringLiteral("Form1")) {}
    // Q_INVOKABLE makes the method reachable through Qt's meta-object system by name; each call
    // adds one to the counter.
    Q_INVOKABLE void unlockButtons() { ++unlocked; }
    int unlocked = 0;
};
}  // namespace

class TestPasswordScreens : public QObject {
    Q_OBJECT

private slots:
    // Each row gives the mode, the four typed values, the single message expected and whether a
    // hash should change. The rows fix the order of checks: controller password in examinee mode,
    // then the old password, then blank new values, then the repeat. For example, old "x" with new
    // " " gives wrongOld rather than noNew, and new "" with repeat "abc1" gives noNew rather than
    // mismatch.
    void changePassword_data() {
        QTest::addColumn<QString>("mode");  // "controller" or "examinee"
        QTest::addColumn<QString>("controllerTyped");
        QTest::addColumn<QString>("oldTyped");
        QTest::addColumn<QString>("newTyped");
        QTest::addColumn<QString>("repeatTyped");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("changes");
        const QString wrongOld = QStringLiteral("รหัสผ่านเดิมไม่ถูกต้อง ไม่สามารถเปลี่ยนได้");
        const QString noNew = QStringLiteral("รหัสผ่านใหม่ไม่ได้ใส่");
        const QString mismatch = QStringLiteral("การยืนยัน Password ใหม่ ไม่ถูกต้อง");
        const QString wrongController = QStringLiteral("รหัสผ่านผู้ควบคุมไม่ถูกต้อง");
        const QString done = QStringLiteral("โปรแกรมรับ --รหัสผ่านใหม่-- เรียบร้อยแล้ว");
        // Controller mode.
        QTest::newRow("controller: changed") << "controller" << "" << "kru" << "abc1" << "abc1" << done << true;
        QTest::newRow("controller: wrong old") << "controller" << "" << "kru2" << "abc1" << "abc1" << wrongOld << false;
        // The examinee's own password is refused as the controller's old one, so controller mode
        // checks only against the controller hash.
        QTest::newRow("controller: examinee's as old") << "controller" << "" << "nak" << "abc1" << "abc1" << wrongOld
                                                       << false;
        QTest::newRow("controller: wrong old checked before blanks") << "controller" << "" << "x" << " " << " "
                                                                     << wrongOld << false;
        // A single space counts as no new password, whether it is in the new box or only in the
        // repeat box.
        QTest::newRow("controller: new a single space") << "controller" << "" << "kru" << " " << "abc1" << noNew
                                                        << false;
        QTest::newRow("controller: repeat a single space") << "controller" << "" << "kru" << "abc1" << " " << noNew
                                                           << false;
        QTest::newRow("controller: new empty") << "controller" << "" << "kru" << "" << "" << noNew << false;
        QTest::newRow("controller: blanks checked before mismatch") << "controller" << "" << "kru" << "" << "abc1"
                                                                    << noNew << false;
        QTest::newRow("controller: repeat differs") << "controller" << "" << "kru" << "abc1" << "abc2" << mismatch
                                                    << false;
        // Examinee mode: the controller password comes first.
        QTest::newRow("examinee: changed") << "examinee" << "kru" << "nak" << "new9" << "new9" << done << true;
        // In examinee mode a correct old password is not enough; an empty controller box is
        // refused first.
        QTest::newRow("examinee: no controller password") << "examinee" << "" << "nak" << "new9" << "new9"
                                                          << wrongController << false;
        QTest::newRow("examinee: wrong controller before wrong old") << "examinee" << "kru2" << "bad" << "new9"
                                                                     << "new9" << wrongController << false;
        // Typing the controller's password as the examinee's old one is refused, so each mode
        // checks its own hash.
        QTest::newRow("examinee: wrong old") << "examinee" << "kru" << "kru" << "new9" << "new9" << wrongOld << false;
        QTest::newRow("examinee: new a single space") << "examinee" << "kru" << "nak" << " " << " " << noNew << false;
        QTest::newRow("examinee: new empty") << "examinee" << "kru" << "nak" << "" << "new9" << noNew << false;
        QTest::newRow("examinee: repeat differs") << "examinee" << "kru" << "nak" << "new9" << "new8" << mismatch
                                                  << false;
    }
    void changePassword() {
        QFETCH(QString, mode);
        QFETCH(QString, controllerTyped);
        QFETCH(QString, oldTyped);
        QFETCH(QString, newTyped);
        QFETCH(QString, repeatTyped);
        QFETCH(QString, message);
        QFETCH(bool, changes);
        AppFixture app;
        setPasswords(app.db());
        // Snapshot taken after seeding, so every later comparison is against the hashes of
        // kController and kExaminee.
        const StoredPasswords before = stored(app.db());
        Screen* screen = openFromLogin(app);
        QVERIFY(screen);
        QVERIFY(screen->isVisible());
        const QString form = QStringLiteral("Form24");
        const bool examinee = mode == QLatin1String("examinee");
        // Option1 switches the screen to examinee mode; the controller box Text4 must be visible
        // exactly in that mode.
        if (examinee) click(app, form, QStringLiteral("Option1"));
        auto* controllerBox = app.control<QLineEdit>(form, QStringLiteral("Text4"));
        QCOMPARE(controllerBox->isVisible(), examinee);
        if (examinee) type(controllerBox, controllerTyped);
        type(app.control<QLineEdit>(form, QStringLiteral("Text1")), oldTyped);
        type(app.control<QLineEdit>(form, QStringLiteral("Text2")), newTyped);
        type(app.control<QLineEdit>(form, QStringLiteral("Text3")), repeatTyped);
        // Command1 submits the form; every outcome shows exactly one message, checked on the next
        // line.
        click(app, form, QStringLiteral("Command1"));

        QCOMPARE(app.dialogs.messages(), QStringList{message});
        const StoredPasswords after = stored(app.db());
        // Neither mode may touch the access switch.
        QCOMPARE(after.access, before.access);
        if (!changes) {
            QCOMPARE(after.controllerHash, before.controllerHash);
            QCOMPARE(after.examineeHash, before.examineeHash);
            // On a refusal both hashes stay as they were and the screen stays open for another
            // try.
            QVERIFY(app.host->isVisible(form));  // a refusal leaves the screen open
        } else {
            // On success the screen is gone from the host, and only the chosen role's hash differs
            // from before.
            QVERIFY(!app.host->find(form));
            const QString& changedHash = examinee ? after.examineeHash : after.controllerHash;
            const QString& keptHash = examinee ? after.controllerHash : after.examineeHash;
            QCOMPARE(keptHash, examinee ? before.controllerHash : before.examineeHash);
            // The stored value must be a hash of the new password, and must no longer accept the
            // password it replaced.
            QVERIFY(changedHash != newTyped);  // never in the clear
            QVERIFY(verifyPassword(newTyped, changedHash));
            QVERIFY(!verifyPassword(examinee ? kExaminee : kController, changedHash));
            // Login goes by the new password from now on.
            const LoginVerdict verdict = judgeLogin(newTyped, after.access, after.controllerHash, after.examineeHash);
            QCOMPARE(verdict, examinee ? LoginVerdict::Examinee : LoginVerdict::Controller);
        }
        VELLOQ_VERIFY_DIALOGS(app.dialogs);
    }

    // Controller mode, Option2, is the default, with Label4 hidden; Option1 shows Label4 and swaps
    // the three labels to the examinee wording, and Option2 hides Text4 again.
    void modesShowTheirLabels() {
        AppFixture app;
        Screen* screen = openFromLogin(app);
        QVERIFY(screen);
        const QString form = QStringLiteral("Form24");
        // The comparison is exact, so the trailing space in the title is part of what is checked.
        QCOMPARE(screen->windowTitle(), QStringLiteral("เปลี่ยน Password "));
        QVERIFY(app.control<QRadioButton>(form, QStringLiteral("Option2"))->isChecked());
        QVERIFY(!app.control<QLabel>(form, QStringLiteral("Label4"))->isVisible());
        QCOMPARE(app.control<QLabel>(form, QStringLiteral("Label1"))->text(), QStringLiteral("รหัสผ่านเดิมของผู้ควบคุม"));
        QCOMPARE(app.control<QLabel>(form, QStringLiteral("Label2"))->text(),
                 QStringLiteral("รหัสผ่านใหม่ของของผู้ควบคุม"));
        QCOMPARE(app.control<QLabel>(form, QStringLiteral("Label3"))->text(),
                 QStringLiteral("ใส่รหัสผ่านใหม่อีกครั้งของของผู้ควบคุม"));
        // All four boxes, including the hidden Text4, must mask their input.
        for (const char* box : {"Text1", "Text2", "Text3", "Text4"})
            QCOMPARE(app.control<QLineEdit>(form, QLatin1String(box))->echoMode(), QLineEdit::Password);
        click(app, form, QStringLiteral("Option1"));
        QVERIFY(app.control<QLabel>(form, QStringLiteral("Label4"))->isVisible());
        QCOMPARE(app.control<QLabel>(form, QStringLiteral("Label4"))->text(), QStringLiteral("รหัสผ่านผู้ควบคุม"));
        QCOMPARE(app.control<QLabel>(form, QStringLiteral("Label1"))->text(),
                 QStringLiteral("รหัสผ่านเดิมของผู้ทำข้อสอบ"));
        QCOMPARE(app.control<QLabel>(form, QStringLiteral("Label2"))->text(), QStringLiteral("รหัสผ่านใหม่ของผู้ทำข้อสอบ"));
        QCOMPARE(app.control<QLabel>(form, QStringLiteral("Label3"))->text(),
                 QStringLiteral("ใส่รหัสผ่านใหม่อีกครั้งของผู้ทำข้อสอบ"));
        // tst_manual collects the names written as literals in saveScreenshot calls, and a manual
        // page may show only those screenshots.
        test::saveScreenshot(screen, QStringLiteral("change_password_examinee"));
        click(app, form, QStringLiteral("Option2"));
        QVERIFY(!app.control<QLineEdit>(form, QStringLiteral("Text4"))->isVisible());
        VELLOQ_VERIFY_DIALOGS(app.dialogs);
    }

    // Cancel, Command2, closes the screen without a message or a store change; on reopening, the
    // screen puts a single space in each box, and pressing OK with only the old password retyped
    // then gives the no-new-password message.
    void cancelLeavesSingleSpaces() {
        AppFixture app;
        setPasswords(app.db());
        const StoredPasswords before = stored(app.db());
        QVERIFY(openFromLogin(app));
        const QString form = QStringLiteral("Form24");
        type(app.control<QLineEdit>(form, QStringLiteral("Text1")), kController);
        type(app.control<QLineEdit>(form, QStringLiteral("Text2")), QStringLiteral("abc1"));
        type(app.control<QLineEdit>(form, QStringLiteral("Text3")), QStringLiteral("abc1"));
        click(app, form, QStringLiteral("Command2"));
        // The screen is checked as hidden here rather than removed, and the same menu action below
        // shows it again.
        QVERIFY(!app.host->isVisible(form));
        QCOMPARE(stored(app.db()).controllerHash, before.controllerHash);
        QVERIFY(app.dialogs.messages().isEmpty());

        // Reopened: each box holds a single space.
        app.host->find(QStringLiteral("Form15"))->findChild<QAction*>(QStringLiteral("mchangepass"))->trigger();
        QVERIFY(app.host->isVisible(form));
        for (const char* box : {"Text1", "Text2", "Text3"})
            QCOMPARE(app.control<QLineEdit>(form, QLatin1String(box))->text(), QStringLiteral(" "));
        // With the old password right, the spaces count as no new password.
        type(app.control<QLineEdit>(form, QStringLiteral("Text1")), kController);
        click(app, form, QStringLiteral("Command1"));
        QCOMPARE(app.dialogs.messages(), QStringList{QStringLiteral("รหัสผ่านใหม่ไม่ได้ใส่")});
        QCOMPARE(stored(app.db()).controllerHash, before.controllerHash);
        VELLOQ_VERIFY_DIALOGS(app.dialogs);
    }

    // Rows give the stored start value and what the screen must show for it: red state text for
    // "PASS", black for "NOPASS", and a caption naming the opposite action.
    void accessSwitchTwiceReturns_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("stateText");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QColor>("color");
        QTest::newRow("open") << "PASS" << "รหัสผ่านถูกเปิด" << "ปิดรหัสผ่าน" << QColor(Qt::red);
        QTest::newRow("closed") << "NOPASS" << "รหัสผ่านถูกปิด" << "เปิดรหัสผ่าน" << QColor(Qt::black);
    }
    void accessSwitchTwiceReturns() {
        QFETCH(QString, start);
        QFETCH(QString, stateText);
        QFETCH(QString, caption);
        QFETCH(QColor, color);
        AppFixture app;
        setPasswords(app.db(), start);
        // user_role true opens the controller menu; accessSwitchIsForControllersOnly covers false.
        app.state.user_role = true;
        Screen* menu = app.show(QStringLiteral("Form12"));
        QAction* access = menu->findChild<QAction*>(QStringLiteral("maccess"));
        QVERIFY2(access, "the main menu offers the access switch");
        access->trigger();
        Screen* screen = app.host->find(QStringLiteral("Form38"));
        QVERIFY(screen && screen->isVisible());
        QCOMPARE(screen->windowTitle(), QStringLiteral("โปรแกรมคลังข้อสอบ"));
        const QString form = QStringLiteral("Form38");
        auto* state = app.control<QLineEdit>(form, QStringLiteral("Text2"));
        auto* button = app.control<QPushButton>(form, QStringLiteral("Command1"));
        QCOMPARE(state->text(), stateText);
        // The colour is read from the palette's Text role of the state box.
        QCOMPARE(state->palette().color(QPalette::Text), color);
        QCOMPARE(button->text(), caption);
        // toLower gives the saved names access_switch_pass and access_switch_nopass.
        test::saveScreenshot(screen, QStringLiteral("access_switch_") + start.toLower());

        const bool open = start == QLatin1String("PASS");
        click(app, form, QStringLiteral("Command1"));
        // One click flips the stored value between "PASS" and "NOPASS" and updates the state text
        // and its colour; a second click restores the start value.
        QCOMPARE(stored(app.db()).access, open ? QStringLiteral("NOPASS") : QStringLiteral("PASS"));
        QCOMPARE(state->text(), open ? QStringLiteral("รหัสผ่านถูกปิด") : QStringLiteral("รหัสผ่านถูกเปิด"));
        QCOMPARE(state->palette().color(QPalette::Text), open ? QColor(Qt::black) : QColor(Qt::red));
        QCOMPARE(button->text(), caption);  // the caption is not changed by switching
        click(app, form, QStringLiteral("Command1"));
        QCOMPARE(stored(app.db()).access, start);
        QCOMPARE(state->text(), stateText);

        // Command4 closes the switch screen and leaves the main menu Form12 showing.
        click(app, form, QStringLiteral("Command4"));
        QVERIFY(!app.host->find(form));
        QVERIFY(app.host->isVisible(QStringLiteral("Form12")));
        VELLOQ_VERIFY_DIALOGS(app.dialogs);
    }

    // With user_role false the access action still triggers but opens no Form38.
    void accessSwitchIsForControllersOnly() {
        AppFixture app;
        app.state.user_role = false;
        Screen* menu = app.show(QStringLiteral("Form12"));
        menu->findChild<QAction*>(QStringLiteral("maccess"))->trigger();
        QVERIFY(!app.host->find(QStringLiteral("Form38")));
    }

    // "kru " with a trailing space is refused, so the prompt does not trim input; the last row
    // checks that a right password unlocks nothing when the opener is not the selection screen.
    void unlockPrompt_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("selectionLoaded");
        QTest::addColumn<int>("unlocked");
        QTest::newRow("right password") << "kru" << true << 1;
        QTest::newRow("wrong password") << "kru " << true << 0;
        QTest::newRow("examinee password") << "nak" << true << 0;
        QTest::newRow("empty") << "" << true << 0;
        QTest::newRow("right, no selection screen") << "kru" << false << 0;
    }
    void unlockPrompt() {
        QFETCH(QString, typed);
        QFETCH(bool, selectionLoaded);
        QFETCH(int, unlocked);
        AppFixture app;
        setPasswords(app.db());
        // The controller hash is placed in the app state as well as the table, so the prompt has
        // it at hand when checking.
        app.state.controller_password = stored(app.db()).controllerHash;
        // Registered before show, so building Form1 yields the counting LockedSelection.
        app.host->registerScreen(QStringLiteral("Form1"), [](AppContext& c) { return new LockedSelection(c); });
        // With selectionLoaded false the opener is the login screen Form15, which has no
        // unlockButtons.
        Screen* opener = selectionLoaded ? app.show(QStringLiteral("Form1")) : app.show(QStringLiteral("Form15"));
        // The prompt Form39 is shown over the opener, which is the screen it can act on.
        Screen* prompt = app.host->showOver(QStringLiteral("Form39"), opener);
        QCOMPARE(prompt->windowTitle(), QStringLiteral("โปรแกรมคลังข้อสอบ"));
        auto* box = app.control<QLineEdit>(QStringLiteral("Form39"), QStringLiteral("Text1"));
        QCOMPARE(box->echoMode(), QLineEdit::Password);
        type(box, typed);
        click(app, QStringLiteral("Form39"), QStringLiteral("Command2"));
        QVERIFY(!app.host->find(QStringLiteral("Form39")));  // closed in every case
        // The count is 1 only for the right controller password with the selection screen loaded.
        if (selectionLoaded) QCOMPARE(app.host->findAs<LockedSelection>(QStringLiteral("Form1"))->unlocked, unlocked);
        QVERIFY(app.dialogs.shown().empty());  // never a message
    }
};

// QTEST_MAIN supplies main and the application object the widgets need; the .moc include is needed
// because this file defines its own Q_OBJECT classes.
QTEST_MAIN(TestPasswordScreens)
#include "tst_password_screens.moc"
