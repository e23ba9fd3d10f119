// The results browser on a real store: the listing by examinee and by class, its messages when nothing is found,
// the printed list page by page (recorded and as a real PDF), the exports, the deletions with their questions, and
// the main menu's commands that open the result screens.
#include <QAction>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include "../authoring/screenshot_check.h"
#include "app_fixture.h"
#include "bank/result_rows.h"
#include "pdf_check.h"
#include "results_fixture.h"
#include "sheets/workbook.h"
#include "store/delivered_passwords.h"
#include "ui/screen_names.h"

using namespace velloq;
using namespace velloq::test;

namespace {

// Drives the results browser of an AppFixture whose bank is filled through ResultTables, then
// reads what the screen shows: the grid, the messages recorded by app.dialogs, the recorded or
// real print jobs, and the exported files. Each test builds its own fixture and rows, shows the
// screen, and acts through controls and actions looked up by object name. Answers to questions and
// save dialogs are queued on app.dialogs before the command that asks, and every test ends with
// VELLOQ_VERIFY_DIALOGS. The second subject code lets the tests check that listings and deletions
// keep to one subject.
const QString kOther = QStringLiteral("ว21102");

// Looks a widget or action up on the results browser by object name; qFatal stops the run with
// that name in the message, so a renamed control fails here rather than through a null pointer in
// a later step.
template <typename T>
T* control(AppFixture& app, const char* name) {
    T* w = app.control<T>(screens::resultsBrowser, QLatin1String(name));
    if (!w) qFatal("control %s missing", name);
    return w;
}

// Builds one stored row in which only the code, class, subject, attempt and score vary; the time's
// seconds follow the attempt, so attempt 2 reads 09:30:02 and one examinee's rows stay apart in
// the grid and the export.
ResultRow result(const QString& code, const QString& klass, const QString& subject, int attempt, int score = 7) {
    ResultRow r;
    r.code = code;
    r.title = QStringLiteral("ด.ช.");
    r.name = QStringLiteral("ผู้สอบ ") + code;
    r.number = QStringLiteral("5");
    r.klass = klass;
    r.subject = subject;
    r.score = QString::number(score);
    r.full = QStringLiteral("10");
    r.attempt = attempt;
    r.date = QDate(2026, 12, 13);
    r.time = QTime(9, 30, attempt);
    r.objective = QStringLiteral("BO  1 คะแนน  1  เต็ม  2 ");
    return r;
}

// QVERIFY inside this helper marks the test failed but returns only from the helper, so the caller
// goes on with one row fewer.
void insert(AppFixture& app, int level, const ResultRow& row) {
    QVERIFY(ResultTables(app.bank).insert(level, row).isOk());
}

// The examinee of the shared state (10001, ม.1) with three attempts in the subject and one in another; a second
// examinee of ม.1 and one of ม.2.
void fillResults(AppFixture& app) {
    fillBank(app, {});
    logInExaminee(app.state);
    app.state.user_role = true;  // the controller browses, with the examinee's identity typed at login
    // Attempts 1, 2, 3 score 5, 6, 7 (a + 4), so each attempt's row can be told apart by its score
    // as well as by its attempt number.
    for (int a = 1; a <= 3; ++a)
        insert(app, 0, result(QStringLiteral("10001"), QStringLiteral("ม.1"), kSubject, a, a + 4));
    // Same examinee in the other subject: the listing by examinee and the examinee's deletion must
    // both leave this row out.
    insert(app, 0, result(QStringLiteral("10001"), QStringLiteral("ม.1"), kOther, 1));
    // A second examinee of the same class and subject, which only the class search lists.
    insert(app, 0, result(QStringLiteral("10002"), QStringLiteral("ม.1"), kSubject, 1));
    // Level index 1 is a separate table, so level 0's listing and deletion never see this row, and
    // level 0 holds 5 rows (3 + 1 + 1).
    insert(app, 1, result(QStringLiteral("20001"), QStringLiteral("ม.2"), kSubject, 1));
}

// Gathers one column's texts from top to bottom, with an empty string where a cell has no item, so
// whole columns compare as lists without touching a null item.
QStringList column(QTableWidget* grid, int c) {
    QStringList out;
    for (int r = 0; r < grid->rowCount(); ++r) out << (grid->item(r, c) ? grid->item(r, c)->text() : QString());
    return out;
}

// Clicks the option's round mark, where a click selects it.
void choose(QRadioButton* option) { QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(8, option->height() / 2)); }

// Counts the rows stored in one level's result table, read from the bank rather than from the
// grid.
int rowsOf(AppFixture& app, int level) { return ResultTables(app.bank).count(level).value(); }

}  // namespace

// Each slot builds its own AppFixture and fills it before it shows a screen.
class TestResultsBrowser : public QObject {
    Q_OBJECT

  private slots:
    // Three attempts: a heading and the attempts 1, 2, 3 with every field; Option1 selected.
    void listsTheExamineesAttempts() {
        AppFixture app;
        fillResults(app);
        Screen* screen = app.show(screens::resultsBrowser);
        QCOMPARE(screen->windowTitle(), QStringLiteral("โปรแกรมคลังข้อสอบ"));
        auto* grid = control<QTableWidget>(app, "MSFlexGrid1");
        // A heading row and the three attempts of 10001 in kSubject; the kOther attempt, examinee
        // 10002 and the ม.2 row are not listed.
        QCOMPARE(grid->rowCount(), 4);
        QCOMPARE(grid->columnCount(), 12);
        // Column 8 holds the attempt numbers, under its heading in row 0.
        QCOMPARE(column(grid, 8), (QStringList{QStringLiteral("จำนวนครั้ง"), QStringLiteral("1"), QStringLiteral("2"),
                                               QStringLiteral("3")}));
        QStringList heading;
        for (int c = 0; c < 12; ++c) heading << grid->item(0, c)->text();
        QCOMPARE(heading, (QStringList{QStringLiteral("รหัส"), QStringLiteral("คำนำหน้าชื่อ"), QStringLiteral("ชื่อ-นามสกุล"),
                                       QStringLiteral("คณะ"), QStringLiteral("สาขาวิชา"), QStringLiteral("วิชาที่สอบ"),
                                       QStringLiteral("คะแนนที่สอบได้"), QStringLiteral("คะแนนเต็ม"),
                                       QStringLiteral("จำนวนครั้ง"), QStringLiteral("วันที่ทำข้อสอบ"),
                                       QStringLiteral("เวลาที่สอบ"), QStringLiteral("คะแนนจุดประสงค์")}));
        QStringList second;
        // Row 2 is attempt 2: score 6 (2 + 4), full 10, time 09:30:02, and the objective text
        // stored with the row, its trailing spaces kept.
        for (int c = 0; c < 12; ++c) second << grid->item(2, c)->text();
        QCOMPARE(second, (QStringList{QStringLiteral("10001"), QStringLiteral("ด.ช."), QStringLiteral("ผู้สอบ 10001"),
                                      QStringLiteral("5"), QStringLiteral("ม.1"), kSubject, QStringLiteral("6"),
                                      QStringLiteral("10"), QStringLiteral("2"), QStringLiteral("13/12/2026"),
                                      QStringLiteral("09:30:02"), QStringLiteral("BO  1 คะแนน  1  เต็ม  2 ")}));
        QVERIFY(control<QRadioButton>(app, "Option1")->isChecked());
        QCOMPARE(control<QLabel>(app, "Label1")->text(), QStringLiteral("เวลาพิมพ์ตั้งเครื่องพิมพ์ในแนวนอน"));
        QCOMPARE(control<QRadioButton>(app, "Option4")->text(), QStringLiteral("ผลสอบตามชื่อวิชาและสาขาวิชา"));
        saveScreenshot(screen, QStringLiteral("results_browser"));
        // Each named control must have drawn more than 20 ink pixels; a control that is laid out
        // but left blank fails with its name.
        for (const char* part :
             {"MSFlexGrid1", "Option1", "Option4", "Command1", "Command2", "CommandExport", "Label1"})
            QVERIFY2(inkPixels(control<QWidget>(app, part)) > 20, part);
        VELLOQ_VERIFY_DIALOGS(app.dialogs);
    }

    // Every examinee of the class in the subject; the other subject and the other level stay out.
    void listsTheClass() {
        AppFixture app;
        fillResults(app);
        app.show(screens::resultsBrowser);
        choose(control<QRadioButton>(app, "Option4"));
        auto* grid = control<QTableWidget>(app, "MSFlexGrid1");
        // A heading and four rows: the three attempts of 10001 and the one of 10002, all ม.1 in
        // kSubject; the kOther and ม.2 rows stay out.
        QCOMPARE(grid->rowCount(), 5);
        // mid(1) skips the heading row; examinee 10001's rows come before 10002's.
        QCOMPARE(column(grid, 0).mid(1), (QStringList{QStringLiteral("10001"), QStringLiteral("10001"),
                                                      QStringLiteral("10001"), QStringLiteral("10002")}));
        QVERIFY(control<QRadioButton>(app, "Option4")->isChecked());
        VELLOQ_VERIFY_DIALOGS(app.dialogs);
    }

    // Nothing stored: the opening listing and the search say so, and the option is left unselected.
    void noResults_data() {
        QTest::addColumn<QString>("klass");
        QTest::addColumn<QStringList>("opening");
        QTest::addColumn<QString>("byClass");
        // The opening gives the same two messages at both levels; only the class search's message
        // differs between ม.1 and ม.2.
        QTest::newRow("level 1") << "ม.1"
                                 << QStringList{QStringLiteral("ยังไม่ได้สอบไม่มีคะแนน"), QStringLiteral("ไม่พบข้อมูล.")}
                                 << "ไม่มีคะแนนสอบ";
        QTest::newRow("level 2") << "ม.2"
                                 << QStringList{QStringLiteral("ยังไม่ได้สอบไม่มีคะแนน"), QStringLiteral("ไม่พบข้อมูล.")}
                                 << "ไม่พบข้อมูล.";
    }
    void noResults() {
        QFETCH(QString, klass);
        QFETCH(QStringList, opening);
        QFETCH(QString, byClass);
        AppFixture app;
        fillBank(app, {});
        logInExaminee(app.state, klass);
        app.show(screens::resultsBrowser);
        // Both opening messages, in order, before any click.
        QCOMPARE(app.dialogs.messages(), opening);
        QVERIFY(!control<QRadioButton>(app, "Option1")->isChecked());
        // Cleared, so that only the class search's messages are compared next.
        app.dialogs.clear();
        choose(control<QRadioButton>(app, "Option4"));
        QCOMPARE(app.dialogs.messages(), QStringList{byClass});
        // A search that finds nothing leaves its option unchecked as well.
        QVERIFY(!control<QRadioButton>(app, "Option4")->isChecked());
        VELLOQ_VERIFY_DIALOGS(app.dialogs);
    }

    // A class name of more than three characters: the search by examinee still finds the rows, the rest finds none.
    void longClassName() {
        AppFixture app;
        fillBank(app, {});
        logInExaminee(app.state, QStringLiteral("ปวช.1"));
        // Makes the class the name of level index 3, the table that the row is inserted into.
        app.state.level_names[3] = QStringLiteral("ปวช.1");
        insert(app, 3, result(QStringLiteral("10001"), QStringLiteral("ปวช.1"), kSubject, 1));
        app.show(screens::resultsBrowser);
        QVERIFY(app.dialogs.messages().isEmpty());
        // The heading and the one row stored at level index 3.
        QCOMPARE(control<QTableWidget>(app, "MSFlexGrid1")->rowCount(), 2);
        choose(control<QRadioButton>(app, "Option4"));
        QVERIFY(app.dialogs.messages().isEmpty());  // no level is named "ปวช": nothing is searched
        app.dialogs.clear();
        // Deleting the examinee's results finds none to delete even though the listing showed the
        // row, and the stored row stays.
        control<QAction>(app, "md2")->trigger();
        QCOMPARE(app.dialogs.messages(), QStringList{QStringLiteral("ไม่พบผลสอบของผู้สอบรหัส 10001 วิชา ค21101 ให้ลบ")});
        QCOMPARE(rowsOf(app, 3), 1);
        VELLOQ_VERIFY_DIALOGS(app.dialogs);
    }

    // Deleting a level asks, naming how many go; Cancel keeps them; OK removes that level's rows only.
    void deleteLevel() {
        AppFixture app;
        fillResults(app);
        app.show(screens::resultsBrowser);
        // mdel1 acts on level index 0, the table that fillResults filled with 5 rows.
        auto* del = control<QAction>(app, "mdel1");
        QCOMPARE(del->text(), QStringLiteral("&ลบผลสอบระดับชั้นที่1 ทั้งหมด"));
        // The answer is queued before the trigger; with Cancel the question is still shown and the
        // count stays at 5.
        app.dialogs.answerQuestion(false);
        del->trigger();
        QCOMPARE(app.dialogs.shown().back().text, QStringLiteral("ต้องการลบผลสอบระดับชั้นที่ 1 (ม.1) ทั้งหมด 5 รายการหรือไม่"));
        QCOMPARE(rowsOf(app, 0), 5);
        app.dialogs.answerQuestion(true);
        // Second trigger, answered OK: all 5 rows of level 0 go, while the ม.2 row at level index
        // 1 stays.
        del->trigger();
        QCOMPARE(app.dialogs.lastMessage(), QStringLiteral("เรียบร้อยแล้ว\nลบผลสอบไป 5 รายการ"));
        QCOMPARE(rowsOf(app, 0), 0);
        QCOMPARE(rowsOf(app, 1), 1);
        // The grid is refreshed after the deletion, so row 1 no longer shows a deleted result.
        QCOMPARE(control<QTableWidget>(app, "MSFlexGrid1")->item(1, 0)->text(), QString());  // no stale rows shown
        app.dialogs.clear();
        control<QAction>(app, "mdel3")->trigger();  // nothing to delete: nothing asked
        // Only this message, with no question before it, names the level and its class.
        QCOMPARE(app.dialogs.messages(), QStringList{QStringLiteral("ระดับชั้นที่ 3 (ม.3) ไม่มีผลสอบให้ลบ")});
        VELLOQ_VERIFY_DIALOGS(app.dialogs);
    }

    // Deleting the examinee's results removes every attempt in the subject and nothing else.
    void deleteExaminee() {
        AppFixture app;
        fillResults(app);
        app.show(screens::resultsBrowser);
        app.dialogs.answerQuestion(true);
        control<QAction>(app, "md2")->trigger();
        // The question counts only the 3 attempts of 10001 in kSubject, not the kOther row.
        QCOMPARE(app.dialogs.shown()[0].text,
                 QStringLiteral("ต้องการลบผลสอบของผู้สอบรหัส 10001 วิชา ค21101 จำนวน 3 รายการหรือไม่"));
        QCOMPARE(app.dialogs.lastMessage(), QStringLiteral("เรียบร้อยแล้ว\nลบผลสอบไป 3 รายการ"));
        ResultTables tables(app.bank);
        // Counted from the store: 10001's other subject, examinee 10002 and the level 1 row are
        // untouched.
        QCOMPARE(tables.countOf(0, QStringLiteral("10001"), kSubject).value(), 0);
        QCOMPARE(tables.countOf(0, QStringLiteral("10001"), kOther).value(), 1);
        QCOMPARE(tables.countOf(0, QStringLiteral("10002"), kSubject).value(), 1);
        QCOMPARE(rowsOf(app, 1), 1);
        auto* grid = control<QTableWidget>(app, "MSFlexGrid1");
        // Every cell of the grid is either empty or blank after the deletion.
        for (int r = 0; r < grid->rowCount(); ++r)
            for (int c = 0; c < grid->columnCount(); ++c)
                QVERIFY(!grid->item(r, c) || grid->item(r, c)->text().isEmpty());
        VELLOQ_VERIFY_DIALOGS(app.dialogs);
    }

    // Every result once, in order, page after page: each page full before the next begins, rows as far apart as
    // the print font's lines and inside the page, and each page with its heading, whose columns never run into
    // each other.
    void printedPages_data() {
        QTest::addColumn<int>("rows");
        // 1 row fits on one page; 45 and 120 rows are checked for page breaks by the same loop,
        // however many pages they take.
        QTest::newRow("1 row") << 1;
        QTest::newRow("45 rows") << 45;
        QTest::newRow("120 rows") << 120;
    }
    void printedPages() {
        QFETCH(int, rows);
        AppFixture app;
        fillBank(app, {});
        logInExaminee(app.state);
        // One examinee with attempts 1 … rows, so the printed attempt numbers give the order to
        // check.
        for (int a = 1; a <= rows; ++a)
            insert(app, 0, result(QStringLiteral("10001"), QStringLiteral("ม.1"), kSubject, a));
        app.show(screens::resultsBrowser);
        QTest::mouseClick(control<QToolButton>(app, "Command1"), Qt::LeftButton);
        // One click gives one job, printed landscape to the recording surface.
        QCOMPARE(app.printing.jobs().size(), size_t(1));
        const auto& job = app.printing.jobs().front();
        QCOMPARE(job.orientation, PageOrientation::Landscape);
        const RecordingSurface& s = job.surface;
        // The attempt numbers stand in the column headed "ครั้งที่".
        int attemptX = -1;
        // The column is found by its heading's x rather than by a fixed position; the last match
        // wins.
        for (const auto& t : s.texts())
            if (t.text == QStringLiteral("ครั้งที่")) attemptX = t.x;
        QVERIFY(attemptX > 0);
        std::vector<const RecordingSurface::Text*> attempts;
        // Row values are the non-bold texts at that x; the heading at that x is bold, so each
        // page's heading is left out of the count.
        for (const auto& t : s.texts())
            if (t.x == attemptX && !t.bold) attempts.push_back(&t);
        QCOMPARE(int(attempts.size()), rows);
        const int lineHeight = 14 * 24;  // the recording surface's line of a 14-point font
        for (int a = 1; a <= rows; ++a) {
            const auto* t = attempts[size_t(a - 1)];
            QCOMPARE(t->text, QString::number(a));
            // Each row's line ends inside the page.
            QVERIFY(t->y + lineHeight <= s.pageHeight());
            if (a == 1) continue;
            const auto* before = attempts[size_t(a - 2)];
            if (t->page == before->page) {
                // Rows on one page stand at least one 14-point line apart, which is 336 units.
                QVERIFY(t->y - before->y >= lineHeight);
            } else {
                QCOMPARE(t->page, before->page + 1);
                // The page before was full: no room for one more row.
                QVERIFY(before->y + 2 * (before->y - attempts[size_t(a - 3)]->y) > s.pageHeight());
            }
        }
        // The last page printed is the one that holds the last row, so no blank page trails.
        QCOMPARE(s.pages(), attempts.back()->page);
        for (int p = 1; p <= s.pages(); ++p) {
            std::vector<const RecordingSurface::Text*> heads;
            for (const auto& t : s.texts()) {
                if (t.page != p) continue;
                // y = 1000 is the line of each page's column headings.
                if (t.y == 1000) heads.push_back(&t);
                if (t.x == 300 && t.y == 100) {
                    // The title has 21 spaces before it and is bold on every page after the first.
                    QCOMPARE(t.text, QString(21, u' ') + QStringLiteral("รายงานผลสอบวิชา ค21101"));
                    QCOMPARE(t.bold, p > 1);
                }
                // The page number at (10000, 10), counted from 1.
                if (t.x == 10000 && t.y == 10) QCOMPARE(t.text, QStringLiteral("หน้า%1").arg(p));
                // Every text of the page, heading or row, is in the settings' print font at 14
                // points.
                QCOMPARE(t.family, app.store.settings().printFont);
                QCOMPARE(t.pointSize, 14);
            }
            // Nine bold column headings on each page, from รหัส at x = 200 to หมายเหตุ.
            QCOMPARE(int(heads.size()), 9);
            QCOMPARE(heads.front()->text, QStringLiteral("รหัส"));
            QCOMPARE(heads.front()->x, 200);
            QCOMPARE(heads.back()->text, QStringLiteral("หมายเหตุ"));
            for (size_t i = 1; i < heads.size(); ++i) {
                QVERIFY(heads[i]->bold);
                // Columns must not overlap when each character is taken as 14 × 10 units: รหัส, 4
                // characters starting at x = 200, needs the next heading beyond 760.
                QVERIFY2(heads[i - 1]->x + int(heads[i - 1]->text.size()) * 14 * 10 < heads[i]->x,
                         qPrintable(heads[i - 1]->text + u'|' + heads[i]->text));
            }
        }
        const auto* first = s.find(QStringLiteral("ด.ช.ผู้สอบ 10001"));  // title and name run together
        QVERIFY(first);
        // The name column starts at x = 1600 and is not bold.
        QCOMPARE(first->x, 1600);
        QVERIFY(!first->bold);
        VELLOQ_VERIFY_DIALOGS(app.dialogs);
    }

    // 31 rows as a real PDF: landscape pages, the attempts' numbers in order over them; ink on the first and last.
    void printsARealPdf() {
        // Reading the PDF back needs poppler-utils; without it the test is skipped.
        if (!popplerInstalled()) QSKIP("poppler-utils is not installed");
        QTemporaryDir dir;
        AppFixture app;
        // A real QtPrinting, reporting through the fixture's dialogs, replaces the recording
        // printing for this test.
        QtPrinting pdf(app.dialogs);
        app.ctx.printing = &pdf;
        fillBank(app, {});
        logInExaminee(app.state);
        for (int a = 1; a <= 31; ++a)
            insert(app, 0, result(QString::number(50000 + a), QStringLiteral("ม.1"), kSubject, a));
        // Examinee 50001 is the one logged in; the class search below lists all 31 rows, 32 with
        // the heading.
        app.state.student_code = QStringLiteral("50001");
        app.show(screens::resultsBrowser);
        choose(control<QRadioButton>(app, "Option4"));
        QCOMPARE(control<QTableWidget>(app, "MSFlexGrid1")->rowCount(), 32);
        // Given without an extension; the PDF is read back from path plus .pdf.
        const QString path = dir.filePath(QStringLiteral("list"));
        app.dialogs.answerSaveFile(path);
        control<QAction>(app, "Command1Pdf")->trigger();
        // Every attempt once, in order, over the pages; the last page holds the last one.
        const int pages = pdfPages(path + QStringLiteral(".pdf"));
        QVERIFY(pages >= 2);
        QString all;
        for (int p = 1; p <= pages; ++p) all += pdfPageText(path + QStringLiteral(".pdf"), p);
        qsizetype at = 0;
        for (int a = 1; a <= 31; ++a) {
            // Each search starts from the previous match, which proves that the codes print in
            // order across the pages.
            const qsizetype found = all.indexOf(QString::number(50000 + a), at);
            QVERIFY2(found >= 0, qPrintable(QString::number(50000 + a) + u'\n' + all));
            at = found;
        }
        // The last page holds the last code.
        QVERIFY(pdfPageText(path + QStringLiteral(".pdf"), pages).contains(QStringLiteral("50031")));
        const QImage one = renderPdfPage(path + QStringLiteral(".pdf"), 1, QStringLiteral("results_list_pdf_page1"));
        const QImage two = renderPdfPage(path + QStringLiteral(".pdf"), pages, QStringLiteral("results_list_pdf_page2"));
        QVERIFY(one.width() > one.height());  // landscape
        QVERIFY(inkOf(one) > 2000);
        // The top fifth of the last page carries ink: its heading and first rows.
        QVERIFY(inkBetween(two, 0.0, 0.2) > 200);  // the heading and the first rows of the last page
        VELLOQ_VERIFY_DIALOGS(app.dialogs);
    }

    // The listed results to .xlsx (read back by the program's reader) and to .csv (UTF-8 with a BOM, CR LF).
    void exportsTheListedResults() {
        QTemporaryDir dir;
        AppFixture app;
        fillResults(app);
        app.show(screens::resultsBrowser);
        // The save answer has no extension; the export button writes the .xlsx file named on the
        // next line.
        app.dialogs.answerSaveFile(dir.filePath(QStringLiteral("ผลสอบ")));
        QTest::mouseClick(control<QToolButton>(app, "CommandExport"), Qt::LeftButton);
        const QString xlsx = dir.filePath(QStringLiteral("ผลสอบ.xlsx"));
        // 3 rows are exported: the attempts that the grid lists, not every stored row.
        QCOMPARE(app.dialogs.lastMessage(), QStringLiteral("ส่งออกผลสอบ 3 รายการไปที่แฟ้ม %1 เรียบร้อยแล้ว").arg(xlsx));
        auto sheet = readWorkbookSheet(xlsx, QStringLiteral("ผลสอบ"));
        QVERIFY2(sheet.isOk(), qPrintable(sheet.message()));
        // A heading row and three data rows; row 3 is attempt 3, with its objective text
        // unchanged.
        QCOMPARE(sheet->rows.size(), size_t(4));
        QCOMPARE(sheet->rows[0].value(2), QStringLiteral("ชื่อ-นามสกุล"));
        QCOMPARE(sheet->rows[3].value(2), QStringLiteral("ผู้สอบ 10001"));
        QCOMPARE(sheet->rows[3].value(8), QStringLiteral("3"));
        QCOMPARE(sheet->rows[3].value(11), QStringLiteral("BO  1 คะแนน  1  เต็ม  2 "));

        const QString csv = dir.filePath(QStringLiteral("ผลสอบ.csv"));
        app.dialogs.answerSaveFile(csv);
        // The .csv answer carries its extension in full.
        control<QAction>(app, "mexportcsv")->trigger();
        QFile f(csv);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // The UTF-8 byte order mark comes first, then every field quoted.
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF\"รหัส\",\"คำนำหน้าชื่อ\""));
        // Four lines, the heading and three rows, each ending in CR LF.
        QCOMPARE(bytes.count("\r\n"), 4);
        QVERIFY(bytes.contains(
            QStringLiteral("\"10001\",\"ด.ช.\",\"ผู้สอบ 10001\",\"5\",\"ม.1\",\"ค21101\",\"7\",\"10\",\"3\","
                           "\"13/12/2026\",\"09:30:03\",\"BO  1 คะแนน  1  เต็ม  2 \"\r\n")
                .toUtf8()));
        // The program's reader, given no sheet name, reads the CSV back; row 1 is the first
        // attempt.
        auto read = readWorkbookSheet(csv, QString());
        QVERIFY(read.isOk());
        QCOMPARE(read->rows[1].value(2), QStringLiteral("ผู้สอบ 10001"));
        VELLOQ_VERIFY_DIALOGS(app.dialogs);
    }

    void nothingListedNothingExported() {
        AppFixture app;
        fillBank(app, {});
        logInExaminee(app.state);
        app.show(screens::resultsBrowser);
        // The opening's messages for an empty store are cleared, so that only the export's message
        // is compared.
        app.dialogs.clear();
        QTest::mouseClick(control<QToolButton>(app, "CommandExport"), Qt::LeftButton);
        QCOMPARE(app.dialogs.messages(), QStringList{QStringLiteral("ไม่มีผลสอบในตารางให้ส่งออก กรุณาค้นหาผลสอบก่อน")});
        VELLOQ_VERIFY_DIALOGS(app.dialogs);
    }

    // The main menu's "ผลการทำข้อสอบ" opens the browser for the chosen subject (the menu closes) and "เมนูหลัก"
    // comes back; "เก็บผลสอบเป็นแฟ้มเอกสาร" opens the result-file settings. Examinees get neither.
    void mainMenuCommands_data() {
        QTest::addColumn<bool>("controller");
        // Both roles: the controller gets both screens, the examinee gets neither.
        QTest::newRow("controller") << true;
        QTest::newRow("examinee") << false;
    }
    void mainMenuCommands() {
        QFETCH(bool, controller);
        AppFixture app;
        fillResults(app);
        // Replaces the controller role that fillResults set.
        app.state.user_role = controller;
        app.show(screens::mainMenu);
        auto* menu = app.host->find(screens::mainMenu);
        auto* subjects = menu->findChild<QListWidget*>(QStringLiteral("List1"));
        QVERIFY(subjects);
        const auto found = subjects->findItems(kSubject, Qt::MatchExactly);
        QCOMPARE(found.size(), 1);
        // The browser opens for the subject selected in List1.
        subjects->setCurrentItem(found.front());
        auto* files = menu->findChild<QAction*>(QStringLiteral("mresultfiles"));
        QVERIFY(files);
        QCOMPARE(files->text(), QStringLiteral("เก็บผลสอบเป็นแฟ้มเอกสาร"));
        files->trigger();
        // The settings screen opens only for the controller; it is unloaded and settled before the
        // next command.
        QCOMPARE(app.host->isVisible(screens::analysisFileSettings), controller);
        app.host->unload(screens::analysisFileSettings);
        AppFixture::settle();
        auto* results = menu->findChild<QAction*>(QStringLiteral("mresults"));
        QVERIFY(results);
        QCOMPARE(results->text(), QStringLiteral("ผลการทำข้อสอบ"));
        results->trigger();
        AppFixture::settle();
        // Once deferred work has settled, the browser is visible only for the controller.
        QCOMPARE(app.host->isVisible(screens::resultsBrowser), controller);
        if (controller) {
            // Opening the browser closes the main menu.
            QVERIFY(!app.host->find(screens::mainMenu));
            // Command2 goes back: the browser closes and the main menu is shown again.
            QTest::mouseClick(control<QPushButton>(app, "Command2"), Qt::LeftButton);
            AppFixture::settle();
            QVERIFY(!app.host->find(screens::resultsBrowser));
            QVERIFY(app.host->isVisible(screens::mainMenu));
        }
        VELLOQ_VERIFY_DIALOGS(app.dialogs);
    }
};

// Creates the application and runs every private slot, each _data slot feeding the rows of its
// test.
QTEST_MAIN(TestResultsBrowser)
#include "tst_results_browser.moc"
