// The blueprint screen over the real selection screen: a bank of 40 items over 4 objectives and 3 categories shown
// as a grid of objectives by categories, drawn cell by cell into the selected list.
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QSpinBox>
#include <QTableWidget>
#include <QtTest>
#include <map>

#include "assembly/blueprint_screen.h"
#include "assembly/item_selection_screen.h"
#include "assembly_bank.h"
#include "screenshot_check.h"
#include "store/schema.h"
#include "ui/screen_names.h"

using namespace velloq;
using namespace Qt::StringLiterals;
using velloq::test::AssemblyBank;
using velloq::test::itemNumber;

namespace {

// The blueprint form's name, used to find every control on it.
const QString kForm = screens::blueprint;
const QString kRemember = u"ความรู้ความจำ"_s;
const QString kUnderstand = u"ความเข้าใจ"_s;
const QString kAnalyse = u"การวิเคราะห์"_s;  // listed, but no item carries it
const QString kApply = u"การนำไปใช้"_s;     // carried by items, not listed
// The grid's category columns: the listed categories, then those only the items carry.
const QStringList kColumns{kRemember, kUnderstand, kAnalyse, kApply};
// Objective texts, indexed by objective number minus one; fillBank gives each item the text of its
// objective.
const QStringList kObjectiveTexts{u"บอกความหมายของจำนวนจริง"_s, u"แก้สมการเชิงเส้นตัวแปรเดียว"_s,
                                  u"อ่านและแปลความหมายของกราฟ"_s, u"นำความรู้เรื่องร้อยละไปใช้แก้ปัญหา"_s};
// Items per objective (rows) and category column.
const int kStock[4][4] = {{4, 3, 0, 3}, {3, 4, 0, 3}, {3, 3, 0, 4}, {5, 3, 0, 2}};

// Items 001–040 numbered by objective, then category; their P runs 0.1, 0.3, 0.5, 0.7, 0.9, 0.1, … from item 001.
void fillBank(AssemblyBank& bank) {
    // Item numbers follow kStock row by row. Objective 1 holds ความรู้ความจำ 001–004, ความเข้าใจ
    // 005–007 and การนำไปใช้ 008–010, and objective 4 ends with ความเข้าใจ 036–038 and การนำไปใช้
    // 039–040.
    const char* p[] = {"0.1", "0.3", "0.5", "0.7", "0.9"};
    int n = 0;
    for (int o = 0; o < 4; ++o)
        for (int c = 0; c < 4; ++c)
            for (int k = 0; k < kStock[o][c]; ++k) {
                ++n;
                // The P text cycles by item number, so item 6 again has 0.1, and every item gets
                // the same "0.4".
                bank.addItem(n, o + 1, QString::fromLatin1(p[(n - 1) % 5]), u"0.4"_s, kColumns[c], kObjectiveTexts[o]);
            }
    // Guards kStock: each of its rows sums to 10, giving 40 in all.
    QCOMPARE(n, 40);
}

// Seeded draws, the same every run.
void pushDraws(test::QueuedRandom& random, quint32 seed, int count = 80) {
    for (int i = 0; i < count; ++i) {
        // One linear congruential step; quint32 arithmetic wraps modulo 2^32, so the sequence
        // depends on the seed alone.
        seed = seed * 1664525u + 1013904223u;
        // The top 24 bits of the state divided by 2^24 give a value in [0, 1); the largest
        // possible value is (2^24 − 1) / 2^24.
        random.push((seed >> 8) / double(1u << 24));
    }
}

// การนำไปใช้ is left out here, so its grid column exists only because items carry it.
QStringList bankCategories() { return {kRemember, kUnderstand, kAnalyse}; }

class Blueprint {
  public:
    // The selection screen is opened before the blueprint screen is shown, since the draws land in
    // its selected list.
    Blueprint() : bank(bankCategories()) {
        fillBank(bank);
        bank.openSelection();
        screen = qobject_cast<BlueprintScreen*>(bank.app.show(kForm));
        test::AppFixture::settle();
        grid = bank.control<QTableWidget>(kForm, u"MSFlexGrid1"_s);
    }
    QSpinBox* count(int objectiveRow, int column) const { return screen->countBox(objectiveRow, column); }
    QString stockLabel(int objectiveRow, int column) const {
        // Category columns start at kFirstCategoryColumn, so column is the 0-based category index
        // as in kColumns. An empty text means the cell has no widget.
        QWidget* cell = grid->cellWidget(objectiveRow, BlueprintScreen::kFirstCategoryColumn + column);
        return cell ? cell->findChild<QLabel*>(u"stock"_s)->text() : QString();
    }
    QString cellText(int row, int column) const {
        QTableWidgetItem* item = grid->item(row, column);
        return item ? item->text() : QString();
    }
    // The drawn items by (objective, category), read from the store.
    std::map<std::pair<int, QString>, int> cellsOf(const QStringList& numbers) const {
        // Keyed by objective number (from nonum) and category (from ana_detail1); a cell with no
        // drawn items has no entry.
        std::map<std::pair<int, QString>, int> cells;
        for (const QString& n : numbers)
            ++cells[{bank.field(n, item::nonum).toInt(), bank.field(n, item::ana_detail1).toString()}];
        return cells;
    }
    QStringList selected() const { return bank.selection()->selectedNumbers(); }

    AssemblyBank bank;
    BlueprintScreen* screen = nullptr;
    QTableWidget* grid = nullptr;
};

// True when no number repeats, because a set drops duplicates and its size would fall below the
// list's.
bool distinct(const QStringList& numbers) {
    return QSet<QString>(numbers.begin(), numbers.end()).size() == numbers.size();
}

}  // namespace

class TestBlueprintScreen : public QObject {
    Q_OBJECT

  private slots:
    // The grid is 5 × 7: four objective rows plus a totals row, and columns for objective number,
    // objective text, four categories and a total at column 6. Column totals come from kStock:
    // ความรู้ความจำ is 4 + 3 + 3 + 5 = 15 at column 2, การวิเคราะห์ is 0 at column 4, and all 40
    // appear in the corner.
    void showsTheBankByObjectiveAndCategory() {
        Blueprint b;
        QVERIFY(b.screen);
        QVERIFY(b.screen->isVisible());
        QCOMPARE(b.screen->windowTitle(), u"ตารางสุ่มข้อสอบตามจุดประสงค์และพฤติกรรม"_s);
        QCOMPARE(b.bank.control<QLabel>(kForm, u"Label1"_s)->text(), u"วิชา ค21101"_s);
        QCOMPARE(b.bank.control<QPushButton>(kForm, u"Command1"_s)->text(), u"สุ่มข้อสอบตามตาราง"_s);
        QCOMPARE(b.bank.control<QPushButton>(kForm, u"Command2"_s)->text(), u"ปิดหน้าต่าง"_s);
        QVERIFY(b.bank.control<QLineEdit>(kForm, u"Text1"_s)->text().isEmpty());
        QVERIFY(b.bank.control<QLineEdit>(kForm, u"Text2"_s)->text().isEmpty());
        QVERIFY(b.grid);
        QCOMPARE(b.screen->objectiveCount(), 4);
        QCOMPARE(b.screen->categoryCount(), 4);
        QCOMPARE(b.grid->rowCount(), 5);
        QCOMPARE(b.grid->columnCount(), 7);
        QStringList headers;
        for (int c = 0; c < b.grid->columnCount(); ++c) headers << b.grid->horizontalHeaderItem(c)->text();
        QCOMPARE(headers, (QStringList{u"จุดประสงค์ที่"_s, u"ชื่อจุดประสงค์"_s} + kColumns + QStringList{u"รวม"_s}));
        for (int o = 0; o < 4; ++o) {
            QCOMPARE(b.cellText(o, 0), QString::number(o + 1));
            QCOMPARE(b.cellText(o, 1), kObjectiveTexts[o]);
            for (int c = 0; c < 4; ++c) {
                const QString expected = kStock[o][c] ? u"มี %1 ข้อ"_s.arg(kStock[o][c]) : u"ไม่มีข้อสอบ"_s;
                QCOMPARE(b.stockLabel(o, c), expected);
                QCOMPARE(b.count(o, c)->value(), 0);
            }
            QCOMPARE(b.cellText(o, 6), u"มี 10 ข้อ\nสุ่ม 0 ข้อ"_s);
        }
        QCOMPARE(b.cellText(4, 0), u"รวม"_s);
        QCOMPARE(b.cellText(4, 2), u"มี 15 ข้อ\nสุ่ม 0 ข้อ"_s);
        QCOMPARE(b.cellText(4, 4), u"มี 0 ข้อ\nสุ่ม 0 ข้อ"_s);
        QCOMPARE(b.cellText(4, 6), u"มี 40 ข้อ\nสุ่ม 0 ข้อ"_s);

        // Typing counts updates the totals; a count beyond the stock is marked.
        QSpinBox* box = b.count(0, 0);
        // Selecting all and typing "3" replaces the 0 through the keyboard; the box then shows the
        // value inside its text.
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, u"3"_s);
        QCOMPARE(box->value(), 3);
        QCOMPARE(box->text(), u"สุ่ม 3 ข้อ"_s);
        // Column ความรู้ความจำ now asks 3 + 2 = 5, ความเข้าใจ asks 5 of its 13, and the whole
        // table asks 10. Objective 4 ความเข้าใจ asks 5 of the 3 it holds, so its label is marked;
        // the box accepts a count above the stock.
        b.count(1, 0)->setValue(2);
        b.count(3, 1)->setValue(5);
        QCOMPARE(b.cellText(0, 6), u"มี 10 ข้อ\nสุ่ม 3 ข้อ"_s);
        QCOMPARE(b.cellText(4, 2), u"มี 15 ข้อ\nสุ่ม 5 ข้อ"_s);
        QCOMPARE(b.cellText(4, 3), u"มี 13 ข้อ\nสุ่ม 5 ข้อ"_s);
        QCOMPARE(b.cellText(4, 6), u"มี 40 ข้อ\nสุ่ม 10 ข้อ"_s);
        QCOMPARE(b.stockLabel(3, 1), u"มี 3 ข้อ (ไม่พอ)"_s);
        QCOMPARE(b.stockLabel(0, 0), u"มี 4 ข้อ"_s);

        // adjustSize lets the table take its full size, so both scroll bars have maximum 0 in the
        // saved picture.
        b.screen->adjustSize();
        test::saveScreenshot(b.screen, u"blueprint_screen"_s);
        // The picture shows the whole table (no scrolling needed), the stock and totals drawn in Thai.
        QCOMPARE(b.grid->horizontalScrollBar()->maximum(), 0);
        QCOMPARE(b.grid->verticalScrollBar()->maximum(), 0);
        QVERIFY(test::inkPixels(b.grid->cellWidget(0, 2)) > 60);
        QVERIFY(test::inkPixels(b.bank.control<QLabel>(kForm, u"Label1"_s)) > 40);
        QVERIFY(test::inkPixels(b.bank.control<QPushButton>(kForm, u"Command1"_s)) > 40);
        VELLOQ_VERIFY_DIALOGS(b.bank.app.dialogs);
    }

    void aRequestThatFitsIsDrawnExactly() {
        Blueprint b;
        // Rows sum to 4, 2, 4 and 5, which is 15 in all. No cell asks more than kStock holds; for
        // example, objective 4 การนำไปใช้ asks 2 of 2.
        const int request[4][4] = {{2, 1, 0, 1}, {0, 2, 0, 0}, {1, 1, 0, 2}, {3, 0, 0, 2}};
        for (int o = 0; o < 4; ++o)
            for (int c = 0; c < 4; ++c) b.count(o, c)->setValue(request[o][c]);
        // Queued draws fix which items within a cell are taken; the checks below look only at
        // counts per cell and at order.
        pushDraws(b.bank.app.random, 7);
        b.bank.click(kForm, u"Command1"_s);

        QCOMPARE(b.bank.app.dialogs.messages(), QStringList{u"สุ่มข้อสอบตามตารางได้ครบ เพิ่มข้อสอบ 15 ข้อ"_s});
        const QStringList drawn = b.selected();
        QCOMPARE(drawn.size(), 15);
        QVERIFY(distinct(drawn));
        const auto cells = b.cellsOf(drawn);
        for (int o = 0; o < 4; ++o)
            for (int c = 0; c < 4; ++c) {
                const auto it = cells.find({o + 1, kColumns[c]});
                // A cell missing from the map drew nothing, which must match a request of 0.
                QCOMPARE(it == cells.end() ? 0 : it->second, request[o][c]);
            }
        // In objective order, item numbers rising within an objective.
        for (int i = 1; i < drawn.size(); ++i) {
            const int before = b.bank.field(drawn[i - 1], item::nonum).toInt();
            const int now = b.bank.field(drawn[i], item::nonum).toInt();
            // Numbers are three digits and zero-padded, so comparing them as strings orders them
            // as numbers.
            QVERIFY(before < now || (before == now && drawn[i - 1] < drawn[i]));
        }
        QVERIFY(b.screen->isVisible());
        VELLOQ_VERIFY_DIALOGS(b.bank.app.dialogs);
    }

    // Asks 2 + 1 + 5 = 8. The first cell has enough, การวิเคราะห์ holds none and objective 4
    // ความเข้าใจ holds 3, so 2 + 0 + 3 = 5 are drawn and the two short cells are listed in
    // objective order.
    void aCellBeyondItsStockIsReportedAndTheRestDrawn() {
        Blueprint b;
        b.count(0, 0)->setValue(2);  // objective 1, ความรู้ความจำ: 4 held
        b.count(1, 2)->setValue(1);  // objective 2, การวิเคราะห์: none held
        b.count(3, 1)->setValue(5);  // objective 4, ความเข้าใจ: 3 held
        pushDraws(b.bank.app.random, 11);
        b.bank.click(kForm, u"Command1"_s);

        QCOMPARE(b.bank.app.dialogs.messages(),
                 QStringList{u"สุ่มได้ 5 ข้อ จากที่ต้องการ 8 ข้อ ช่องที่มีข้อสอบไม่พอ:\n"
                             u"จุดประสงค์ที่ 2 พฤติกรรม การวิเคราะห์ ขาดอีก 1 ข้อ (เลือกได้ 0 จาก 1 ข้อ)\n"
                             u"จุดประสงค์ที่ 4 พฤติกรรม ความเข้าใจ ขาดอีก 2 ข้อ (เลือกได้ 3 จาก 5 ข้อ)"_s});
        // The shortfall is shown as a warning.
        QCOMPARE(b.bank.app.dialogs.shown().back().icon, Dialogs::Icon::Warning);
        const QStringList drawn = b.selected();
        QCOMPARE(drawn.size(), 5);
        QVERIFY(distinct(drawn));
        const auto cells = b.cellsOf(drawn);
        // Only two cells drew anything; the การวิเคราะห์ cell adds no entry.
        QCOMPARE(cells.size(), size_t(2));
        QCOMPARE(cells.at({1, kRemember}), 2);
        QCOMPARE(cells.at({4, kUnderstand}), 3);
        // Objective 4's three items of ความเข้าใจ (036–038) are all taken, after objective 1's.
        QCOMPARE(drawn.mid(2), (QStringList{u"036"_s, u"037"_s, u"038"_s}));
        VELLOQ_VERIFY_DIALOGS(b.bank.app.dialogs);
    }

    void itemsAlreadySelectedAreNeverDrawn() {
        Blueprint b;
        // Objective 1, ความรู้ความจำ is 001–004; objective 3, ความเข้าใจ is 024–026.
        const QStringList before{u"001"_s, u"002"_s, u"024"_s, u"001"_s};
        // 001 appears twice and is kept as given, as the comparison below shows; the draw must
        // skip 001, 002 and 024.
        b.bank.selection()->appendSelected(before);
        b.count(0, 0)->setValue(4);
        b.count(2, 1)->setValue(1);
        pushDraws(b.bank.app.random, 3);
        b.bank.click(kForm, u"Command1"_s);
        // New draws follow the four entries already there.
        QStringList drawn = b.selected().mid(before.size());
        QCOMPARE(b.selected().mid(0, before.size()), before);
        QCOMPARE(drawn.size(), 3);
        // Objective 1 ความรู้ความจำ has only 003 and 004 left of 001–004, so it gives 2 of 4.
        // Objective 3 ความเข้าใจ has 025 and 026 left, and one of them is drawn.
        QCOMPARE(drawn.mid(0, 2), (QStringList{u"003"_s, u"004"_s}));
        QVERIFY(drawn[2] == u"025"_s || drawn[2] == u"026"_s);
        QCOMPARE(b.bank.app.dialogs.lastMessage(),
                 u"สุ่มได้ 3 ข้อ จากที่ต้องการ 5 ข้อ ช่องที่มีข้อสอบไม่พอ:\n"
                 u"จุดประสงค์ที่ 1 พฤติกรรม ความรู้ความจำ ขาดอีก 2 ข้อ (เลือกได้ 2 จาก 4 ข้อ)"_s);

        // A second draw of the same table takes only what is left: the last item of objective 3, ความเข้าใจ.
        b.bank.click(kForm, u"Command1"_s);
        // Skips the four given entries and the three from the first draw.
        const QStringList again = b.selected().mid(before.size() + drawn.size());
        QCOMPARE(again.size(), 1);
        QVERIFY(again[0] == u"025"_s || again[0] == u"026"_s);
        QVERIFY(again[0] != drawn[2]);
        QCOMPARE(b.bank.app.dialogs.lastMessage(),
                 u"สุ่มได้ 1 ข้อ จากที่ต้องการ 5 ข้อ ช่องที่มีข้อสอบไม่พอ:\n"
                 u"จุดประสงค์ที่ 1 พฤติกรรม ความรู้ความจำ ขาดอีก 4 ข้อ (เลือกได้ 0 จาก 4 ข้อ)"_s);
        // Checks both draws together: no repeats among them and none of the given items.
        const QStringList mine = b.selected().mid(before.size());
        QVERIFY(distinct(mine));
        for (const QString& n : mine) QVERIFY2(!before.contains(n), qPrintable(n));
        VELLOQ_VERIFY_DIALOGS(b.bank.app.dialogs);
    }

    void pBandLimitsEveryCell_data() {
        QTest::addColumn<QString>("low");
        QTest::addColumn<QString>("high");
        QTest::addColumn<QStringList>("drawn");  // objective 1, ความรู้ความจำ: 001 P 0.1, 002 0.3, 003 0.5, 004 0.7
        QTest::addColumn<QString>("message");
        // missing(3) reads as 3 drawn, 4 − 3 = 1 short.
        const auto missing = [](int got) {
            return u"สุ่มได้ %1 ข้อ จากที่ต้องการ 4 ข้อ ช่องที่มีข้อสอบไม่พอ:\n"
                   u"จุดประสงค์ที่ 1 พฤติกรรม ความรู้ความจำ ขาดอีก %2 ข้อ (เลือกได้ %1 จาก 4 ข้อ)"_s.arg(got)
                       .arg(4 - got);
        };
        QTest::newRow("no band") << QString() << QString() << QStringList{u"001"_s, u"002"_s, u"003"_s, u"004"_s}
                                 << u"สุ่มข้อสอบตามตารางได้ครบ เพิ่มข้อสอบ 4 ข้อ"_s;
        // Both ends are inclusive: 002 at 0.3 and 004 at 0.7 pass, while 001 at 0.1 does not.
        QTest::newRow("0.3 to 0.7") << u"0.3"_s << u"0.7"_s << QStringList{u"002"_s, u"003"_s, u"004"_s} << missing(3);
        // Spaces around the typed bound are accepted; only 003 at 0.5 and 004 at 0.7 reach 0.4.
        QTest::newRow("from 0.4") << u" 0.4 "_s << QString() << QStringList{u"003"_s, u"004"_s} << missing(2);
        QTest::newRow("up to 0.2") << QString() << u"0.2"_s << QStringList{u"001"_s} << missing(1);
        QTest::newRow("not a number") << u"abc"_s << QString() << QStringList()
                                      << u"ค่า P ต้องเป็นตัวเลข เช่น 0.20 (ที่พิมพ์ไว้คือ \"abc\")"_s;
        // A low bound above the high one is refused before any draw, so nothing is selected.
        QTest::newRow("reversed") << u"0.8"_s << u"0.2"_s << QStringList() << u"ค่า P ตั้งแต่ ต้องไม่มากกว่าค่า P ถึง"_s;
    }
    void pBandLimitsEveryCell() {
        QFETCH(QString, low);
        QFETCH(QString, high);
        QFETCH(QStringList, drawn);
        QFETCH(QString, message);
        Blueprint b;
        // An empty bound leaves its box untouched, and an empty box sets no limit, as the "no
        // band" row shows.
        if (!low.isEmpty()) QTest::keyClicks(b.bank.control<QLineEdit>(kForm, u"Text1"_s), low);
        if (!high.isEmpty()) QTest::keyClicks(b.bank.control<QLineEdit>(kForm, u"Text2"_s), high);
        // Asks for the whole cell, so every item that passes the band is taken and the listed
        // numbers are exact.
        b.count(0, 0)->setValue(4);
        b.bank.click(kForm, u"Command1"_s);
        QCOMPARE(b.selected(), drawn);
        QCOMPARE(b.bank.app.dialogs.messages(), QStringList{message});
        VELLOQ_VERIFY_DIALOGS(b.bank.app.dialogs);
    }

    // An all-zero table draws nothing and keeps the earlier entry. A second draw asks for one
    // objective 1 ความเข้าใจ item (005–007), and closing returns to the selection screen with both
    // entries kept.
    void anEmptyTableDrawsNothingAndCloseKeepsTheSelection() {
        Blueprint b;
        b.bank.selection()->appendSelected({u"010"_s});
        b.bank.click(kForm, u"Command1"_s);
        QCOMPARE(b.bank.app.dialogs.messages(), QStringList{u"ยังไม่ได้ใส่จำนวนข้อที่ต้องการสุ่มในตาราง"_s});
        QCOMPARE(b.selected(), QStringList{u"010"_s});
        b.count(0, 1)->setValue(1);
        b.bank.click(kForm, u"Command1"_s);
        b.bank.click(kForm, u"Command2"_s);
        QVERIFY(!b.bank.app.host->isVisible(kForm));
        QVERIFY(b.bank.app.host->isVisible(screens::itemSelection));
        QCOMPARE(b.selected().size(), 2);
        // The second entry is the drawn one and belongs to the requested category.
        QCOMPARE(b.bank.field(b.selected()[1], item::ana_detail1).toString(), kUnderstand);
        VELLOQ_VERIFY_DIALOGS(b.bank.app.dialogs);
    }
};

QTEST_MAIN(TestBlueprintScreen)
#include "tst_blueprint_screen.moc"
