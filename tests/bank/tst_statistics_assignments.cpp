// Where the ten values of an analysis record go on the add and the edit screen.

#include <QTest>

#include "bank/statistics_transfer.h"

using namespace Qt::StringLiterals;
using namespace velloq;

using Assignments = std::vector<std::pair<QString, QString>>;

class TestStatisticsAssignments : public QObject {
    Q_OBJECT

  private slots:
    // Each row gives a screen's twelve box names: ten for the values in the order r1, p1 through
    // r5, p5, then two that receive the R and P of the item itself.
    void boxesOfEachScreen_data() {
        QTest::addColumn<bool>("add");
        QTest::addColumn<QStringList>("names");  // R, P of choices 1 … 5, then of the item
        QTest::newRow("add") << true << QStringList{u"Text12"_s, u"Text13"_s, u"Text14"_s, u"Text15"_s,
                                                    u"Text16"_s, u"Text17"_s, u"Text18"_s, u"Text19"_s,
                                                    u"Text25"_s, u"Text26"_s, u"Text20"_s, u"Text21"_s};
        QTest::newRow("edit") << false << QStringList{u"Text14"_s, u"Text15"_s, u"Text16"_s, u"Text17"_s,
                                                      u"Text18"_s, u"Text19"_s, u"Text20"_s, u"Text21"_s,
                                                      u"Text8"_s,  u"Text10"_s, u"Text12"_s, u"Text13"_s};
    }

    void boxesOfEachScreen() {
        QFETCH(bool, add);
        QFETCH(QStringList, names);
        const StatisticsScreen screen = add ? StatisticsScreen::Add : StatisticsScreen::Edit;
        const QStringList values{u"r1"_s, u"p1"_s, u"r2"_s, u"p2"_s, u"r3"_s,
                                 u"p3"_s, u"r4"_s, u"p4"_s, u"r5"_s, u"p5"_s};
        Assignments expected;
        // The first ten pairs depend only on the screen: box i gets value i. On the add screen
        // "r1" goes to Text12, and on the edit screen to Text14.
        for (int i = 0; i < 10; ++i) expected.emplace_back(names[i], values[i]);
        QCOMPARE(statisticsAssignments(screen, values, {}), expected);
        // With choice 3 given, the two item boxes are filled from that choice's pair, so they get
        // r3 and p3 after the ten values.
        Assignments three = expected;
        three.emplace_back(names[10], u"r3"_s);
        three.emplace_back(names[11], u"p3"_s);
        QCOMPARE(statisticsAssignments(screen, values, {3}), three);
        Assignments five = expected;
        five.emplace_back(names[10], u"r5"_s);
        five.emplace_back(names[11], u"p5"_s);
        QCOMPARE(statisticsAssignments(screen, values, {5}), five);
        // Eight values instead of ten give no assignments at all, even when a choice is given, so
        // no box gets a partial record.
        QVERIFY(statisticsAssignments(screen, values.mid(0, 8), {1}).empty());
    }
};

QTEST_GUILESS_MAIN(TestStatisticsAssignments)
#include "tst_statistics_assignments.moc"
