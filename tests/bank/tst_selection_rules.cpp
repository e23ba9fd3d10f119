// The selection screen's rules without widgets: the candidate entries, the objective groups with their bounds for
// the criteria draw, the statistics text and the number texts.
#include <QtTest>

#include "bank/selection_rules.h"

using namespace velloq;
using namespace Qt::StringLiterals;

namespace {

// Number and no1 get the same text. The twelve statistics are stored as text, in the order pbi1,
// p1, pbi2, … p6, with the values 0.41 to 0.52, so each one shows up in statisticsText at a known
// place.
Item itemWith(const QString& number) {
    Item it;
    it.number = number;
    it.no1 = number;
    QVariant* stats[] = {&it.pbi1, &it.p1, &it.pbi2, &it.p2, &it.pbi3, &it.p3,
                         &it.pbi4, &it.p4, &it.pbi5, &it.p5, &it.pbi6, &it.p6};
    for (int i = 0; i < 12; ++i) *stats[i] = u"0.%1"_s.arg(41 + i);  // as typed
    it.ana_detail1 = u"การนำไปใช้"_s;
    return it;
}

}  // namespace

class TestSelectionRules : public QObject {
    Q_OBJECT

private slots:
    void numberTexts() {
        QCOMPARE(signedNumberText(7), u" 7"_s);
        QCOMPARE(signedNumberText(0), u" 0"_s);
        QCOMPARE(signedNumberText(-3), u"-3"_s);
        // Leading zeros are dropped from an all-digit number. Text that is not a number, like
        // "x1", comes back unchanged.
        QCOMPARE(shownItemNumber(u"007"_s), u"7"_s);
        QCOMPARE(shownItemNumber(u"120"_s), u"120"_s);
        QCOMPARE(shownItemNumber(u"x1"_s), u"x1"_s);
    }

    void candidateEntries() {
        Item it = itemWith(u"001"_s);
        it.nonum = 3;
        it.objtext = u"บอกความหมายของเซต"_s;
        // With the flag set, the entry is the number, the objective in brackets, the objective
        // text, " | " and the category. Without the flag, it is the number alone.
        QCOMPARE(candidateEntry(it, true), u"001(3) บอกความหมายของเซต | การนำไปใช้"_s);
        QCOMPARE(candidateEntry(it, false), u"001"_s);
        it.nonum = u" 12"_s;  // a stored text is written as the number it holds
        QCOMPARE(candidateEntry(it, true), u"001(12) บอกความหมายของเซต | การนำไปใช้"_s);
        it.nonum = QVariant();
        it.objtext = QVariant();
        it.ana_detail1 = QVariant();
        // Missing values show as objective 0 and empty texts, which leaves the two blanks around
        // the bar.
        QCOMPARE(candidateEntry(it, true), u"001(0)  | "_s);
        // The item number is the text before the bracket.
        QCOMPARE(entryItemNumber(u"045(2) x | y"_s), u"045"_s);
    }

    void entryObjectives_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("objective");
        QTest::newRow("one digit") << u"001(3) text | c"_s << 3;
        QTest::newRow("two digits") << u"001(12) text | c"_s << 12;
        // At most two digits are read after the bracket, so 123 gives 12. An entry without a
        // bracket gives 0.
        QTest::newRow("three digits: the first two") << u"001(123) text | c"_s << 12;
        QTest::newRow("plain entry") << u"001"_s << 0;
    }
    void entryObjectives() {
        QFETCH(QString, entry);
        QFETCH(int, objective);
        QCOMPARE(entryObjective(entry), objective);
    }

    void objectiveGroups_data() {
        QTest::addColumn<QStringList>("entries");  // "number:objective"
        QTest::addColumn<QVector<int>>("numbers");
        QTest::addColumn<QStringList>("first");
        QTest::addColumn<QStringList>("last");
        QTest::newRow("items 1, 2, 3 … in list order")
            << QStringList{u"001:1"_s, u"002:1"_s, u"003:2"_s, u"004:3"_s, u"005:3"_s, u"006:3"_s, u"007:12"_s}
            << QVector<int>{1, 2, 3, 12} << QStringList{u"1"_s, u"3"_s, u"4"_s, u"7"_s}
            << QStringList{u"2"_s, u"3"_s, u"6"_s, u"7"_s};
        // A group of one entry reaches up to the next group's first number; a larger group ends at its last entry
        // and the next begins one after it.
        QTest::newRow("gaps in the numbers")
            << QStringList{u"003:1"_s, u"010:2"_s, u"011:2"_s, u"020:3"_s} << QVector<int>{1, 2, 3}
            << QStringList{u"3"_s, u"10"_s, u"12"_s} << QStringList{u"9"_s, u"11"_s, u"20"_s};
        // The first group ends at its own last entry, 002, so the next group starts one after it,
        // at 3. Being the last group and of one entry, it also ends at 3, even though its own
        // entry is 002.
        QTest::newRow("a last group of one below its beginning")
            << QStringList{u"001:1"_s, u"002:1"_s, u"002:2"_s} << QVector<int>{1, 2} << QStringList{u"1"_s, u"3"_s}
            << QStringList{u"2"_s, u"3"_s};
        // A single entry is one group that starts and ends at its own number.
        QTest::newRow("one entry") << QStringList{u"004:7"_s} << QVector<int>{7} << QStringList{u"4"_s}
                                   << QStringList{u"4"_s};
        // The group of 2 follows a group of one, so it starts at its own first entry, 002. The
        // returning objective 1 follows a larger group, so it starts one after that group's end,
        // at 4.
        QTest::newRow("an objective coming back forms a new group")
            << QStringList{u"001:1"_s, u"002:2"_s, u"003:2"_s, u"004:1"_s, u"005:1"_s} << QVector<int>{1, 2, 1}
            << QStringList{u"1"_s, u"2"_s, u"4"_s} << QStringList{u"1"_s, u"3"_s, u"5"_s};
        QTest::newRow("no entries") << QStringList() << QVector<int>() << QStringList() << QStringList();
    }
    void objectiveGroups() {
        QFETCH(QStringList, entries);
        QFETCH(QVector<int>, numbers);
        QFETCH(QStringList, first);
        QFETCH(QStringList, last);
        QStringList list;
        for (const QString& e : entries) {
            const QStringList parts = e.split(u':');
            // Each pair becomes an entry of the same shape candidateEntry writes, with a fixed
            // objective text and category.
            list << parts[0] + u'(' + parts[1] + u") objective | category"_s;
        }
        const ObjectiveGroups g = velloq::objectiveGroups(list);
        QCOMPARE(g.count, numbers.size());
        // Entry 0 is unused.
        QCOMPARE(g.numbers, QVector<int>{0} + numbers);
        QCOMPARE(g.first, QStringList{QString()} + first);
        QCOMPARE(g.last, QStringList{QString()} + last);
    }

    void statisticsText_data() {
        QTest::addColumn<bool>("fileMode");
        QTest::newRow("file mode") << true;
        QTest::newRow("plain mode") << false;
    }
    void statisticsText() {
        QFETCH(bool, fileMode);
        Item it = itemWith(u"012"_s);
        it.lastpick = QDate(2026, 1, 2);
        it.pickcount = 11;
        it.anadate = QDate(2025, 12, 24);
        // The item number 012 appears as 12. The five lines show the item's own values and those
        // of choices 1 to 4, with each value as typed after a blank.
        const std::optional<QString> text = velloq::statisticsText(it, fileMode);
        QVERIFY(text);
        QStringList expected{
            u"ค่าอำนาจจำแนกของข้อ 12= 0.41 ค่าความยากของข้อ 12= 0.42"_s,
            u"ค่าอำนาจจำแนกของ ก.= 0.43 ค่าความยากของ ก.= 0.44"_s,
            u" ค่าอำนาจจำแนกของ ข= 0.45 ค่าความยากของ ข.= 0.46"_s,
            u"ค่าอำนาจจำแนกของ ค.= 0.47 ค่าความยากของ ค.= 0.48"_s,
            u" ค่าอำนาจจำแนกของ ง.= 0.49 ค่าความยากของ ง.= 0.50"_s,
        };
        // File mode adds a sixth line with the choice-5 values, pbi6 and p6.
        if (fileMode) expected << u" ค่าอำนาจจำแนกของ จ.= 0.51 ค่าความยากของ จ.= 0.52"_s;
        expected << u"วันที่เลือกทำข้อนี้ครั้งล่าสุด= 02/01/2026     จำนวนครั้งของข้อนี้ที่ถูกเลือก=  11  วันที่ทำการวิเคระห์= "
                    u"24/12/2025 ประเภทของข้อสอบ การนำไปใช้"_s;
        // The two dates are written day/month/year. The pick count is padded to " 11" between
        // blanks. Every line, the last included, ends with CR LF.
        QCOMPARE(*text, expected.join(u"\r\n"_s) + u"\r\n"_s);
    }

    void statisticsTextWithoutDates() {
        Item it = itemWith(u"003"_s);
        // Zero picks is still a count and shows as " 0". The missing dates each get their own
        // fixed text.
        it.pickcount = 0;  // picked and unpicked again
        const QString text = *velloq::statisticsText(it, true);
        QVERIFY2(text.endsWith(u"วันที่เลือกทำข้อนี้ครั้งล่าสุด= ยังไม่เคยเลือก     จำนวนครั้งของข้อนี้ที่ถูกเลือก=  0  "
                               u"วันที่ทำการวิเคระห์= ยังไม่ใส่วันที่ ประเภทของข้อสอบ การนำไปใช้\r\n"_s),
                 qPrintable(text));
        it.pickcount = QVariant();
        // A null pick count shows the same text as a date that was never set.
        QVERIFY(velloq::statisticsText(it, true)->contains(u"จำนวนครั้งของข้อนี้ที่ถูกเลือก= ยังไม่เคยเลือก  "_s));
        // The choice-5 values may be missing: only the item's and choices 1 … 4 are required.
        it.pbi6 = QVariant();
        QVERIFY(velloq::statisticsText(it, true));
    }

    void anyMissingStatisticMeansNoText_data() {
        QTest::addColumn<int>("which");  // 0 pbi1, 1 p1, … 9 p5
        for (int i = 0; i < 10; ++i) QTest::addRow("value %d", i) << i;
    }
    void anyMissingStatisticMeansNoText() {
        QFETCH(int, which);
        Item it = itemWith(u"007"_s);
        // Only the first ten statistics are required: any one of them missing makes statisticsText
        // return nothing.
        QVariant* stats[] = {&it.pbi1, &it.p1, &it.pbi2, &it.p2, &it.pbi3, &it.p3, &it.pbi4, &it.p4, &it.pbi5, &it.p5};
        *stats[which] = QVariant();
        QVERIFY(!velloq::statisticsText(it, true));
        // The message carries the item number without leading zeros.
        QCOMPARE(missingStatisticsMessage(it.number), u"ข้อ7ไม่มีการวิเคราะห์เพราะไม่มีข้อมูล"_s);
    }

    void drawRequests_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("wanted");  // 0: refused
        QTest::newRow("number") << u"12"_s << 12;
        QTest::newRow("blanks around") << u" 3 "_s << 3;
        QTest::newRow("zero") << u"0"_s << 0;
        QTest::newRow("negative") << u"-4"_s << 0;
        QTest::newRow("text") << u"ห้า"_s << 0;
        QTest::newRow("empty") << QString() << 0;
    }
    void drawRequests() {
        QFETCH(QString, typed);
        QFETCH(int, wanted);
        // Blanks around the number are ignored. Zero, negative numbers, text and empty input all
        // give an empty optional, which value_or turns into 0.
        QCOMPARE(drawRequest(typed).value_or(0), wanted);
    }
};

QTEST_MAIN(TestSelectionRules)
#include "tst_selection_rules.moc"
