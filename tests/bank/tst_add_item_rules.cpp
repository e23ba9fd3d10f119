// The add screen's rules without widgets: required choices, completeness, the checks of an item draft, the next
// number, the records of both modes.
#include <QtTest>

#include "bank/add_item_rules.h"
#include "content/content_paths.h"
#include "store/schema.h"

using namespace velloq;
using namespace Qt::StringLiterals;

namespace {

// A draft that passes every check: number 007, a stem, five non-empty choices, answer 3, five
// labels, an objective and a category. Each test changes only the parts it examines, so any
// failure points at that change.
ItemDraft completeItem() {
    ItemDraft it;
    it.number = u"007"_s;
    it.stem = {"{\\rtf1 stem}", u"stem"_s, false};
    for (int k = 1; k <= 5; ++k) {
        const QString t = u"c%1"_s.arg(k);
        // Each choice's content bytes are just its text in UTF-8 ("c1" … "c5"), so the fields of a
        // plain-mode record can be compared with plain text.
        it.choices[static_cast<size_t>(k - 1)] = {t.toUtf8(), t, false};
    }
    it.labels = {u"(A)."_s, u"(B)."_s, u"(C)."_s, u"(D)."_s, u"(จ)."_s};
    it.answer = 3;
    it.objectiveNo = u"4"_s;
    it.objectiveText = u"-"_s;
    it.category = u"ความเข้าใจ"_s;
    return it;
}

// A fixed day, so the analysis date that a record gets when the draft has none can be compared
// exactly.
const QDate kToday(2026, 12, 13);

}  // namespace

class TestAddItemRules : public QObject {
    Q_OBJECT

  private slots:
    // Kind is the subject's type letter (blank for plain mode) and choices is its choice count.
    // Case and surrounding spaces do not matter ("o", " 5 " behaves as "O", "5"). "T" requires
    // choices 1 and 2 whatever the count, "s" requires only choice 1, and plain mode requires four
    // even when the count is 5.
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
        // Blanks one choice at a time. For "T" with "5", blanking choice 3 leaves the draft
        // complete, while blanking choice 2 makes it incomplete.
        for (int k = 1; k <= 5; ++k) {
            ItemDraft it = completeItem();
            it.choices[static_cast<size_t>(k - 1)] = {};
            QCOMPARE(isCompleteItem(subject, it), !required.contains(k));
        }
    }

    // The proposal is the last number plus one, padded to three digits ("8" gives "009", "099"
    // gives "100"). After 999, or when the last number is not a number, the current number passed
    // in is kept.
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
        // The "-" row becomes nullopt, which stands for a table with no items.
        const std::optional<QString> stored = last == u"-"_s ? std::nullopt : std::optional<QString>(last);
        QCOMPARE(proposedItemNumber(stored, u"current"_s), proposed);
    }

    // In file mode the stem and each of the five choices get an enciphered file, six in all, even
    // when the subject has four choices and the fifth is empty. Choice k of item 007 of subject 12
    // goes to m12007k.rtf and the stem to n12007.rtf; the choice fields store these paths.
    void fileModeRecordAndFiles() {
        const ContentPaths paths(u"/bank/emathpic"_s);
        const Subject subject{12, u"x"_s, u"O"_s, u"4"_s};
        ItemDraft it = completeItem();
        it.itemR = u"0.57"_s;
        it.choices[4] = {};  // an empty fifth choice still gets its file
        it.pictures[3] = u"/pics/c3.png"_s;
        ItemWrite w = newItemWrite(subject, paths, it, kToday);
        QCOMPARE(w.number, u"007"_s);
        QCOMPARE(w.files.size(), 6);
        for (const ItemWrite::File& f : w.files) QVERIFY(f.enciphered);
        QCOMPARE(w.files[4].path, u"/bank/emathpic/m120075.rtf"_s);
        QCOMPARE(w.files[5].path, u"/bank/emathpic/n12007.rtf"_s);
        QCOMPARE(w.fields[item::ans4], QVariant(u"/bank/emathpic/m120075.rtf"_s));
        // Answer 3 makes the correct field equal the third choice field, ans2, because the field
        // names count from 0.
        QCOMPARE(w.fields[item::correct], w.fields[item::ans2]);
        QCOMPARE(w.fields[item::pbi1], QVariant(u"0.57"_s));
        // The itemR figure is stored in pbi1, the unfilled figures are stored as "0", and the
        // analysis date falls back to kToday when the draft has none.
        QCOMPARE(w.fields[item::p6], QVariant(u"0"_s));
        QCOMPARE(w.fields[item::an3], QVariant(u"(D)."_s));
        QCOMPARE(w.fields[item::an4], QVariant(u"(จ)."_s));
        QCOMPARE(w.fields[item::anadate], QVariant(kToday));
        QCOMPARE(w.fields[item::addflag], QVariant(1));
        // Picture slot 3 lands in pic4. Slots without a picture, and richt when there is no
        // passage, are written as null values rather than left out. lastpick and pickcount are not
        // part of the write at all.
        QCOMPARE(w.fields[item::pic4], QVariant(u"/pics/c3.png"_s));
        QVERIFY(w.fields.contains(item::pic1) && !w.fields[item::pic1].isValid());
        QVERIFY(w.fields.contains(item::richt) && !w.fields[item::richt].isValid());
        QVERIFY(!w.fields.contains(item::lastpick));
        QVERIFY(!w.fields.contains(item::pickcount));

        // A date typed into the draft is stored as the text given. A passage adds a seventh file
        // at mass12007.rtf that is not enciphered, and richt names it.
        it.analysisDate = u"1/6/2569"_s;
        it.passagePath = paths.passage(12, u"007"_s);
        it.passageRtf = QByteArray("{\\rtf1 passage}");
        w = newItemWrite(subject, paths, it, kToday);
        QCOMPARE(w.fields[item::anadate], QVariant(u"1/6/2569"_s));
        QCOMPARE(w.files.size(), 7);
        QCOMPARE(w.files.back().path, u"/bank/emathpic/mass12007.rtf"_s);
        QCOMPARE(w.files.back().content, QByteArray("{\\rtf1 passage}"));
        QVERIFY(!w.files.back().enciphered);
        QCOMPARE(w.fields[item::richt], QVariant(u"/bank/emathpic/mass12007.rtf"_s));
    }

    // In plain mode (blank kind) no files are written and the texts go straight into the fields.
    // ans3 holds the fourth choice's text, and correct holds the text of choice 2, the answer.
    void plainModeRecord() {
        ItemDraft it = completeItem();
        it.answer = 2;
        it.passagePath = u"/outside/story.rtf"_s;
        const Subject plain{3, u"x"_s, QString(), u"5"_s};
        ItemWrite w = newItemWrite(plain, ContentPaths(u"/bank/emathpic"_s), it, kToday);
        QVERIFY(w.files.isEmpty());
        QCOMPARE(w.fields[item::stem], QVariant(u"stem"_s));
        QCOMPARE(w.fields[item::ans3], QVariant(u"c4"_s));
        QCOMPARE(w.fields[item::correct], QVariant(u"c2"_s));
        QCOMPARE(w.fields[item::pbi6], QVariant(u"0"_s));
        // The analysis date is an empty string, not null. The fifth choice, the fifth label, the
        // passage path and the other listed fields are absent even though a passage path was set.
        QCOMPARE(w.fields[item::anadate], QVariant(QString()));
        QVERIFY(w.fields[item::anadate].isValid());
        for (int f : {item::ans4, item::an4, item::richt, item::addflag, item::nonum, item::objtext})
            QVERIFY2(!w.fields.contains(f), qPrintable(QString::number(f)));

        // The fifth choice is stored with its text when it is the correct one, so the answer names a stored choice.
        it.answer = 5;
        // With answer 5, both correct and ans4 carry "c5".
        w = newItemWrite(plain, ContentPaths(u"/bank/emathpic"_s), it, kToday);
        QCOMPARE(w.fields[item::correct], QVariant(u"c5"_s));
        QCOMPARE(w.fields[item::ans4], QVariant(u"c5"_s));
    }

    // The number of choices shown. True/false always offers two, fill-in offers the subject's
    // count, and plain mode with no count offers four.
    void offeredChoices_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("choices");
        QTest::addColumn<int>("offered");
        QTest::newRow("multiple choice, four") << "O" << "4" << 4;
        QTest::newRow("multiple choice, five") << "o" << " 5" << 5;
        QTest::newRow("true/false") << "t" << "5" << 2;
        QTest::newRow("fill-in, four") << "S" << "4" << 4;
        QTest::newRow("plain, five") << "" << "5" << 5;
        QTest::newRow("plain, tag3 empty") << "" << "" << 4;
    }
    void offeredChoices() {
        QFETCH(QString, kind);
        QFETCH(QString, choices);
        QFETCH(int, offered);
        QCOMPARE(velloq::offeredChoices(Subject{12, u"x"_s, kind, choices}), offered);
    }

    // The checks of the add in their order; the first that fails gives the message.
    void checkNewItem_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("choices");
        QTest::addColumn<QString>("number");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("blankChoice");  // a choice left empty (0: none)
        QTest::addColumn<QString>("message");  // a part of the message; empty: the item may be stored
        // Each row fails only at the check it names. "no answer" (answer 0) gives the completeness
        // message, and number 000 is refused even when everything else is complete.
        QTest::newRow("complete") << "O" << "4" << "007" << 3 << 0 << "";
        QTest::newRow("no answer") << "O" << "4" << "007" << 0 << 0 << "เติมข้อมูลให้ครบ.";
        QTest::newRow("number 000") << "O" << "4" << "000" << 3 << 0 << "หมายเลขข้อ 000 ใช้ไม่ได้";
        // An answer past the subject's count is refused: 5 of four choices, or 3 of a true/false
        // subject.
        QTest::newRow("fifth of four choices") << "O" << "4" << "007" << 5 << 0 << "วิชานี้มีตัวเลือก 4 ตัว";
        QTest::newRow("fifth of five choices") << "O" << "5" << "007" << 5 << 0 << "";
        QTest::newRow("third of true/false") << "T" << "4" << "007" << 3 << 0 << "วิชานี้มีตัวเลือก 2 ตัว";
        // A fill-in item only requires choice 1, so blanking choice 3 keeps it complete. It is
        // still refused because the answer names that empty choice; the same holds in plain mode
        // for choice 5.
        QTest::newRow("empty fill-in answer") << "S" << "4" << "007" << 3 << 3 << "ตัวเลือกที่ 3 ซึ่งเลือกเป็นคำตอบ";
        QTest::newRow("plain fifth of five") << "" << "5" << "007" << 5 << 0 << "";
        QTest::newRow("plain fifth, empty") << "" << "5" << "007" << 5 << 5 << "ตัวเลือกที่ 5 ซึ่งเลือกเป็นคำตอบ";
    }
    void checkNewItem() {
        QFETCH(QString, kind);
        QFETCH(QString, choices);
        QFETCH(QString, number);
        QFETCH(int, answer);
        QFETCH(int, blankChoice);
        QFETCH(QString, message);
        ItemDraft it = completeItem();
        it.number = number;
        it.answer = answer;
        // blankChoice 0 leaves every choice filled. Any other value empties that choice, counting
        // from 1.
        if (blankChoice) it.choices[static_cast<size_t>(blankChoice - 1)] = {};
        const Status s = velloq::checkNewItem(Subject{12, u"x"_s, kind, choices}, it);
        QCOMPARE(s.isOk(), message.isEmpty());
        // Only a part of the message is compared, so other wording around it may change.
        if (!message.isEmpty()) QVERIFY2(s.message().contains(message), qPrintable(s.message()));
    }

    // P from 0 to 1, R from -1 to 1, numbers only, a real date; empty boxes pass. The message names the box.
    void checkFigures_data() {
        QTest::addColumn<QString>("box");  // which figure of the draft gets the value
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("named");  // empty: accepted
        // A value with a comma, text, an exponent ("1e-1"), a date that does not exist, or words
        // is refused even when it would read as a number or a date elsewhere.
        QTest::newRow("item P 0.45") << "itemP" << "0.45" << "";
        QTest::newRow("item P 1") << "itemP" << "1" << "";
        QTest::newRow("item P .5") << "itemP" << ".5" << "";
        QTest::newRow("item P empty") << "itemP" << "" << "";
        QTest::newRow("item P 1.2") << "itemP" << "1.2" << "ค่าความยากของข้อ";
        QTest::newRow("item P -0.1") << "itemP" << "-0.1" << "ค่าความยากของข้อ";
        QTest::newRow("item P comma") << "itemP" << "0,45" << "ค่าความยากของข้อ";
        QTest::newRow("item R -1") << "itemR" << "-1" << "";
        QTest::newRow("item R -0.35") << "itemR" << "-0.35" << "";
        QTest::newRow("item R -1.5") << "itemR" << "-1.5" << "ค่าอำนาจจำแนกของข้อ";
        QTest::newRow("item R text") << "itemR" << "สูง" << "ค่าอำนาจจำแนกของข้อ";
        QTest::newRow("choice 3 P 2") << "P3" << "2" << "ค่าความยากของตัวเลือกที่ 3";
        QTest::newRow("choice 5 R exponent") << "R5" << "1e-1" << "ค่าอำนาจจำแนกของตัวเลือกที่ 5";
        QTest::newRow("date d/m/y") << "date" << "13/12/2569" << "";
        QTest::newRow("date y-m-d") << "date" << "2026-02-01" << "";
        QTest::newRow("date 31 February") << "date" << "31/02/2569" << "วันที่วิเคราะห์";
        QTest::newRow("date words") << "date" << "ภาคเรียนที่ 1" << "วันที่วิเคราะห์";
    }
    void checkFigures() {
        QFETCH(QString, box);
        QFETCH(QString, value);
        QFETCH(QString, named);
        ItemDraft it = completeItem();
        // The box picks the figure set: P3 is choiceP[2] (choice 3), R5 is choiceR[4] (choice 5),
        // and any other name sets the analysis date.
        if (box == u"itemP"_s) it.itemP = value;
        else if (box == u"itemR"_s) it.itemR = value;
        else if (box == u"P3"_s) it.choiceP[2] = value;
        else if (box == u"R5"_s) it.choiceR[4] = value;
        else it.analysisDate = value;
        const Status s = velloq::checkFigures(it);
        QCOMPARE(s.isOk(), named.isEmpty());
        if (!named.isEmpty()) {
            // The message starts by naming the box and quotes the refused value, for example
            // "1.2".
            QVERIFY2(s.message().startsWith(named), qPrintable(s.message()));
            QVERIFY2(s.message().contains(value), qPrintable(s.message()));
        }
    }

    void richAnswerSubjects() {
        int count = 0;
        // Counts the rich-answer subjects over every subject number from 1 to kSubjectCount;
        // exactly 24 of them qualify.
        for (int s = 1; s <= kSubjectCount; ++s) count += isRichAnswerSubject(s) ? 1 : 0;
        QCOMPARE(count, 24);
        QVERIFY(isRichAnswerSubject(4));
        QVERIFY(isRichAnswerSubject(207));
        QVERIFY(!isRichAnswerSubject(5));
        QVERIFY(!isRichAnswerSubject(12));
    }
};

// Runs the tests under a QCoreApplication, since none of them needs widgets.
QTEST_GUILESS_MAIN(TestAddItemRules)
#include "tst_add_item_rules.moc"
