// The subject check: which subjects hold items, through every item table, from the login screen and the main menu.
#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include "app_fixture.h"
#include "bank/subject_check.h"
#include "store/database.h"
#include "store/schema.h"

using namespace velloq;
using velloq::test::AppFixture;

namespace {
// Object name of the check screen; every control lookup and host find below goes through it.
const QString kCheck = QStringLiteral("Form32");

// Writes one item into the subject's item table with only ans0 (its choice 1 content) and no1 set.
// A null QVariant leaves choice 1 Null, and number defaults to 001.
void addItem(Database& db, int subject, const QVariant& choice1, const QString& number = QStringLiteral("001")) {
    Status s = db.insertRow(itemTableName(subject), {QStringLiteral("ans0"), QStringLiteral("no1")}, {choice1, number});
    QVERIFY2(s.isOk(), qPrintable(s.message()));
}

// Returns the row texts from top to bottom, so comparing them also checks the order.
QStringList listed(QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
}

// Command1 starts the check; the comparisons straight after each call expect the list and the bar
// to be final when the click returns.
void runCheck(AppFixture& app) {
    QTest::mouseClick(app.control<QPushButton>(kCheck, QStringLiteral("Command1")), Qt::LeftButton);
}
}  // namespace

class TestSubjectCheck : public QObject {
    Q_OBJECT

private slots:
    // Each expected class follows from code % 6 + 1: subject 100 gives 4 + 1 = 5 ("S100  ม.5"),
    // 219 gives 3 + 1 = 4, and 150 gives 0 + 1 = 1. The row names and the last expected line pair
    // subject N with table answer(N-1), so 100 and 219 probe tables far along the range.
    void listsSubjectsWithItems_data() {
        QTest::addColumn<QList<int>>("subjects");    // book rows: codes (names "S<code>", class "ม.<code % 6 + 1>")
        QTest::addColumn<QList<int>>("withItem");    // subjects given an item with choice 1 content
        QTest::addColumn<QList<int>>("nullChoice");  // subjects given an item whose choice 1 is Null
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("empty bank") << QList<int>{1, 2} << QList<int>{} << QList<int>{} << QStringList{};
        QTest::newRow("subject 1 reads answer") << QList<int>{1, 2} << QList<int>{1} << QList<int>{}
                                                << QStringList{QStringLiteral("S1  ม.2")};
        QTest::newRow("subject 100 through answer99") << QList<int>{99, 100, 101} << QList<int>{100} << QList<int>{}
                                                      << QStringList{QStringLiteral("S100  ม.5")};
        QTest::newRow("subject 219 through answer218") << QList<int>{219} << QList<int>{219} << QList<int>{}
                                                       << QStringList{QStringLiteral("S219  ม.4")};
        // Subject 3 has only an item whose choice 1 is Null and is left out, so a subject counts
        // only when some item holds choice 1 content.
        QTest::newRow("only item without choice 1") << QList<int>{3, 4} << QList<int>{4} << QList<int>{3}
                                                    << QStringList{QStringLiteral("S4  ม.5")};
        // Subjects are added and given items out of order, yet the list must come in code order:
        // 2, 7, 150.
        QTest::newRow("in subject order") << QList<int>{150, 7, 2} << QList<int>{150, 2, 7} << QList<int>{}
                                          << QStringList{QStringLiteral("S2  ม.3"), QStringLiteral("S7  ม.2"),
                                                         QStringLiteral("S150  ม.1")};
        // Subject 42 has items but no book row; it is still listed, with a line naming its table
        // in place of a name and class.
        QTest::newRow("items but no subject row") << QList<int>{1} << QList<int>{1, 42} << QList<int>{}
                                                  << QStringList{QStringLiteral("S1  ม.2"),
                                                                 QStringLiteral("วิชาที่ 42 (มีข้อสอบในตาราง answer41 "
                                                                                "แต่ไม่มีชื่อวิชาในตารางรายวิชา)")};
    }
    void listsSubjectsWithItems() {
        QFETCH(QList<int>, subjects);
        QFETCH(QList<int>, withItem);
        QFETCH(QList<int>, nullChoice);
        QFETCH(QStringList, expected);
        AppFixture app;
        for (int code : subjects)
            app.store.addSubject(code, QStringLiteral("S%1").arg(code), QStringLiteral("ม.%1").arg(code % 6 + 1));
        for (int s : withItem) {
            // The Null item comes first as 001, so the check must look past it to 002 instead of
            // judging a subject by its first row.
            addItem(app.db(), s, QVariant(), QStringLiteral("001"));  // an earlier item without choice 1
            addItem(app.db(), s, QStringLiteral("ก"), QStringLiteral("002"));
        }
        for (int s : nullChoice) addItem(app.db(), s, QVariant());

        // From the login screen's menu.
        Screen* login = app.show(QStringLiteral("Form15"));
        QAction* command = login->findChild<QAction*>(QStringLiteral("mcheck"));
        QVERIFY(command);
        QCOMPARE(command->shortcut(), QKeySequence(QStringLiteral("Ctrl+F")));
        command->trigger();
        Screen* screen = app.host->find(kCheck);
        QVERIFY(screen && screen->isVisible());
        QCOMPARE(screen->windowTitle(), QStringLiteral("โปรแกรมคลังข้อสอบ"));
        auto* bar = app.control<QProgressBar>(kCheck, QStringLiteral("ProgressBar1"));
        // The spy exists before the run so that it catches every progress step; its last value
        // must equal the bar's maximum.
        QSignalSpy progress(bar, &QProgressBar::valueChanged);
        runCheck(app);
        auto* list = app.control<QListWidget>(kCheck, QStringLiteral("List1"));
        QCOMPARE(listed(list), expected);
        QVERIFY(!progress.isEmpty());
        QCOMPARE(progress.last().at(0).toInt(), bar->maximum());  // the bar went all the way
        // The bar is hidden again once the run ends.
        QVERIFY(!bar->isVisible());

        // Pressed again, the list is built anew.
        runCheck(app);
        // The same list again means the second run clears List1 before filling it, so no row is
        // doubled.
        QCOMPARE(listed(list), expected);
        QCOMPARE(app.control<QLabel>(kCheck, QStringLiteral("Label1"))->text(), QStringLiteral("รายชื่อวิชาที่มีข้อสอบแล้ว"));
        QCOMPARE(app.control<QPushButton>(kCheck, QStringLiteral("Command1"))->text(),
                 QStringLiteral("ตรวจสอบรายชื่อวิชา"));
        // Only runs with rows to show leave a screenshot.
        if (!expected.isEmpty()) test::saveScreenshot(screen, QStringLiteral("subject_check"));
        VELLOQ_VERIFY_DIALOGS(app.dialogs);
    }

    void backToLogin_data() {
        QTest::addColumn<bool>("fromMenu");
        QTest::newRow("from the login screen") << false;
        QTest::newRow("from the main menu") << true;
    }
    void backToLogin() {
        QFETCH(bool, fromMenu);
        AppFixture app;
        // Per the row names, Form12 is the main menu and Form15 the login screen; from either one,
        // the back button must land on Form15.
        Screen* opener = app.show(fromMenu ? QStringLiteral("Form12") : QStringLiteral("Form15"));
        QAction* command = opener->findChild<QAction*>(QStringLiteral("mcheck"));
        QVERIFY(command);
        command->trigger();  // the check is for everyone: no controller needed
        QVERIFY(app.host->isVisible(kCheck));
        auto* back = app.control<QPushButton>(kCheck, QStringLiteral("Command2"));
        QCOMPARE(back->text(), QStringLiteral("เมนูหลัก"));
        QTest::mouseClick(back, Qt::LeftButton);
        AppFixture::settle();
        // After the back press the check screen is unloaded, not just hidden, and Form12 is not
        // loaded whichever screen opened the check.
        QVERIFY(!app.host->find(kCheck));
        QVERIFY(app.host->isVisible(QStringLiteral("Form15")));
        QVERIFY(!app.host->find(QStringLiteral("Form12")));
    }

    void aMissingItemTableStopsWithAMessage() {
        AppFixture app;
        app.store.addSubject(1, QStringLiteral("S1"), QStringLiteral("ม.1"));
        addItem(app.db(), 1, QStringLiteral("ก"));
        // Dropping answer57 leaves a gap in the tables. The message must name both that table and
        // subject 58, although only subject 1 is in the book, so the check walks tables beyond the
        // subjects it knows.
        QVERIFY(app.db().exec(QStringLiteral("DROP TABLE answer57")).isOk());
        // subjectsWithItems is called directly on the bank first, and then the screen must show
        // exactly that message.
        auto found = subjectsWithItems(app.bank);
        QVERIFY(!found.isOk());
        QVERIFY2(found.message().contains(QStringLiteral("answer57")), qPrintable(found.message()));
        QVERIFY(found.message().contains(QStringLiteral("วิชาที่ 58")));

        app.show(QStringLiteral("Form15"))->findChild<QAction*>(QStringLiteral("mcheck"))->trigger();
        runCheck(app);
        QCOMPARE(app.dialogs.messages(), QStringList{found.message()});
        // Even subject 1, whose table is intact, is not listed: a failed check shows only the
        // message and leaves List1 empty rather than partial.
        QCOMPARE(app.control<QListWidget>(kCheck, QStringLiteral("List1"))->count(), 0);
    }
};

QTEST_MAIN(TestSubjectCheck)
#include "tst_subject_check.moc"
