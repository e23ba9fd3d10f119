// The add screen's rules without widgets: required choices, completeness, the next number, the records of both
// modes.
#include <QtTest>

#include "bank/add_item_rules.h"
#include "content/content_paths.h"
#include "store/schema.h"

using namespace velloq;
using namespace Qt::StringLiterals;

namespace {

NewItem completeItem() {
    NewItem it;
    it.number = u"007"_s;
    it.stem = {"{\\rtf1 stem}", u"stem"_s, false};
    for (int k = 1; k <= 5; ++k) {
        const QString t = u"c%1"_s.arg(k);
        it.choices[static_cast<size_t>(k - 1)] = {t.toUtf8(), t, false};
    }
    it.labels = {u"(A)."_s, u"(B)."_s, u"(C)."_s, u"(D)."_s, u"(จ)."_s};
    it.picked = 3;
    it.objectiveNo = u"4"_s;
    it.objectiveText = u"-"_s;
    it.category = u"ความเข้าใจ"_s;
    return it;
}

const QDate kToday(2026, 12, 13);

}  // namespace

class TestAddItemRules : public QObject {
    Q_OBJECT

  private slots:
    void requiredChoices_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("choices");
        QTest::addColumn<QVector<int>>("required");
        QTest::newRow("multiple choice, four") << "O"
                                               << "4" << QVector<int>{1, 2, 3, 4};
        QTest::newRow("multiple choice, five") << "O"
                                               << "5" << QVector<int>{1, 2, 3, 4, 5};
        QTest::newRow("lower case, five") << "o"
                                          << " 5 " << QVector<int>{1, 2, 3, 4, 5};
        QTest::newRow("true/false") << "T"
                                    << "5" << QVector<int>{1, 2};
        QTest::newRow("fill-in") << "s"
                                 << "4" << QVector<int>{1};
        QTest::newRow("plain mode keeps four") << ""
                                               << "5" << QVector<int>{1, 2, 3, 4};
    }
    void requiredChoices() {
        QFETCH(QString, kind);
        QFETCH(QString, choices);
        QFETCH(QVector<int>, required);
        QCOMPARE(velloq::requiredChoices(Subject{12, u"x"_s, kind, choices}), required);
        // Emptying a required choice makes the item incomplete; emptying any other does not.
        const Subject subject{12, u"x"_s, kind, choices};
        for (int k = 1; k <= 5; ++k) {
            NewItem it = completeItem();
            it.choices[static_cast<size_t>(k - 1)] = {};
            QCOMPARE(isCompleteItem(subject, it), !required.contains(k));
        }
    }

    void proposedNumber_data() {
        QTest::addColumn<QString>("last");  // "-" for an empty table
        QTest::addColumn<QString>("proposed");
        QTest::newRow("empty table") << "-"
                                     << "001";
        QTest::newRow("008") << "008"
                             << "009";
        QTest::newRow("041") << "041"
                             << "042";
        QTest::newRow("unpadded 8") << "8"
                                    << "009";
        QTest::newRow("099") << "099"
                             << "100";
        QTest::newRow("999 keeps") << "999"
                                   << "current";
        QTest::newRow("not a number keeps") << "abc"
                                            << "current";
    }
    void proposedNumber() {
        QFETCH(QString, last);
        QFETCH(QString, proposed);
        const std::optional<QString> stored = last == u"-"_s ? std::nullopt : std::optional<QString>(last);
        QCOMPARE(proposedItemNumber(stored, u"current"_s), proposed);
    }

    void fileModeRecordAndFiles() {
        const ContentPaths paths(u"/bank/emathpic"_s);
        const Subject subject{12, u"x"_s, u"O"_s, u"4"_s};
        NewItem it = completeItem();
        it.itemR = u"0.57"_s;
        it.choices[4] = {};  // an empty fifth choice still gets its file
        it.pictures[3] = u"/pics/c3.png"_s;
        ItemWrite w = fileModeItem(subject, paths, it, kToday);
        QCOMPARE(w.number, u"007"_s);
        QCOMPARE(w.files.size(), 6);
        for (const ItemWrite::File& f : w.files) QVERIFY(f.enciphered);
        QCOMPARE(w.files[4].path, u"/bank/emathpic/m120075.rtf"_s);
        QCOMPARE(w.files[5].path, u"/bank/emathpic/n12007.rtf"_s);
        QCOMPARE(w.fields[item::ans4], QVariant(u"/bank/emathpic/m120075.rtf"_s));
        QCOMPARE(w.fields[item::correct], w.fields[item::ans2]);
        QCOMPARE(w.fields[item::pbi1], QVariant(u"0.57"_s));
        QCOMPARE(w.fields[item::p6], QVariant(u"0"_s));
        QCOMPARE(w.fields[item::an3], QVariant(u"(D)."_s));
        QCOMPARE(w.fields[item::an4], QVariant(u"(จ)."_s));
        QCOMPARE(w.fields[item::anadate], QVariant(kToday));
        QCOMPARE(w.fields[item::addflag], QVariant(1));
        QCOMPARE(w.fields[item::pic4], QVariant(u"/pics/c3.png"_s));
        QVERIFY(w.fields.contains(item::pic1) && !w.fields[item::pic1].isValid());
        QVERIFY(w.fields.contains(item::richt) && !w.fields[item::richt].isValid());
        QVERIFY(!w.fields.contains(item::lastpick));
        QVERIFY(!w.fields.contains(item::pickcount));

        it.analysisDate = u"1/6/2569"_s;
        it.passagePath = paths.passage(12, u"007"_s);
        it.passageRtf = QByteArray("{\\rtf1 passage}");
        w = fileModeItem(subject, paths, it, kToday);
        QCOMPARE(w.fields[item::anadate], QVariant(u"1/6/2569"_s));
        QCOMPARE(w.files.size(), 7);
        QCOMPARE(w.files.back().path, u"/bank/emathpic/mass12007.rtf"_s);
        QCOMPARE(w.files.back().content, QByteArray("{\\rtf1 passage}"));
        QVERIFY(!w.files.back().enciphered);
        QCOMPARE(w.fields[item::richt], QVariant(u"/bank/emathpic/mass12007.rtf"_s));
    }

    void plainModeRecord() {
        NewItem it = completeItem();
        it.picked = 2;
        it.passagePath = u"/outside/story.rtf"_s;
        ItemWrite w = plainModeItem(it);
        QVERIFY(w.files.isEmpty());
        QCOMPARE(w.fields[item::stem], QVariant(u"stem"_s));
        QCOMPARE(w.fields[item::ans3], QVariant(u"c4"_s));
        QCOMPARE(w.fields[item::correct], QVariant(u"c2"_s));
        QCOMPARE(w.fields[item::pbi6], QVariant(u"0"_s));
        QCOMPARE(w.fields[item::anadate], QVariant(QString()));
        QVERIFY(w.fields[item::anadate].isValid());
        for (int f : {item::ans4, item::an4, item::richt, item::addflag, item::nonum, item::objtext})
            QVERIFY2(!w.fields.contains(f), qPrintable(QString::number(f)));
    }

    void richAnswerSubjects() {
        int count = 0;
        for (int s = 1; s <= kSubjectCount; ++s) count += isRichAnswerSubject(s) ? 1 : 0;
        QCOMPARE(count, 24);
        QVERIFY(isRichAnswerSubject(4));
        QVERIFY(isRichAnswerSubject(207));
        QVERIFY(!isRichAnswerSubject(5));
        QVERIFY(!isRichAnswerSubject(12));
    }
};

QTEST_GUILESS_MAIN(TestAddItemRules)
#include "tst_add_item_rules.moc"
