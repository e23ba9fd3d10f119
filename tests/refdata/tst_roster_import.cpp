// The roster import: workbooks of every kind built by the test, the rows stored, and the old roster kept whole
// whenever the import cannot finish.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QtTest>

#include "app_fixture.h"
#include "biff_writer.h"
#include "bank/roster_import.h"
#include "sheet_fixtures.h"
#include "store/database.h"
#include "store/record_set.h"

using namespace velloq;
using velloq::test::AppFixture;

namespace {
// Every import helper and test looks its controls up on the import screen through this name.
const QString kImport = QStringLiteral("Form35");

using Rows = QList<QStringList>;

// The roster as stored, in table order.
Rows storedRoster(Database& db) {
    // Null fields are written as "<Null>" so that Null and empty text compare as different values.
    // If the table cannot be opened, the result is an empty list.
    Rows out;
    auto rs = db.openTable(QStringLiteral("allstu1"));
    if (!rs) return out;
    for (RecordSet& r = *rs.value(); !r.eof(); r.moveNext()) {
        QStringList row;
        for (int i = 0; i < 5; ++i) row << (r.field(i).isValid() ? r.text(i) : QStringLiteral("<Null>"));
        out << row;
    }
    return out;
}

// The fixture roster as it must be stored: an empty number gives "0", an empty name a single blank, quotes kept.
Rows expectedRoster() {
    return {{QStringLiteral("6401"), QStringLiteral("นาย"), QStringLiteral("สมชาย ใจดี"), QStringLiteral("12"),
             QStringLiteral("ม.1/1")},
            {QStringLiteral("6402"), QStringLiteral("นางสาว"), QStringLiteral("สมหญิง \"น้อย\" รักเรียน"),
             QStringLiteral("0"), QStringLiteral("ม.1/1")},
            {QStringLiteral("6403"), QStringLiteral("เด็กชาย"), QStringLiteral(" "), QStringLiteral("3"),
             QStringLiteral("ม.1/2")},
            {QStringLiteral("6404"), QStringLiteral("Mr."), QStringLiteral("John O'Brien"), QStringLiteral("4.5"),
             QStringLiteral("ม.1/2")}};
}

// Two examinees that differ from every import fixture, so a kept roster is easy to recognise. The
// second has an apostrophe in the name and a Null number, from QString().
void oldRoster(AppFixture& app) {
    app.store.addStudent(QStringLiteral("5001"), QStringLiteral("นาย"), QStringLiteral("เก่า หนึ่ง"),
                         QStringLiteral("1"), QStringLiteral("ม.6/1"));
    app.store.addStudent(QStringLiteral("5002"), QStringLiteral("นาง"), QStringLiteral("เก่า 'สอง'"), QString(),
                         QStringLiteral("ม.6/1"));
}

// Writes the bytes under the store's folder and returns an empty path when the write fails, which
// each caller checks.
QString writeFixture(AppFixture& app, const QString& name, const QByteArray& bytes) {
    const QString path = app.store.path(name);
    if (!test::writeFile(path, bytes)) return QString();
    return path;
}

// Maps a data-row kind to workbook bytes from the sheet fixtures. The code page 874 CSV uses "\n"
// line endings and the UTF-8 one "\r\n", so both endings are covered. An unknown kind gives an
// empty array.
QByteArray workbookBytes(const QString& kind) {
    if (kind == QLatin1String("xlsx")) return test::rosterXlsx();
    if (kind == QLatin1String("xls-shared")) return test::rosterXls(true);
    if (kind == QLatin1String("xls-label")) return test::rosterXls(false);
    if (kind == QLatin1String("csv-utf8")) return test::rosterCsvText(QStringLiteral("\r\n")).toUtf8();
    if (kind == QLatin1String("csv-874")) return test::toCp874(test::rosterCsvText(QStringLiteral("\n")));
    return {};
}

Screen* openImport(AppFixture& app) { return app.show(kImport); }

// QVERIFY2 names the missing button in the failure. It returns only from this helper, not from the
// calling test.
void click(AppFixture& app, const char* name) {
    auto* button = app.control<QPushButton>(kImport, QLatin1String(name));
    QVERIFY2(button, name);
    QTest::mouseClick(button, Qt::LeftButton);
}

// Text1 holds the sheet name and Combo1 the workbook path. Tests fill both directly to skip the
// dialogs.
QLineEdit* sheetBox(AppFixture& app) { return app.control<QLineEdit>(kImport, QStringLiteral("Text1")); }
QComboBox* fileBox(AppFixture& app) { return app.control<QComboBox>(kImport, QStringLiteral("Combo1")); }

// Joins cells with commas and ends every row with CRLF. There is no quoting, so cells passed in
// must not contain commas or quotes.
QString csvText(const Rows& rows) {
    QString text;
    for (const QStringList& r : rows) text += r.join(u',') + QStringLiteral("\r\n");
    return text;
}
}  // namespace

class TestRosterImport : public QObject {
    Q_OBJECT

private slots:
    void importsEveryKindOfWorkbook_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("fileName");
        // For a CSV file the offered sheet name is the file name without its extension:
        // "ห้อง1.csv" offers "ห้อง1".
        QTest::addColumn<QString>("sheet");  // the sheet name the screen offers
        QTest::newRow(".xlsx") << "xlsx" << "roster.xlsx" << "รายชื่อ";
        QTest::newRow(".xls shared strings") << "xls-shared" << "roster.xls" << "รายชื่อ";
        QTest::newRow(".xls labels") << "xls-label" << "roster.xls" << "รายชื่อ";
        QTest::newRow(".csv UTF-8") << "csv-utf8" << "ห้อง1.csv" << "ห้อง1";
        QTest::newRow(".csv code page 874") << "csv-874" << "roster874.csv" << "roster874";
    }
    void importsEveryKindOfWorkbook() {
        QFETCH(QString, kind);
        QFETCH(QString, fileName);
        QFETCH(QString, sheet);
        AppFixture app;
        oldRoster(app);
        const QString path = writeFixture(app, fileName, workbookBytes(kind));
        QVERIFY(!path.isEmpty());
        Screen* screen = openImport(app);
        QCOMPARE(screen->windowTitle(), QStringLiteral("โปรแกรมคลังข้อสอบ"));

        // The file box is empty: the open dialog chooses the file.
        app.dialogs.answerOpenFile(path);
        // With the file box empty, Command9 asks for a file with the open dialog. It then fills
        // the box with the chosen path, lists the single sheet and copies that sheet's name into
        // the sheet box.
        click(app, "Command9");
        QCOMPARE(app.dialogs.shown().at(0).title, QStringLiteral("Select Database File..."));
        QCOMPARE(fileBox(app)->currentText(), path);
        auto* names = app.control<QListWidget>(kImport, QStringLiteral("List1"));
        QCOMPARE(names->count(), 1);
        QCOMPARE(names->item(0)->text(), sheet);
        QCOMPARE(sheetBox(app)->text(), sheet);

        // Command4 loads the preview. It must show four data rows, because the label counts the
        // heading row out.
        click(app, "Command4");
        auto* preview = app.control<QTableWidget>(kImport, QStringLiteral("Grid1"));
        QCOMPARE(preview->rowCount(), 4);
        QCOMPARE(preview->horizontalHeaderItem(2)->text(), QStringLiteral("ชื่อ - สกุล"));
        QCOMPARE(preview->item(1, 2)->text(), QStringLiteral("สมหญิง \"น้อย\" รักเรียน"));
        QCOMPARE(app.control<QLabel>(kImport, QStringLiteral("Label3"))->text(),
                 QStringLiteral("แผ่นงาน \"%1\": 4 แถว (ไม่นับแถวหัวเรื่อง)").arg(sheet));
        QCOMPARE(app.control<QLabel>(kImport, QStringLiteral("Label1"))->text(), QStringLiteral("เลือกแฟ้มข้อมูล"));
        QCOMPARE(app.control<QLabel>(kImport, QStringLiteral("Label2"))->text(), QStringLiteral("เลือกแผ่นงาน"));
        QCOMPARE(app.control<QPushButton>(kImport, QStringLiteral("Command2"))->text(), QStringLiteral("ส่งข้อมูล"));
        // The screenshot is taken for one kind only, because the screen looks the same for every
        // kind.
        if (kind == QLatin1String("xlsx")) test::saveScreenshot(screen, QStringLiteral("roster_import"));

        // The dialogs are the open dialog, the question and the message, so the question is second
        // from last. replaceQuestion(2, 4, sheet) pairs the two examinees from oldRoster with the
        // four rows in the file.
        app.dialogs.answerQuestion(true);
        click(app, "Command2");
        QCOMPARE(app.dialogs.shown().back().kind, test::ScriptedDialogs::Kind::Message);
        const auto& asked = app.dialogs.shown()[app.dialogs.shown().size() - 2];
        QCOMPARE(asked.kind, test::ScriptedDialogs::Kind::Question);
        QCOMPARE(asked.text, rostermsg::replaceQuestion(2, 4, sheet));
        QCOMPARE(app.dialogs.messages(), QStringList{QStringLiteral("เรียบร้อยแล้ว")});
        // The stored roster must equal the fixture rows alone, in table order. Neither old
        // examinee remains.
        QCOMPARE(storedRoster(app.db()), expectedRoster());
        VELLOQ_VERIFY_DIALOGS(app.dialogs);
    }

    void importingTwiceLeavesOnlyTheSecond() {
        AppFixture app;
        oldRoster(app);
        const QString first = writeFixture(app, QStringLiteral("first.xlsx"), test::rosterXlsx());
        const Rows second{{QStringLiteral("รหัส"), QStringLiteral("คำนำหน้า"), QStringLiteral("ชื่อ"),
                           QStringLiteral("เลขที่"), QStringLiteral("ห้อง")},
                          {QStringLiteral("7001"), QStringLiteral("ด.ญ."), QStringLiteral("ใหม่ หนึ่ง"),
                           QStringLiteral("1"), QStringLiteral("ม.2/1")},
                          {QStringLiteral("7002"), QString(), QStringLiteral("ใหม่ สอง"), QString(), QString()}};
        const QString secondPath = writeFixture(app, QStringLiteral("second.csv"), csvText(second).toUtf8());
        QVERIFY(!first.isEmpty() && !secondPath.isEmpty());
        openImport(app);
        fileBox(app)->setCurrentText(first);
        sheetBox(app)->setText(QStringLiteral("รายชื่อ"));
        app.dialogs.answerQuestion(true);
        // The sheet is never opened with Command4 here, so sending has to read it itself.
        click(app, "Command2");  // sending reads the sheet when it was not opened yet
        QCOMPARE(storedRoster(app.db()), expectedRoster());

        fileBox(app)->setCurrentText(secondPath);
        sheetBox(app)->setText(QStringLiteral("anything"));  // a CSV file has one table, whatever its name
        app.dialogs.answerQuestion(true);
        click(app, "Command2");
        // The second file's empty title and room are stored as a single blank and its empty number
        // as "0", the same rule expectedRoster shows.
        QCOMPARE(storedRoster(app.db()),
                 (Rows{{QStringLiteral("7001"), QStringLiteral("ด.ญ."), QStringLiteral("ใหม่ หนึ่ง"),
                        QStringLiteral("1"), QStringLiteral("ม.2/1")},
                       {QStringLiteral("7002"), QStringLiteral(" "), QStringLiteral("ใหม่ สอง"), QStringLiteral("0"),
                        QStringLiteral(" ")}}));
        QCOMPARE(app.dialogs.messages(), (QStringList{QStringLiteral("เรียบร้อยแล้ว"), QStringLiteral("เรียบร้อยแล้ว")}));
        // Dialog order is question, message, question. The second question counts the four
        // examinees from the first import against the two rows of second.csv. It names the sheet
        // "second" from the file name, not the typed "anything".
        QCOMPARE(app.dialogs.shown()[2].text, rostermsg::replaceQuestion(4, 2, QStringLiteral("second")));
        VELLOQ_VERIFY_DIALOGS(app.dialogs);
    }

    void theSheetBoxWorksAsTyped_data() {
        QTest::addColumn<QString>("typed");
        // The sheet box must match a listed sheet ignoring letter case and a trailing dollar sign.
        // "ห้อง 2" must pick the second sheet.
        QTest::newRow("as listed") << "Roster";
        QTest::newRow("with a dollar sign") << "Roster$";
        QTest::newRow("other letter case") << "roster";
        QTest::newRow("second sheet") << "ห้อง 2";
    }
    void theSheetBoxWorksAsTyped() {
        QFETCH(QString, typed);
        AppFixture app;
        // Builds an .xls file with two sheets, each with a heading row and one data row. The code
        // is R1 or H1 so the stored row shows which sheet was read.
        test::BiffWriter writer;
        for (const QString& name : {QStringLiteral("Roster"), QStringLiteral("ห้อง 2")}) {
            writer.addSheet(name);
            const QStringList cells{QStringLiteral("code"), QStringLiteral("title"), QStringLiteral("name"),
                                    QStringLiteral("no"), QStringLiteral("room")};
            for (int c = 0; c < 5; ++c) writer.setText(0, c, cells[c]);
            writer.setText(1, 0, name == QLatin1String("Roster") ? QStringLiteral("R1") : QStringLiteral("H1"));
            writer.setText(1, 2, QStringLiteral("ชื่อ ") + name);
        }
        const QString path = writeFixture(app, QStringLiteral("two.xls"), writer.build());
        openImport(app);
        fileBox(app)->setCurrentText(path);
        sheetBox(app)->setText(typed);
        // Unlike the empty-box case, listing the sheets here must leave the typed text as it is.
        click(app, "Command9");  // lists the sheets, keeps what was typed
        auto* names = app.control<QListWidget>(kImport, QStringLiteral("List1"));
        QCOMPARE(names->count(), 2);
        QCOMPARE(sheetBox(app)->text(), typed);
        click(app, "Command4");
        app.dialogs.answerQuestion(true);
        click(app, "Command2");
        // "Roster", "Roster$" and "roster" must all read the first sheet. Only the name starting
        // with ห้อง reads the second.
        const QString code = typed.startsWith(QStringLiteral("ห้อง")) ? QStringLiteral("H1") : QStringLiteral("R1");
        QCOMPARE(storedRoster(app.db()).value(0).value(0), code);
        // No old roster is added in this test, so exactly one row means only the chosen sheet was
        // imported.
        QCOMPARE(storedRoster(app.db()).size(), 1);
        VELLOQ_VERIFY_DIALOGS(app.dialogs);
    }

    void aFailedImportKeepsTheOldRoster_data() {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<QString>("failingCode");  // the store refuses this code, when set
        // Each listed piece must appear in the error message, so the message says where the import
        // failed.
        QTest::addColumn<QStringList>("saysWhere");
        const QByteArray xlsx = test::rosterXlsx();
        const QByteArray xls = test::rosterXls(true);
        QTest::newRow("damaged .xlsx") << "cut.xlsx" << xlsx.left(xlsx.size() / 2) << "รายชื่อ" << ""
                                       << QStringList{QStringLiteral("cut.xlsx")};
        QTest::newRow("damaged .xls") << "cut.xls" << xls.left(xls.size() - 700) << "รายชื่อ" << ""
                                      << QStringList{QStringLiteral("cut.xls")};
        QTest::newRow("not a workbook") << "notes.xlsx" << QByteArray("just some words\n") << "รายชื่อ" << ""
                                        << QStringList{QStringLiteral("notes.xlsx")};
        // A missing sheet's message names the file, the requested sheet and the sheet that does
        // exist.
        QTest::newRow("missing sheet") << "roster.xlsx" << xlsx << "Sheet9" << ""
                                       << QStringList{QStringLiteral("roster.xlsx"), QStringLiteral("Sheet9"),
                                                      QStringLiteral("รายชื่อ")};
        QTest::newRow("headings only") << "empty.csv" << QByteArray("code,title,name,no,room\r\n") << "" << ""
                                       << QStringList{QStringLiteral("empty.csv"), QStringLiteral("empty")};
        // The #N/A cell is on sheet row 3 counting the heading as row 1, in the third column, C.
        // The message must give both the row and the cell reference.
        QTest::newRow("error value in a cell") << "bad.csv"
                                               << QByteArray("code,title,name,no,room\r\n1,a,b,1,r\n2,a,#N/A,2,r\n")
                                               << "" << ""
                                               << QStringList{QStringLiteral("bad.csv"), QStringLiteral("แถวที่ 3"),
                                                              QStringLiteral("C3"), QStringLiteral("#N/A")};
        // 6403 is the third data row, so it sits on sheet row 4. The message must carry the
        // trigger's error text as well as the file and sheet.
        QTest::newRow("store refuses a row") << "roster.xlsx" << xlsx << "รายชื่อ" << "6403"
                                             << QStringList{QStringLiteral("roster.xlsx"), QStringLiteral("รายชื่อ"),
                                                            QStringLiteral("แถวที่ 4"), QStringLiteral("ทดสอบ")};
    }
    void aFailedImportKeepsTheOldRoster() {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, sheet);
        QFETCH(QString, failingCode);
        QFETCH(QStringList, saysWhere);
        AppFixture app;
        oldRoster(app);
        const Rows before = storedRoster(app.db());
        QCOMPARE(before.size(), 2);
        if (!failingCode.isEmpty()) {
            // A real failure of the store in the middle of the import, after the old rows were deleted.
            QVERIFY(app.db()
                        .exec(QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE INSERT ON allstu1 WHEN NEW.stud_code = "
                                             "?1 BEGIN SELECT RAISE(ABORT, 'แถวทดสอบถูกปฏิเสธ'); END")
                                  .replace(QStringLiteral("?1"), u'\'' + failingCode + u'\''))
                        .isOk());
        }
        const QString path = writeFixture(app, fileName, bytes);
        openImport(app);
        fileBox(app)->setCurrentText(path);
        sheetBox(app)->setText(sheet);
        auto* bar = app.control<QProgressBar>(kImport, QStringLiteral("ProgressBar1"));
        // The spy records progress bar updates. For the store-refusal row it shows rows were sent
        // before the abort.
        QSignalSpy progress(bar, &QProgressBar::valueChanged);
        // Cases without a failing code script no answer, because they must fail while reading,
        // before any question.
        if (!failingCode.isEmpty()) app.dialogs.answerQuestion(true);  // the sheet reads well: asked first
        click(app, "Command2");
        QCOMPARE(app.dialogs.messages().size(), 1);
        const QString message = app.dialogs.lastMessage();
        for (const QString& part : saysWhere) QVERIFY2(message.contains(part), qPrintable(message));
        QVERIFY2(message.contains(rostermsg::keptAsItWas()), qPrintable(message));
        // Even when the store aborts after the old rows were deleted, the roster must read back
        // exactly as before. Deleting and inserting therefore succeed or fail as one unit.
        QCOMPARE(storedRoster(app.db()), before);
        if (!failingCode.isEmpty()) QVERIFY(!progress.isEmpty());  // rows were on their way
        VELLOQ_VERIFY_DIALOGS(app.dialogs);
    }

    // Declining the question must show no further dialog. The question counts the two old
    // examinees and the four in the file.
    void cancellingTheQuestionKeepsTheOldRoster() {
        AppFixture app;
        oldRoster(app);
        const Rows before = storedRoster(app.db());
        openImport(app);
        fileBox(app)->setCurrentText(writeFixture(app, QStringLiteral("roster.xlsx"), test::rosterXlsx()));
        sheetBox(app)->setText(QStringLiteral("รายชื่อ"));
        app.dialogs.answerQuestion(false);
        click(app, "Command2");
        QCOMPARE(app.dialogs.shown().size(), size_t(1));
        QCOMPARE(app.dialogs.shown()[0].text, rostermsg::replaceQuestion(2, 4, QStringLiteral("รายชื่อ")));
        QVERIFY(app.dialogs.shown()[0].text.contains(QStringLiteral("เดิม 2 คน")));
        QVERIFY(app.dialogs.shown()[0].text.contains(QStringLiteral("จำนวน 4 คน")));
        QCOMPARE(storedRoster(app.db()), before);
        VELLOQ_VERIFY_DIALOGS(app.dialogs);
    }

    // Sending with no file shows one message and stores nothing.
    void nothingToSendWithoutAFile() {
        AppFixture app;
        oldRoster(app);
        openImport(app);
        click(app, "Command2");
        QCOMPARE(app.dialogs.messages().size(), 1);
        QCOMPARE(storedRoster(app.db()).size(), 2);
        // A cancelled open dialog changes nothing either.
        app.dialogs.answerOpenFile(QString());
        click(app, "Command9");
        QCOMPARE(fileBox(app)->currentText(), QString());
        QCOMPARE(app.dialogs.messages().size(), 1);
        VELLOQ_VERIFY_DIALOGS(app.dialogs);
    }

    // The import is started from the roster screen, which stays open, and that screen's grid must
    // show the new rows without being reopened.
    void theImportRefreshesTheRosterGrid() {
        AppFixture app;
        oldRoster(app);
        app.state.user_role = true;
        Screen* roster = app.show(QStringLiteral("Form33"));
        roster->findChild<QAction*>(QStringLiteral("mimport"))->trigger();
        QVERIFY(app.host->isVisible(kImport));
        const QString path = writeFixture(app, QStringLiteral("roster.xlsx"), test::rosterXlsx());
        fileBox(app)->setCurrentText(path);
        sheetBox(app)->setText(QStringLiteral("รายชื่อ"));
        app.dialogs.answerQuestion(true);
        click(app, "Command2");
        auto* grid = roster->findChild<QAbstractItemView*>(QStringLiteral("DBGrid1"));
        // Room ม.1/1 holds 6401 with number 12 and 6402 with number 0. Compared as text, "0" sorts
        // before "12", so 6402 comes first.
        QCOMPARE(grid->model()->rowCount(), 4);
        // By room, then number as text: "0" (the empty number cell) comes before "12".
        QCOMPARE(grid->model()->index(0, 0).data().toString(), QStringLiteral("6402"));
    }

    // Calls importRoster directly with 1000 generated rows, codes 10000 to 10999. The callback
    // records each report and returns true to keep going.
    void importRosterReportsProgress() {
        AppFixture app;
        oldRoster(app);
        Rows rows{{QStringLiteral("code"), QStringLiteral("title"), QStringLiteral("name"), QStringLiteral("no"),
                   QStringLiteral("room")}};
        for (int i = 0; i < 1000; ++i)
            rows << QStringList{QString::number(10000 + i), QStringLiteral("นาย"), QStringLiteral("คน %1").arg(i),
                                QString::number(i % 40 + 1), QStringLiteral("ม.%1/1").arg(i % 6 + 1)};
        const QString path = writeFixture(app, QStringLiteral("many.csv"), csvText(rows).toUtf8());
        qint64 lastDone = 0, lastTotal = 0;
        int calls = 0;
        auto count = importRoster(app.bank, path, QString(), {}, [&](qint64 done, qint64 total) {
            ++calls;
            lastDone = done;
            lastTotal = total;
            return true;
        });
        QVERIFY2(count.isOk(), qPrintable(count.message()));
        QCOMPARE(count.value(), 1000);
        QCOMPARE(app.db().countRows(QStringLiteral("allstu1")), 1000);
        // More than one call means progress is reported in steps. The last report must be 1000 of
        // 1000.
        QVERIFY(calls > 1);
        QCOMPARE(lastDone, qint64(1000));
        QCOMPARE(lastTotal, qint64(1000));

        // Stopping half-way keeps the roster as it was.
        auto stopped =
            importRoster(app.bank, writeFixture(app, QStringLiteral("one.csv"), csvText(rows.mid(0, 600)).toUtf8()),
                         QString(), {}, [](qint64 done, qint64) { return done < 300; });
        QVERIFY(!stopped.isOk());
        QVERIFY(stopped.message().contains(rostermsg::keptAsItWas()));
        QCOMPARE(app.db().countRows(QStringLiteral("allstu1")), 1000);
    }
};

QTEST_MAIN(TestRosterImport)
#include "tst_roster_import.moc"
