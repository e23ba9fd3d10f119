// The result-file settings on a real store: the paths stored as typed, an emptied box leaving its path, the clear
// command switching the files off (Null) so that the next login writes none, and the way back to the main menu.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "../authoring/screenshot_check.h"
#include "app_fixture.h"
#include "bank/passwords.h"
#include "results_fixture.h"
#include "store/record_set.h"
#include "ui/screen_names.h"

using namespace velloq;
using namespace velloq::test;

namespace {

template <typename T>
T* control(AppFixture& app, const char* name) {
    T* w = app.control<T>(screens::analysisFileSettings, QLatin1String(name));
    if (!w) qFatal("control %s missing", name);
    return w;
}

// Fields 2, 3 and 5 of `password1` as stored: Null is an invalid QVariant.
QVariantList storedPaths(AppFixture& app) {
    auto rs = app.db().openTable(QStringLiteral("password1"));
    if (!rs) qFatal("password1: %s", qPrintable(rs.message()));
    return {rs.value()->field(2), rs.value()->field(3), rs.value()->field(5)};
}

void type(AppFixture& app, const char* box, const QString& text) {
    auto* b = control<QLineEdit>(app, box);
    b->clear();
    b->insert(text);  // as typed (key events carry Latin text only)
}

void press(AppFixture& app, const char* button) {
    QTest::mouseClick(control<QPushButton>(app, button), Qt::LeftButton);
    AppFixture::settle();
}

const QString kStored = QStringLiteral("เก็บชื่อแฟ้มผลสอบเรียบร้อยแล้ว มีผลเมื่อเข้าสู่ระบบครั้งต่อไป");

}  // namespace

class TestAnalysisFileSettings : public QObject {
    Q_OBJECT

  private slots:
    // A new store keeps no paths: the boxes are empty; typed paths are stored by either button.
    void storesTypedPaths_data() {
        QTest::addColumn<QString>("button");
        QTest::newRow("เก็บผล") << "Command2";
        QTest::newRow("แก้ไข") << "Command1";
    }
    void storesTypedPaths() {
        QFETCH(QString, button);
        AppFixture app;
        app.state.user_role = true;
        Screen* screen = app.show(screens::analysisFileSettings);
        QCOMPARE(screen->windowTitle(), QStringLiteral("โปรแกรมคลังข้อสอบ"));
        QCOMPARE(storedPaths(app), (QVariantList{QVariant(), QVariant(), QVariant()}));
        for (const char* box : {"Text1", "Text2", "Text3"}) QVERIFY(control<QLineEdit>(app, box)->text().isEmpty());
        QCOMPARE(control<QLabel>(app, "Label1")->text(), QStringLiteral("เก็บผลของข้อสอบที่ถูก"));
        QCOMPARE(control<QLabel>(app, "Label2")->text(), QStringLiteral("เก็บผลของข้อสอบที่ทำ"));
        QCOMPARE(control<QLabel>(app, "Label3")->text(), QStringLiteral("เก็บผลค่าความยากและอำนาจจำแนกที่ทำข้อสอบ"));
        type(app, "Text1", QStringLiteral("/srv/analysis/เฉลย.txt"));
        type(app, "Text2", QStringLiteral("/srv/analysis/ตอบ.txt"));
        type(app, "Text3", QStringLiteral("/srv/analysis/stat.txt"));
        saveScreenshot(screen, QStringLiteral("analysis_file_settings"));
        for (const char* part :
             {"Label1", "Label2", "Label3", "Text1", "Text3", "Command1", "Command2", "Command3", "Command5"})
            QVERIFY2(inkPixels(control<QWidget>(app, part)) > 20, part);
        QTest::mouseClick(control<QPushButton>(app, qPrintable(button)), Qt::LeftButton);
        QCOMPARE(app.dialogs.messages(), QStringList{kStored});
        QCOMPARE(storedPaths(app),
                 (QVariantList{QStringLiteral("/srv/analysis/เฉลย.txt"), QStringLiteral("/srv/analysis/ตอบ.txt"),
                               QStringLiteral("/srv/analysis/stat.txt")}));

        // Opened again, the screen shows them.
        app.host->unload(screens::analysisFileSettings);
        AppFixture::settle();
        app.show(screens::analysisFileSettings);
        QCOMPARE(control<QLineEdit>(app, "Text2")->text(), QStringLiteral("/srv/analysis/ตอบ.txt"));
        VELLOQ_VERIFY_DIALOGS(app.dialogs);
    }

    // Storing with only the first box filled changes field 2 alone.
    void emptiedBoxesLeaveTheirPaths() {
        AppFixture app;
        QVERIFY(Passwords(app.bank).setAnalysisFiles(QStringLiteral("k.txt"), QStringLiteral("r.txt"),
                                                     QStringLiteral("s.txt")));
        app.show(screens::analysisFileSettings);
        QCOMPARE(control<QLineEdit>(app, "Text1")->text(), QStringLiteral("k.txt"));
        QCOMPARE(control<QLineEdit>(app, "Text3")->text(), QStringLiteral("s.txt"));
        type(app, "Text1", QStringLiteral("new-key.txt"));
        control<QLineEdit>(app, "Text2")->clear();
        control<QLineEdit>(app, "Text3")->clear();
        press(app, "Command2");
        QCOMPARE(storedPaths(app),
                 (QVariantList{QStringLiteral("new-key.txt"), QStringLiteral("r.txt"), QStringLiteral("s.txt")}));
        VELLOQ_VERIFY_DIALOGS(app.dialogs);
    }

    // "ลบข้อสอบ" stores Null: the next login finds the files off, and an exam then writes none.
    void clearSwitchesTheFilesOff() {
        AppFixture app;
        QVERIFY(Passwords(app.bank).setAnalysisFiles(QStringLiteral("k.txt"), QStringLiteral("r.txt"),
                                                     QStringLiteral("s.txt")));
        app.show(screens::analysisFileSettings);
        press(app, "Command3");
        QCOMPARE(storedPaths(app), (QVariantList{QVariant(), QVariant(), QVariant()}));
        for (const char* box : {"Text1", "Text2", "Text3"}) QVERIFY(control<QLineEdit>(app, box)->text().isEmpty());
        QCOMPARE(app.dialogs.messages(), QStringList());

        app.state.analysis_files_enabled = true;
        app.show(screens::login);  // the login screen reads the paths when it is loaded
        QVERIFY(!app.state.analysis_files_enabled);
        VELLOQ_VERIFY_DIALOGS(app.dialogs);
    }

    // "เมนูหลัก" closes the screen and the main menu is shown.
    void backToTheMainMenu() {
        AppFixture app;
        fillBank(app, {});
        app.state.user_role = true;
        app.show(screens::mainMenu);
        app.host->find(screens::mainMenu)->findChild<QAction*>(QStringLiteral("mresultfiles"))->trigger();
        QVERIFY(app.host->isVisible(screens::analysisFileSettings));
        press(app, "Command5");
        QVERIFY(!app.host->find(screens::analysisFileSettings));
        QVERIFY(app.host->isVisible(screens::mainMenu));
        VELLOQ_VERIFY_DIALOGS(app.dialogs);
    }
};

QTEST_MAIN(TestAnalysisFileSettings)
#include "tst_analysis_file_settings.moc"
