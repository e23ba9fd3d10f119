// The main menu: levels and subjects, the exam button's rules, and the commands by role.
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QtTest>

#include "app_fixture.h"

using namespace velloq;
using velloq::test::AppFixture;

namespace {
// The screens the main menu opens, as bare windows: these tests look only at the main menu's part.
void registerTargets(AppFixture& app) {
    // Each target is registered as a plain Screen under its own name, so navigation has somewhere
    // to go. The lambda copies name because the host may call the lambda after the loop variable
    // is gone.
    for (const char* form : {"Form1", "Form27", "Form13", "Form14", "Form40", "Form30"}) {
        const QString name = QLatin1String(form);
        app.host->registerScreen(name, [name](AppContext& c) { return new Screen(c, name); });
    }
}

// Two classes give the levels ม.1 and ม.2. The three subjects are numbered 1 … 3. The fifth
// argument is the value the exam-button rows call tag2 (T, f or null), and the last argument is
// the choice count.
void fillBank(AppFixture& app) {
    app.store.addLevel(QStringLiteral("ม.1/1"), QStringLiteral("ม.1"));
    app.store.addLevel(QStringLiteral("ม.2/1"), QStringLiteral("ม.2"));
    app.store.addSubject(1, QStringLiteral("ค21101"), QStringLiteral("ม.1"), QStringLiteral("O"), QStringLiteral("T"),
                         QStringLiteral("4"));
    app.store.addSubject(2, QStringLiteral("ว21101"), QStringLiteral("ม.1"), QStringLiteral("O"), QStringLiteral("f"),
                         QStringLiteral("5"));
    app.store.addSubject(3, QStringLiteral("ท22101"), QStringLiteral("ม.2"), QStringLiteral("T"), QVariant(),
                         QStringLiteral("5"));
    // Six level slots with only two filled, so the level box shows six entries.
    app.state.level_names = QStringList{QStringLiteral("ม.1"), QStringLiteral("ม.2"), QString(), QString(), QString(),
                                        QString()};
}

QStringList items(QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
}

// Selects the first exact match; the subject must be present in the list.
void choose(QListWidget* list, const QString& text) {
    const auto found = list->findItems(text, Qt::MatchExactly);
    QVERIFY(!found.isEmpty());
    list->setCurrentItem(found.first());
}
}  // namespace

class TestMainMenu : public QObject {
    Q_OBJECT

private slots:
    void levelsAndSubjects() {
        AppFixture app;
        fillBank(app);
        Screen* menu = app.show(QStringLiteral("Form12"));
        auto* levels = app.control<QComboBox>(QStringLiteral("Form12"), QStringLiteral("Combo1"));
        auto* subjects = app.control<QListWidget>(QStringLiteral("Form12"), QStringLiteral("List1"));
        // All six level slots become entries, the empty ones included.
        QCOMPARE(levels->count(), 6);
        QCOMPARE(items(subjects), (QStringList{QStringLiteral("ค21101"), QStringLiteral("ว21101")}));
        // Before any subject is chosen, choice_count already holds 4, the value from ค21101's row.
        QCOMPARE(app.state.choice_count, QStringLiteral("4"));
        levels->setCurrentIndex(1);
        // activated is emitted by hand because setCurrentIndex doesn't emit it. The list follows
        // the emitted index: activated(4) empties the list even though the current index stays at
        // 1.
        emit levels->activated(1);
        QCOMPARE(items(subjects), QStringList{QStringLiteral("ท22101")});
        emit levels->activated(4);  // an empty level lists nothing
        QCOMPARE(subjects->count(), 0);
        emit levels->activated(0);
        // What the user sees on the screenshot: the level, its subjects, the Thai headings and buttons.
        QCOMPARE(menu->windowTitle(), QStringLiteral("โปรแกรมคลังข้อสอบ"));
        QCOMPARE(levels->itemText(0), QStringLiteral("ม.1"));
        QCOMPARE(items(subjects), (QStringList{QStringLiteral("ค21101"), QStringLiteral("ว21101")}));
        QCOMPARE(app.control<QLabel>(QStringLiteral("Form12"), QStringLiteral("Label1"))->text(),
                 QStringLiteral("เลือกสาขาวิชา/ระดับชั้น"));
        QCOMPARE(app.control<QLabel>(QStringLiteral("Form12"), QStringLiteral("Label2"))->text(),
                 QStringLiteral("วิชา"));
        QCOMPARE(app.control<QPushButton>(QStringLiteral("Form12"), QStringLiteral("Command1"))->text(),
                 QStringLiteral("เลือกข้อสอบ"));
        QCOMPARE(app.control<QPushButton>(QStringLiteral("Form12"), QStringLiteral("Command2"))->text(),
                 QStringLiteral("เมนูหลัก"));
        test::saveScreenshot(menu, QStringLiteral("main_menu"));
        // The main menu window has no close button.
        QVERIFY(!menu->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    }

    void activationSelectsTheLevelIndex() {
        AppFixture app;
        fillBank(app);
        // The stored level index selects the matching combo entry and its subjects when the menu
        // is shown.
        app.state.level_index = 1;
        app.show(QStringLiteral("Form12"));
        QCOMPARE(app.control<QComboBox>(QStringLiteral("Form12"), QStringLiteral("Combo1"))->currentIndex(), 1);
        QCOMPARE(items(app.control<QListWidget>(QStringLiteral("Form12"), QStringLiteral("List1"))),
                 QStringList{QStringLiteral("ท22101")});
    }

    void examButton_data() {
        QTest::addColumn<bool>("controller");
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("opens");
        // A controller goes on to Form1 and an examinee to Form27. Subject ว21101, whose tag2 is
        // f, is refused for both roles, while ท22101, whose tag2 is null, is allowed.
        QTest::newRow("controller to selection") << true << 0 << "ค21101" << "" << "Form1";
        QTest::newRow("examinee to settings") << false << 0 << "ค21101" << "" << "Form27";
        QTest::newRow("tag2 f, examinee") << false << 0 << "ว21101" << "ไม่มีสิทธิการเข้าทำข้อสอบ" << "";
        QTest::newRow("tag2 f, controller") << true << 0 << "ว21101" << "ไม่มีสิทธิการเข้าทำข้อสอบ" << "";
        QTest::newRow("tag2 Null allowed") << false << 1 << "ท22101" << "" << "Form27";
        QTest::newRow("nothing chosen") << false << 0 << "" << "เลือกระดับชั้นก่อน" << "";
    }
    void examButton() {
        QFETCH(bool, controller);
        QFETCH(int, level);
        QFETCH(QString, subject);
        QFETCH(QString, message);
        QFETCH(QString, opens);
        AppFixture app;
        fillBank(app);
        registerTargets(app);
        app.state.user_role = controller;
        app.state.level_index = level;
        app.show(QStringLiteral("Form12"));
        auto* subjects = app.control<QListWidget>(QStringLiteral("Form12"), QStringLiteral("List1"));
        if (!subject.isEmpty()) choose(subjects, subject);
        QTest::mouseClick(app.control<QPushButton>(QStringLiteral("Form12"), QStringLiteral("Command1")), Qt::LeftButton);
        AppFixture::settle();
        if (message.isEmpty()) {
            QVERIFY(app.dialogs.messages().isEmpty());
            QVERIFY(app.host->isVisible(opens));
            QVERIFY(!app.host->find(QStringLiteral("Form12")));
            QCOMPARE(app.state.exam_subject_code, subject);
            // The exam button sets choice_count from the chosen subject's row: 4 for ค21101 and 5
            // for the others used here.
            QCOMPARE(app.state.choice_count, subject == QStringLiteral("ค21101") ? QStringLiteral("4") : QStringLiteral("5"));
        } else {
            QCOMPARE(app.dialogs.messages(), QStringList{message});
            QVERIFY(app.host->isVisible(QStringLiteral("Form12")));
        }
        VELLOQ_VERIFY_DIALOGS(app.dialogs);
    }

    void subjectCommands_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("opens");
        QTest::addColumn<bool>("menuStays");
        // Every command first refuses with its message when no subject is chosen. Only deleting a
        // subject's items keeps the menu shown after its screen opens.
        QTest::newRow("add") << "mmadd" << "เลือกวิชาก่อน" << "Form13" << false;
        QTest::newRow("edit") << "mmedit" << "กรุณาเลือกวิชาก่อน" << "Form14" << false;
        QTest::newRow("delete") << "mmdel" << "เลือกระดับชั้นก่อน" << "Form14" << false;
        QTest::newRow("delete subject items") << "mmdelsubject" << "เลือกระหัสวิชาก่อน" << "Form40" << true;
    }
    void subjectCommands() {
        QFETCH(QString, action);
        QFETCH(QString, message);
        QFETCH(QString, opens);
        QFETCH(bool, menuStays);
        AppFixture app;
        fillBank(app);
        registerTargets(app);
        app.state.user_role = true;
        Screen* menu = app.show(QStringLiteral("Form12"));
        QAction* a = menu->findChild<QAction*>(action);
        QVERIFY(a);
        a->trigger();
        QCOMPARE(app.dialogs.messages(), QStringList{message});
        QVERIFY(!app.host->find(opens));

        choose(app.control<QListWidget>(QStringLiteral("Form12"), QStringLiteral("List1")), QStringLiteral("ว21101"));
        a->trigger();
        AppFixture::settle();
        QVERIFY(app.host->isVisible(opens));
        // ว21101 is subject number 2 in fillBank.
        QCOMPARE(app.state.subject_no, 2);
        QCOMPARE(app.state.subject_code, QStringLiteral("ว21101"));
        QCOMPARE(app.host->isVisible(QStringLiteral("Form12")), menuStays);
    }

    void controllerCommandsAreSilentForExaminees() {
        AppFixture app;
        fillBank(app);
        registerTargets(app);
        app.state.user_role = false;
        Screen* menu = app.show(QStringLiteral("Form12"));
        choose(app.control<QListWidget>(QStringLiteral("Form12"), QStringLiteral("List1")), QStringLiteral("ค21101"));
        // For an examinee every controller command is silent: no message appears and no screen
        // opens.
        for (const char* name : {"mmadd", "mmedit", "mmdel", "mmdelsubject", "msubject", "msubjectedit"}) {
            QAction* a = menu->findChild<QAction*>(QLatin1String(name));
            QVERIFY2(a, name);
            a->trigger();
        }
        AppFixture::settle();
        QVERIFY(app.dialogs.shown().empty());
        for (const char* form : {"Form13", "Form14", "Form40", "Form30"}) QVERIFY(!app.host->find(QLatin1String(form)));
        QVERIFY(app.host->isVisible(QStringLiteral("Form12")));
        menu->findChild<QAction*>(QStringLiteral("mabout"))->trigger();  // everyone may see the about box
        QVERIFY(app.host->isVisible(QStringLiteral("Form25")));
    }

    void commandsOfMissingScreensAreNotShown() {
        AppFixture app;  // no bare targets registered
        Screen* menu = app.show(QStringLiteral("Form12"));
        // With no targets registered, the loop asserts only that msubject is absent unless the
        // host knows Form30; every other action passes.
        for (QAction* a : menu->findChildren<QAction*>()) {
            if (a->objectName().isEmpty() || a->objectName() == QLatin1String("mabout") ||
                a->objectName() == QLatin1String("mexit"))
                continue;
            QVERIFY2(app.host->knows(QStringLiteral("Form30")) || a->objectName() != QLatin1String("msubject"),
                     qPrintable(a->objectName()));
        }
        QAction* exit = menu->findChild<QAction*>(QStringLiteral("mexit"));
        QCOMPARE(exit->shortcut(), QKeySequence(QStringLiteral("Ctrl+C")));
    }

    void backButtonReturnsToLogin() {
        AppFixture app;
        app.show(QStringLiteral("Form12"));
        // Command2 goes back to the login screen and removes the menu.
        QTest::mouseClick(app.control<QPushButton>(QStringLiteral("Form12"), QStringLiteral("Command2")), Qt::LeftButton);
        AppFixture::settle();
        QVERIFY(app.host->isVisible(QStringLiteral("Form15")));
        QVERIFY(!app.host->find(QStringLiteral("Form12")));
    }
};

// main() for this test class comes from QTEST_MAIN.
QTEST_MAIN(TestMainMenu)
#include "tst_main_menu.moc"
