// Item analysis checked against values worked out by hand for twelve examinees and five items: totals 5 4 4 3 3 3
// 2 2 2 1 0 0, upper group examinees 1–3, lower group 10–12 (round(0.27 × 12) = 3), mean 2.417, population
// standard deviation 1.498, Σpq = 1.174, KR-20 = 5/4 × (1 − 1.174/2.243) = 0.596.

#include <QTest>

#include "bank/item_analysis.h"

using namespace Qt::StringLiterals;
using namespace velloq;

namespace {

// Checks analyseItems on twelve examinees and five items built by twelveExaminees, which sets each
// right/wrong flag by comparing the chosen choice with the item's correct choice. Exam figures,
// each item's difficulty, discrimination and point-biserial, and each choice's counts are compared
// with hand-worked values to three decimals through near3. Further cases cut the examinees down
// until groups are too small, add an item only some examinees had, pass empty input, and check the
// band names and the two-decimal text used for storing.
AnalysisInput twelveExaminees() {
    const std::vector<std::vector<int>> chosen{
        {1, 2, 3, 4, 2}, {1, 2, 3, 4, 1}, {1, 2, 3, 1, 2}, {1, 2, 1, 4, 3}, {1, 3, 3, 4, 1}, {2, 2, 3, 4, 3},
        {1, 1, 2, 4, 1}, {3, 2, 1, 3, 2}, {1, 3, 4, 4, 1}, {2, 1, 3, 2, 1}, {4, 3, 2, 2, 1}, {2, 4, 1, 3, 3},
    };
    AnalysisInput input;
    input.itemNumbers = {u"001"_s, u"002"_s, u"003"_s, u"004"_s, u"005"_s};
    input.correctChoices = {1, 2, 3, 4, 2};
    for (const std::vector<int>& row : chosen) {
        ExamineeAnswers a;
        a.choices = row;
        // Choices and correct choices are 1-based numbers compared directly, so the first row,
        // equal to correctChoices, scores 5.
        for (size_t i = 0; i < row.size(); ++i) a.correct.push_back(row[i] == input.correctChoices[i]);
        input.examinees.push_back(a);
    }
    return input;
}

// Half a unit in the third decimal, the precision of the hand-worked figures.
bool near3(double got, double expected) { return std::abs(got - expected) < 0.0005; }

}  // namespace

class TestItemAnalysis : public QObject {
    Q_OBJECT

  private slots:
    void examFigures() {
        const ItemAnalysis a = analyseItems(twelveExaminees());
        QCOMPARE(a.exam.examinees, 12);
        // round(0.27 × 12) = round(3.24) = 3 examinees in each of the upper and lower groups.
        QCOMPARE(a.exam.groupSize, 3);
        // The rows are laid out with totals falling, so the first three rows form the upper group
        // and the last three the lower.
        QCOMPARE(a.exam.totals, (std::vector<int>{5, 4, 4, 3, 3, 3, 2, 2, 2, 1, 0, 0}));
        // 29 right answers over 12 examinees gives 2.417.
        QVERIFY(near3(a.exam.mean, 2.417));
        QVERIFY(near3(a.exam.standardDeviation, 1.498));
        QVERIFY(a.exam.kr20.has_value());
        QVERIFY2(near3(*a.exam.kr20, 0.596), qPrintable(QString::number(*a.exam.kr20)));
        // The standard error is SD × √(1 − KR-20) = 1.498 × √0.404 = 0.952.
        QVERIFY(near3(*a.exam.standardError, 0.952));
    }

    // The bands at their edges, taken at the two decimals a value is shown with.
    void bands_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("difficulty");
        QTest::addColumn<QString>("discrimination");
        QTest::newRow("0.00") << 0.0 << u"ยากมาก"_s << u"ควรปรับปรุง"_s;
        QTest::newRow("0.194 shows 0.19") << 0.194 << u"ยากมาก"_s << u"ควรปรับปรุง"_s;
        // 0.195 is shown as 0.20 at two decimals and is banded as 0.20, so the band follows the
        // shown value, not the raw one.
        QTest::newRow("0.195 shows 0.20") << 0.195 << u"ดี"_s << u"พอใช้"_s;
        QTest::newRow("0.29") << 0.29 << u"ดี"_s << u"พอใช้"_s;
        QTest::newRow("0.30") << 0.30 << u"ดี"_s << u"ดี"_s;
        QTest::newRow("0.39") << 0.39 << u"ดี"_s << u"ดี"_s;
        QTest::newRow("0.40") << 0.40 << u"ดี"_s << u"ดีมาก"_s;
        QTest::newRow("0.80") << 0.80 << u"ดี"_s << u"ดีมาก"_s;
        QTest::newRow("0.81") << 0.81 << u"ง่าย"_s << u"ดีมาก"_s;
        QTest::newRow("0.94") << 0.94 << u"ง่าย"_s << u"ดีมาก"_s;
        QTest::newRow("0.95") << 0.95 << u"ง่ายมาก"_s << u"ดีมาก"_s;
        QTest::newRow("1.00") << 1.0 << u"ง่ายมาก"_s << u"ดีมาก"_s;
        // A negative value falls into the lowest band of both scales.
        QTest::newRow("-0.25") << -0.25 << u"ยากมาก"_s << u"ควรปรับปรุง"_s;
    }
    void bands() {
        QFETCH(double, value);
        QFETCH(QString, difficulty);
        QFETCH(QString, discrimination);
        QCOMPARE(difficultyBand(value), difficulty);
        QCOMPARE(discriminationBand(value), discrimination);
        // No discrimination value at all shows as a dash.
        QCOMPARE(discriminationBand(std::nullopt), u"-"_s);
    }

    void itemFigures_data() {
        QTest::addColumn<int>("item");
        QTest::addColumn<double>("p");
        QTest::addColumn<double>("r");
        QTest::addColumn<double>("pointBiserial");
        // p is the share right (item 001: 7 of 12 = 0.583); r is upper right minus lower right
        // over the group size (item 001: (3 − 0)/3 = 1.000).
        QTest::newRow("001") << 0 << 0.583 << 1.000 << 0.687;
        QTest::newRow("002") << 1 << 0.500 << 1.000 << 0.723;
        QTest::newRow("003") << 2 << 0.500 << 0.667 << 0.612;
        QTest::newRow("004") << 3 << 0.583 << 0.667 << 0.574;
        // Item 005: 3 of 12 right gives 0.250, and (2 − 0)/3 gives r = 0.667.
        QTest::newRow("005") << 4 << 0.250 << 0.667 << 0.482;
    }

    void itemFigures() {
        QFETCH(int, item);
        QFETCH(double, p);
        QFETCH(double, r);
        QFETCH(double, pointBiserial);
        const ItemStatistics s = analyseItems(twelveExaminees()).items.at(static_cast<size_t>(item));
        QVERIFY2(near3(s.p, p), qPrintable(QString::number(s.p)));
        QVERIFY(s.r.has_value());
        QVERIFY2(near3(*s.r, r), qPrintable(QString::number(*s.r)));
        QVERIFY(s.pointBiserial.has_value());
        QVERIFY2(near3(*s.pointBiserial, pointBiserial), qPrintable(QString::number(*s.pointBiserial)));
        // Twelve examinees sitting every item is enough for storing; the cases below show five and
        // nine are not.
        QVERIFY(s.storable);
        // The correct choice's pair is the item's own.
        const ChoiceStatistics& correct = s.choices.at(static_cast<size_t>(s.correctChoice - 1));
        QVERIFY(near3(correct.p, s.p));
        QVERIFY(near3(*correct.r, *s.r));
    }

    void choicesAndTheFlaggedDistractor() {
        const ItemAnalysis a = analyseItems(twelveExaminees());
        // Item 004: choice 1 is chosen by examinee 3 of the upper group and by nobody of the lower group.
        const ItemStatistics& item4 = a.items[3];
        // Choice 1 of item 004 is a wrong choice with r = (1 − 0)/3 = 0.333 and p = 1/12 = 0.083;
        // the test expects this choice, drawing more of the upper group than the lower, to be
        // flagged.
        QCOMPARE(item4.choices[0].upper, 1);
        QCOMPARE(item4.choices[0].lower, 0);
        QVERIFY(near3(*item4.choices[0].r, 0.333));
        QVERIFY(near3(item4.choices[0].p, 0.083));
        QVERIFY(item4.choices[0].flagged);
        // Choice 2 is taken by examinees 10 and 11 only: (0 − 2)/3 = −0.667 and p = 2/12 = 0.167.
        QVERIFY(near3(*item4.choices[1].r, -0.667));
        QVERIFY(near3(item4.choices[1].p, 0.167));
        QVERIFY(!item4.choices[3].flagged);  // the correct choice is never flagged
        int flagged = 0;
        for (const ItemStatistics& item : a.items)
            for (const ChoiceStatistics& c : item.choices) flagged += c.flagged;
        // Across all items and choices exactly one is flagged.
        QCOMPARE(flagged, 1);
        // Item 001: choice 2 is the lower group's (0 upper, 2 lower).
        QVERIFY(near3(*a.items[0].choices[1].r, -0.667));
        QVERIFY(near3(a.items[0].choices[1].p, 0.250));
        // Nobody chose choice 5 of item 001, and its count is still kept as zero.
        QCOMPARE(a.items[0].choices[4].chosen, 0);
    }

    void smallGroupsGiveNoRAndFewExamineesAreNotStored() {
        AnalysisInput input = twelveExaminees();
        input.examinees.resize(5);  // groups of round(1.35) = 1
        const ItemAnalysis a = analyseItems(input);
        // With one examinee per group no r is given, for items or choices, so nothing can be
        // flagged.
        QCOMPARE(a.exam.groupSize, 1);
        for (const ItemStatistics& item : a.items) {
            QVERIFY(!item.r.has_value());
            QVERIFY(!item.storable);
            for (const ChoiceStatistics& c : item.choices) QVERIFY(!c.r.has_value() && !c.flagged);
        }
        // The first five examinees all chose 1 on item 001, so p = 5/5.
        QVERIFY(near3(a.items[0].p, 1.0));
        QVERIFY(!a.items[0].pointBiserial.has_value());  // everybody right: no correlation

        // Nine examinees are still too few for any item to be storable.
        AnalysisInput nine = twelveExaminees();
        nine.examinees.resize(9);
        for (const ItemStatistics& item : analyseItems(nine).items) QVERIFY(!item.storable);
    }

    void itemsOutsideAnExamineesExamDoNotCount() {
        AnalysisInput input = twelveExaminees();
        input.itemNumbers.push_back(u"006"_s);
        input.correctChoices.push_back(1);
        for (size_t e = 0; e < input.examinees.size(); ++e) {
            const bool had = e < 4;  // only the first four had item 006, all right
            input.examinees[e].choices.push_back(had ? 1 : -1);
            input.examinees[e].correct.push_back(had);
        }
        const ItemAnalysis a = analyseItems(input);
        // Item 006 counts only the four who had it, so p = 4/4 and the -1 entries are left out of
        // the count.
        QCOMPARE(a.items[5].examinees, 4);
        QVERIFY(near3(a.items[5].p, 1.0));
        // Four examinees are too few to store item 006.
        QVERIFY(!a.items[5].storable);
        // Examinee 1's total rises from 5 to 6; examinee 12 did not have item 006 and stays at 0.
        QCOMPARE(a.exam.totals[0], 6);
        QCOMPARE(a.exam.totals[11], 0);
    }

    void emptyInputGivesNothing() {
        // No examinees gives no items and no KR-20.
        const ItemAnalysis a = analyseItems({});
        QCOMPARE(a.exam.examinees, 0);
        QVERIFY(a.items.empty());
        QVERIFY(!a.exam.kr20.has_value());
    }

    void storedText() {
        QCOMPARE(statisticText(0.5833), u"0.58"_s);
        QCOMPARE(statisticText(-0.3333), u"-0.33"_s);
        // −0.001 rounds to zero and is written without a minus sign.
        QCOMPARE(statisticText(-0.001), u"0.00"_s);
        QCOMPARE(statisticText(1.0), u"1.00"_s);
    }
};

QTEST_GUILESS_MAIN(TestItemAnalysis)
#include "tst_item_analysis.moc"
