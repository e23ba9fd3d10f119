// The roster grid: order, first and last row, search by code, editing and deleting the whole roster.
#include <QAction>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

#include "app_fixture.h"
#include "bank/roster.h"
#include "grid_driver.h"
#include "store/database.h"
#include "store/record_set.h"

using namespace velloq;
using velloq::test::AppFixture;

namespace {
// Every grid helper and test looks its controls up on the roster screen through this name.
const QString kRoster = QStringLiteral("Form33");

// Adds four examinees in an order that is neither code order nor display order, so the order test
// checks the grid's own sorting. The apostrophe code exercises quoting in searches and stored
// codes. user_role is set before any screen is shown.
void fillRoster(AppFixture& app) {
    app.store.addStudent(QStringLiteral("6403"), QStringLiteral("ด.ช."), QStringLiteral("ก้อง ภพ"), QStringLiteral("2"),
                         QStringLiteral("ม.1/2"));
    app.store.addStudent(QStringLiteral("6401"), QStringLiteral("ด.ญ."), QStringLiteral("ขวัญ ใจ"), QStringLiteral("1"),
                         QStringLiteral("ม.1/2"));
    app.store.addStudent(QStringLiteral("6402"), QStringLiteral("นาย"), QStringLiteral("คม สัน"), QStringLiteral("1"),
                         QStringLiteral("ม.1/1"));
    app.store.addStudent(QStringLiteral("O'Neil"), QStringLiteral("Mr."), QStringLiteral("Sean O'Neil"),
                         QStringLiteral("9"), QStringLiteral("ม.1/1"));
    app.state.user_role = true;
}

// Goes through the menu screen the way a user does, triggering its "mroster" action. Returns null
// when the action is missing, so every caller checks the result before using it.
Screen* openRoster(AppFixture& app) {
    Screen* menu = app.show(QStringLiteral("Form12"));
    QAction* command = menu->findChild<QAction*>(QStringLiteral("mroster"));
    if (!command) return nullptr;
    command->trigger();
    return app.host->find(kRoster);
}

// Reads column 0 of each model row in row order, which gives the codes exactly as the grid shows
// them.
QStringList codesInGrid(QTableView* grid) {
    QStringList out;
    for (int r = 0; r < grid->model()->rowCount(); ++r) out << grid->model()->index(r, 0).data().toString();
    return out;
}

// Clicks a roster-screen button found by its object name.
void click(AppFixture& app, const QString& name) {
    QTest::mouseClick(app.control<QPushButton>(kRoster, name), Qt::LeftButton);
}
}  // namespace

class TestRosterGrid : public QObject {
    Q_OBJECT

private slots:
    // The expected order follows from fillRoster. Room ม.1/1 holds 6402 (number 1) and O'Neil (9),
    // and room ม.1/2 holds 6401 (1) and 6403 (2). Sorting by room, then by number, gives 6402,
    // O'Neil, 6401, 6403, whatever the insert order.
    void rowsByRoomNumberAndCode() {
        AppFixture app;
        fillRoster(app);
        Screen* screen = openRoster(app);
        QVERIFY(screen && screen->isVisible());
        QCOMPARE(screen->windowTitle(), QStringLiteral("โปรแกรมคลังข้อสอบ"));
        QTableView* grid = app.control<QTableView>(kRoster, QStringLiteral("DBGrid1"));
        QCOMPARE(codesInGrid(grid), (QStringList{QStringLiteral("6402"), QStringLiteral("O'Neil"),
                                                 QStringLiteral("6401"), QStringLiteral("6403")}));
        // Row 1 is O'Neil, and all five columns must come back with the apostrophe intact.
        QCOMPARE(test::rowTexts(grid->model(), 1),
                 (QStringList{QStringLiteral("O'Neil"), QStringLiteral("Mr."), QStringLiteral("Sean O'Neil"),
                              QStringLiteral("9"), QStringLiteral("ม.1/1")}));
        // The captions are UTF-8 char literals, so they go through fromUtf8 before being compared
        // with the button text.
        for (const auto& [name, caption] : {std::pair{"Command8", "แถวแรก"}, std::pair{"Command10", "แถวสุดท้าย"},
                                            std::pair{"Command9", "ค้นหา"}})
            QCOMPARE(app.control<QPushButton>(kRoster, QLatin1String(name))->text(), QString::fromUtf8(caption));
        QStringList headings;
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            headings << grid->model()->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(headings,
                 (QStringList{QStringLiteral("รหัสผู้สอบ"), QStringLiteral("คำนำหน้าชื่อ"), QStringLiteral("ชื่อ-นามสกุล"),
                              QStringLiteral("เลขที่"), QStringLiteral("ห้อง/ระดับชั้น")}));
        test::saveScreenshot(screen, QStringLiteral("roster_grid"));
    }

    // Command10 must move to row 3, the last of the four rows, and Command8 back to row 0. This
    // proves each button moves the current index rather than just scrolling.
    void firstAndLastRow() {
        AppFixture app;
        fillRoster(app);
        QVERIFY(openRoster(app));
        QTableView* grid = app.control<QTableView>(kRoster, QStringLiteral("DBGrid1"));
        click(app, QStringLiteral("Command10"));
        QCOMPARE(grid->currentIndex().row(), 3);
        click(app, QStringLiteral("Command8"));
        QCOMPARE(grid->currentIndex().row(), 0);
    }

    void searchByCode_data() {
        // The answer is a code to type into the search box. "<cancel>" is a sentinel that cancels
        // the box instead.
        QTest::addColumn<QString>("answer");  // "<cancel>" cancels the input box
        QTest::addColumn<int>("row");
        // Rows follow the grid order from rowsByRoomNumberAndCode: 6401 sits at row 2 and O'Neil
        // at row 1. A missing or cancelled search must leave the cursor on row 3, where the test
        // puts it first.
        QTest::newRow("found") << "6401" << 2;
        QTest::newRow("code with a quote") << "O'Neil" << 1;
        QTest::newRow("not found stays") << "9999" << 3;
        QTest::newRow("cancelled stays") << "<cancel>" << 3;
    }
    void searchByCode() {
        QFETCH(QString, answer);
        QFETCH(int, row);
        AppFixture app;
        fillRoster(app);
        QVERIFY(openRoster(app));
        QTableView* grid = app.control<QTableView>(kRoster, QStringLiteral("DBGrid1"));
        // Starting on row 3 rather than row 0 is what lets the "stays" cases tell "not moved"
        // apart from "reset to the top".
        grid->setCurrentIndex(grid->model()->index(3, 0));
        // The answer has to be scripted before the click, because the input box opens during the
        // click.
        if (answer == QLatin1String("<cancel>"))
            app.dialogs.cancelInput();
        else
            app.dialogs.answerInput(answer);
        click(app, QStringLiteral("Command9"));
        // Exactly one dialog means a code that is not found shows no message of its own.
        QCOMPARE(app.dialogs.shown().size(), size_t(1));  // the input box, and no message
        QCOMPARE(app.dialogs.shown()[0].text, QStringLiteral("ป้อนรหัสที่ต้องการค้นหา"));
        QCOMPARE(app.dialogs.shown()[0].title, QStringLiteral("ค้นหารหัส"));
        QCOMPARE(grid->currentIndex().row(), row);
        VELLOQ_VERIFY_DIALOGS(app.dialogs);
    }

    // Row 2 is 6401 in grid order and column 2 holds the name. The embedded double quotes check
    // that quotes survive the round trip to the store.
    void editsAndNewRowsAreStored() {
        AppFixture app;
        fillRoster(app);
        QVERIFY(openRoster(app));
        QTableView* grid = app.control<QTableView>(kRoster, QStringLiteral("DBGrid1"));
        test::typeInCell(grid, 2, 2, QStringLiteral("ขวัญใจ \"ดี\" มาก"));
        // The added row becomes row 4. Only its code and room are typed, and the name is left
        // untouched.
        QTest::mouseClick(app.control<QPushButton>(kRoster, QStringLiteral("cmdAddRow")), Qt::LeftButton);
        test::typeInCell(grid, 4, 0, QStringLiteral("6499"));
        test::typeInCell(grid, 4, 4, QStringLiteral("ม.3/1"));
        // The store is read only after leaving the row. That is the point at which the new row is
        // expected to be written.
        test::leaveRow(grid);
        auto rs = app.db().openTable(QStringLiteral("allstu1"), {equals(QStringLiteral("stud_code"), QStringLiteral("6401"))});
        QCOMPARE(rs.value()->text(allstu1::stud_name), QStringLiteral("ขวัญใจ \"ดี\" มาก"));
        auto added = app.db().openTable(QStringLiteral("allstu1"), {equals(QStringLiteral("stud_code"), QStringLiteral("6499"))});
        QCOMPARE(added.value()->recordCount(), 1);
        QCOMPARE(added.value()->text(allstu1::stud_room), QStringLiteral("ม.3/1"));
        // An untouched cell must be stored as Null, not as empty text, so the field reads back as
        // invalid.
        QVERIFY(!added.value()->field(allstu1::stud_name).isValid());  // left empty: Null
        VELLOQ_VERIFY_DIALOGS(app.dialogs);
    }

    void deleteTheWholeRoster_data() {
        QTest::addColumn<bool>("ok");
        QTest::newRow("cancel keeps every examinee") << false;
        QTest::newRow("ok deletes them all") << true;
    }
    // The scripted answer must be set before triggering, since the question is asked inside
    // trigger(). deleteAllQuestion(4) matches the four examinees from fillRoster.
    void deleteTheWholeRoster() {
        QFETCH(bool, ok);
        AppFixture app;
        fillRoster(app);
        Screen* screen = openRoster(app);
        QVERIFY(screen);
        QAction* all = screen->findChild<QAction*>(QStringLiteral("mdeleteall"));
        QVERIFY(all);
        QCOMPARE(all->text(), QStringLiteral("ลบข้อมูลนักเรียนหรือนักศึกษาทั้งหมด"));
        QCOMPARE(all->shortcut(), QKeySequence(QStringLiteral("Ctrl+D")));
        app.dialogs.answerQuestion(ok);
        all->trigger();
        QCOMPARE(app.dialogs.shown().at(0).kind, test::ScriptedDialogs::Kind::Question);
        QCOMPARE(app.dialogs.shown().at(0).text, rostermsg::deleteAllQuestion(4));
        QVERIFY(app.dialogs.shown().at(0).text.contains(QStringLiteral("ทั้งหมด 4 คน")));
        // Confirming shows one completion message. Cancelling shows none and leaves all four rows
        // in both the table and the grid model.
        QCOMPARE(app.dialogs.messages(), ok ? QStringList{QStringLiteral("เรียบร้อยแล้ว")} : QStringList());
        QCOMPARE(app.db().countRows(QStringLiteral("allstu1")), ok ? 0 : 4);
        QCOMPARE(app.control<QTableView>(kRoster, QStringLiteral("DBGrid1"))->model()->rowCount(), ok ? 0 : 4);
        VELLOQ_VERIFY_DIALOGS(app.dialogs);

        // With nobody left, there is nothing to ask.
        if (!ok) return;
        // After the roster is emptied, a second trigger skips the question. It reports
        // nothingToDelete, for three dialogs in total: question, done and nothing-to-delete.
        all->trigger();
        QCOMPARE(app.dialogs.messages().last(), rostermsg::nothingToDelete());
        QCOMPARE(app.dialogs.shown().size(), size_t(3));
        VELLOQ_VERIFY_DIALOGS(app.dialogs);
    }

    // Login finds the examinee by code, so the grid refuses a code another examinee has.
    void duplicateCodesAreRefused_data() {
        // Rows are in grid order: row 0 is 6402 and row 2 is 6401.
        QTest::addColumn<int>("row");  // -1: a new row
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("refused");
        QTest::newRow("changed to another's code") << 2 << "6402" << true;
        // Row 0 (6402) typing "o'neil" must be refused although O'Neil differs in case, so the
        // code check ignores letter case.
        QTest::newRow("changed to another's code, other case") << 0 << "o'neil" << true;
        QTest::newRow("new row with a code taken") << -1 << "6403" << true;
        QTest::newRow("changed to a free code") << 2 << "6404" << false;
        // Retyping a row's own code is not a clash.
        QTest::newRow("own code typed again") << 2 << "6401" << false;
        QTest::newRow("new row with a free code") << -1 << "6500" << false;
    }
    void duplicateCodesAreRefused() {
        QFETCH(int, row);
        QFETCH(QString, typed);
        QFETCH(bool, refused);
        AppFixture app;
        fillRoster(app);
        QVERIFY(openRoster(app));
        QTableView* grid = app.control<QTableView>(kRoster, QStringLiteral("DBGrid1"));
        // A new row gets a name typed first, and it sits at row 4 after the four existing rows.
        if (row < 0) {
            QTest::mouseClick(app.control<QPushButton>(kRoster, QStringLiteral("cmdAddRow")), Qt::LeftButton);
            row = 4;
            test::typeInCell(grid, row, 2, QStringLiteral("ใหม่ มาแล้ว"));
        }
        test::typeInCell(grid, row, 0, typed);
        test::leaveRow(grid);
        // Whether refused or accepted, exactly one row must carry the typed code. When refused it
        // is the examinee who already had it; otherwise it is the edited or new row.
        const int withCode =
            app.db().countRows(QStringLiteral("allstu1"), {equals(QStringLiteral("stud_code"), typed)});
        if (refused) {
            QCOMPARE(app.dialogs.messages(), QStringList{rostermsg::codeTaken(typed)});
            QCOMPARE(app.dialogs.shown().back().icon, Dialogs::Icon::Warning);
            QCOMPARE(withCode, 1);  // only the examinee who had it
            // The total stays at 4, so a refused new row is never stored.
            QCOMPARE(app.db().countRows(QStringLiteral("allstu1")), 4);
        } else {
            QVERIFY(app.dialogs.messages().isEmpty());
            QCOMPARE(withCode, 1);
        }
        VELLOQ_VERIFY_DIALOGS(app.dialogs);
    }

    // Triggering mimport on the roster screen must leave Form35 visible in the host.
    void theImportCommandOpensTheImportScreen() {
        AppFixture app;
        fillRoster(app);
        Screen* screen = openRoster(app);
        QVERIFY(screen);
        QAction* import = screen->findChild<QAction*>(QStringLiteral("mimport"));
        QVERIFY(import);
        QCOMPARE(import->text(), QStringLiteral("ส่งข้อมูลผู้เข้าสอบจาก Excel "));
        import->trigger();
        QVERIFY(app.host->isVisible(QStringLiteral("Form35")));
    }
};

QTEST_MAIN(TestRosterGrid)
#include "tst_roster_grid.moc"
