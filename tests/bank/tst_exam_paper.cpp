// The exam as the question paper and the answer sheets see it: choice orders, positions looked up by number,
// the answer key, verdicts, and the fill-in rule.
#include <QtTest>

#include <set>

#include "bank/exam_paper.h"
#include "seeded_random.h"
#include "store/schema.h"

using namespace velloq;
using test::SeededRandom;

namespace {

QString numberOf(int n) { return QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0')); }

// A file-mode item whose choices are files named after it; `correct` (1 … 5) names the correct one.
Item itemOf(int n, int correct = 1) {
    Item it;
    it.id = n;
    it.number = numberOf(n);
    it.no1 = it.number;
    const QString base = QStringLiteral("/bank/m%1").arg(n);
    it.ans0 = base + QStringLiteral("1.rtf");
    it.ans1 = base + QStringLiteral("2.rtf");
    it.ans2 = base + QStringLiteral("3.rtf");
    it.ans3 = base + QStringLiteral("4.rtf");
    it.ans4 = base + QStringLiteral("5.rtf");
    it.correct = base + QString::number(correct) + QStringLiteral(".rtf");
    return it;
}

std::multiset<int> fieldsOf(const ChoiceOrder& o) { return {o.begin(), o.end()}; }

}  // namespace

class TestExamPaper : public QObject {
    Q_OBJECT

private slots:
    void unshuffledBoxShowsItsOwnChoice_data() {
        QTest::addColumn<int>("choices");
        QTest::addColumn<QVector<int>>("expected");
        QTest::newRow("five") << 5 << QVector<int>{item::ans0, item::ans1, item::ans2, item::ans3, item::ans4};
        QTest::newRow("four") << 4 << QVector<int>{item::ans0, item::ans1, item::ans2, item::ans3, kNoChoice};
    }
    void unshuffledBoxShowsItsOwnChoice() {
        QFETCH(int, choices);
        QFETCH(QVector<int>, expected);
        SeededRandom random(1);
        for (const ChoiceOrder& o : choiceOrders(30, choices, false, random)) QCOMPARE(o, expected);
    }

    // Shuffled, every position shows each of its choices once; a four-choice subject never moves a fifth
    // choice into view and leaves box 5 empty; over many positions every choice reaches every box.
    void shuffledOrdersArePermutations_data() {
        QTest::addColumn<int>("choices");
        QTest::newRow("five") << 5;
        QTest::newRow("four") << 4;
    }
    void shuffledOrdersArePermutations() {
        QFETCH(int, choices);
        SeededRandom random(20261213);
        const auto orders = choiceOrders(400, choices, true, random);
        QCOMPARE(orders.size(), 400);
        const ChoiceOrder plain = choiceOrder(choices, false, random);
        QSet<QPair<int, int>> seen;  // (box, field)
        int moved = 0;
        for (const ChoiceOrder& o : orders) {
            QCOMPARE(o.size(), kChoiceBoxes);
            QVERIFY(fieldsOf(o) == fieldsOf(plain));
            if (choices == 4) QCOMPARE(o[4], kNoChoice);
            if (o != plain) ++moved;
            for (int box = 0; box < choices; ++box) seen.insert({box, o[box]});
        }
        QVERIFY(moved > 300);
        QCOMPARE(seen.size(), choices * choices);
    }

    // Positions are matched to items by number, whatever the order of the table: an exam drawn in reverse order
    // gets the right item and the right key at every position.
    void positionsFollowTheExamNotTheTable() {
        std::vector<Item> table;
        for (int n = 1; n <= 40; ++n) table.push_back(itemOf(n, (n % 5) + 1));
        QStringList exam;
        for (int n = 40; n >= 1; n -= 3) exam << numberOf(n);
        SeededRandom random(7);
        const auto orders = choiceOrders(exam.size(), 5, true, random);
        const auto positions = examPositions(table, exam, orders, 5);
        QCOMPARE(int(positions.size()), exam.size());
        for (int i = 0; i < exam.size(); ++i) {
            const ExamPosition& p = positions[size_t(i)];
            QVERIFY(p.item);
            QCOMPARE(p.item->number, exam[i]);
            const int key = answerKey(p);
            QVERIFY(key >= 0);
            // The box the key names shows the correct file, and no other box does.
            QCOMPARE(p.shown(key + 1).toString(), p.item->correct.toString());
            for (int box = 1; box <= 5; ++box)
                if (box != key + 1) QVERIFY(p.shown(box).toString() != p.item->correct.toString());
        }
    }

    void shuffledKeyFollowsTheCorrectChoice() {
        // Item 12's correct choice is its second; shown in box 3, the key is 2.
        const std::vector<Item> table{itemOf(12, 2)};
        const ChoiceOrder order{item::ans3, item::ans0, item::ans1, item::ans4, item::ans2};
        const auto positions = examPositions(table, {numberOf(12)}, {order}, 5);
        QCOMPARE(answerKey(positions[0]), 2);
        QCOMPARE(choiceVerdict(2, 2), Verdict::Correct);
        QCOMPARE(choiceVerdict(1, 2), Verdict::Wrong);
    }

    // An item deleted since the exam was saved: the position stays, has no item, no key, and scores nothing.
    void missingItemHasNoKey() {
        const std::vector<Item> table{itemOf(1), itemOf(3)};
        const auto positions = examPositions(table, {numberOf(1), numberOf(2), numberOf(3)}, {}, 4);
        QVERIFY(positions[0].item && positions[2].item);
        QVERIFY(!positions[1].item);
        QCOMPARE(answerKey(positions[1]), -1);
        QVERIFY(!positions[1].shown(1).isValid());
        QCOMPARE(choiceVerdict(-1, answerKey(positions[1])), Verdict::NotAnswered);
        QCOMPARE(choiceVerdict(0, answerKey(positions[1])), Verdict::Wrong);
        QVERIFY(missingItemMessage(numberOf(2)).contains(numberOf(2)));
    }

    // A correct answer stored as none of the choices (a damaged record) gives no key rather than a wrong one.
    void correctAnswerShownNowhere() {
        Item it = itemOf(5);
        it.correct = QStringLiteral("/elsewhere/m51.rtf");
        const auto positions = examPositions({it}, {numberOf(5)}, {}, 5);
        QCOMPARE(answerKey(positions[0]), -1);
        it.correct = QVariant();
        QCOMPARE(answerKey(examPositions({it}, {numberOf(5)}, {}, 5)[0]), -1);
    }

    void verdictTexts_data() {
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("verdict");
        QTest::addColumn<QString>("expected");
        QTest::newRow("correct") << 1 << int(Verdict::Correct) << QStringLiteral("ข้อ1.ถูกต้อง  ");
        QTest::newRow("wrong") << 7 << int(Verdict::Wrong) << QStringLiteral("ข้อ7.ไม่ถูกต้อง  ");
        QTest::newRow("not answered") << 7 << int(Verdict::NotAnswered) << QStringLiteral("ข้อ7.ไม่ได้ทำ  ");
        QTest::newRow("three digits") << 320 << int(Verdict::Correct) << QStringLiteral("ข้อ320.ถูกต้อง  ");
    }
    void verdictTexts() {
        QFETCH(int, position);
        QFETCH(int, verdict);
        QFETCH(QString, expected);
        QCOMPARE(verdictText(position, Verdict(verdict)), expected);
    }

    void fillInRule_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("verdict");
        const QStringList variants{QStringLiteral("Bangkok"), QStringLiteral("กรุงเทพ"), QString(), QStringLiteral("BKK")};
        QTest::newRow("exact") << QStringLiteral("Bangkok") << int(Verdict::Correct);
        QTest::newRow("case ignored") << QStringLiteral("bANGKOK") << int(Verdict::Correct);
        QTest::newRow("thai variant") << QStringLiteral("กรุงเทพ") << int(Verdict::Correct);
        QTest::newRow("fourth variant") << QStringLiteral("bkk") << int(Verdict::Correct);
        QTest::newRow("trailing blank counts") << QStringLiteral("Bangkok ") << int(Verdict::Wrong);
        QTest::newRow("leading blank counts") << QStringLiteral(" BKK") << int(Verdict::Wrong);
        QTest::newRow("other") << QStringLiteral("Chiang Mai") << int(Verdict::Wrong);
        QTest::newRow("empty box") << QString() << int(Verdict::NotAnswered);
    }
    void fillInRule() {
        QFETCH(QString, typed);
        QFETCH(int, verdict);
        const QStringList variants{QStringLiteral("Bangkok"), QStringLiteral("กรุงเทพ"), QString(), QStringLiteral("BKK")};
        QCOMPARE(int(fillInVerdict(typed, variants)), verdict);
    }
};

QTEST_APPLESS_MAIN(TestExamPaper)
#include "tst_exam_paper.moc"
