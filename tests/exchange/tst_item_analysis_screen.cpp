// The item analysis screen over twelve stored attempts: opened from the main menu and the results browser, the
// table with its flagged distractor, the two plots, the printed report as a real PDF, and the write-back with its
// preview.

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "app_fixture.h"
#include "bank/item_analysis.h"
#include "exchange/analysis_plots.h"
#include "item_fixture.h"
#include "pdf_check.h"
#include "platform/printing.h"
#include "screenshot_check.h"
#include "store/database.h"
#include "sheets/workbook.h"
#include "store/schema.h"
#include "stored_attempts.h"
#include "ui/screen_names.h"

using namespace Qt::StringLiterals;
using namespace velloq;
using namespace velloq::test;

namespace {

// Its code matches both the subject added in Fixture and the subject code placed in app state.
const Subject kSubject{7, u"ค21101"_s, u"O"_s, u"5"_s};

// An app holding five items of one subject with their keys and stored attempts, with the role and
// subject already set so that the analysis screen opens filled in.
struct Fixture {
    AppFixture app;
    // Built from the app's database and settings, so it must be declared after app; members are
    // initialised in order of declaration.
    ItemFixture items{app.db(), app.store.settings().contentFolder(), app.store.settings().contentKey, kSubject};

    Fixture() {
        app.store.addSubject(7, u"ค21101"_s, u"ม.1"_s, u"O"_s);
        // Items 001 to 005 each take entry i - 1 of kAnalysisKey as their key.
        for (int i = 1; i <= 5; ++i)
            QVERIFY(items.add(u"00%1"_s.arg(i), QString::number(i), 0, false, kAnalysisKey[size_t(i - 1)]));
        QVERIFY(storeAnalysisAttempts(app.bank, kSubject.nameCode));
        // Without this role the menu entry opens nothing, as the first test shows.
        app.state.user_role = true;
        app.state.subject_code = kSubject.nameCode;
    }
    template <typename T>
    T* control(const QString& name) const {
        return app.control<T>(screens::itemAnalysis, name);
    }
    void click(const QString& name) const {
        QTest::mouseClick(control<QPushButton>(name), Qt::LeftButton);
        AppFixture::settle();
    }
    // The end date decides which stored attempts are counted; the start date is the same for every
    // test. The subject box must already hold the code from app state.
    void analyse(QDate to) {
        QVERIFY(app.show(screens::itemAnalysis));
        QCOMPARE(control<QLineEdit>(u"Text1"_s)->text(), kSubject.nameCode);
        control<QDateEdit>(u"DateFrom"_s)->setDate(QDate(2026, 12, 1));
        control<QDateEdit>(u"DateTo"_s)->setDate(to);
        click(u"CommandAnalyse"_s);
    }
    // A cell without an item reads as an empty string, so blank columns compare equal to
    // QString().
    QString cell(int row, int column) const {
        QTableWidgetItem* item = control<QTableWidget>(u"GridItems"_s)->item(row, column);
        return item ? item->text() : QString();
    }
    // Reads one stored column of an item by its ordinal in the subject table's schema; the result
    // stays a null QVariant when no row matches.
    QVariant field(const QString& number, int ordinal) {
        QVariant out;
        const QString name = findTable(kSubject.table())->columns[size_t(ordinal)].name;
        // The item number is bound as a parameter, while the column and table names are formatted
        // into the SQL because they come from the schema.
        app.db().query(u"SELECT %1 FROM %2 WHERE no1 = ?"_s.arg(name, kSubject.table()), {number},
                       [&](const QVariantList& r) { out = r[0]; });
        return out;
    }
};

}  // namespace

class TestItemAnalysisScreen : public QObject {
    Q_OBJECT

  private slots:
    void opensFromTheMainMenuAndTheResultsBrowser() {
        Fixture f;
        f.app.show(screens::mainMenu);
        QAction* entry = f.app.host->find(screens::mainMenu)->findChild<QAction*>(u"manalysis"_s);
        QVERIFY(entry);
        QCOMPARE(entry->text(), u"วิเคราะห์ข้อสอบ"_s);
        f.app.state.user_role = false;  // an examinee: nothing opens
        entry->trigger();
        QVERIFY(!f.app.host->find(screens::itemAnalysis));
        f.app.state.user_role = true;
        entry->trigger();
        QVERIFY(f.app.host->isVisible(screens::itemAnalysis));
        // Unloaded so that the second route has to open the screen afresh.
        f.app.host->unload(screens::itemAnalysis);

        f.app.show(screens::resultsBrowser);
        auto* button = f.app.control<QPushButton>(screens::resultsBrowser, u"CommandAnalysis"_s);
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(f.app.host->isVisible(screens::itemAnalysis));
        // Neither route may raise a message.
        QVERIFY(f.app.dialogs.messages().isEmpty());
    }

    void showsTheTableAndThePlots() {
        Fixture f;
        f.analyse(QDate(2026, 12, 31));
        auto* grid = f.control<QTableWidget>(u"GridItems"_s);
        // Row 3 is item 004; its P of 0.58 is 7 correct answers out of 12, rounded to two places.
        QCOMPARE(grid->rowCount(), 5);
        QCOMPARE(f.cell(3, 0), u"004"_s);
        QCOMPARE(f.cell(3, 1), u"12"_s);
        QCOMPARE(f.cell(3, 2), u"0.58"_s);
        QCOMPARE(f.cell(3, 3), u"ดี"_s);  // P from 0.20 to 0.80
        QCOMPARE(f.cell(3, 4), u"0.67"_s);
        QCOMPARE(f.cell(3, 5), u"ดีมาก"_s);  // R from 0.40
        QCOMPARE(f.cell(3, 6), u"0.57"_s);
        QCOMPARE(f.cell(3, 7), u"0.08 / 0.33 *"_s);  // choice ก: the flagged distractor
        QCOMPARE(f.cell(3, 10), u"[0.58 / 0.67]"_s);  // choice ง: the correct one
        // The note column is empty when enough people took the exam.
        QCOMPARE(f.cell(0, 12), QString());
        const QString summary = f.control<QLabel>(u"LabelSummary"_s)->text();
        QVERIFY2(summary.contains(u"ผู้สอบ 12 คน"_s) && summary.contains(u"KR-20 0.60"_s) &&
                     summary.contains(u"ค่าเฉลี่ย 2.42"_s) && summary.contains(u"ส่วนเบี่ยงเบนมาตรฐาน 1.50"_s),
                 qPrintable(summary));
        QVERIFY(f.control<QLabel>(u"LabelNote"_s)->text().contains(u"น้อยกว่า 10 คน"_s));
        auto* scatter = f.control<DifficultyScatter>(u"PlotScatter"_s);
        QCOMPARE(scatter->points().size(), size_t(5));
        Screen* screen = f.app.host->find(screens::itemAnalysis);
        saveScreenshot(screen, u"item_analysis"_s);
        saveScreenshot(f.control<ScoreHistogram>(u"PlotHistogram"_s), u"item_analysis_histogram"_s);
        saveScreenshot(scatter, u"item_analysis_scatter"_s);
        QVERIFY(inkPixels(grid) > 1000);
        QVERIFY(inkPixels(f.control<ScoreHistogram>(u"PlotHistogram"_s)) > 2000);  // the bars
        QVERIFY(inkPixels(scatter) > 2000);
        QVERIFY(f.app.dialogs.messages().isEmpty());
    }

    // Declining the confirmation must leave the bank untouched; accepting it shows a list of the
    // changes that names each item and the count, then a final message, and writes the values.
    void writesBackAfterThePreview() {
        Fixture f;
        f.analyse(QDate(2026, 12, 31));
        f.app.dialogs.answerQuestion(false);
        f.click(u"CommandWrite"_s);
        QVERIFY(f.field(u"001"_s, item::pbi1).isNull());
        f.app.dialogs.answerQuestion(true);
        f.click(u"CommandWrite"_s);
        const auto& shown = f.app.dialogs.shown();
        QCOMPARE(shown.size(), size_t(3));
        QVERIFY2(shown[1].text.contains(u"ข้อ 001: R - → 1.00, P - → 0.58"_s) &&
                     shown[1].text.contains(u"ข้อ 004: R - → 0.67, P - → 0.58"_s) && shown[1].text.contains(u"5 ข้อ"_s),
                 qPrintable(shown[1].text));
        QCOMPARE(shown[2].text, u"บันทึกค่าลงคลังข้อสอบแล้ว 5 ข้อ"_s);
        QCOMPARE(f.field(u"001"_s, item::pbi1).toDouble(), 1.0);
        // The choice-level value stored for 004 is 0.33, the same figure shown in its flagged
        // cell.
        QCOMPARE(f.field(u"004"_s, item::pbi2).toDouble(), 0.33);
        QCOMPARE(f.field(u"004"_s, item::anadate).toDate(), QDate(2026, 12, 13));
        QVERIFY(f.app.dialogs.queueEmpty());
    }

    // With the end date cutting the attempts down to nine, figures are still shown but every row
    // is marked as not saved, and writing refuses; a range with no attempts gives only a message.
    void fewExamineesAreShownButNotWritten() {
        Fixture f;
        f.analyse(QDate(2026, 12, 9));
        QCOMPARE(f.cell(0, 1), u"9"_s);
        QCOMPARE(f.cell(0, 12), u"ผู้สอบน้อยกว่า 10 คน ไม่บันทึก"_s);
        f.click(u"CommandWrite"_s);
        QVERIFY2(f.app.dialogs.lastMessage().startsWith(u"ไม่มีข้อที่บันทึกได้"_s), qPrintable(f.app.dialogs.lastMessage()));
        QVERIFY(f.field(u"001"_s, item::pbi1).isNull());

        // A range with no stored attempts at all.
        f.control<QDateEdit>(u"DateFrom"_s)->setDate(QDate(2025, 1, 1));
        f.control<QDateEdit>(u"DateTo"_s)->setDate(QDate(2025, 12, 31));
        f.click(u"CommandAnalyse"_s);
        QVERIFY2(f.app.dialogs.lastMessage().contains(u"ไม่มีผลสอบวิชา ค21101"_s),
                 qPrintable(f.app.dialogs.lastMessage()));
        QVERIFY(f.app.dialogs.queueEmpty());
    }

    // The report to .xlsx, read back by the program's own reader: the heading, the items with their bands, the
    // figures of the exam; before an analysis there is nothing to export.
    void exportsTheReportToAWorkbook() {
        Fixture f;
        QVERIFY(f.app.show(screens::itemAnalysis));
        // Before an analysis the export only shows a message.
        f.click(u"CommandXlsx"_s);
        QVERIFY(f.app.dialogs.lastMessage().startsWith(u"ยังไม่ได้วิเคราะห์"_s));
        f.analyse(QDate(2026, 12, 31));
        QTemporaryDir dir;
        // The save answer has no extension; the expected path shows that the exporter adds .xlsx.
        f.app.dialogs.answerSaveFile(dir.filePath(u"วิเคราะห์"_s));
        f.click(u"CommandXlsx"_s);
        const QString path = dir.filePath(u"วิเคราะห์.xlsx"_s);
        QCOMPARE(f.app.dialogs.lastMessage(), u"ส่งออกรายงานการวิเคราะห์ข้อสอบไปที่แฟ้ม %1 เรียบร้อยแล้ว"_s.arg(path));
        Result<Sheet> sheet = readWorkbookSheet(path, u"วิเคราะห์ข้อสอบ"_s);
        QVERIFY2(sheet.isOk(), qPrintable(sheet.message()));
        const std::vector<QStringList>& rows = sheet->rows;
        // Row 0 is the heading and rows 1 to 5 are the items, so item 004 is row 4; row 6 is
        // blank, and label/value pairs start at row 7.
        QVERIFY(rows.size() > 14);
        QCOMPARE(rows[0].value(3), u"ความยาก"_s);
        QCOMPARE(rows[0].value(5), u"อำนาจจำแนก"_s);
        QCOMPARE(rows[4].mid(0, 8), (QStringList{u"004"_s, u"12"_s, u"0.58"_s, u"ดี"_s, u"0.67"_s, u"ดีมาก"_s,
                                                 u"0.57"_s, u"0.08 / 0.33 *"_s}));
        QCOMPARE(rows[4].value(10), u"[0.58 / 0.67]"_s);
        QVERIFY(rows[6].isEmpty());
        QCOMPARE(rows[7], (QStringList{u"วิชา"_s, u"ค21101"_s}));
        QCOMPARE(rows[9], (QStringList{u"ผู้สอบ"_s, u"12"_s}));
        QCOMPARE(rows[13], (QStringList{u"ความเชื่อมั่น KR-20"_s, u"0.60"_s}));
        QVERIFY(f.app.dialogs.queueEmpty());
    }

    void printsTheReportAsARealPdf() {
        // Page counting, text extraction and rendering all need poppler's tools.
        if (!popplerInstalled()) QSKIP("poppler-utils is not installed");
        Fixture f;
        // A real QtPrinting replaces the app's printing for this test, so the report goes to an
        // actual PDF file.
        QtPrinting pdf(f.app.dialogs);
        f.app.ctx.printing = &pdf;
        f.analyse(QDate(2026, 12, 31));
        QTemporaryDir dir;
        const QString path = dir.filePath(u"analysis.pdf"_s);
        f.app.dialogs.answerSaveFile(path);
        f.click(u"CommandPdf"_s);
        QVERIFY2(f.app.dialogs.messages().isEmpty(), qPrintable(f.app.dialogs.messages().join(u'\n')));
        // The whole report fits on one page, whose text must include the summary and the flagged
        // cell.
        QCOMPARE(pdfPages(path), 1);
        const QString text = pdfPageText(path, 1);
        for (const QString& s : {u"KR-20"_s, u"KR-20 0.60"_s, u"004"_s, u"0.08 / 0.33 *"_s})
            QVERIFY2(text.contains(s), qPrintable(s + u'\n' + text));
        const QImage page = renderPdfPage(path, 1, u"item_analysis_pdf_page1"_s);
        QVERIFY(!page.isNull());
        // The rendered page must carry real ink, not just extractable text.
        QVERIFY(inkOf(page) > 3000);
        QVERIFY(f.app.dialogs.queueEmpty());
    }
};

QTEST_MAIN(TestItemAnalysisScreen)
#include "tst_item_analysis_screen.moc"
