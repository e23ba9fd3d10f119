// The statistics transfer opened from the add and the edit screen: the table chooser over the real analysis
// database, stepping through records, the values written into the item screen's boxes by the correct choice, and
// the refusals that leave the boxes as they were.

#include "add_fixture.h"
#include "authoring/edit_item_screen.h"
#include "edit_bank.h"
#include "screenshot_check.h"
#include "test_files.h"
#include "transfer_driver.h"

using namespace Qt::StringLiterals;
using namespace velloq;
using namespace velloq::test;

namespace {

// The R and P boxes of choices 1 … 5 and then of the item.
const QStringList kAddBoxes{u"Text12"_s, u"Text13"_s, u"Text14"_s, u"Text15"_s, u"Text16"_s, u"Text17"_s,
                            u"Text18"_s, u"Text19"_s, u"Text25"_s, u"Text26"_s, u"Text20"_s, u"Text21"_s};
// Twelve boxes in the same order as kAddBoxes, under the edit screen's names. Index 2k−2 and 2k−1
// hold choice k's R and P (k = 1 … 5). Indices 10 and 11 hold the item's R and P, which the tests
// check against the correct choice's pair rather than against a field of the record.
const QStringList kEditBoxes{u"Text14"_s, u"Text15"_s, u"Text16"_s, u"Text17"_s, u"Text18"_s, u"Text19"_s,
                             u"Text20"_s, u"Text21"_s, u"Text8"_s,  u"Text10"_s, u"Text12"_s, u"Text13"_s};

// Empty when the fixture database is not found. In that case initTestCase skips every test of the
// class, so the others may build paths from this folder without checking it.
QString fixtureFolder() { return analysisFixtureFolder(QStringLiteral(VELLOQ_SOURCE_DIR)); }

// The ten expected values of a record (1-based) of a table, as the fixture's description lists them.
QStringList expectedValues(const QString& table, int record) {
    // Re-reads the fixture's description on each call and returns the first row matching both
    // table and record. An unlisted pair gives an empty list, which the callers' size check of 10
    // catches before any indexing.
    for (const ExpectedRecord& row : expectedRecords(fixtureFolder()))
        if (row.table == table && row.record == record) return row.values;
    return {};
}

// A box holds the expected value: the same text for the text table, the same number otherwise.
bool sameValue(const QString& table, const QString& shown, const QString& expected) {
    // The text table is compared exactly as written, so "0.10" does not match "0.1" there. An
    // empty expected value likewise needs an empty box, which is how a blank P in a record is
    // checked.
    if (table == u"exam2024"_s || expected.isEmpty()) return shown == expected;
    // Other tables compare as numbers, so a box showing "0.20" matches "0.2". The shown text must
    // also parse, because a failed parse yields 0 and could otherwise match an expected zero.
    bool ok = false;
    return shown.toDouble(&ok) == expected.toDouble() && ok;
}

}  // namespace

class TestStatisticsTransfer : public QObject {
    Q_OBJECT

  private slots:
    // A QSKIP in initTestCase skips every test function of the class, not only this one.
    void initTestCase() {
        if (fixtureFolder().isEmpty()) QSKIP("analysis1.mdb is not in shared/fixtures beside the checkout");
    }

    void listsTablesAndStepsThroughRecords() {
        AddFixture f;
        f.app.store.settings().analysisDatabase = fixtureFolder() + u"/analysis1.mdb"_s;
        QVERIFY(f.open());
        // mch1 opens the transfer form from the add screen. The state flag checked below records
        // that origin; the edit screen's entry leaves it false.
        f.trigger(u"mch1"_s);
        QCOMPARE(f.screen->findChild<QAction*>(u"mch1"_s)->shortcut(), QKeySequence(u"Ctrl+K"_s));
        QVERIFY(f.app.host->isVisible(kTransferForm));
        QVERIFY(f.app.state.stats_import_for_add);
        QCOMPARE(f.app.host->find(kTransferForm)->windowTitle(), u"โอนข้อมูล"_s);

        TransferDriver t(f.app);
        // Choosing the database option is what opens the table chooser, which is looked up only
        // after settle.
        auto* mdb = f.app.control<QRadioButton>(kTransferForm, u"Option2"_s);
        QTest::mouseClick(mdb, Qt::LeftButton);
        AppFixture::settle();
        QVERIFY(f.app.host->isVisible(kChooserForm));
        QCOMPARE(f.app.host->find(kChooserForm)->windowTitle(), u"คลังข้อสอบ"_s);
        // The table names are compared as a set, so the chooser's order doesn't matter. The loop
        // after it checks that no table whose name starts with MSys is offered.
        const QStringList names = t.listed();
        QCOMPARE(QSet<QString>(names.begin(), names.end()), (QSet<QString>{kThaiTable, u"exam2024"_s, u"short"_s}));
        for (const QString& name : names) QVERIFY2(!name.startsWith(u"MSys"_s), qPrintable(name));

        // Choosing a table closes the chooser and stores the table's name in state. The records
        // appear only after Command1 loads the table.
        t.chooseTable(kThaiTable);
        QVERIFY(!f.app.host->find(kChooserForm));
        QCOMPARE(f.app.state.analysis_table, kThaiTable);
        // After loading, Text1 names the table and Text2 counts records from 1. The grid's current
        // row counts from 0, so record 2 is row 1.
        t.click(u"Command1"_s);
        QCOMPARE(t.text(u"Text1"_s), kThaiTable);
        QCOMPARE(t.text(u"Text2"_s), u"1"_s);
        auto* grid = f.app.control<QTableWidget>(kTransferForm, u"DBGrid1"_s);
        QVERIFY(grid->isVisible());
        QCOMPARE(grid->rowCount(), 30);
        QCOMPARE(grid->columnCount(), 12);
        t.click(u"Command3"_s);
        QCOMPARE(t.text(u"Text2"_s), u"2"_s);
        QCOMPARE(grid->currentRow(), 1);
        // Command4 steps back one record. A second click at record 1 is refused with a message,
        // and the counter stays at 1.
        t.click(u"Command4"_s);
        QCOMPARE(t.text(u"Text2"_s), u"1"_s);
        t.click(u"Command4"_s);  // before the first record: it stays
        QCOMPARE(t.text(u"Text2"_s), u"1"_s);
        QVERIFY2(f.app.dialogs.lastMessage().contains(u"อยู่ต้นตาราง"_s), qPrintable(f.app.dialogs.lastMessage()));

        QVERIFY(mdb->isChecked());
        saveScreenshot(f.app.host->find(kTransferForm), u"statistics_transfer"_s);
        // More than 500 inked pixels is taken as proof that the grid painted its rows; one cell is
        // also read exactly below.
        QVERIFY(inkPixels(grid) > 500);  // the grid shows the records
        QCOMPARE(grid->item(0, 1)->text(), u"0.2"_s);
        // Every queued dialog answer must have been used up, and no dialog failure may be
        // recorded.
        QVERIFY(f.app.dialogs.queueEmpty());
        QVERIFY2(f.app.dialogs.failures().isEmpty(), qPrintable(f.app.dialogs.failures().join(u'\n')));
    }

    void transfersIntoTheAddScreen_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("record");  // from 1
        QTest::addColumn<int>("picked");  // correct choice on the add screen, 0: none
        // For a correct choice k, the item's R and P are fields 2k−2 and 2k−1 of the record,
        // counted from 0. Choice 3 takes fields 4 and 5; choice 5 takes fields 8 and 9.
        QTest::newRow("choice 3: item = fields 4, 5") << kThaiTable << 1 << 3;
        QTest::newRow("choice 5: item = fields 8, 9") << kThaiTable << 2 << 5;
        QTest::newRow("text fields, an empty P of choice 4") << u"exam2024"_s << 5 << 1;
        QTest::newRow("no correct choice: item boxes kept") << u"exam2024"_s << 1 << 0;
    }

    void transfersIntoTheAddScreen() {
        QFETCH(QString, table);
        QFETCH(int, record);
        QFETCH(int, picked);
        AddFixture f(12, u"O"_s, u"5"_s);
        f.app.store.settings().analysisDatabase = fixtureFolder() + u"/analysis1.mdb"_s;
        QVERIFY(f.open());
        f.fill({u"stem"_s, u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s}, picked);
        // The item boxes get known text first, so the row without a correct choice can show that
        // they were left alone.
        f.type(u"Text20"_s, u"item R before"_s);
        f.type(u"Text21"_s, u"item P before"_s);
        f.trigger(u"mch1"_s);
        TransferDriver t(f.app);
        t.load(table);
        // Starting at record 1, record − 1 steps of Command3 reach the wanted record. Text2
        // confirms the position before Command2 writes the values.
        for (int i = 1; i < record; ++i) t.click(u"Command3"_s);
        QCOMPARE(t.text(u"Text2"_s), QString::number(record));
        t.click(u"Command2"_s);

        const QStringList expected = expectedValues(table, record);
        // Guards the indexing below: a record missing from the description gives a size of 0 here
        // instead of an out-of-range access.
        QCOMPARE(expected.size(), 10);
        for (int i = 0; i < 10; ++i)
            QVERIFY2(sameValue(table, f.text(kAddBoxes[i]), expected[i]),
                     qPrintable(u"%1 = %2, expected %3"_s.arg(kAddBoxes[i], f.text(kAddBoxes[i]), expected[i])));
        if (picked == 0) {
            QCOMPARE(f.text(u"Text20"_s), u"item R before"_s);
            QCOMPARE(f.text(u"Text21"_s), u"item P before"_s);
        } else {
            // With picked = 5 these read expected[8] and expected[9], the same pair the choice's
            // own boxes received.
            QVERIFY(sameValue(table, f.text(u"Text20"_s), expected[2 * picked - 2]));
            QVERIFY(sameValue(table, f.text(u"Text21"_s), expected[2 * picked - 1]));
        }
        // Text19 is choice 4's P (index 7 of kAddBoxes). Record 5 has no value there, so the box
        // must stay empty.
        if (table == u"exam2024"_s && record == 5) QCOMPARE(f.text(u"Text19"_s), QString());
        // Text17 is choice 3's P; the text table's "0.10" must arrive exactly as written, not as
        // 0.1.
        if (table == u"exam2024"_s && record == 1) QCOMPARE(f.text(u"Text17"_s), u"0.10"_s);
        QVERIFY(f.app.dialogs.messages().isEmpty());
        QVERIFY(f.app.dialogs.queueEmpty());
    }

    void transfersIntoTheEditScreenByTheAnswerBox() {
        EditBank bank(true);
        bank.app.store.settings().analysisDatabase = fixtureFolder() + u"/analysis1.mdb"_s;
        QVERIFY(bank.items.add(u"001"_s, u"1"_s, 0, false, 5));
        QVERIFY(bank.openEditScreen());
        QCOMPARE(bank.edit(u"Text1"_s)->text(), u"001"_s);
        // mold1 opens the same transfer form from the edit screen and leaves the add-origin flag
        // false. Command2 then writes into the edit screen's boxes.
        bank.trigger(kEditForm, u"mold1"_s);
        QVERIFY(!bank.app.state.stats_import_for_add);
        TransferDriver t(bank.app);
        t.load(kThaiTable);
        // One step forward gives record 2, the same record the add test's choice-5 row uses.
        t.click(u"Command3"_s);
        t.click(u"Command2"_s);
        const QStringList expected = expectedValues(kThaiTable, 2);
        for (int i = 0; i < 10; ++i)
            QVERIFY2(sameValue(kThaiTable, bank.edit(kEditBoxes[i])->text(), expected[i]), qPrintable(kEditBoxes[i]));
        // The answer box holds choice 5: the item's R and P are fields 8 and 9.
        QVERIFY(sameValue(kThaiTable, bank.edit(u"Text12"_s)->text(), expected[8]));
        QVERIFY(sameValue(kThaiTable, bank.edit(u"Text13"_s)->text(), expected[9]));
        // Besides matching as a number, the box must hold the record's text exactly as written.
        QCOMPARE(bank.edit(u"Text12"_s)->text(), u"0.65"_s);
        QVERIFY(bank.app.dialogs.messages().isEmpty());
        QVERIFY(bank.app.dialogs.queueEmpty());
    }

    void refusesWithoutChangingTheBoxes_data() {
        QTest::addColumn<QString>("table");  // empty: nothing loaded
        QTest::addColumn<int>("nexts");
        QTest::addColumn<QString>("message");
        QTest::newRow("before a table is loaded") << QString() << 0 << u"ยังไม่ได้เปิดตาราง"_s;
        QTest::newRow("eight fields") << u"short"_s << 0 << u"มีเพียง 8 ฟิลด์"_s;
        // Twelve steps from record 1 reach record 13. Stepping allows that position, but the
        // transfer refuses it with a message that names the record.
        QTest::newRow("past the last record") << u"exam2024"_s << 12 << u"ไม่มีระเบียนที่ 13"_s;
    }

    void refusesWithoutChangingTheBoxes() {
        QFETCH(QString, table);
        QFETCH(int, nexts);
        QFETCH(QString, message);
        AddFixture f;
        f.app.store.settings().analysisDatabase = fixtureFolder() + u"/analysis1.mdb"_s;
        QVERIFY(f.open());
        f.fill({u"stem"_s, u"a"_s, u"b"_s, u"c"_s, u"d"_s}, 2);
        // Every box is filled with its own name, so after the refusal each box can be checked to
        // still hold exactly that.
        for (const QString& box : kAddBoxes) f.type(box, box);
        f.trigger(u"mch1"_s);
        TransferDriver t(f.app);
        if (!table.isEmpty()) t.load(table);
        for (int i = 0; i < nexts; ++i) t.click(u"Command3"_s);
        // After nexts steps the counter reads nexts + 1, for example 13 after 12 steps.
        if (nexts > 0) QCOMPARE(t.text(u"Text2"_s), QString::number(nexts + 1));
        t.click(u"Command2"_s);
        // Each refusal shows exactly one warning and writes into no box.
        QCOMPARE(f.app.dialogs.messages().size(), 1);
        QVERIFY2(f.app.dialogs.lastMessage().contains(message), qPrintable(f.app.dialogs.lastMessage()));
        QCOMPARE(f.app.dialogs.shown().back().icon, Dialogs::Icon::Warning);
        for (const QString& box : kAddBoxes) QCOMPARE(f.text(box), box);
        // Once past the end, a further step forward is refused with its own message, and the
        // counter doesn't move.
        if (nexts > 0) {
            t.click(u"Command3"_s);  // already past the end
            QVERIFY2(f.app.dialogs.lastMessage().contains(u"อยู่ท้ายตาราง"_s), qPrintable(f.app.dialogs.lastMessage()));
            QCOMPARE(t.text(u"Text2"_s), QString::number(nexts + 1));
        }
        QVERIFY(f.app.dialogs.queueEmpty());
    }

    void missingDatabaseIsNamedAndAnotherFileCanBeChosen() {
        AddFixture f;
        QTemporaryDir dir;
        // A path inside a fresh temporary folder, so neither the subfolder nor the file exists.
        const QString missing = dir.filePath(u"analysis/analysis1.mdb"_s);
        f.app.store.settings().analysisDatabase = missing;
        QVERIFY(f.open());
        f.trigger(u"mch1"_s);
        TransferDriver t(f.app);
        QTest::mouseClick(f.app.control<QRadioButton>(kTransferForm, u"Option2"_s), Qt::LeftButton);
        AppFixture::settle();
        QCOMPARE(f.app.dialogs.messages().size(), 1);
        // The message must name the missing path itself. The chooser then lists nothing and is
        // closed by hand before another file is tried.
        QVERIFY2(f.app.dialogs.lastMessage().contains(missing), qPrintable(f.app.dialogs.lastMessage()));
        QVERIFY(t.listed().isEmpty());
        f.app.host->unload(kChooserForm);

        const QString csv = dir.filePath(u"ม3_คณิต.csv"_s);
        // One line of ten values, the same number as the fields of a record checked in the
        // database tables.
        QVERIFY(writeRaw(csv, "0.31,0.40,-0.1,0.2,0.05,0.1,-0.2,0.2,0.0,0.1\n"));
        // The open-file answer is queued before Command5, whose file dialog consumes it. The
        // chooser then lists the file under its name without the extension.
        f.app.dialogs.answerOpenFile(csv);
        t.click(u"Command5"_s);
        QCOMPARE(t.listed(), QStringList{u"ม3_คณิต"_s});
        auto* list = f.app.control<QListWidget>(kChooserForm, u"List1"_s);
        list->setCurrentRow(0);
        QTest::mouseClick(f.app.control<QPushButton>(kChooserForm, u"Command1"_s), Qt::LeftButton);
        AppFixture::settle();
        t.click(u"Command1"_s);
        // Option1 on the add screen marks choice 1 as correct. The item's R and P therefore take
        // the first pair, 0.31 and 0.40, kept as written.
        f.control<QRadioButton>(u"Option1"_s)->click();
        t.click(u"Command2"_s);
        QCOMPARE(f.text(u"Text12"_s), u"0.31"_s);
        QCOMPARE(f.text(u"Text20"_s), u"0.31"_s);
        QCOMPARE(f.text(u"Text21"_s), u"0.40"_s);
        // Still only one message, the missing-file notice from earlier; the transfer from the file
        // adds none.
        QCOMPARE(f.app.dialogs.messages().size(), 1);
        QVERIFY(f.app.dialogs.queueEmpty());
    }
};

// QTEST_MAIN supplies main(). The .moc include after it is needed because the Q_OBJECT class is
// declared in this .cpp file.
QTEST_MAIN(TestStatisticsTransfer)
#include "tst_statistics_transfer.moc"
