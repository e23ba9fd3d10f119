// The results screen on a real store, opened on the shared state as scoring leaves it: the score and percentage,
// the stored row with its attempt number and answers, the per-objective report, the item-analysis files byte for
// byte, the verdict grid, the printed sheet (recorded and as a real PDF), and leaving.
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include "../authoring/screenshot_check.h"
#include "app_fixture.h"
#include "bank/result_rows.h"
#include "pdf_check.h"
#include "platform/printing.h"
#include "platform/settings.h"
#include "results_fixture.h"
#include "ui/screen_names.h"

using namespace velloq;
using namespace velloq::test;

namespace {

// Drives the results screen after an exam. Each test fills the bank with bankItems, logs the
// examinee in, scores an exam into the shared state with scoreExam, and only then shows the
// screen. Opening the screen stores the attempt, builds the per-item and per-objective report and
// writes the item-analysis files. The checks read the screen's controls, the rows and answers
// through ResultTables, the files' bytes, and the recorded or real print jobs. The constants hold
// two items' statistics and the report lines and summary that a 2-of-3 exam must give. Clicks go
// through click, which settles deferred work before the next check.
const QStringList kStats1{QStringLiteral("0.25"), QStringLiteral("0.5"), QStringLiteral("0.1"),  QStringLiteral("0.2"),
                          QStringLiteral("0.3"),  QStringLiteral("0.4"), QStringLiteral("-0.1"), QStringLiteral("0.15"),
                          QStringLiteral("0.05"), QStringLiteral("0.08")};
const QStringList kStats2{QStringLiteral("0.6"),  QStringLiteral("0.7"),  QStringLiteral("0.11"),
                          QStringLiteral("0.12"), QStringLiteral("0.13"), QStringLiteral("0.14"),
                          QStringLiteral("0.21"), QStringLiteral("0.22"), QStringLiteral("0.23"),
                          QStringLiteral("0.24")};

// Items 001 … 003 of objectives 1, 2, 1; item 004 of objective 4 is in no exam; item 005 has no objective.
std::vector<ExamItem> bankItems() {
    return {{itemNumber(1), 1, QStringLiteral("บวกเลข"), kStats1},
            {itemNumber(2), 2, QStringLiteral("ลบเลข"), kStats2},
            {itemNumber(3), 1, QStringLiteral("บวกเลข"), kStats2},
            {itemNumber(4), 4, QStringLiteral("คูณเลข"), {}},
            {itemNumber(5), QVariant(), QString(), {}}};
}

// The first three bank items in order, of objectives 1, 2, 1; items 004 and 005 stay out of the
// exam.
std::vector<ExamItem> threeItems() {
    auto all = bankItems();
    return {all[0], all[1], all[2]};
}

// The 3-item exam: keys 1, 3, 2 (as digits); answered 1, 3 and nothing: 2 of 3.
void scoreThreeItems(SharedState& st) {
    // Keys are zero-based and answers are one-based digits: item 1 (key 0, answered 1) and item 2
    // (key 2, answered 3) are right, and item 3 has no answer, so the score is 2 and the percent
    // 66.6666666666667.
    scoreExam(st, threeItems(), {0, 2, 1}, {QStringLiteral("1"), QStringLiteral("3")});
}

// The same lookup as in the browser tests, on the results screen.
template <typename T>
T* control(AppFixture& app, const char* name) {
    T* w = app.control<T>(screens::results, QLatin1String(name));
    if (!w) qFatal("control %s missing", name);
    return w;
}

// The list's item texts in display order.
QStringList lines(QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
}

// Reads every stored row of one level's table; a read error ends the run with its message rather
// than passing for an empty table.
std::vector<ResultRow> rowsOf(AppFixture& app, int level = 0) {
    auto rows = ResultTables(app.bank).rows(level);
    if (!rows) qFatal("rows: %s", qPrintable(rows.message()));
    return rows.value();
}

// A file that cannot be opened reads as a marker text, so it never matches expected content, empty
// content included.
QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Settles after the click, so work that the screen defers is done before the next check.
void click(AppFixture& app, const char* button) {
    QTest::mouseClick(control<QPushButton>(app, button), Qt::LeftButton);
    AppFixture::settle();
}

// Report lines grouped by objective: items 1 and 3 of objective 1 come first, then item 2; item 3
// is wrong because it has no answer.
const QString kItemLines[] = {QStringLiteral("ถูก-ข้อ.1จุดประสงค์ (1) ชื่อ บวกเลข"),
                              QStringLiteral("ผิด-ข้อ.3จุดประสงค์ (1) ชื่อ บวกเลข"),
                              QStringLiteral("ถูก-ข้อ.2จุดประสงค์ (2) ชื่อ ลบเลข")};
// Objective 1 scores 1 of its 2 items, objective 2 scores 1 of 1.
const QStringList kObjectiveLines{QStringLiteral("BO  1 คะแนน  1  เต็ม  2"), QStringLiteral("BO  2 คะแนน  1  เต็ม  1")};
// The two objective lines, each followed by a space and run together: the text stored in the row's
// objective field.
const QString kSummary = QStringLiteral("BO  1 คะแนน  1  เต็ม  2 BO  2 คะแนน  1  เต็ม  1 ");

}  // namespace

class TestResultsScreen : public QObject {
    Q_OBJECT

  private slots:
    // 2 of 3 prints 66.6666666666667, and an exam of no items shows 0 rather than dividing by
    // zero.
    void scoreAndPercentage_data() {
        QTest::addColumn<int>("items");
        QTest::addColumn<int>("correct");
        QTest::addColumn<QString>("percent");
        QTest::newRow("2 of 3") << 3 << 2 << "66.6666666666667";
        QTest::newRow("18 of 20") << 20 << 18 << "90";
        QTest::newRow("none right") << 5 << 0 << "0";
        QTest::newRow("all right") << 7 << 7 << "100";
        QTest::newRow("no items") << 0 << 0 << "0";
    }
    void scoreAndPercentage() {
        QFETCH(int, items);
        QFETCH(int, correct);
        QFETCH(QString, percent);
        AppFixture app;
        fillBank(app, bankItems());
        logInExaminee(app.state);
        std::vector<int> keys;
        QStringList given;
        // Keys run 0…3; a right answer is key + 1 and a wrong one is (key + 1) % 4 + 1, e.g. key 3
        // gives right 4 and wrong 1.
        for (int p = 0; p < items; ++p) {
            keys.push_back(p % 4);
            given << QString::number(p < correct ? p % 4 + 1 : (p % 4 + 1) % 4 + 1);
        }
        scoreExam(app.state, threeItems(), keys, given);
        QCOMPARE(app.state.correct_count, correct);
        app.show(screens::results);
        QCOMPARE(control<QLineEdit>(app, "Text1")->text(), QString::number(correct));
        // Text2 shows the number of items scored, which is the full score.
        QCOMPARE(control<QLineEdit>(app, "Text2")->text(), QString::number(items));
        QCOMPARE(control<QLineEdit>(app, "Text7")->text(), percent);
        // The score boxes are shown, not typed into.
        QVERIFY(control<QLineEdit>(app, "Text1")->isReadOnly());
        QVERIFY(control<QLineEdit>(app, "Text7")->isReadOnly());
        // Opening the screen stored exactly one row.
        QCOMPARE(rowsOf(app).size(), size_t(1));
        VELLOQ_VERIFY_DIALOGS(app.dialogs);
    }

    // The twelve fields of the row, the answers stored with it by position, and the screen as the examinee sees it.
    void storedRowAndAnswers() {
        AppFixture app;
        fillBank(app, bankItems());
        logInExaminee(app.state);
        scoreThreeItems(app.state);
        Screen* screen = app.show(screens::results);
        QCOMPARE(screen->windowTitle(), QStringLiteral("ผลการสอบ"));
        // The identity boxes take the logged-in examinee's title, name, class and number.
        QCOMPARE(control<QLineEdit>(app, "Text4")->text(), QStringLiteral("ด.ญ."));
        QCOMPARE(control<QLineEdit>(app, "Text3")->text(), QStringLiteral("สมศรี ใจดี"));
        QCOMPARE(control<QLineEdit>(app, "Text5")->text(), QStringLiteral("ม.1"));
        QCOMPARE(control<QLineEdit>(app, "Text6")->text(), QStringLiteral("12"));
        const auto rows = rowsOf(app);
        QCOMPARE(rows.size(), size_t(1));
        const ResultRow& r = rows.front();
        QCOMPARE(r.code, QStringLiteral("10001"));
        QCOMPARE(r.title, QStringLiteral("ด.ญ."));
        QCOMPARE(r.name, QStringLiteral("สมศรี ใจดี"));
        QCOMPARE(r.number, QStringLiteral("12"));
        QCOMPARE(r.klass, QStringLiteral("ม.1"));
        QCOMPARE(r.subject, kSubject);
        // Score 2 of a full 3, both kept as text.
        QCOMPARE(r.score, QStringLiteral("2"));
        QCOMPARE(r.full, QStringLiteral("3"));
        QCOMPARE(r.attempt, 1);
        QCOMPARE(r.date, QDate(2026, 12, 13));
        QCOMPARE(r.time, QTime(9, 30, 0));
        // The stored summary holds the objective lines that the screen built.
        QCOMPARE(r.objective, kSummary);
        QCOMPARE(app.state.attempt_no, 1);
        // Class ม.1 is stored only in level index 0.
        for (int level : {1, 2, 3, 4, 5}) QCOMPARE(rowsOf(app, level).size(), size_t(0));

        // Answers are read per level, examinee, subject and attempt.
        auto answers = ResultTables(app.bank).answersOf(0, QStringLiteral("10001"), kSubject, 1);
        QVERIFY(answers.isOk());
        QCOMPARE(answers->size(), size_t(3));
        const AttemptAnswer& third = answers.value()[2];
        QCOMPARE(answers.value()[0].itemNumber, itemNumber(1));
        // Keys are stored zero-based, next to the one-based answer digit.
        QCOMPARE(answers.value()[0].key, 0);
        QCOMPARE(answers.value()[0].answer, QStringLiteral("1"));
        QVERIFY(answers.value()[0].correct);
        QCOMPARE(answers.value()[1].key, 2);
        QCOMPARE(answers.value()[1].answer, QStringLiteral("3"));
        // Positions count from 1 in exam order.
        QCOMPARE(third.position, 3);
        QCOMPARE(third.itemNumber, itemNumber(3));
        QCOMPARE(third.key, 1);
        // The unanswered item keeps an empty answer and counts as wrong.
        QCOMPARE(third.answer, QString());
        QVERIFY(!third.correct);

        // The verdicts, the report beside a narrow grid, and the score in the boxes.
        auto* grid = control<QTableWidget>(app, "MSFlexGrid1");
        // Row 0, column 2 holds the third item's verdict: not done.
        QCOMPARE(grid->item(0, 2)->text(), QStringLiteral("ข้อ3.ไม่ได้ทำ"));
        QVERIFY(control<QListWidget>(app, "List1")->isVisible());
        QVERIFY(control<QListWidget>(app, "List2")->isVisible());
        saveScreenshot(screen, QStringLiteral("results_screen"));
        for (const char* part :
             {"Text1", "Text2", "Text7", "Text3", "MSFlexGrid1", "List1", "List2", "Command1", "Command3", "Command24"})
            QVERIFY2(inkPixels(control<QWidget>(app, part)) > 20, part);
        VELLOQ_VERIFY_DIALOGS(app.dialogs);
    }

    // Opening stores attempt 1; each "เก็บผลสอบ" the next. Other examinees and other subjects count apart.
    void attemptsOneTwoThree() {
        AppFixture app;
        fillBank(app, bankItems());
        ResultTables tables(app.bank);
        // Rows of another examinee (attempt 7) and of another subject (attempt 4) must not raise
        // this examinee's numbering in kSubject.
        ResultRow other;
        other.code = QStringLiteral("10002");
        other.subject = kSubject;
        other.attempt = 7;
        QVERIFY(tables.insert(0, other).isOk());
        other.code = QStringLiteral("10001");
        other.subject = QStringLiteral("ว21102");
        other.attempt = 4;
        QVERIFY(tables.insert(0, other).isOk());

        logInExaminee(app.state);
        scoreThreeItems(app.state);
        app.show(screens::results);
        // Each Command3 click stores the next attempt, so two clicks after the opening make 3.
        click(app, "Command3");
        click(app, "Command3");
        QList<int> attempts;
        for (const ResultRow& r : rowsOf(app))
            if (r.code == QStringLiteral("10001") && r.subject == kSubject) {
                attempts << r.attempt;
                QCOMPARE(r.score, QStringLiteral("2"));
                QCOMPARE(r.objective, kSummary);  // every attempt has its own summary
            }
        QCOMPARE(attempts, (QList<int>{1, 2, 3}));
        QCOMPARE(app.state.attempt_no, 3);
        // Each attempt has its own three answers.
        for (int a = 1; a <= 3; ++a)
            QCOMPARE(tables.answersOf(0, QStringLiteral("10001"), kSubject, a)->size(), size_t(3));
        VELLOQ_VERIFY_DIALOGS(app.dialogs);
    }

    // The report's lines as they are spelt, the objective of no exam item left out, and the layout's toggles.
    void objectiveReport() {
        AppFixture app;
        fillBank(app, bankItems());
        logInExaminee(app.state);
        scoreThreeItems(app.state);
        app.show(screens::results);
        QCOMPARE(lines(control<QListWidget>(app, "List1")), (QStringList{kItemLines[0], kItemLines[1], kItemLines[2]}));
        QCOMPARE(lines(control<QListWidget>(app, "List2")), kObjectiveLines);
        // Command4 starts disabled.
        QVERIFY(!control<QPushButton>(app, "Command4")->isEnabled());
        auto* grid = control<QTableWidget>(app, "MSFlexGrid1");
        QCOMPARE(grid->width(), 449);  // 6735 twips

        click(app, "Command5");  // the toggle alone hides the per-item list
        QVERIFY(!control<QListWidget>(app, "List1")->isVisible());
        QVERIFY(control<QListWidget>(app, "List2")->isVisible());
        QCOMPARE(grid->width(), 785);  // 11775 twips
        click(app, "Command5");
        QVERIFY(control<QListWidget>(app, "List1")->isVisible());

        // Storing again rebuilds the report and flips the layout: the lists go.
        click(app, "Command3");
        QVERIFY(!control<QListWidget>(app, "List1")->isVisible());
        QVERIFY(!control<QListWidget>(app, "List2")->isVisible());
        // Once rebuilt, the objective list holds the same two lines.
        QCOMPARE(lines(control<QListWidget>(app, "List2")), kObjectiveLines);

        // "เก็บจุดประสงค์" writes the summary of the lists into the row stored last.
        QVERIFY(ResultTables(app.bank).setObjectiveSummary(0, QStringLiteral("10001"), kSubject, 2, QString()).isOk());
        click(app, "Command6");
        QCOMPARE(rowsOf(app)[1].objective, kSummary);
        VELLOQ_VERIFY_DIALOGS(app.dialogs);
    }

    // An item with no objective, and an item gone from the bank, are reported under "-".
    void itemsWithoutObjective() {
        AppFixture app;
        fillBank(app, bankItems());
        logInExaminee(app.state);
        const auto all = bankItems();
        // Item 1, item 005 with no objective, and item 099 that is not in the bank; 099's own
        // objective 1 is not used, so it is reported under -. Answers 1, 2, 1 against keys 0, 1, 2
        // make the first two right and the third wrong.
        scoreExam(app.state, {all[0], all[4], {QStringLiteral("099"), 1, QString(), {}}}, {0, 1, 2},
                  {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("1")});
        app.show(screens::results);
        QCOMPARE(lines(control<QListWidget>(app, "List1")),
                 (QStringList{QStringLiteral("ถูก-ข้อ.1จุดประสงค์ (1) ชื่อ บวกเลข"),
                              QStringLiteral("ถูก-ข้อ.2จุดประสงค์ (-) ชื่อ "), QStringLiteral("ผิด-ข้อ.3จุดประสงค์ (-) ชื่อ ")}));
        // Objective - holds items 2 and 3, with 1 right of 2.
        QCOMPARE(lines(control<QListWidget>(app, "List2")),
                 (QStringList{QStringLiteral("BO  1 คะแนน  1  เต็ม  1"), QStringLiteral("BO  - คะแนน  1  เต็ม  2")}));
        QCOMPARE(rowsOf(app).front().objective, QStringLiteral("BO  1 คะแนน  1  เต็ม  1 BO  - คะแนน  1  เต็ม  2 "));
        VELLOQ_VERIFY_DIALOGS(app.dialogs);
    }

    // The three files of a 3-item exam byte for byte; a second exam adds its lines to the answer files and
    // replaces the statistics file.
    void analysisFilesByteForByte() {
        QTemporaryDir dir;
        AppFixture app;
        fillBank(app, bankItems());
        logInExaminee(app.state);
        // Files are written only when the flag is set and the paths are given.
        app.state.analysis_files_enabled = true;
        app.state.key_file_path = dir.filePath(QStringLiteral("key.txt"));
        app.state.response_file_path = dir.filePath(QStringLiteral("ผลที่ทำ.txt"));
        app.state.statistics_file_path = dir.filePath(QStringLiteral("stat.txt"));
        scoreThreeItems(app.state);
        app.show(screens::results);
        // The key file holds one digit per item (keys 0, 2, 1, each plus 1), then CR CR LF; the
        // answer file puts a space for the unanswered item.
        QCOMPARE(fileBytes(app.state.key_file_path), QByteArray("132\r\r\n"));
        QCOMPARE(fileBytes(app.state.response_file_path), QByteArray("13 \r\r\n"));
        // One line per item in exam order: the bank item number, then its ten statistics with the
        // ninth written twice, and a closing CR CR LF line.
        const QByteArray firstStats(
            "1:0.25:0.5:0.1:0.2:0.3:0.4:-0.1:0.15:0.05:0.05:0.08\r\n"
            "2:0.6:0.7:0.11:0.12:0.13:0.14:0.21:0.22:0.23:0.23:0.24\r\n"
            "3:0.6:0.7:0.11:0.12:0.13:0.14:0.21:0.22:0.23:0.23:0.24\r\n"
            "\r\r\n");
        QCOMPARE(fileBytes(app.state.statistics_file_path), firstStats);

        // The next examinee: items 2 and 1, keys 4 and 5, answers 4 and 2.
        app.host->unload(screens::results);
        AppFixture::settle();
        const auto all = bankItems();
        // Keys 3 and 4 give the digits 4 and 5.
        scoreExam(app.state, {all[1], all[0]}, {3, 4}, {QStringLiteral("4"), QStringLiteral("2")});
        app.show(screens::results);
        // Both answer files keep the first exam's line and add the next one.
        QCOMPARE(fileBytes(app.state.key_file_path), QByteArray("132\r\r\n45\r\r\n"));
        QCOMPARE(fileBytes(app.state.response_file_path), QByteArray("13 \r\r\n42\r\r\n"));
        // The statistics file holds only the second exam, in its order: item 2, then item 1.
        QCOMPARE(fileBytes(app.state.statistics_file_path),
                 QByteArray("2:0.6:0.7:0.11:0.12:0.13:0.14:0.21:0.22:0.23:0.23:0.24\r\n"
                            "1:0.25:0.5:0.1:0.2:0.3:0.4:-0.1:0.15:0.05:0.05:0.08\r\n"
                            "\r\r\n"));
        // Two stored rows, one per opening.
        QCOMPARE(rowsOf(app).size(), size_t(2));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 3);  // no temporary files left
        VELLOQ_VERIFY_DIALOGS(app.dialogs);
    }

    // Paths left Null at login: no file is written.
    void nullPathsWriteNothing() {
        QTemporaryDir dir;
        AppFixture app;
        fillBank(app, bankItems());
        logInExaminee(app.state);
        // With the flag off, paths still set from before write nothing, and the row is stored
        // anyway.
        app.state.analysis_files_enabled = false;
        app.state.key_file_path = dir.filePath(QStringLiteral("key.txt"));  // a path of an earlier login
        app.state.response_file_path = dir.filePath(QStringLiteral("given.txt"));
        scoreThreeItems(app.state);
        app.show(screens::results);
        QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());
        QCOMPARE(rowsOf(app).size(), size_t(1));
        VELLOQ_VERIFY_DIALOGS(app.dialogs);
    }

    // A blank path (an earlier version's clear command) or a folder that is not there: the examinee still sees the
    // score, the result is stored, and the message names the file that could not be written.
    void unwritablePathIsReported_data() {
        QTest::addColumn<QString>("keyPath");
        QTest::addColumn<QString>("named");
        QTest::newRow("a single space") << " "
                                        << "แฟ้มเฉลย: ยังไม่ได้กำหนดชื่อแฟ้ม";
        QTest::newRow("empty") << ""
                               << "แฟ้มเฉลย: ยังไม่ได้กำหนดชื่อแฟ้ม";
        QTest::newRow("no such folder") << "@/no-such-folder/key.txt"
                                        << "แฟ้มเฉลย \"";
    }
    void unwritablePathIsReported() {
        QFETCH(QString, keyPath);
        QFETCH(QString, named);
        QTemporaryDir dir;
        // @ becomes the temporary folder, so the path names a folder inside it that does not
        // exist.
        keyPath.replace(u'@', dir.path());
        AppFixture app;
        fillBank(app, bankItems());
        logInExaminee(app.state);
        app.state.analysis_files_enabled = true;
        app.state.key_file_path = keyPath;
        app.state.response_file_path = dir.filePath(QStringLiteral("given.txt"));
        app.state.statistics_file_path = QString();  // field 5 Null: no statistics file
        scoreThreeItems(app.state);
        app.show(screens::results);
        // Exactly one message, a warning.
        QCOMPARE(app.dialogs.messages().size(), 1);
        const QString message = app.dialogs.lastMessage();
        QVERIFY2(message.startsWith(QStringLiteral("เก็บผลสอบลงคลังข้อสอบแล้ว แต่เขียนแฟ้มสำหรับวิเคราะห์ข้อสอบไม่ได้")),
                 qPrintable(message));
        QVERIFY2(message.contains(named), qPrintable(message));
        // The answer file was written, so the message does not name it.
        QVERIFY(!message.contains(QStringLiteral("แฟ้มคำตอบ")));
        QCOMPARE(app.dialogs.shown().back().icon, Dialogs::Icon::Warning);
        QCOMPARE(fileBytes(app.state.response_file_path), QByteArray("13 \r\r\n"));
        // Only the answer file exists: there is no key file and no statistics file.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("given.txt")});
        QCOMPARE(rowsOf(app).size(), size_t(1));
        QCOMPARE(rowsOf(app).front().objective, kSummary);
        // The score and the percentage are still shown.
        QCOMPARE(control<QLineEdit>(app, "Text1")->text(), QStringLiteral("2"));
        QCOMPARE(control<QLineEdit>(app, "Text7")->text(), QStringLiteral("66.6666666666667"));
        VELLOQ_VERIFY_DIALOGS(app.dialogs);
    }

    // Without a name or a title nothing is stored and no report is built; the files are written all the same.
    void missingNameStoresNothing_data() {
        QTest::addColumn<bool>("noName");
        QTest::newRow("no name") << true;
        QTest::newRow("no title") << false;
    }
    void missingNameStoresNothing() {
        QFETCH(bool, noName);
        QTemporaryDir dir;
        AppFixture app;
        fillBank(app, bankItems());
        logInExaminee(app.state);
        (noName ? app.state.student_name : app.state.student_title).clear();
        app.state.analysis_files_enabled = true;
        app.state.key_file_path = dir.filePath(QStringLiteral("key.txt"));
        app.state.response_file_path = dir.filePath(QStringLiteral("given.txt"));
        scoreThreeItems(app.state);
        app.show(screens::results);
        // Only this message is shown; no row is stored and no objective list is built.
        QCOMPARE(app.dialogs.messages(), QStringList{QStringLiteral("ไม่ได้ใส่ชื่อผู้สอบไม่สามารถเก็บผลสอบได้")});
        QVERIFY(rowsOf(app).empty());
        QCOMPARE(control<QListWidget>(app, "List2")->count(), 0);
        // The key file is written even though nothing is stored.
        QCOMPARE(fileBytes(app.state.key_file_path), QByteArray("132\r\r\n"));

        // Typed in, the name lets "เก็บผลสอบ" store the first attempt.
        app.dialogs.clear();
        // Typing the name into its box lets Command3 store the row; that first row is attempt 1.
        control<QLineEdit>(app, noName ? "Text3" : "Text4")->insert(QStringLiteral("สมใจ"));
        click(app, "Command3");
        QCOMPARE(rowsOf(app).size(), size_t(1));
        QCOMPARE(rowsOf(app).front().attempt, 1);
        QCOMPARE(rowsOf(app).front().objective, kSummary);
        VELLOQ_VERIFY_DIALOGS(app.dialogs);
    }

    // A class that is no level has no result table: the examinee is told, the report is still shown.
    void classOfNoLevel() {
        AppFixture app;
        fillBank(app, bankItems());
        // A class name that matches no level name.
        logInExaminee(app.state, QStringLiteral("ม.1/4"));
        scoreThreeItems(app.state);
        app.show(screens::results);
        QCOMPARE(app.dialogs.messages(), QStringList{QStringLiteral("ไม่พบระดับชั้น \"ม.1/4\" ในรายชื่อระดับชั้น จึงไม่ได้เก็บผลสอบ "
                                                                    "กรุณาติดต่ออาจารย์ผู้ควบคุมการสอบ")});
        // None of the tables of levels 0…5 received the row.
        for (int level = 0; level < 6; ++level) QVERIFY(rowsOf(app, level).empty());
        // The report is built all the same.
        QCOMPARE(lines(control<QListWidget>(app, "List2")), kObjectiveLines);
        VELLOQ_VERIFY_DIALOGS(app.dialogs);
    }

    // Eleven verdicts a row: the 12th starts row 1; 32 rows at least, more when the exam needs them.
    void verdictGrid_data() {
        QTest::addColumn<int>("items");
        QTest::addColumn<int>("rows");
        // 11 verdicts to a row: 12 items use 2 rows and 320 items use 30 (29 × 11 = 319), while
        // the grid keeps at least 32; 400 items need 37 (36 × 11 = 396).
        QTest::newRow("12 items") << 12 << 32;
        QTest::newRow("320 items") << 320 << 32;
        QTest::newRow("400 items") << 400 << 37;
    }
    void verdictGrid() {
        QFETCH(int, items);
        QFETCH(int, rows);
        AppFixture app;
        fillBank(app, bankItems());
        logInExaminee(app.state);
        // Every key is 0 and every answer is 1, so every item is right and the percent is 100.
        scoreExam(app.state, threeItems(), std::vector<int>(static_cast<size_t>(items), 0),
                  QStringList(items, QStringLiteral("1")));
        app.show(screens::results);
        auto* grid = control<QTableWidget>(app, "MSFlexGrid1");
        QCOMPARE(grid->columnCount(), 11);
        QCOMPARE(grid->rowCount(), rows);
        QCOMPARE(grid->item(0, 10)->text(), QStringLiteral("ข้อ11.ถูกต้อง"));
        QCOMPARE(grid->item(1, 0)->text(), QStringLiteral("ข้อ12.ถูกต้อง"));
        const int last = items - 1;
        // Item n sits at row (n − 1) / 11, column (n − 1) % 11; for 400 items, 399 gives row 36,
        // column 3.
        QCOMPARE(grid->item(last / 11, last % 11)->text(), QStringLiteral("ข้อ%1.ถูกต้อง").arg(items));
        QCOMPARE(control<QLineEdit>(app, "Text7")->text(), QStringLiteral("100"));
        VELLOQ_VERIFY_DIALOGS(app.dialogs);
    }

    // The sheet at its twip positions, in the print font, to each output the print command offers.
    void printsAtTwipPositions() {
        AppFixture app;
        fillBank(app, bankItems());
        logInExaminee(app.state);
        scoreThreeItems(app.state);
        app.show(screens::results);
        // Printer, preview and PDF, in that order, give jobs 0, 1 and 2.
        QTest::mouseClick(control<QToolButton>(app, "Command1"), Qt::LeftButton);
        control<QAction>(app, "Command1Preview")->trigger();
        control<QAction>(app, "Command1Pdf")->trigger();
        QCOMPARE(control<QAction>(app, "Command1Pdf")->text(), QStringLiteral("บันทึกเป็น PDF"));
        const auto& jobs = app.printing.jobs();
        QCOMPARE(jobs.size(), size_t(3));
        QCOMPARE(jobs[0].output, PrintOutput::Printer);
        QCOMPARE(jobs[1].output, PrintOutput::Preview);
        QCOMPARE(jobs[2].output, PrintOutput::Pdf);
        const RecordingSurface& s = jobs[0].surface;
        const int h = 14 * 24 + 20;  // the recording surface's line of 14 point, and the spacing
        struct Expected {
            int x, y;
            QString text;
            bool bold;
        };
        // Nine spaces at the origin, then the page number and the heading; the identity lines
        // start at y = 1000, h apart, with labels padded by spaces; the objective lines start 2000
        // below the percentage line, at 6h + 3000.
        const Expected expected[] = {
            {0, 0, QString(9, u' '), false},
            {10000, 10, QStringLiteral("หน้า1"), true},
            {3000, 300, QStringLiteral("   รายงานผลสอบวิชา ค21101"), true},
            {500, 1000, QStringLiteral("รหัส") + QString(27, u' ') + QStringLiteral("10001"), false},
            {500, h + 1000, QStringLiteral("ชื่อ-นามสกุล") + QString(14, u' ') + QStringLiteral("สมศรี ใจดี"), false},
            {500, 2 * h + 1000, QStringLiteral("ระดับชั้น/สาขาวิชา") + QString(7, u' ') + QStringLiteral("ม.1"), false},
            {500, 3 * h + 1000, QStringLiteral("เลขที่/คณะ") + QString(18, u' ') + QStringLiteral("12"), false},
            {500, 4 * h + 1000, QStringLiteral("คะแนน") + QString(22, u' ') + QStringLiteral("2    คะแนน"), false},
            {500, 5 * h + 1000, QStringLiteral("คะแนนเต็ม") + QString(16, u' ') + QStringLiteral("3    คะแนน"), false},
            {500, 6 * h + 1000, QStringLiteral("คิดเป็นเปอร์เซ็นต์") + QString(7, u' ') + QStringLiteral("66.6666666666667"),
             false},
            {500, 6 * h + 3000, kObjectiveLines[0], false},
            {500, 7 * h + 3000, kObjectiveLines[1], false},
        };
        std::vector<RecordingSurface::Text> drawn;
        for (const auto& t : s.texts())
            if (!t.text.isEmpty()) drawn.push_back(t);
        QCOMPARE(drawn.size(), std::size(expected));
        for (size_t i = 0; i < drawn.size(); ++i) {
            const auto& t = drawn[i];
            QCOMPARE(t.text, expected[i].text);
            QCOMPARE(QPoint(t.x, t.y), QPoint(expected[i].x, expected[i].y));
            QCOMPARE(t.bold, expected[i].bold);
            QCOMPARE(t.family, app.store.settings().printFont);
            QCOMPARE(t.pointSize, 14);
            QCOMPARE(t.page, 1);
        }
        // A sheet with two objectives fits on one page.
        QCOMPARE(s.pages(), 1);
        VELLOQ_VERIFY_DIALOGS(app.dialogs);
    }

    // The same sheet as a real PDF: one page, the Latin digits in the order of the sheet, ink where the text is.
    void printsARealPdf() {
        if (!popplerInstalled()) QSKIP("poppler-utils is not installed");
        QTemporaryDir dir;
        AppFixture app;
        QtPrinting pdf(app.dialogs);
        app.ctx.printing = &pdf;
        fillBank(app, bankItems());
        logInExaminee(app.state);
        scoreThreeItems(app.state);
        app.show(screens::results);
        const QString path = dir.filePath(QStringLiteral("ผลสอบ.pdf"));
        app.dialogs.answerSaveFile(path);
        control<QAction>(app, "Command1Pdf")->trigger();
        QVERIFY(QFile::exists(path));
        QCOMPARE(pdfPages(path), 1);
        const QString text = pdfPageText(path, 1);
        // right(5) keeps the subject code's digits; with the other parts, these must appear in the
        // sheet's order.
        const QStringList order{QStringLiteral("ค21101").right(5),  QStringLiteral("10001"), QStringLiteral("12"),
                                QStringLiteral("66.6666666666667"), QStringLiteral("BO"),    QStringLiteral("BO")};
        qsizetype at = 0;
        for (const QString& part : order) {
            const qsizetype found = text.indexOf(part, at);
            QVERIFY2(found >= 0, qPrintable(part + QStringLiteral(" after ") + QString::number(at) + u'\n' + text));
            // Each search starts past the previous match.
            at = found + part.size();
        }
        const QImage page = renderPdfPage(path, 1, QStringLiteral("results_sheet_pdf"));
        QVERIFY(!page.isNull());
        // Portrait, unlike the browser's landscape list.
        QVERIFY(page.width() < page.height());        // portrait
        QVERIFY(inkBetween(page, 0.0, 0.12) > 100);   // the heading and the identity lines
        QVERIFY(inkBetween(page, 0.25, 0.35) > 100);  // the per-objective lines below them
        // Nothing in the lower half.
        QCOMPARE(inkBetween(page, 0.5, 1.0), 0);      // and nothing further down
        VELLOQ_VERIFY_DIALOGS(app.dialogs);
    }

    void endAsksFirst() {
        AppFixture app;
        fillBank(app, bankItems());
        logInExaminee(app.state);
        scoreThreeItems(app.state);
        app.show(screens::results);
        // Answering No keeps the screen and requests no quit.
        app.dialogs.answerQuestion(false);
        click(app, "Command2");
        QVERIFY(app.host->isVisible(screens::results));
        QVERIFY(!app.host->quitRequested());
        QCOMPARE(app.dialogs.shown().back().kind, ScriptedDialogs::Kind::Question);
        // The question text, with its blank lines.
        QCOMPARE(app.dialogs.shown().back().text, QStringLiteral("ต้องการออกจากโปรแกรมคลังข้อสอบ\n \n "));
        app.dialogs.answerQuestion(true);
        // Answering Yes requests the quit and closes the results screen.
        click(app, "Command2");
        QVERIFY(app.host->quitRequested());
        QVERIFY(!app.host->find(screens::results));
        VELLOQ_VERIFY_DIALOGS(app.dialogs);
    }

    // "เมนูหลัก": the exam's counts go to 0, the exam's screens are closed, and the next person logs in.
    void backToLogin() {
        AppFixture app;
        fillBank(app, bankItems());
        QStringList exam;
        // Every answer-sheet page and the other exam screens, the main menu included.
        for (int page = 1; page <= screens::kAnswerSheetPages; ++page) exam << screens::answerSheetPage(page);
        exam << screens::fillInSheet << screens::questionPaper << screens::pictureViewer << screens::passageViewer
             << screens::itemSelection << screens::mainMenu;
        for (const QString& form : exam)
            if (!app.host->knows(form))
                app.host->registerScreen(form, [form](AppContext& c) { return new Screen(c, form); });
        // All of them are loaded before the results screen opens, so their closing can be checked.
        for (const QString& form : exam) QVERIFY(app.host->load(form));
        logInExaminee(app.state);
        scoreThreeItems(app.state);
        app.show(screens::results);
        // Command24 is the main-menu command.
        click(app, "Command24");
        // Both exam counts are reset to 0.
        QCOMPARE(app.state.correct_count, 0);
        QCOMPARE(app.state.exam_item_count, 0);
        // Every exam screen and the results screen are closed, and the login screen is shown.
        for (const QString& form : exam) QVERIFY2(!app.host->find(form), qPrintable(form));
        QVERIFY(!app.host->find(screens::results));
        QVERIFY(app.host->isVisible(screens::login));
        VELLOQ_VERIFY_DIALOGS(app.dialogs);
    }
};

// Creates the application and runs every private slot, each _data slot feeding the rows of its
// test.
QTEST_MAIN(TestResultsScreen)
#include "tst_results_screen.moc"
