// The item analysis of stored attempts: twelve examinees of one subject, each shown the choices in a different
// order, stored with their answers; the analysis finds the stored choices behind the boxes marked and gives the
// hand-worked values; the write-back previews old → new values and writes all items or none.

#include <QTest>

#include "bank/attempt_analysis.h"
#include "bank/bank.h"
#include "bank/result_rows.h"
#include "item_fixture.h"
#include "store/database.h"
#include "store/schema.h"
#include "stored_attempts.h"
#include "temp_store.h"

using namespace Qt::StringLiterals;
using namespace velloq;

namespace {

const Subject kSubject{7, u"ค21101"_s, u"O"_s, u"5"_s};
using test::kAnalysisChosen;
const std::vector<int>& kKey = test::kAnalysisKey;

// Half a unit in the third decimal, so a value matches a hand-worked figure given to three places:
// 0.5963 passes for 0.596, but 0.5966 fails because it is 0.0006 away.
bool near3(double got, double expected) { return std::abs(got - expected) < 0.0005; }

// Each test builds its own fixture, so what one test writes never reaches another. It holds a
// temporary store with subject 7, items 001 to 005 keyed from kKey, and the twelve stored
// attempts.
struct Fixture {
    test::TempStore store;
    // Declared after store, so the store exists before items and bank take its database, content
    // folder and key.
    test::ItemFixture items{store.db(), store.settings().contentFolder(), store.settings().contentKey, kSubject};
    Bank bank{store.db(), store.settings().contentFolder(), store.settings().contentKey};

    Fixture() {
        store.addSubject(7, u"ค21101"_s, u"ม.1"_s, u"O"_s);
        for (int i = 1; i <= 5; ++i)
            QVERIFY(items.add(u"00%1"_s.arg(i), QString::number(i), 0, false, kKey[size_t(i - 1)]));
        // The attempts are stored only after all five items exist.
        QVERIFY(test::storeAnalysisAttempts(bank, kSubject.nameCode));
    }
    // Takes the column name at the given ordinal from the table's schema and selects that column
    // from the row whose no1 matches. If no row matches, out is never set and the QVariant comes
    // back invalid.
    QVariant field(const QString& number, int ordinal) {
        QVariant out;
        const QString name = findTable(kSubject.table())->columns[size_t(ordinal)].name;
        store.db().query(u"SELECT %1 FROM %2 WHERE no1 = ?"_s.arg(name, kSubject.table()), {number},
                         [&](const QVariantList& r) { out = r[0]; });
        return out;
    }
};

}  // namespace

class TestAttemptAnalysis : public QObject {
    Q_OBJECT

  private slots:
    // The order of the examinees is not fixed here, so both lists of choice vectors are sorted
    // before they are compared. Only the multiset of answers has to match.
    void readsTheStoredChoicesBehindTheBoxes() {
        Fixture f;
        Result<AnalysisInput> input =
            storedAttempts(f.bank, kSubject.nameCode, QDate(2026, 12, 1), QDate(2026, 12, 31));
        QVERIFY2(input.isOk(), qPrintable(input.message()));
        QCOMPARE(input->itemNumbers, (std::vector<QString>{u"001"_s, u"002"_s, u"003"_s, u"004"_s, u"005"_s}));
        QCOMPARE(input->correctChoices, kKey);
        QCOMPARE(input->examinees.size(), size_t(12));
        std::vector<std::vector<int>> chosen;
        for (const ExamineeAnswers& e : input->examinees) chosen.push_back(e.choices);
        std::sort(chosen.begin(), chosen.end());
        std::vector<std::vector<int>> expected = kAnalysisChosen;
        std::sort(expected.begin(), expected.end());
        QCOMPARE(chosen, expected);

        // Index 3 is item 004. Its p of 0.583 is 7 correct out of 12, since 7 / 12 = 0.5833. Its
        // first choice is the flagged distractor.
        const ItemAnalysis a = analyseItems(*input);
        QVERIFY(near3(*a.exam.kr20, 0.596));
        QVERIFY(near3(a.items[3].p, 0.583));
        QVERIFY(near3(*a.items[3].r, 0.667));
        QVERIFY(a.items[3].choices[0].flagged);

        // The range of dates: examinees 1 … 3 only.
        Result<AnalysisInput> three = storedAttempts(f.bank, kSubject.nameCode, QDate(2026, 12, 1), QDate(2026, 12, 3));
        QCOMPARE(three->examinees.size(), size_t(3));
        // A name code with no stored attempts gives an empty list of examinees, not a failure.
        Result<AnalysisInput> other = storedAttempts(f.bank, u"ว21101"_s, QDate(2026, 1, 1), QDate(2026, 12, 31));
        QVERIFY(other->examinees.empty());
    }

    void writesEveryItemWithItsPreview() {
        Fixture f;
        // Seeds old values on item 001 so the preview has something to show as before. The third
        // column stays null and shows as an empty string.
        f.store.db().exec(u"UPDATE %1 SET pbi1 = 0.5, p1 = 0.4 WHERE no1 = '001'"_s.arg(kSubject.table()));
        const ItemAnalysis a =
            analyseItems(storedAttempts(f.bank, kSubject.nameCode, {2026, 12, 1}, {2026, 12, 31}).value());
        Result<std::vector<StatisticsChange>> changes = statisticsChanges(f.bank, kSubject, a);
        QVERIFY2(changes.isOk(), qPrintable(changes.message()));
        QCOMPARE(changes->size(), size_t(5));
        const StatisticsChange& first = changes->front();
        QCOMPARE(first.itemNumber, u"001"_s);
        QCOMPARE(first.before.mid(0, 3), (QStringList{u"0.5"_s, u"0.4"_s, QString()}));
        // Each new value is text rounded to two decimals, twelve per item.
        QCOMPARE(first.after, (QStringList{u"1.00"_s, u"0.58"_s, u"1.00"_s, u"0.58"_s, u"-0.67"_s, u"0.25"_s, u"0.00"_s,
                                           u"0.08"_s, u"-0.33"_s, u"0.08"_s, u"0.00"_s, u"0.00"_s}));
        QVERIFY(writeStatistics(f.bank, kSubject, *changes, QDate(2026, 12, 13)).isOk());
        // QCOMPARE compares doubles fuzzily, so the stored two-decimal value matches the literal.
        QCOMPARE(f.field(u"001"_s, item::pbi1).toDouble(), 1.0);
        QCOMPARE(f.field(u"004"_s, item::pbi2).toDouble(), 0.33);  // choice 1 of item 004, the flagged distractor
        QCOMPARE(f.field(u"005"_s, item::p1).toDouble(), 0.25);
        // Every written item gets the date passed to writeStatistics as its analysis date.
        QCOMPARE(f.field(u"003"_s, item::anadate).toDate(), QDate(2026, 12, 13));
    }

    void aFailureHalfwayWritesNothing() {
        Fixture f;
        const ItemAnalysis a =
            analyseItems(storedAttempts(f.bank, kSubject.nameCode, {2026, 12, 1}, {2026, 12, 31}).value());
        const std::vector<StatisticsChange> changes = statisticsChanges(f.bank, kSubject, a).value();
        QCOMPARE(changes.size(), size_t(5));
        // Another station deletes item 004 after the preview.
        QVERIFY(f.store.db().exec(u"DELETE FROM %1 WHERE no1 = '004'"_s.arg(kSubject.table())).isOk());
        Status s = writeStatistics(f.bank, kSubject, changes, QDate(2026, 12, 13));
        QVERIFY(!s.isOk());
        QVERIFY2(s.message().contains(u"ข้อ 004"_s) && s.message().contains(u"ไม่ได้บันทึกค่าใดเลย"_s),
                 qPrintable(s.message()));
        // Items 001 to 003 come before 004 and would have been written by then. Their null fields
        // show the whole write was undone, not cut short at 004. Item 005 shows nothing continued
        // after it.
        for (const QString& n : {u"001"_s, u"002"_s, u"003"_s, u"005"_s}) {
            QVERIFY2(f.field(n, item::pbi1).isNull(), qPrintable(n));
            QVERIFY(f.field(n, item::anadate).isNull());
        }
    }

    // The range is cut to nine examinees. No change is proposed at all, while the twelve examinees
    // of the full range give five changes.
    void fewExamineesAreNotWritten() {
        Fixture f;
        const ItemAnalysis a =
            analyseItems(storedAttempts(f.bank, kSubject.nameCode, {2026, 12, 1}, {2026, 12, 9}).value());
        QCOMPARE(a.exam.examinees, 9);
        QVERIFY(statisticsChanges(f.bank, kSubject, a).value().empty());
    }
};

QTEST_GUILESS_MAIN(TestAttemptAnalysis)
#include "tst_attempt_analysis.moc"
