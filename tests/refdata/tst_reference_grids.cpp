// The subject, level and category grids, opened from the main menu and edited as a user would.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

#include "ui/record_set_model.h"
#include "app_fixture.h"
#include "grid_driver.h"
#include "bank/subject_rules.h"
#include "store/database.h"
#include "store/record_set.h"

using namespace velloq;
using velloq::test::AppFixture;

namespace {
// Names of the three screens: subjects, levels and categories; the host and the controls are
// looked up by these names.
const QString kSubjects = QStringLiteral("Form30");
const QString kLevels = QStringLiteral("Form34");
const QString kCategories = QStringLiteral("Form41");

// Every row of a table, as texts in field order, in table order.
QList<QStringList> tableRows(Database& db, const QString& table) {
    // Returns an empty list if the table can't be opened.
    QList<QStringList> out;
    auto rs = db.openTable(table);
    if (!rs) return out;
    // Rows are read in the order the record set gives them, up to eof.
    for (RecordSet& r = *rs.value(); !r.eof(); r.moveNext()) {
        QStringList row;
        // A null field is written as "<Null>", so it does not compare equal to an empty text.
        for (int i = 0; i < r.fieldCount(); ++i) row << (r.field(i).isValid() ? r.text(i) : QStringLiteral("<Null>"));
        out << row;
    }
    return out;
}

// Two subjects, numbered 1 and 2 (name codes ค21101 and ว21101), are grid rows 0 and 1 in most
// tests below.
void fillSubjects(AppFixture& app) {
    app.store.addLevel(QStringLiteral("ม.1/1"), QStringLiteral("ม.1"));
    app.store.addSubject(1, QStringLiteral("ค21101"), QStringLiteral("ม.1"), QStringLiteral("O"), QStringLiteral("T"),
                         QStringLiteral("4"));
    app.store.addSubject(2, QStringLiteral("ว21101"), QStringLiteral("ม.1"), QStringLiteral("T"), QStringLiteral("T"),
                         QStringLiteral("5"));
    // Only the first of the six level names is set.
    app.state.level_names = QStringList{QStringLiteral("ม.1"), QString(), QString(), QString(), QString(), QString()};
    // Most tests here need user_role true to open the grids; examineesCannotOpenTheGrids sets it
    // to false and no grid opens.
    app.state.user_role = true;
}

// Opens a screen through the main menu's command, as a controller does.
Screen* openFromMenu(AppFixture& app, const char* action, const QString& form) {
    // Shows the main menu, Form12, and fires one of its actions found by object name, as a click
    // on the menu item would.
    Screen* menu = app.show(QStringLiteral("Form12"));
    QAction* command = menu->findChild<QAction*>(QLatin1String(action));
    if (!command) return nullptr;
    command->trigger();
    AppFixture::settle();
    // Null if the action is missing or no screen of that name was opened;
    // examineesCannotOpenTheGrids counts on this.
    return app.host->find(form);
}

QTableView* gridOf(AppFixture& app, const QString& form) {
    // Every grid screen names its table "DBGrid1".
    return app.control<QTableView>(form, QStringLiteral("DBGrid1"));
}

void click(AppFixture& app, const QString& form, const QString& name) {
    auto* button = app.control<QPushButton>(form, name);
    // On failure QVERIFY2 returns only from this helper, and the message names the missing button.
    QVERIFY2(button, qPrintable(name));
    QTest::mouseClick(button, Qt::LeftButton);
    // Lets the events queued by the click run before the caller checks the result.
    AppFixture::settle();
}
}  // namespace

class TestReferenceGrids : public QObject {
    Q_OBJECT

private slots:
    void subjectGridShowsTheTableAndLegend() {
        AppFixture app;
        fillSubjects(app);
        Screen* screen = openFromMenu(app, "msubject", kSubjects);
        QVERIFY(screen && screen->isVisible());
        QCOMPARE(screen->windowTitle(), QStringLiteral("แก้ไขข้อสอบ"));
        const QStringList legend{QStringLiteral(" ข้อสอบเลือกตอบ --> O"), QStringLiteral(" ข้อสอบเติมคำ --> S"),
                                 QStringLiteral(" ข้อสอบถูกผิด --> T"), QStringLiteral(" อุนญาติเข้าทำข้อสอบ T"),
                                 QStringLiteral(" ไม่อุนญาติเข้าทำข้อสอบ F")};
        // The legend labels are named Label1 to Label5, in the order of the list above.
        for (int i = 0; i < legend.size(); ++i)
            QCOMPARE(app.control<QLabel>(kSubjects, QStringLiteral("Label%1").arg(i + 1))->text(), legend[i]);
        QTableView* grid = gridOf(app, kSubjects);
        QCOMPARE(grid->model()->columnCount(), 6);
        QStringList headings;
        for (int c = 0; c < 6; ++c) headings << grid->model()->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(headings, (QStringList{QStringLiteral("เลขที่วิชา"), QStringLiteral("รหัสวิชา"), QStringLiteral("ระดับชั้น"),
                                        QStringLiteral("ประเภทข้อสอบ"), QStringLiteral("สิทธิ์เข้าทำข้อสอบ"),
                                        QStringLiteral("จำนวนตัวเลือก")}));
        // Row 1 is the second subject that fillSubjects added.
        QCOMPARE(test::rowTexts(grid->model(), 1),
                 (QStringList{QStringLiteral("2"), QStringLiteral("ว21101"), QStringLiteral("ม.1"), QStringLiteral("T"),
                              QStringLiteral("T"), QStringLiteral("5")}));
        test::saveScreenshot(screen, QStringLiteral("subject_grid"));
        VELLOQ_VERIFY_DIALOGS(app.dialogs);
    }

    // The grid writes an edited row only when the current row changes; until then the table still
    // holds the old values.
    void anEditReachesTheStoreWhenTheRowIsLeft() {
        AppFixture app;
        fillSubjects(app);
        QVERIFY(openFromMenu(app, "msubject", kSubjects));
        QTableView* grid = gridOf(app, kSubjects);
        test::typeInCell(grid, 0, 1, QStringLiteral("ค21102"));
        // The lower-case "s" is stored as typed, as the later comparison shows.
        test::typeInCell(grid, 0, 3, QStringLiteral("s"));
        QCOMPARE(tableRows(app.db(), QStringLiteral("book"))[0][1], QStringLiteral("ค21101"));  // not yet
        test::leaveRow(grid);
        QCOMPARE(tableRows(app.db(), QStringLiteral("book"))[0],
                 (QStringList{QStringLiteral("1"), QStringLiteral("ค21102"), QStringLiteral("ม.1"), QStringLiteral("s"),
                              QStringLiteral("T"), QStringLiteral("4")}));
        QVERIFY(app.dialogs.messages().isEmpty());
    }

    void subjectCodeIsChecked_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");  // empty: accepted
        QTest::addColumn<QString>("stored");
        // Refused cases: the number of row 1 (ว21101), and anything outside 1 to 219 or not a
        // whole number, including an empty cell; the row keeps number 1.
        QTest::newRow("duplicate") << "2" << subjectmsg::codeTaken(2, QStringLiteral("ว21101")) << "1";
        QTest::newRow("zero") << "0" << subjectmsg::codeOutOfRange(QStringLiteral("0")) << "1";
        QTest::newRow("220") << "220" << subjectmsg::codeOutOfRange(QStringLiteral("220")) << "1";
        QTest::newRow("negative") << "-3" << subjectmsg::codeOutOfRange(QStringLiteral("-3")) << "1";
        QTest::newRow("letters") << "abc" << subjectmsg::codeOutOfRange(QStringLiteral("abc")) << "1";
        QTest::newRow("fraction") << "2.5" << subjectmsg::codeOutOfRange(QStringLiteral("2.5")) << "1";
        QTest::newRow("emptied") << "" << subjectmsg::codeOutOfRange(QString()) << "1";
        // 219 is the highest number accepted, 220 the lowest refused, and keeping the row's own
        // number 1 is no clash.
        QTest::newRow("219 accepted") << "219" << "" << "219";
        QTest::newRow("same number kept") << "1" << "" << "1";
        QTest::newRow("free number") << "100" << "" << "100";
    }
    void subjectCodeIsChecked() {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, stored);
        AppFixture app;
        fillSubjects(app);
        QVERIFY(openFromMenu(app, "msubject", kSubjects));
        QTableView* grid = gridOf(app, kSubjects);
        const QStringList before = test::rowTexts(grid->model(), 0);
        // A change to another cell of the row comes first, so a refused number must undo the whole
        // row, not just the number.
        test::typeInCell(grid, 0, 1, QStringLiteral("ค21109"));  // another cell of the same row
        test::typeInCell(grid, 0, 0, typed);
        test::leaveRow(grid);
        const QList<QStringList> rows = tableRows(app.db(), QStringLiteral("book"));
        QCOMPARE(rows[0][0], stored);
        if (message.isEmpty()) {
            QVERIFY(app.dialogs.messages().isEmpty());
            QCOMPARE(rows[0][1], QStringLiteral("ค21109"));
        } else {
            QCOMPARE(app.dialogs.messages(), QStringList{message});
            QCOMPARE(app.dialogs.shown().back().icon, Dialogs::Icon::Warning);
            QCOMPARE(rows[0][1], QStringLiteral("ค21101"));  // the whole row kept as it was
            QCOMPARE(test::rowTexts(grid->model(), 0), before);
        }
        // The other subject's row is never touched, whatever happens to row 0.
        QCOMPARE(rows[1][0], QStringLiteral("2"));
        VELLOQ_VERIFY_DIALOGS(app.dialogs);
    }

    // Exams and menus find a subject by its name code: two subjects may not share one.
    void nameCodeMustBeUnique_data() {
        // With -1 the test adds a row, types number 9 and then the name code.
        QTest::addColumn<int>("row");  // -1: a new row numbered 9
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");  // empty: accepted
        QTest::newRow("changed to another's")
            << 0 << "ว21101" << subjectmsg::nameCodeTaken(QStringLiteral("ว21101"), 2);
        QTest::newRow("new row with a taken one")
            << -1 << "ค21101" << subjectmsg::nameCodeTaken(QStringLiteral("ค21101"), 1);
        // Typing row 1's own code again must not count it as a clash with itself.
        QTest::newRow("own typed again") << 1 << "ว21101"
                                         << "";
        QTest::newRow("changed to a free one") << 0 << "ค21102"
                                               << "";
        QTest::newRow("new row with a free one") << -1 << "ส21109"
                                                 << "";
    }
    void nameCodeMustBeUnique() {
        QFETCH(int, row);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        AppFixture app;
        fillSubjects(app);
        QVERIFY(openFromMenu(app, "msubject", kSubjects));
        QTableView* grid = gridOf(app, kSubjects);
        if (row < 0) {
            click(app, kSubjects, QStringLiteral("cmdAddRow"));
            // The new row follows the two rows from fillSubjects, so it sits at index 2.
            row = 2;
            test::typeInCell(grid, row, 0, QStringLiteral("9"));
        }
        test::typeInCell(grid, row, 1, typed);
        test::leaveRow(grid);
        // Exactly one row holds the typed code: the edited row when accepted, or the subject that
        // owns the code when refused.
        const int sharing = app.db().countRows(QStringLiteral("book"), {equals(QStringLiteral("name_code"), typed)});
        QCOMPARE(sharing, 1);
        if (message.isEmpty()) {
            QVERIFY(app.dialogs.messages().isEmpty());
        } else {
            QCOMPARE(app.dialogs.messages(), QStringList{message});
            QCOMPARE(app.dialogs.shown().back().icon, Dialogs::Icon::Warning);
            // A refused new row is not stored, so the table still has its two subjects.
            QCOMPARE(tableRows(app.db(), QStringLiteral("book")).size(), 2);
        }
        VELLOQ_VERIFY_DIALOGS(app.dialogs);
    }

    // The number selects the item table: while it holds items, the number stays (another subject given the old
    // number would inherit them).
    void theNumberOfASubjectWithItemsStays() {
        AppFixture app;
        fillSubjects(app);
        // Two rows in the answer table are what make subject 1 hold 2 items, as codeHoldsItems(1,
        // 2) expects.
        for (const char* n : {"001", "002"})
            QVERIFY(
                app.db().insertRow(QStringLiteral("answer"), {QStringLiteral("no1")}, {QString::fromLatin1(n)}).isOk());
        QVERIFY(openFromMenu(app, "msubject", kSubjects));
        QTableView* grid = gridOf(app, kSubjects);
        test::typeInCell(grid, 0, 0, QStringLiteral("100"));
        test::leaveRow(grid);
        QCOMPARE(app.dialogs.messages(), QStringList{subjectmsg::codeHoldsItems(1, 2)});
        // The message itself gives the number of items, here 2.
        QVERIFY(app.dialogs.lastMessage().contains(QStringLiteral("มีข้อสอบอยู่แล้ว 2 ข้อ")));
        QCOMPARE(tableRows(app.db(), QStringLiteral("book"))[0][0], QStringLiteral("1"));
        // Both the stored row and the grid keep number 1.
        QCOMPARE(test::rowTexts(grid->model(), 0).value(0), QStringLiteral("1"));
        // Other cells of the row still change.
        test::typeInCell(grid, 0, 5, QStringLiteral("5"));
        test::leaveRow(grid);
        QCOMPARE(tableRows(app.db(), QStringLiteral("book"))[0][5], QStringLiteral("5"));
        QCOMPARE(app.dialogs.messages().size(), 1);
        VELLOQ_VERIFY_DIALOGS(app.dialogs);
    }

    void newSubjectRowsAreAddedAsTyped() {
        AppFixture app;
        fillSubjects(app);
        QVERIFY(openFromMenu(app, "msubject", kSubjects));
        QTableView* grid = gridOf(app, kSubjects);
        click(app, kSubjects, QStringLiteral("cmdAddRow"));
        // The added row goes to the end, 3 rows in all, and becomes the current row, index 2.
        QCOMPARE(grid->model()->rowCount(), 3);
        QCOMPARE(grid->currentIndex().row(), 2);
        const QStringList typed{QStringLiteral("5"), QStringLiteral("ส31101"), QStringLiteral("ม.4"), QStringLiteral("o"),
                                QStringLiteral("f"), QStringLiteral("5")};
        for (int c = 0; c < typed.size(); ++c) test::typeInCell(grid, 2, c, typed[c]);
        test::leaveRow(grid);
        QList<QStringList> rows = tableRows(app.db(), QStringLiteral("book"));
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[2], typed);  // tag1 and tag2 stored as typed, in lower case

        // A new row with a number already taken is refused and goes away.
        click(app, kSubjects, QStringLiteral("cmdAddRow"));
        // Number 5 belongs to the row stored just above, so this new row is refused.
        test::typeInCell(grid, 3, 0, QStringLiteral("5"));
        test::typeInCell(grid, 3, 1, QStringLiteral("ซ้ำ"));
        test::leaveRow(grid);
        QCOMPARE(app.dialogs.messages(), QStringList{subjectmsg::codeTaken(5, QStringLiteral("ส31101"))});
        QCOMPARE(tableRows(app.db(), QStringLiteral("book")).size(), 3);
        // The refused new row is removed from the grid as well as kept out of the table.
        QCOMPARE(grid->model()->rowCount(), 3);

        // A new row left empty is simply dropped.
        click(app, kSubjects, QStringLiteral("cmdAddRow"));
        // Leaving an untouched new row drops it silently; the message count stays at the one from
        // before.
        test::leaveRow(grid);
        QCOMPARE(grid->model()->rowCount(), 3);
        QCOMPARE(app.dialogs.messages().size(), 1);
        VELLOQ_VERIFY_DIALOGS(app.dialogs);
    }

    void tag2TypedLowerFBarsTheExam() {
        AppFixture app;
        fillSubjects(app);
        QVERIFY(openFromMenu(app, "msubject", kSubjects));
        // Column 4 is tag2, the exam permission ("สิทธิ์เข้าทำข้อสอบ"); a lower-case "f" is stored
        // as typed and must still bar the exam.
        test::typeInCell(gridOf(app, kSubjects), 0, 4, QStringLiteral("f"));
        click(app, kSubjects, QStringLiteral("Command1"));  // "ปิดหน้าต่าง" leaves the grid and closes
        // The subjects screen is gone from the host, not just hidden.
        QVERIFY(!app.host->find(kSubjects));
        QCOMPARE(tableRows(app.db(), QStringLiteral("book"))[0][4], QStringLiteral("f"));

        auto* subjects = app.control<QListWidget>(QStringLiteral("Form12"), QStringLiteral("List1"));
        // Selects the subject on the main menu, then its Command1 tries to start the exam and must
        // be refused with the permission message.
        subjects->setCurrentItem(subjects->findItems(QStringLiteral("ค21101"), Qt::MatchExactly).value(0));
        QVERIFY(subjects->currentItem());
        click(app, QStringLiteral("Form12"), QStringLiteral("Command1"));
        QCOMPARE(app.dialogs.messages(), QStringList{QStringLiteral("ไม่มีสิทธิการเข้าทำข้อสอบ")});
        // After the refusal the main menu stays open.
        QVERIFY(app.host->isVisible(QStringLiteral("Form12")));
        VELLOQ_VERIFY_DIALOGS(app.dialogs);
    }

    void theCloseBoxStoresTheRowBeingEdited() {
        AppFixture app;
        fillSubjects(app);
        Screen* screen = openFromMenu(app, "msubject", kSubjects);
        QVERIFY(screen);
        QTableView* grid = gridOf(app, kSubjects);
        // Row 1, column 5 is the number of choices of ว21101, stored as 5; the editor holds 4 when
        // the window closes.
        const QModelIndex cell = grid->model()->index(1, 5);
        grid->setCurrentIndex(cell);
        grid->edit(cell);
        // indexWidget returns the editor that edit() opened in that cell; the text is set there
        // and never committed by leaving the row.
        auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(cell));
        QVERIFY(editor);
        editor->setText(QStringLiteral("4"));  // still in the editor when the window closes
        screen->close();
        AppFixture::settle();
        QVERIFY(!app.host->find(kSubjects));
        // Closing the window stores the open editor's text as well.
        QCOMPARE(tableRows(app.db(), QStringLiteral("book"))[1][5], QStringLiteral("4"));
    }

    void deletingARowAsksFirst_data() {
        QTest::addColumn<bool>("ok");
        QTest::newRow("cancel") << false;
        QTest::newRow("ok") << true;
    }
    void deletingARowAsksFirst() {
        QFETCH(bool, ok);
        AppFixture app;
        fillSubjects(app);
        QVERIFY(openFromMenu(app, "msubject", kSubjects));
        QTableView* grid = gridOf(app, kSubjects);
        grid->setCurrentIndex(grid->model()->index(0, 1));
        // The scripted answer must be set before the click, because the delete button asks its
        // question at once.
        app.dialogs.answerQuestion(ok);
        click(app, kSubjects, QStringLiteral("cmdDeleteRow"));
        QCOMPARE(app.dialogs.shown().size(), size_t(1));
        QCOMPARE(app.dialogs.shown()[0].kind, test::ScriptedDialogs::Kind::Question);
        // The question names the code of the subject about to be deleted.
        QVERIFY(app.dialogs.shown()[0].text.contains(QStringLiteral("ค21101")));
        const QList<QStringList> rows = tableRows(app.db(), QStringLiteral("book"));
        QCOMPARE(rows.size(), ok ? 1 : 2);
        // After a delete, ว21101 is the only row left; after cancel, row 0 is still ค21101.
        QCOMPARE(rows[0][1], ok ? QStringLiteral("ว21101") : QStringLiteral("ค21101"));
        QCOMPARE(grid->model()->rowCount(), ok ? 1 : 2);
        VELLOQ_VERIFY_DIALOGS(app.dialogs);
    }

    void levelGridNumbersNewRowsAndReturnsToTheMenu() {
        AppFixture app;
        app.state.user_role = true;
        app.store.addLevel(QStringLiteral("ม.1/1"), QStringLiteral("ม.1"));
        Screen* screen = openFromMenu(app, "mlevel", kLevels);
        QVERIFY(screen && screen->isVisible());
        // While the level grid is open, the main menu is not found in the host, and it comes back
        // when the grid closes.
        QVERIFY(!app.host->find(QStringLiteral("Form12")));  // the main menu handed over
        QCOMPARE(screen->windowTitle(), QStringLiteral("โปรแกรมคลังข้อสอบ"));
        // The level grid has no close button in its title bar.
        QVERIFY(!screen->windowFlags().testFlag(Qt::WindowCloseButtonHint));
        QTableView* grid = gridOf(app, kLevels);
        // Column 0, the sequence number id_no, is read-only; new rows get 2 and 3 on their own, as
        // the table check shows.
        QVERIFY(!(grid->model()->flags(grid->model()->index(0, 0)) & Qt::ItemIsEditable));  // id_no is kept
        for (const auto& [room, level] : {std::pair{QStringLiteral("ม.2/1"), QStringLiteral("ม.2")},
                                          std::pair{QStringLiteral("ปวช.1/1"), QStringLiteral("ปวช.1")}}) {
            click(app, kLevels, QStringLiteral("cmdAddRow"));
            // Each added row is the last one, so its index is rowCount - 1.
            const int row = grid->model()->rowCount() - 1;
            test::typeInCell(grid, row, 1, room);
            test::typeInCell(grid, row, 2, level);
            test::leaveRow(grid);
        }
        QCOMPARE(tableRows(app.db(), QStringLiteral("level1")),
                 (QList<QStringList>{{QStringLiteral("1"), QStringLiteral("ม.1/1"), QStringLiteral("ม.1")},
                                     {QStringLiteral("2"), QStringLiteral("ม.2/1"), QStringLiteral("ม.2")},
                                     {QStringLiteral("3"), QStringLiteral("ปวช.1/1"), QStringLiteral("ปวช.1")}}));
        QStringList headings;
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            headings << grid->model()->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(headings,
                 (QStringList{QStringLiteral("ลำดับที่"), QStringLiteral("ห้อง/สาขาวิชา"), QStringLiteral("ระดับชั้น")}));
        QCOMPARE(test::rowTexts(grid->model(), 2),
                 (QStringList{QStringLiteral("3"), QStringLiteral("ปวช.1/1"), QStringLiteral("ปวช.1")}));
        test::saveScreenshot(screen, QStringLiteral("level_grid"));
        auto* back = app.control<QPushButton>(kLevels, QStringLiteral("Command1"));
        QCOMPARE(back->text(), QStringLiteral("เมนูหลัก"));
        QCOMPARE(back->toolTip(), QStringLiteral("กลับเมนูหลัก"));
        click(app, kLevels, QStringLiteral("Command1"));
        QVERIFY(!app.host->find(kLevels));
        QVERIFY(app.host->isVisible(QStringLiteral("Form12")));

        // Closed by the window system, it goes back to the main menu too, storing the row being edited.
        screen = openFromMenu(app, "mlevel", kLevels);
        QVERIFY(screen);
        // A Thai digit is typed into the level of row 0; closing the window must store it.
        test::typeInCell(gridOf(app, kLevels), 0, 2, QStringLiteral("ม.๑"));
        screen->close();
        AppFixture::settle();
        QVERIFY(!app.host->find(kLevels));
        QVERIFY(app.host->isVisible(QStringLiteral("Form12")));
        QCOMPARE(tableRows(app.db(), QStringLiteral("level1"))[0][2], QStringLiteral("ม.๑"));
        VELLOQ_VERIFY_DIALOGS(app.dialogs);
    }

    void categoryGridHidesAndRereads() {
        AppFixture app;
        app.state.user_role = true;
        QVERIFY(app.db().insertRow(QStringLiteral("Osubject"), {QStringLiteral("subject_obj")},
                                   {QStringLiteral("ความรู้ความจำ")}).isOk());
        Screen* screen = openFromMenu(app, "mdomain", kCategories);
        QVERIFY(screen && screen->isVisible());
        QCOMPARE(screen->windowTitle(), QStringLiteral("โปรแกรมคลังข้อสอบ"));
        QTableView* grid = gridOf(app, kCategories);
        click(app, kCategories, QStringLiteral("cmdAddRow"));
        test::typeInCell(grid, 1, 0, QStringLiteral("ความเข้าใจ"));
        // Typing in row 0 moves the grid off new row 1, and that move stores row 1; the table
        // already has 2 rows before anything else is left.
        test::typeInCell(grid, 0, 0, QStringLiteral("ความรู้-ความจำ"));  // editing another row stores the new one
        QCOMPARE(tableRows(app.db(), QStringLiteral("Osubject")).size(), 2);
        // The single column's heading is "พฤติกรรมด้านความรู้-ความจำ".
        QCOMPARE(grid->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("พฤติกรรมด้านความรู้-ความจำ"));
        QCOMPARE(grid->model()->index(0, 0).data().toString(), QStringLiteral("ความรู้-ความจำ"));
        test::saveScreenshot(screen, QStringLiteral("category_grid"));
        click(app, kCategories, QStringLiteral("Command1"));  // "ปิดรูปภาพ" hides
        QCOMPARE(app.control<QPushButton>(kCategories, QStringLiteral("Command1"))->text(), QStringLiteral("ปิดรูปภาพ"));
        // The screen still exists in the host but is hidden, and the edits made before hiding are
        // in the table.
        QVERIFY(app.host->find(kCategories) && !app.host->isVisible(kCategories));
        QCOMPARE(tableRows(app.db(), QStringLiteral("Osubject")),
                 (QList<QStringList>{{QStringLiteral("ความรู้-ความจำ")}, {QStringLiteral("ความเข้าใจ")}}));

        // Shown again, the grid reads the table anew.
        QVERIFY(app.db().insertRow(QStringLiteral("Osubject"), {QStringLiteral("subject_obj")},
                                   {QStringLiteral("การนำไปใช้")}).isOk());
        // The new row is added directly to the table while the screen is hidden; firing mdomain
        // again shows the screen and reads the table anew, so the row appears at index 2.
        app.host->find(QStringLiteral("Form12"))->findChild<QAction*>(QStringLiteral("mdomain"))->trigger();
        QCOMPARE(grid->model()->rowCount(), 3);
        QCOMPARE(grid->model()->index(2, 0).data().toString(), QStringLiteral("การนำไปใช้"));
        VELLOQ_VERIFY_DIALOGS(app.dialogs);
    }

    void examineesCannotOpenTheGrids() {
        AppFixture app;
        fillSubjects(app);
        app.state.user_role = false;
        // With user_role false, none of the three menu commands gives a screen; openFromMenu
        // returns null when no screen opens or the action is missing.
        for (const auto& [action, form] : {std::pair{"msubject", kSubjects}, std::pair{"mlevel", kLevels},
                                           std::pair{"mdomain", kCategories}})
            QVERIFY(!openFromMenu(app, action, form));
    }
};

QTEST_MAIN(TestReferenceGrids)
#include "tst_reference_grids.moc"
