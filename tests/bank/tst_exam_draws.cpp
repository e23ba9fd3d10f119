// The draws of the item selection and criteria screens: distinct numbers, never one already selected, statistics
// compared as numbers, and a clear count when fewer items can be drawn than asked for.
#include <QtTest>

#include "bank/exam_draws.h"
#include "platform/services.h"
#include "seeded_random.h"
// The draw criteria live beside the store's query criteria: both headers in one file must compile.
#include "store/criteria.h"

using namespace velloq;

namespace {

using test::SeededRandom;

// Hands out the values pushed, then 0.
class QueueRandom final : public Random {
  public:
    // Keeps the given values in order; each call to next() removes and returns the front one.
    explicit QueueRandom(std::initializer_list<double> values) : m_values(values) {}
    // Each value is used once. Once the list is empty it returns 0.0, which the draw tests read as
    // "take the first item left".
    double next() override { return m_values.isEmpty() ? 0.0 : m_values.takeFirst(); }

  private:
    QList<double> m_values;
};

// Pads to three digits, so 7 gives "007" and 40 gives "040". Because of this padding, plain text
// sorting of numbers matches numeric order.
QString numberOf(int n) { return QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0')); }
// Empty pieces are skipped, so doubled blanks never produce an empty number.
QStringList words(const char* text) { return QString::fromUtf8(text).split(u' ', Qt::SkipEmptyParts); }
// A null pointer gives an invalid QVariant, which stands for a Null statistic in the database.
// This is kept distinct from empty or non-numeric text.
QVariant text(const char* value) { return value ? QVariant(QString::fromUtf8(value)) : QVariant(); }

// The id, number and no1 all come from n. The objective is stored as text in nonum. P goes in p1,
// R in pbi1 and the category in ana_detail1. The defaults are strings, because the draws must
// parse statistics stored as text.
Item itemOf(int n, int objective, QVariant p = QStringLiteral("0.5"), QVariant r = QStringLiteral("0.3"),
            QVariant category = QStringLiteral("ความจำ")) {
    Item it;
    it.id = n;
    it.number = numberOf(n);
    it.no1 = it.number;
    it.nonum = QString::number(objective);
    it.p1 = std::move(p);
    it.pbi1 = std::move(r);
    it.ana_detail1 = std::move(category);
    return it;
}

// Builds items 001 to count, all in objective 1 with the default statistics. A count of 0 gives an
// empty bank.
std::vector<Item> plainItems(int count) {
    std::vector<Item> items;
    for (int i = 1; i <= count; ++i) items.push_back(itemOf(i, 1));
    return items;
}

const QString kRemember = QStringLiteral("ความรู้-ความจำ");
const QString kUnderstand = QStringLiteral("ความเข้าใจ");
const QString kApply = QStringLiteral("การนำไปใช้");

// Objective 1: items 001–010, P 0.5, R 0.3, category การนำไปใช้ except 001 and 002 (ความเข้าใจ).
// Objective 2: items 011–020 with the statistics below and categories ความรู้-ความจำ, ความเข้าใจ by turns.
std::vector<Item> criteriaItems() {
    std::vector<Item> items;
    for (int i = 1; i <= 10; ++i)
        items.push_back(itemOf(i, 1, QStringLiteral("0.5"), QStringLiteral("0.3"), i <= 2 ? kUnderstand : kApply));
    // Item 011+k takes P p[k]. Against the band 0.2–0.8, items 011 (0.20), 012 (0.80), 015, 018 ("
    // 0.30 " with blanks) and 020 pass. Items 013 (0.19), 014 (0.81), 019 (0.805), 016 ("abc") and
    // 017 (Null) fail.
    const char* p[] = {"0.20", "0.80", "0.19", "0.81", "0.5", "abc", nullptr, " 0.30 ", "0.805", "0.7"};
    // Among the P passers, the R band 0.25–0.5 keeps 011 (0.3) and 018 (0.25, its low bound). It
    // drops 012 (0.1), 015 (−0.2) and 020 (Null).
    const char* r[] = {"0.3", "0.1", "0.5", "0.5", "-0.2", "0.4", "0.4", "0.25", "0.9", nullptr};
    for (int k = 0; k < 10; ++k)
        items.push_back(itemOf(11 + k, 2, text(p[k]), text(r[k]), k % 2 == 0 ? kRemember : kUnderstand));
    return items;
}

// A blueprint bank: objectives 1–4 × categories ความรู้-ความจำ, ความเข้าใจ, การนำไปใช้, five items a cell with P 0.1,
// 0.3, 0.5, 0.7, 0.9; items 001–060 numbered by objective, then category. Cell k is objective k / 3 + 1, category k
// % 3.
const QString kCategories[] = {kRemember, kUnderstand, kApply};
// Item i+1 takes objective i/15+1, category (i/5)%3 and P p[i%5]. For example, i = 26 gives item
// 027: objective 2, the apply category, P 0.3.
std::vector<Item> blueprintItems() {
    const char* p[] = {"0.1", "0.3", "0.5", "0.7", "0.9"};
    std::vector<Item> items;
    for (int i = 0; i < 60; ++i)
        items.push_back(itemOf(i + 1, i / 15 + 1, text(p[i % 5]), QStringLiteral("0.3"), kCategories[(i / 5) % 3]));
    return items;
}
// Inverts the numbering in blueprintItems. For item 027: (2−1)×3 + (26/5)%3 = 3 + 2 = cell 5,
// which is objective 5/3+1 = 2 and category 5%3 = 2.
int cellOf(const Item& it) { return (it.nonum.toInt() - 1) * 3 + ((it.number.toInt() - 1) / 5) % 3; }

// Every number drawn is distinct, among `pool` and not in `selected`.
void checkDrawn(const QStringList& drawn, const QStringList& pool, const QStringList& selected) {
    // The set is as large as the list only when no number appears twice.
    QCOMPARE(QSet<QString>(drawn.begin(), drawn.end()).size(), drawn.size());
    for (const QString& n : drawn) {
        // The failure message names the offending number.
        QVERIFY2(pool.contains(n), qPrintable(n));
        QVERIFY2(!selected.contains(n), qPrintable(n));
    }
}

}  // namespace

class TestExamDraws : public QObject {
    Q_OBJECT

  private slots:
    void randomDraw_data() {
        QTest::addColumn<int>("itemCount");
        QTest::addColumn<QStringList>("selected");
        QTest::addColumn<int>("wanted");
        QTest::addColumn<int>("drawn");
        QTest::addColumn<QString>("message");
        // Each row gives the bank size, the numbers already selected, the count asked for, the
        // count expected and the message. The message is empty whenever the draw is full.
        QTest::newRow("four of ten") << 10 << QStringList() << 4 << 4 << QString();
        QTest::newRow("every item") << 6 << QStringList() << 6 << 6 << QString();
        // After skipping 001 and 003 (the duplicate and the unknown 999 change nothing), 002, 004
        // and 005 are left. So all three asked for are drawn.
        QTest::newRow("skips the selected, repeated or unknown numbers")
            << 5 << words("001 003 003 999") << 3 << 3 << QString();
        // Three items remain for five asked. All three are drawn, and the message carries that
        // count.
        QTest::newRow("more than are left")
            << 5 << words("001 002") << 5 << 3 << QStringLiteral("จำนวนข้อที่เลือกมากกว่าจำนวนข้อสอบที่มีอยู่(เลือกได้ 3)");
        QTest::newRow("every item selected stops at once")
            << 3 << words("003 001 002") << 2 << 0 << QStringLiteral("ข้อสอบทุกข้อถูกเลือกไว้แล้ว ไม่มีข้อให้สุ่มเพิ่ม");
        QTest::newRow("no items") << 0 << QStringList() << 1 << 0
                                  << QStringLiteral("ข้อสอบทุกข้อถูกเลือกไว้แล้ว ไม่มีข้อให้สุ่มเพิ่ม");
    }
    // Every seed must give the same count, request and message, so the outcome depends only on the
    // bank and the selection. Only which numbers are drawn may vary.
    void randomDraw() {
        QFETCH(int, itemCount);
        QFETCH(QStringList, selected);
        QFETCH(int, wanted);
        QFETCH(int, drawn);
        QFETCH(QString, message);
        const std::vector<Item> items = plainItems(itemCount);
        QStringList all;
        for (const Item& it : items) all << it.number;
        for (quint32 seed = 1; seed <= 20; ++seed) {
            SeededRandom random(seed);
            const DrawResult r = drawAtRandom(items, selected, wanted, random);
            QCOMPARE(r.numbers.size(), drawn);
            QCOMPARE(r.requested, wanted);
            // complete() is expected to be true exactly when the full request was met.
            QCOMPARE(r.complete(), drawn == wanted);
            QCOMPARE(r.message, message);
            checkDrawn(r.numbers, all, selected);
        }
    }

    // Each draw takes one of the items left by the generator's number: 0.99 the last, 0 the first.
    void randomDrawFollowsTheGenerator() {
        // Trace, with 006 selected: 0.99 over 001–005 gives 005. Then 0.0 over 001–004 gives 001.
        // Then 0.5 over 002–004 gives 003. This fits an index of the value times the number of
        // items left, rounded down (4, 0, 1).
        QueueRandom random{0.99, 0.0, 0.5};
        const DrawResult r = drawAtRandom(plainItems(6), words("006"), 3, random);
        QCOMPARE(r.numbers, words("005 001 003"));
        QVERIFY(r.message.isEmpty());
    }

    void criteria_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("objective");
        QTest::addColumn<double>("pLow");
        QTest::addColumn<double>("pHigh");
        QTest::addColumn<double>("rLow");
        QTest::addColumn<double>("rHigh");
        QTest::addColumn<QString>("category");
        QTest::addColumn<int>("wanted");
        QTest::addColumn<QStringList>("selected");
        QTest::addColumn<QStringList>("pool");
        QTest::addColumn<int>("drawn");
        QTest::addColumn<QString>("message");
        // The modes go through an int column and are cast back when the criteria are built.
        const int p = int(CriteriaMode::Difficulty), pr = int(CriteriaMode::DifficultyAndDiscrimination);
        const int oc = int(CriteriaMode::ObjectiveAndCategory), c = int(CriteriaMode::CategoryOnly);
        const QString full = QStringLiteral("เลือกข้อได้ครบตามจำนวนที่เลือกไว้");
        const QString partial = QStringLiteral("เลือกข้อได้ไม่ครบตามจำนวนที่เลือกไว้");
        const QString tooMany = QStringLiteral("จำนวนข้อที่เลือกมากกว่าจำนวนข้อสอบที่มีอยู่");
        // P 0.20–0.80 in objective 2: the bounds themselves pass; 0.19, 0.81, 0.805, "abc" and Null do not.
        const QStringList pBand = words("011 012 015 018 020");
        QTest::newRow("P: three within bounds")
            << p << 2 << 0.2 << 0.8 << 0.0 << 1.0 << QString() << 3 << QStringList() << pBand << 3 << full;
        // Only the five band items pass, so seven asked yields five, with the partial message and
        // the count.
        QTest::newRow("P: fewer pass than asked")
            << p << 2 << 0.2 << 0.8 << 0.0 << 1.0 << QString() << 7 << QStringList() << pBand << 5
            << partial + QStringLiteral("(เลือกได้ 5)");
        // A one-point band 0.81–0.81 admits only 014. Item 019's 0.805 is not rounded up into it.
        QTest::newRow("P: only one item passes")
            << p << 2 << 0.81 << 0.81 << 0.0 << 1.0 << QString() << 10 << QStringList() << words("014") << 1
            << partial + QStringLiteral("(เลือกได้ 1)");
        // Selecting 011, 015 and 020 leaves 012 and 018, so three asked gives two.
        QTest::newRow("P: selected items are not drawn again")
            << p << 2 << 0.2 << 0.8 << 0.0 << 1.0 << QString() << 3 << words("011 015 020") << words("012 018") << 2
            << partial + QStringLiteral("(เลือกได้ 2)");
        // When the whole objective is selected, this mode still reports a partial draw of 0.
        // Category-only mode has its own message for this case.
        QTest::newRow("P: whole objective selected")
            << p << 2 << 0.0 << 1.0 << 0.0 << 1.0 << QString() << 1 << words("011 012 013 014 015 016 017 018 019 020")
            << QStringList() << 0 << partial + QStringLiteral("(เลือกได้ 0)");
        // All of objective 1 has P 0.5 and R 0.3, so it passes the full bands. Objective 2's items
        // are never drawn.
        QTest::newRow("P: objective 1 only") << p << 1 << 0.0 << 1.0 << 0.0 << 1.0 << QString() << 10 << QStringList()
                                             << words("001 002 003 004 005 006 007 008 009 010") << 10 << full;
        QTest::newRow("P and R: R bounds, Null R")
            << pr << 2 << 0.2 << 0.8 << 0.25 << 0.5 << QString() << 2 << QStringList() << words("011 018") << 2 << full;
        QTest::newRow("P and R: one left") << pr << 2 << 0.2 << 0.8 << 0.25 << 0.5 << QString() << 2 << words("011")
                                           << words("018") << 1 << partial + QStringLiteral("(เลือกได้ 1)");
        // Objective 2's remember items are 011, 013, 015, 017 and 019. Item 017's Null P fails
        // even the 0–1 band, so only four remain.
        QTest::newRow("objective and category") << oc << 2 << 0.0 << 1.0 << 0.0 << 1.0 << kRemember << 4
                                                << QStringList() << words("011 013 015 019") << 4 << full;
        // From understand's 012, 014, 016, 018 and 020, the band 0.2–0.8 drops 014 (0.81) and 016
        // ("abc").
        QTest::newRow("objective and category with P") << oc << 2 << 0.2 << 0.8 << 0.0 << 1.0 << kUnderstand << 3
                                                       << QStringList() << words("012 018 020") << 3 << full;
        // Category-only mode ignores the objective and P. So items 001 and 002 from objective 1,
        // and 014 and 016 despite their P, all count. A full draw here expects an empty message.
        const QStringList understand = words("001 002 012 014 016 018 020");
        QTest::newRow("category only") << c << 0 << 0.0 << 1.0 << 0.0 << 1.0 << kUnderstand << 3 << QStringList()
                                       << understand << 3 << QString();
        // Asking for eight from a category of seven draws nothing at all and gives the message
        // with no count.
        QTest::newRow("category only: more than the category holds")
            << c << 0 << 0.0 << 1.0 << 0.0 << 1.0 << kUnderstand << 8 << QStringList() << understand << 0 << tooMany;
        // Only 002 and 020 remain unselected, so the message gets "(2)".
        QTest::newRow("category only: fewer left unselected")
            << c << 0 << 0.0 << 1.0 << 0.0 << 1.0 << kUnderstand << 3 << words("001 012 014 016 018") << understand << 2
            << tooMany + QStringLiteral("(เลือกได้ 2)");
        QTest::newRow("category only: every item selected")
            << c << 0 << 0.0 << 1.0 << 0.0 << 1.0 << kUnderstand << 2 << understand << understand << 0
            << QStringLiteral("ข้อสอบของพฤติกรรมนี้ถูกเลือกไว้ครบทุกข้อแล้ว ไม่มีข้อให้สุ่มเพิ่ม");
        // A category no item has holds nothing. It is treated like asking for more than the
        // category holds.
        QTest::newRow("category only: unknown category")
            << c << 0 << 0.0 << 1.0 << 0.0 << 1.0 << QStringLiteral("การประเมินค่า") << 1 << QStringList()
            << QStringList() << 0 << tooMany;
    }
    void criteria() {
        QFETCH(int, mode);
        QFETCH(int, objective);
        QFETCH(double, pLow);
        QFETCH(double, pHigh);
        QFETCH(double, rLow);
        QFETCH(double, rHigh);
        QFETCH(QString, category);
        QFETCH(int, wanted);
        QFETCH(QStringList, selected);
        QFETCH(QStringList, pool);
        QFETCH(int, drawn);
        QFETCH(QString, message);
        // The fields in order are mode, objective, P band, R band, category and count.
        const DrawCriteria criteria{CriteriaMode(mode), objective, {pLow, pHigh}, {rLow, rHigh}, category, wanted};
        const std::vector<Item> items = criteriaItems();
        QSet<QString> seen;
        // Thirty seeds, so that the union of draws can be checked for covering the whole pool.
        for (quint32 seed = 1; seed <= 30; ++seed) {
            SeededRandom random(seed);
            const DrawResult r = drawByCriteria(items, selected, criteria, random);
            QCOMPARE(r.numbers.size(), drawn);
            QCOMPARE(r.message, message);
            checkDrawn(r.numbers, pool, selected);
            for (const QString& n : r.numbers) seen.insert(n);
        }
        // Over many draws every eligible item comes up: the draw is not stuck on one part of the pool.
        QStringList eligible;
        for (const QString& n : pool)
            if (!selected.contains(n)) eligible << n;
        // Rows that draw nothing are skipped, since their eligible list need not be empty.
        if (drawn > 0) QCOMPARE(seen, QSet<QString>(eligible.begin(), eligible.end()));
    }

    // Twelve cells of counts (and the cells whose P must lie in 0.3–0.7), the numbers selected before, and what each
    // cell misses with the message.
    void blueprint_data() {
        QTest::addColumn<QList<int>>("counts");
        QTest::addColumn<QList<int>>("bandCells");
        QTest::addColumn<QStringList>("selected");
        QTest::addColumn<QList<int>>("missing");
        QTest::addColumn<QString>("message");
        // No cell falls short.
        const QList<int> none(12, 0);
        // The counts sum to 40. The band cells 1, 4, 7 and 10 each ask for 3, exactly the items
        // with P 0.3, 0.5 and 0.7 among their five.
        QTest::newRow("40 items over 4 objectives and 3 categories")
            << QList<int>{4, 3, 3, 4, 3, 3, 3, 3, 4, 5, 3, 2} << QList<int>{1, 4, 7, 10} << QStringList() << none
            << QString();
        // Cell 0 holds five items but asks for seven. So it misses 2, and its line names objective
        // 1, the category and "5 of 7".
        QTest::newRow("a cell beyond its stock")
            << QList<int>{7, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1} << QList<int>() << QStringList()
            << QList<int>{2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}
            << QStringLiteral("จุดประสงค์ที่ 1 พฤติกรรม ความรู้-ความจำ ขาดอีก 2 ข้อ (เลือกได้ 5 จาก 7 ข้อ)");
        // Cell 0 loses 001 and 002 to the selection, leaving 3 of 4. Cell 1's band keeps only 007,
        // 008 and 009, so it also has 3 of 4. Cell 11 still draws one without 060. The message
        // joins each short cell's line with a newline, in cell order.
        QTest::newRow("a P band beyond its stock, selected items taken out")
            << QList<int>{4, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1} << QList<int>{1} << words("001 002 060")
            << QList<int>{1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}
            << QStringLiteral(
                   "จุดประสงค์ที่ 1 พฤติกรรม ความรู้-ความจำ ขาดอีก 1 ข้อ (เลือกได้ 3 จาก 4 ข้อ)\n"
                   "จุดประสงค์ที่ 1 พฤติกรรม ความเข้าใจ ขาดอีก 1 ข้อ (เลือกได้ 3 จาก 4 ข้อ)");
    }
    void blueprint() {
        QFETCH(QList<int>, counts);
        QFETCH(QList<int>, bandCells);
        QFETCH(QStringList, selected);
        QFETCH(QList<int>, missing);
        QFETCH(QString, message);
        std::vector<BlueprintCell> cells;
        for (int k = 0; k < 12; ++k) {
            // The cells are objective, category, count and an optional P band. Cell k matches
            // blueprintItems' layout.
            BlueprintCell cell{k / 3 + 1, kCategories[k % 3], counts[k], std::nullopt};
            if (bandCells.contains(k)) cell.p = StatBand{0.3, 0.7};
            cells.push_back(cell);
        }
        const std::vector<Item> items = blueprintItems();
        QStringList all;
        for (const Item& it : items) all << it.number;
        for (quint32 seed = 1; seed <= 20; ++seed) {
            SeededRandom random(seed);
            const BlueprintDraw d = drawBlueprint(items, selected, cells, random);
            checkDrawn(d.numbers, all, selected);
            QCOMPARE(d.message, message);
            QList<int> got(12, 0), short_(12, 0);
            // Cells absent from the shortfalls stay at 0. Each shortfall is filed under its cell
            // index.
            for (const BlueprintShortfall& s : d.shortfalls) short_[s.cell] = s.missing;
            QCOMPARE(short_, missing);
            for (const QString& n : d.numbers) {
                // Number n sits at index n−1, because blueprintItems numbers items by position.
                const Item& it = items[size_t(n.toInt() - 1)];
                ++got[cellOf(it)];
                if (bandCells.contains(cellOf(it))) QVERIFY2(StatBand({0.3, 0.7}).holds(it.p1), qPrintable(n));
            }
            // Every cell gets exactly its count less its shortfall.
            for (int k = 0; k < 12; ++k) QCOMPARE(got[k], counts[k] - missing[k]);
            // Objective order: items 001–060 are numbered by objective, so the numbers ascend.
            QStringList sorted = d.numbers;
            // String sorting is numeric here, thanks to the three-digit padding.
            sorted.sort();
            QCOMPARE(d.numbers, sorted);
        }
    }

    // Two cells of the same objective and category share its items: none is drawn twice.
    void blueprintCellsShareTheirStock() {
        // Both cells ask for three items from objective 2's apply category, which holds only items
        // 026–030.
        const std::vector<BlueprintCell> cells{{2, kApply, 3, std::nullopt}, {2, kApply, 3, std::nullopt}};
        SeededRandom random(7);
        const BlueprintDraw d = drawBlueprint(blueprintItems(), {}, cells, random);
        QCOMPARE(d.numbers.size(), 5);
        checkDrawn(d.numbers, words("026 027 028 029 030"), {});
        // Six are asked of five, so five are drawn. The shortfall of 1 is laid on the second cell,
        // index 1.
        QCOMPARE(d.shortfalls.size(), size_t(1));
        QCOMPARE(d.shortfalls[0].cell, 1);
        QCOMPARE(d.shortfalls[0].missing, 1);
    }

    // The bounds are inclusive. Text is parsed after blanks are trimmed, and a leading point is
    // accepted. A decimal comma, Null, empty text and non-numeric text never hold. A value stored
    // as a number is accepted directly.
    void statBand_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("holds");
        QTest::newRow("low bound") << QVariant(QStringLiteral("0.2")) << true;
        QTest::newRow("high bound") << QVariant(QStringLiteral("0.80")) << true;
        QTest::newRow("below") << QVariant(QStringLiteral("0.1999")) << false;
        QTest::newRow("above") << QVariant(QStringLiteral("0.8001")) << false;
        QTest::newRow("leading point") << QVariant(QStringLiteral(".5")) << true;
        QTest::newRow("blanks around") << QVariant(QStringLiteral("  0.4 ")) << true;
        QTest::newRow("stored as a number") << QVariant(0.5) << true;
        QTest::newRow("Null") << QVariant() << false;
        QTest::newRow("empty text") << QVariant(QString()) << false;
        QTest::newRow("not a number") << QVariant(QStringLiteral("ไม่มี")) << false;
        QTest::newRow("decimal comma") << QVariant(QStringLiteral("0,5")) << false;
    }
    void statBand() {
        QFETCH(QVariant, value);
        QFETCH(bool, holds);
        // The braces hold a comma, so the parentheses stop QCOMPARE from splitting its arguments
        // there.
        QCOMPARE((StatBand{0.2, 0.8}.holds(value)), holds);
    }
};

// This creates a QCoreApplication without any GUI.
QTEST_GUILESS_MAIN(TestExamDraws)
#include "tst_exam_draws.moc"
