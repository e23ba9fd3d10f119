// The intro and login screens driven as a user would, on a fresh store.
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>

#include "app_fixture.h"
#include "platform/password_hash.h"
#include "store/database.h"
#include "store/delivered_passwords.h"
#include "store/record_set.h"

using namespace velloq;
using velloq::test::AppFixture;

namespace {
// Writes into the current row of password1. Both passwords are stored as hashes, so login must
// hash what is typed before comparing; the access switch is stored as given. The tests use PASS,
// and NOPASS, which turns examinee logins away while the controller still gets in.
void setPasswords(Database& db, const QString& controller, const QString& examinee, const QString& access) {
    auto rs = db.openTable(QStringLiteral("password1"));
    QVERIFY(rs.isOk());
    QVERIFY(rs.value()->edit().isOk());
    rs.value()->setField(password1::controllerPassword, hashPassword(controller));
    rs.value()->setField(password1::examineePassword, hashPassword(examinee));
    rs.value()->setField(password1::accessSwitch, access);
    QVERIFY(rs.value()->update().isOk());
}

// Clears the box, enters the text, then presses Return, which is what makes the screen act on it.
// An empty text just sends Return on an empty box.
void typeAndEnter(QLineEdit* box, const QString& text) {
    box->setFocus();
    box->clear();
    bool ascii = true;
    // Any character at or above 128, as every Thai letter is, makes the whole text be inserted at
    // once instead of typed key by key.
    for (QChar c : text) ascii = ascii && c.unicode() < 128;
    if (ascii)
        QTest::keyClicks(box, text);
    else
        box->insert(text);  // the test keyboard types only ASCII
    QTest::keyClick(box, Qt::Key_Return);
}
}  // namespace

class TestLoginScreen : public QObject {
    Q_OBJECT

private slots:
    void introShowsTextAndDeliveredPasswordsWhileInForce() {
        AppFixture app;
        Screen* intro = app.show(QStringLiteral("Form42"));
        // The window title is compared including its trailing space.
        QCOMPARE(intro->windowTitle(), QStringLiteral("โปรแกรมคลังข้อสอบ "));
        auto* box = app.control<QTextEdit>(QStringLiteral("Form42"), QStringLiteral("RichTextBox1"));
        QVERIFY(box);
        const QString text = box->toPlainText();
        QVERIFY(text.contains(QStringLiteral("20. มีระบบรักษาความปลอดภัยของข้อสอบโดยวิธีการเข้ารหัสแฟ้มข้อมูล")));
        // A row of 51 asterisks must be part of the intro text.
        QVERIFY(text.contains(QString(51, u'*')));
        QVERIFY(text.contains(deliveredControllerPassword()));
        QVERIFY(text.contains(deliveredExamineePassword()));
        test::saveScreenshot(intro, QStringLiteral("intro"));

        // Only the controller password is changed before the screen is reactivated, which rebuilds
        // the text. Afterwards the controller's delivered password no longer follows the
        // separator, while the examinee's, still the stored one, does.
        setPasswords(app.db(), QStringLiteral("changed"), deliveredExamineePassword(), QStringLiteral("PASS"));
        intro->onActivate();
        QVERIFY(!box->toPlainText().contains(QStringLiteral(" คือ ") + deliveredControllerPassword()));
        QVERIFY(box->toPlainText().contains(QStringLiteral(" คือ ") + deliveredExamineePassword()));

        // Command1 moves on to the login screen (Form15) and removes the intro from the host.
        QTest::mouseClick(app.control<QPushButton>(QStringLiteral("Form42"), QStringLiteral("Command1")),
                          Qt::LeftButton);
        QVERIFY(app.host->isVisible(QStringLiteral("Form15")));
        QVERIFY(!app.host->find(QStringLiteral("Form42")));
    }

    void passwords_data() {
        QTest::addColumn<QString>("controller");
        QTest::addColumn<QString>("examinee");
        QTest::addColumn<QString>("access");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("outcome");  // controller, examinee, wrong, ignored
        QTest::newRow("controller") << "kru" << "nak" << "PASS" << "kru" << "controller";
        QTest::newRow("examinee") << "kru" << "nak" << "PASS" << "nak" << "examinee";
        QTest::newRow("wrong") << "kru" << "nak" << "PASS" << "xyz" << "wrong";
        // An empty typed password is treated the same as a wrong one.
        QTest::newRow("empty") << "kru" << "nak" << "PASS" << "" << "wrong";
        // Under NOPASS the examinee's password is turned away silently, with no message, while the
        // controller is still admitted.
        QTest::newRow("closed: examinee ignored") << "kru" << "nak" << "NOPASS" << "nak" << "ignored";
        QTest::newRow("closed: controller admitted") << "kru" << "nak" << "NOPASS" << "kru" << "controller";
        // When both passwords are the same, a match counts as an examinee login.
        QTest::newRow("equal passwords: examinee wins") << "same" << "same" << "PASS" << "same" << "examinee";
        QTest::newRow("thai password") << "ครู" << "นักเรียน" << "PASS" << "ครู" << "controller";
    }
    void passwords() {
        QFETCH(QString, controller);
        QFETCH(QString, examinee);
        QFETCH(QString, access);
        QFETCH(QString, typed);
        QFETCH(QString, outcome);
        AppFixture app;
        setPasswords(app.db(), controller, examinee, access);
        // user_role is true for the controller. Starting from the opposite of the expected role
        // means the checks below pass only if login actually sets it.
        app.state.user_role = outcome == QLatin1String("examinee");  // the opposite of what login must set
        app.show(QStringLiteral("Form15"));
        auto* pw = app.control<QLineEdit>(QStringLiteral("Form15"), QStringLiteral("Text6"));
        // The password box must hide what is typed.
        QCOMPARE(pw->echoMode(), QLineEdit::Password);
        typeAndEnter(pw, typed);
        AppFixture::settle();
        if (outcome == QLatin1String("wrong")) {
            // A wrong password shows one message, keeps the login screen and empties the box for
            // another try.
            QCOMPARE(app.dialogs.messages(), QStringList{QStringLiteral("ป้อนPASSWORDไม่ถูกต้องกรุณาป้อนใหม่")});
            QVERIFY(app.host->isVisible(QStringLiteral("Form15")));
            QCOMPARE(pw->text(), QString());
        } else if (outcome == QLatin1String("ignored")) {
            // An ignored password shows nothing and opens no main menu.
            QVERIFY(app.dialogs.messages().isEmpty());
            QVERIFY(app.host->isVisible(QStringLiteral("Form15")));
            QVERIFY(!app.host->find(QStringLiteral("Form12")));
        } else {
            // A good login opens the main menu (Form12), closes the login screen and sets the
            // role. The controller's stored hash is kept in state even when the examinee is the
            // one who logs in.
            QVERIFY(app.dialogs.messages().isEmpty());
            QVERIFY(app.host->isVisible(QStringLiteral("Form12")));
            QVERIFY(!app.host->find(QStringLiteral("Form15")));
            QCOMPARE(app.state.user_role, outcome == QLatin1String("controller"));
            QVERIFY(verifyPassword(controller, app.state.controller_password));
        }
        VELLOQ_VERIFY_DIALOGS(app.dialogs);
    }

    void identityLevelAndNumber_data() {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("room");
        QTest::addColumn<int>("startIndex");
        QTest::addColumn<QString>("expectedNumber");
        QTest::addColumn<int>("expectedIndex");
        // The class text is matched against the level names, not against the level that class
        // belongs to. "ม.3" equals level_names[2], so the index becomes 2. "ม.2/1" matches
        // nothing, so start index 3 is kept even though its level is ม.2. An empty number becomes
        // "0".
        QTest::newRow("empty number gives 0") << "" << "ม.2" << 0 << "0" << 1;
        QTest::newRow("number kept") << "17" << "ม.3" << 0 << "17" << 2;
        QTest::newRow("first level") << "5" << "ม.1" << 4 << "5" << 0;
        QTest::newRow("unknown class keeps index") << "5" << "ม.2/1" << 3 << "5" << 3;
        // Three levels leave three slots of the six empty: an empty class text matches none of them (results
        // would otherwise go to the sixth level's table).
        QTest::newRow("empty class keeps index") << "5"
                                                 << "" << 2 << "5" << 2;
        QTest::newRow("empty class keeps index 0") << ""
                                                   << "" << 0 << "0" << 0;
        QTest::newRow("blank class matches nothing") << "5"
                                                     << " " << 1 << "5" << 1;
    }
    void identityLevelAndNumber() {
        QFETCH(QString, number);
        QFETCH(QString, room);
        QFETCH(int, startIndex);
        QFETCH(QString, expectedNumber);
        QFETCH(int, expectedIndex);
        AppFixture app;
        // Four classes over three levels: the level list holds each level once, as ม.1, ม.2, ม.3,
        // and the remaining slots are empty.
        app.store.addLevel(QStringLiteral("ม.2/1"), QStringLiteral("ม.2"));
        app.store.addLevel(QStringLiteral("ม.1"), QStringLiteral("ม.1"));
        app.store.addLevel(QStringLiteral("ม.2"), QStringLiteral("ม.2"));
        app.store.addLevel(QStringLiteral("ม.3"), QStringLiteral("ม.3"));
        // The starting index is what a class text that matches no level leaves in place.
        app.state.level_index = startIndex;
        app.show(QStringLiteral("Form15"));
        QCOMPARE(app.state.level_names.mid(0, 4),
                 (QStringList{QStringLiteral("ม.1"), QStringLiteral("ม.2"), QStringLiteral("ม.3"), QString()}));
        // Return in the code box runs the roster lookup first. Code 6401 has no roster row, so the
        // boxes set afterwards are what login reads.
        typeAndEnter(app.control<QLineEdit>(QStringLiteral("Form15"), QStringLiteral("Text1")), QStringLiteral("6401"));
        app.control<QLineEdit>(QStringLiteral("Form15"), QStringLiteral("Text3"))->setText(QStringLiteral("สมชาย ใจดี"));
        app.control<QLineEdit>(QStringLiteral("Form15"), QStringLiteral("Text5"))->setText(number);
        app.control<QComboBox>(QStringLiteral("Form15"), QStringLiteral("Combo2"))->setCurrentText(room);
        // Return in the password box logs in with the delivered controller password and copies the
        // identity boxes into state.
        typeAndEnter(app.control<QLineEdit>(QStringLiteral("Form15"), QStringLiteral("Text6")),
                     deliveredControllerPassword());
        QCOMPARE(app.state.student_code, QStringLiteral("6401"));
        // The title is the title box's first entry, which the test never changes.
        QCOMPARE(app.state.student_title, QStringLiteral("นาย"));
        QCOMPARE(app.state.student_name, QStringLiteral("สมชาย ใจดี"));
        QCOMPARE(app.state.student_class, room);
        QCOMPARE(app.state.student_number, expectedNumber);
        QCOMPARE(app.state.level_index, expectedIndex);
        VELLOQ_VERIFY_DIALOGS(app.dialogs);
    }

    void rosterLookupFillsTheBoxes() {
        AppFixture app;
        // The roster code holds a quote and a hyphen, and the lookup on Return must still find its
        // row.
        app.store.addStudent(QStringLiteral("O'Neil-1"), QStringLiteral("ด.ญ."), QStringLiteral("มาลี มีสุข"),
                             QStringLiteral("12"), QStringLiteral("ม.1/2"));
        app.show(QStringLiteral("Form15"));
        typeAndEnter(app.control<QLineEdit>(QStringLiteral("Form15"), QStringLiteral("Text1")),
                     QStringLiteral("O'Neil-1"));
        // A successful lookup fills the title, name, number and class boxes from the roster row.
        QCOMPARE(app.control<QComboBox>(QStringLiteral("Form15"), QStringLiteral("Combo1"))->currentText(),
                 QStringLiteral("ด.ญ."));
        QCOMPARE(app.control<QLineEdit>(QStringLiteral("Form15"), QStringLiteral("Text3"))->text(),
                 QStringLiteral("มาลี มีสุข"));
        QCOMPARE(app.control<QLineEdit>(QStringLiteral("Form15"), QStringLiteral("Text5"))->text(), QStringLiteral("12"));
        QCOMPARE(app.control<QComboBox>(QStringLiteral("Form15"), QStringLiteral("Combo2"))->currentText(),
                 QStringLiteral("ม.1/2"));
        // An unknown code changes nothing.
        typeAndEnter(app.control<QLineEdit>(QStringLiteral("Form15"), QStringLiteral("Text1")), QStringLiteral("9999"));
        QCOMPARE(app.control<QLineEdit>(QStringLiteral("Form15"), QStringLiteral("Text3"))->text(),
                 QStringLiteral("มาลี มีสุข"));
        VELLOQ_VERIFY_DIALOGS(app.dialogs);
    }

    void classListIsRefilledOnEachActivation() {
        AppFixture app;
        app.store.addLevel(QStringLiteral("ม.1/1"), QStringLiteral("ม.1"));
        app.store.addLevel(QStringLiteral("ม.1/2"), QStringLiteral("ม.1"));
        Screen* login = app.show(QStringLiteral("Form15"));
        auto* classes = app.control<QComboBox>(QStringLiteral("Form15"), QStringLiteral("Combo2"));
        QCOMPARE(classes->count(), 2);
        // Showing the about box over the login screen and then hiding it reactivates the login
        // screen. The count staying at 2 shows the class list is emptied before each refill, not
        // appended to.
        app.host->showOver(QStringLiteral("Form25"), login);  // the about box, then back
        app.host->hide(QStringLiteral("Form25"));
        QCOMPARE(classes->count(), 2);
        QCOMPARE(classes->itemText(0), QStringLiteral("ม.1/1"));
        QCOMPARE(classes->itemText(1), QStringLiteral("ม.1/2"));
        // What the user reads on the screen.
        QCOMPARE(login->windowTitle(), QStringLiteral("โปรแกรมคลังข้อสอบ "));
        const QStringList labels{QStringLiteral("รหัสผู้สอบ"),      QStringLiteral("ชื่อผู้สอบ"),
                                 QStringLiteral("สาขาวิชา/ระดับ"), QStringLiteral("คณะ/เลขที่"),
                                 QStringLiteral("รหัสผ่าน"),       QStringLiteral("ใส่รหัสผ่าน แล้วกด Enter")};
        // Label1 … Label6 must carry these texts in this order.
        for (int i = 0; i < labels.size(); ++i)
            QCOMPARE(app.control<QLabel>(QStringLiteral("Form15"), QStringLiteral("Label%1").arg(i + 1))->text(),
                     labels[i]);
        for (const char* frame : {"Frame1", "Frame2"})
            QCOMPARE(app.control<QGroupBox>(QStringLiteral("Form15"), QLatin1String(frame))->title(),
                     QStringLiteral("ผู้เข้าสอบ/ผู้ควบคุม"));
        auto* titles = app.control<QComboBox>(QStringLiteral("Form15"), QStringLiteral("Combo1"));
        QCOMPARE(titles->currentText(), QStringLiteral("นาย"));
        // The title box offers four titles, with the first one shown.
        QCOMPARE(titles->count(), 4);
        test::saveScreenshot(login, QStringLiteral("login"));
    }

    void examineeLoadsTheStoredExam_data() {
        QTest::addColumn<int>("count");
        QTest::newRow("none") << 0;
        QTest::newRow("30") << 30;
        QTest::newRow("150, more than 100") << 150;
        QTest::newRow("320") << 320;
    }
    void examineeLoadsTheStoredExam() {
        QFETCH(int, count);
        AppFixture app;
        // The exam is one DOMEN row with fields item0 … item(count−1) holding zero-padded numbers
        // (i = 0 gives "001"), plus the hours and minutes fields. A count of 0 inserts no row at
        // all.
        if (count > 0) {
            QStringList fields;
            QVariantList values;
            for (int i = 0; i < count; ++i) {
                fields << QStringLiteral("item%1").arg(i);
                values << QStringLiteral("%1").arg(i + 1, 3, 10, QLatin1Char('0'));
            }
            fields << QStringLiteral("TIMEH100") << QStringLiteral("TIMES100");
            values << QStringLiteral("1") << QStringLiteral("30");
            QVERIFY(app.db().insertRow(QStringLiteral("DOMEN"), fields, values).isOk());
        }
        app.show(QStringLiteral("Form15"));
        // The delivered examinee password sets the examinee role and loads the stored exam during
        // login.
        typeAndEnter(app.control<QLineEdit>(QStringLiteral("Form15"), QStringLiteral("Text6")),
                     deliveredExamineePassword());
        QVERIFY(!app.state.user_role);
        // The item count comes from the stored row: 0 when there is no row, and 150 or 320, both
        // past 100, read in full.
        QCOMPARE(app.state.exam_item_count, count);
        QCOMPARE(app.state.exam_items.size(), count);
        if (count > 0) {
            QCOMPARE(app.state.exam_items.first(), QStringLiteral("001"));
            // The last item is the count itself padded to three digits; for example, 30 gives
            // "030".
            QCOMPARE(app.state.exam_items.last(), QStringLiteral("%1").arg(count, 3, 10, QLatin1Char('0')));
            QCOMPARE(app.state.exam_hours, QStringLiteral("1"));
            QCOMPARE(app.state.exam_minutes, QStringLiteral("30"));
        }
    }

    void analysisFilesAreReadAtLoad_data() {
        QTest::addColumn<QVariant>("key");
        QTest::addColumn<QVariant>("response");
        QTest::addColumn<bool>("enabled");
        // The analysis files are enabled only when the key and response paths are both set. A null
        // response disables them and leaves the key path as it was.
        QTest::newRow("both set") << QVariant(QStringLiteral("/k.txt")) << QVariant(QStringLiteral("/r.txt")) << true;
        QTest::newRow("response Null") << QVariant(QStringLiteral("/k.txt")) << QVariant() << false;
    }
    void analysisFilesAreReadAtLoad() {
        QFETCH(QVariant, key);
        QFETCH(QVariant, response);
        QFETCH(bool, enabled);
        AppFixture app;
        // A sentinel value that shows whether loading the login screen overwrote the path.
        app.state.key_file_path = QStringLiteral("before");
        auto rs = app.db().openTable(QStringLiteral("password1"));
        QVERIFY(rs.value()->edit().isOk());
        rs.value()->setField(password1::keyFile, key);
        rs.value()->setField(password1::responseFile, response);
        // The statistics file is set in both rows, so only the response field decides the outcome.
        rs.value()->setField(password1::statisticsFile, QStringLiteral("/s.txt"));
        QVERIFY(rs.value()->update().isOk());
        app.show(QStringLiteral("Form15"));
        QCOMPARE(app.state.analysis_files_enabled, enabled);
        QCOMPARE(app.state.key_file_path, enabled ? key.toString() : QStringLiteral("before"));
    }

    void installCreatesFolders() {
        AppFixture app;
        // The content folder is removed first, so the install command has to create it.
        QDir(app.store.settings().contentFolder()).removeRecursively();
        app.show(QStringLiteral("Form15"));
        QAction* install = app.host->find(QStringLiteral("Form15"))->findChild<QAction*>(QStringLiteral("minstall"));
        QVERIFY(install);
        QCOMPARE(install->shortcut(), QKeySequence(QStringLiteral("Ctrl+L")));
        install->trigger();
        QVERIFY(QFileInfo(app.store.settings().contentFolder()).isDir());
        // The created folder must give others no read permission.
        QCOMPARE(QFileInfo(app.store.settings().contentFolder()).permissions() & QFileDevice::ReadOther,
                 QFileDevice::Permissions());
        // Exactly one message confirms the install.
        QCOMPARE(app.dialogs.messages(), QStringList{QStringLiteral("ติดตั้งเรียบร้อยแล้ว")});
    }

    void exitEndsTheProgram() {
        AppFixture app;
        app.show(QStringLiteral("Form15"));
        // The exit command asks the host to quit and removes the login screen.
        app.host->find(QStringLiteral("Form15"))->findChild<QAction*>(QStringLiteral("mexit"))->trigger();
        QVERIFY(app.host->quitRequested());
        QVERIFY(!app.host->find(QStringLiteral("Form15")));
    }
};

// main() for this test class comes from QTEST_MAIN; the .moc include is needed for the Q_OBJECT
// class declared in this file.
QTEST_MAIN(TestLoginScreen)
#include "tst_login_screen.moc"
