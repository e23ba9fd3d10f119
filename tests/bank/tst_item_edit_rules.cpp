// The edit screen's rules that need no widgets: which choice the answer box shows, the analysis date, and the
// record a save writes.
#include <QDate>
#include <QtTest>

#include "bank/answer_match.h"
#include "bank/item_draft.h"
#include "bank/item_edit_rules.h"
#include "store/schema.h"

using namespace velloq;
using namespace Qt::StringLiterals;

namespace {
// Checks, without widgets, the rules behind saving an item. answerChoiceOnSave and matchingChoice
// pick which choice the answer box points to; parseAnalysisDate, checkFigures and analysisDateText
// handle the analysis date; and savedItemWrite turns a Subject, the stored content paths and an
// ItemDraft into the ItemWrite a save sends. draftWithDate sets only the date on a default draft,
// so the date cases depend on no other field. The savedItem case runs one draft through two
// subjects that differ in mode and compares the fields and files each writes.
ItemDraft draftWithDate(const QString& typed) {
    ItemDraft draft;
    draft.analysisDate = typed;
    return draft;
}
}  // namespace

class TestItemEditRules : public QObject {
    Q_OBJECT

private slots:
    void answerChoiceOnSave_data() {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("answerEmpty");
        QTest::addColumn<QStringList>("choices");  // content of choices 1 … 5
        QTest::addColumn<QVector<bool>>("usable");
        QTest::addColumn<int>("expected");  // 9: the last choice (the pick) stays
        const QVector<bool> all{true, true, true, true, true};
        const QStringList abcde{u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s};
        // Answer c equals choice 3's content.
        QTest::newRow("one equal") << QByteArray("c") << false << abcde << all << 3;
        QTest::newRow("none equal keeps the pick") << QByteArray("x") << false << abcde << all << 9;
        QTest::newRow("the last equal wins")
            << QByteArray("b") << false << QStringList{u"b"_s, u"b"_s, u"c"_s, u"b"_s, u"e"_s} << all << 4;
        QTest::newRow("an empty answer matches nothing")
            << QByteArray("") << true << QStringList{u"a"_s, u"b"_s, u"c"_s, u"d"_s, u""_s} << all << 9;
        QTest::newRow("a choice without a file is never the answer")
            << QByteArray("b") << false << QStringList{u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"b"_s}
            << QVector<bool>{true, true, true, true, false} << 2;
    }
    void answerChoiceOnSave() {
        QFETCH(QByteArray, answer);
        QFETCH(bool, answerEmpty);
        QFETCH(QStringList, choices);
        QFETCH(QVector<bool>, usable);
        QFETCH(int, expected);
        QVector<QByteArray> content;
        for (const QString& c : choices) content << c.toUtf8();
        // 9 is passed as the current pick, which comes back when no choice matches.
        QCOMPARE(velloq::answerChoiceOnSave(answer, answerEmpty, content, usable, 9), expected);
    }

    void matchingChoice() {
        const QVector<QByteArray> choices{"a", "b", "a", "c"};
        // a appears at positions 1 and 3 and the last, 3, is returned; 0 means no match.
        QCOMPARE(velloq::matchingChoice("a", choices), 3);
        QCOMPARE(velloq::matchingChoice("c", choices), 4);
        QCOMPARE(velloq::matchingChoice("z", choices), 0);
        // With the third argument set, an answer that is present still gives 0.
        QCOMPARE(velloq::matchingChoice("a", choices, true), 0);
    }

    void analysisDate_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QVariant>("stored");  // what the save stores; Null: an empty box
        QTest::newRow("day/month/year") << u"13/12/2026"_s << QVariant(QDate(2026, 12, 13));
        // Single-digit day and month are accepted: 1/2 is day 1 of month 2.
        QTest::newRow("short day and month") << u"1/2/2026"_s << QVariant(QDate(2026, 2, 1));
        QTest::newRow("year-month-day") << u"2026-12-13"_s << QVariant(QDate(2026, 12, 13));
        // An empty box stores a null QVariant, not an empty string.
        QTest::newRow("empty is Null") << QString() << QVariant();
    }
    void analysisDate() {
        QFETCH(QString, typed);
        QFETCH(QVariant, stored);
        const ItemDraft draft = draftWithDate(typed);
        // Each accepted form passes checkFigures before the write is built.
        QVERIFY(checkFigures(draft).isOk());
        const ItemWrite w = savedItemWrite(Subject{12, u"x"_s, u"O"_s, u"5"_s}, StoredContent{}, draft);
        // Every accepted form is stored as a QDate, whatever order it was typed in.
        QCOMPARE(w.fields.value(item::anadate), stored);
    }

    // A date that names no real day is refused before anything is stored.
    void aDateThatIsNoDayIsRefused_data() {
        QTest::addColumn<QString>("typed");
        QTest::newRow("words") << u"ภาคเรียนที่ 1"_s;
        // 30/2 fails because February has no 30th, not because of its form.
        QTest::newRow("30 February") << u"30/2/2026"_s;
        // 13 in the middle is taken as the month and refused, so the order read is day then month.
        QTest::newRow("month 13") << u"1/13/2026"_s;
    }
    void aDateThatIsNoDayIsRefused() {
        QFETCH(QString, typed);
        QVERIFY(!parseAnalysisDate(typed));
        const Status s = checkFigures(draftWithDate(typed));
        QVERIFY(!s.isOk());
        // The refusal message starts with the analysis date's label.
        QVERIFY2(s.message().startsWith(u"วันที่วิเคราะห์"_s), qPrintable(s.message()));
    }

    void analysisDateShown() {
        // A date is shown zero-padded as day/month/year.
        QCOMPARE(analysisDateText(QDate(2026, 2, 1)), u"01/02/2026"_s);
        QCOMPARE(analysisDateText(QVariant()), QString());
        // Text that is not a date is shown as stored.
        QCOMPARE(analysisDateText(u"ภาคเรียนที่ 1"_s), u"ภาคเรียนที่ 1"_s);
        // The shown text parses back to the same date.
        QCOMPARE(parseAnalysisDate(analysisDateText(QDate(2026, 2, 1))), std::optional<QDate>(QDate(2026, 2, 1)));
    }

    // A file-mode save writes each box over the file its field names and names the correct choice by its stored
    // path; a plain-mode save stores the texts and the correct choice's text, as edited.
    void savedItem() {
        ItemDraft draft = draftWithDate(QString());
        draft.number = u"004"_s;
        for (int k = 1; k <= 5; ++k) {
            const QString t = u"c%1"_s.arg(k);
            // Choice k carries "ck" as both its bytes and its text, so either mode's output can be
            // traced to its choice.
            draft.choices[static_cast<size_t>(k - 1)] = {t.toUtf8(), t, false};
        }
        draft.stem = {"stem rtf", u"stem"_s, false};
        draft.labels = {u"(A)."_s, u"(B)."_s, u"(C)."_s, u"(D)."_s, u"(E)."_s};
        draft.answer = 2;
        // Index 1 is picture 2, which is written to pic2.
        draft.pictures[1] = u"/pictures/new.png"_s;
        StoredContent stored;
        stored.stem = u"C:\\old\\n12004.rtf"_s;
        // The fifth choice has no stored path, so no file is written for it.
        stored.choices = {u"m1"_s, u"m2"_s, u"m3"_s, u"m4"_s, QString()};
        ItemWrite w = savedItemWrite(Subject{12, u"x"_s, u"O"_s, u"4"_s}, stored, draft);
        QCOMPARE(w.number, u"004"_s);
        // The stem and the four choices with paths.
        QCOMPARE(w.files.size(), 5);  // no file for a choice without a path
        QCOMPARE(w.files[0].path, stored.stem);
        QCOMPARE(w.files[0].content, QByteArray("stem rtf"));
        // Answer 2 names choice 2 by its stored path, m2.
        QCOMPARE(w.fields.value(item::correct), QVariant(u"m2"_s));
        // Labels go to an0 … an4, so the fifth label is in an4.
        QCOMPARE(w.fields.value(item::an4), QVariant(u"(E)."_s));
        QCOMPARE(w.fields.value(item::pic2), QVariant(u"/pictures/new.png"_s));
        QVERIFY(!w.fields.contains(item::pic1));  // an unchanged picture keeps its stored value
        QVERIFY(!w.fields.contains(item::no1));   // the save never changes the number

        // With no choice selected, keptAnswer is written as the correct answer unchanged.
        draft.answer = 0;
        draft.keptAnswer = u"kept"_s;
        QCOMPARE(savedItemWrite(Subject{12, u"x"_s, u"O"_s, u"4"_s}, stored, draft).fields.value(item::correct),
                 QVariant(u"kept"_s));

        // In plain mode answer 5 writes choice 5's text, and choice texts go to ans0 … ans4, so c5
        // is in ans4; no files and no label fields are written.
        draft.answer = 5;
        w = savedItemWrite(Subject{12, u"x"_s, u"P"_s, u"5"_s}, StoredContent{}, draft);
        QVERIFY(w.files.isEmpty());
        QCOMPARE(w.fields.value(item::stem), QVariant(u"stem"_s));
        QCOMPARE(w.fields.value(item::correct), QVariant(u"c5"_s));
        QCOMPARE(w.fields.value(item::ans4), QVariant(u"c5"_s));
        QVERIFY(!w.fields.contains(item::an4));
    }

    void requiredBoxes() {
        // Fourteen boxes must be filled in file mode, starting with Text12.
        QCOMPARE(fileModeRequiredBoxes().size(), 14);
        QCOMPARE(QLatin1String(fileModeRequiredBoxes().front().box), u"Text12"_s);
        QCOMPARE(QLatin1String(plainModeRequiredBoxes().front().box), u"RichTextBox1"_s);
        QCOMPARE(QLatin1String(plainModeRequiredBoxes().back().box), u"Text21"_s);
        // The message contains the label it is given.
        QVERIFY(emptyBoxMessage(u"ค่าความยากของข้อ"_s).contains(u"ค่าความยากของข้อ"_s));
    }
};

QTEST_APPLESS_MAIN(TestItemEditRules)
#include "tst_item_edit_rules.moc"
