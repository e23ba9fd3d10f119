// The edit screen's rules that need no widgets: which choice the answer box shows, and the analysis date.
#include <QDate>
#include <QtTest>

#include "bank/answer_match.h"
#include "bank/item_edit_rules.h"

using namespace velloq;
using namespace Qt::StringLiterals;

class TestItemEditRules : public QObject {
    Q_OBJECT

private slots:
    void answerOnSave_data() {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("answerEmpty");
        QTest::addColumn<QStringList>("choices");  // RTF of choices 1 … 5
        QTest::addColumn<QStringList>("paths");
        QTest::addColumn<QString>("expected");
        const QStringList paths{u"m1"_s, u"m2"_s, u"m3"_s, u"m4"_s, u"m5"_s};
        const QStringList abcde{u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s};
        QTest::newRow("one equal") << QByteArray("c") << false << abcde << paths << u"m3"_s;
        QTest::newRow("none equal keeps the pick") << QByteArray("x") << false << abcde << paths << u"pick"_s;
        QTest::newRow("the last equal wins")
            << QByteArray("b") << false << QStringList{u"b"_s, u"b"_s, u"c"_s, u"b"_s, u"e"_s} << paths << u"m4"_s;
        QTest::newRow("an empty answer matches nothing")
            << QByteArray("") << true << QStringList{u"a"_s, u"b"_s, u"c"_s, u"d"_s, u""_s} << paths << u"pick"_s;
        QTest::newRow("a choice without a file is never the answer")
            << QByteArray("b") << false << QStringList{u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"b"_s}
            << QStringList{u"m1"_s, u"m2"_s, u"m3"_s, u"m4"_s, QString()} << u"m2"_s;
    }
    void answerOnSave() {
        QFETCH(QByteArray, answer);
        QFETCH(bool, answerEmpty);
        QFETCH(QStringList, choices);
        QFETCH(QStringList, paths);
        QFETCH(QString, expected);
        QVector<QByteArray> rtf;
        for (const QString& c : choices) rtf << c.toUtf8();
        QCOMPARE(velloq::answerOnSave(answer, answerEmpty, rtf, paths, u"pick"_s), expected);
    }

    void matchingChoice() {
        const QVector<QByteArray> choices{"a", "b", "a", "c"};
        QCOMPARE(velloq::matchingChoice("a", choices), 3);
        QCOMPARE(velloq::matchingChoice("c", choices), 4);
        QCOMPARE(velloq::matchingChoice("z", choices), 0);
        QCOMPARE(velloq::matchingChoice("a", choices, true), 0);
    }

    void analysisDate_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QVariant>("stored");
        QTest::newRow("day/month/year") << u"13/12/2026"_s << QVariant(QDate(2026, 12, 13));
        QTest::newRow("short day and month") << u"1/2/2026"_s << QVariant(QDate(2026, 2, 1));
        QTest::newRow("year-month-day") << u"2026-12-13"_s << QVariant(QDate(2026, 12, 13));
        QTest::newRow("empty is Null") << QString() << QVariant();
        QTest::newRow("other text as typed") << u"ภาคเรียนที่ 1"_s << QVariant(u"ภาคเรียนที่ 1"_s);
    }
    void analysisDate() {
        QFETCH(QString, typed);
        QFETCH(QVariant, stored);
        QCOMPARE(analysisDateValue(typed), stored);
    }

    void analysisDateShown() {
        QCOMPARE(analysisDateText(QDate(2026, 2, 1)), u"01/02/2026"_s);
        QCOMPARE(analysisDateText(QVariant()), QString());
        QCOMPARE(analysisDateText(u"ภาคเรียนที่ 1"_s), u"ภาคเรียนที่ 1"_s);
        QCOMPARE(analysisDateValue(analysisDateText(QDate(2026, 2, 1))), QVariant(QDate(2026, 2, 1)));
    }

    void requiredBoxes() {
        QCOMPARE(fileModeRequiredBoxes().size(), 14);
        QCOMPARE(QLatin1String(fileModeRequiredBoxes().front().box), u"Text12"_s);
        QCOMPARE(QLatin1String(plainModeRequiredBoxes().front().box), u"RichTextBox1"_s);
        QCOMPARE(QLatin1String(plainModeRequiredBoxes().back().box), u"Text21"_s);
        QVERIFY(emptyBoxMessage(u"ค่าความยากของข้อ"_s).contains(u"ค่าความยากของข้อ"_s));
    }
};

QTEST_APPLESS_MAIN(TestItemEditRules)
#include "tst_item_edit_rules.moc"
