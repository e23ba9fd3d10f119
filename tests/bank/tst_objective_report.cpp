// The per-objective report of an exam, spelt exactly as the result screen lists and stores it.
#include <QtTest>

#include "bank/objective_report.h"

using namespace velloq;

// Each slot builds its input inline and compares the exact strings that objectiveReport and
// signedNumber return, so any change in spacing or order fails here.
class TestObjectiveReport : public QObject {
    Q_OBJECT

private slots:
    void linesByObjective() {
        // Each position is {item number, objective, objective name, correct}. Objectives 1 and 3
        // are interleaved, and three of the five items of objective 3 are wrong.
        const std::vector<ReportPosition> positions{
            {1, 3, QStringLiteral("บวกเลข"), true},  {2, 1, QStringLiteral("นับเลข"), false},
            {3, 3, QStringLiteral("บวกเลข"), false}, {4, 3, QStringLiteral("บวกเลข"), true},
            {5, 1, QStringLiteral("นับเลข"), true},  {6, 3, QStringLiteral("บวกเลข"), false},
            {7, 3, QStringLiteral("บวกเลข"), false}};
        // The first argument lists the bank's objectives. Item lines come grouped in that order
        // and by item number within a group: items 2 and 5 of objective 1, then items 1, 3, 4, 6
        // and 7 of objective 3. The prefix of each line follows the correct flag.
        const ObjectiveReport r = objectiveReport({1, 2, 3}, positions);
        QCOMPARE(r.itemLines, (QStringList{
                                  QStringLiteral("ผิด-ข้อ.2จุดประสงค์ (1) ชื่อ นับเลข"),
                                  QStringLiteral("ถูก-ข้อ.5จุดประสงค์ (1) ชื่อ นับเลข"),
                                  QStringLiteral("ถูก-ข้อ.1จุดประสงค์ (3) ชื่อ บวกเลข"),
                                  QStringLiteral("ผิด-ข้อ.3จุดประสงค์ (3) ชื่อ บวกเลข"),
                                  QStringLiteral("ถูก-ข้อ.4จุดประสงค์ (3) ชื่อ บวกเลข"),
                                  QStringLiteral("ผิด-ข้อ.6จุดประสงค์ (3) ชื่อ บวกเลข"),
                                  QStringLiteral("ผิด-ข้อ.7จุดประสงค์ (3) ชื่อ บวกเลข"),
                              }));
        // Objective 2 has no item in this exam: no line. Objective 3 with 2 of 5 correct.
        QCOMPARE(r.objectiveLines, (QStringList{QStringLiteral("BO  1 คะแนน  1  เต็ม  2"),
                                                QStringLiteral("BO  3 คะแนน  2  เต็ม  5")}));
        // The summary is each objective line followed by one blank, so it ends with a trailing
        // blank.
        QCOMPARE(r.summary(), QStringLiteral("BO  1 คะแนน  1  เต็ม  2 BO  3 คะแนน  2  เต็ม  5 "));
    }

    void oneObjectiveOneLine() {
        // Objective 4 has both of its items right, which gives a score equal to the full mark.
        const ObjectiveReport r = objectiveReport({4}, {{1, 4, QStringLiteral("อ่าน"), true}, {2, 4, QStringLiteral("อ่าน"), true}});
        QCOMPARE(r.objectiveLines, QStringList{QStringLiteral("BO  4 คะแนน  2  เต็ม  2")});
    }

    // An item with an empty objective, or one the bank no longer has, is reported under "-".
    void emptyObjectiveUnderDash() {
        // Item 2 has a null objective, and item 3 has an objective of one blank. Both count under
        // "-", whose line comes after the numbered objectives.
        const ObjectiveReport r = objectiveReport(
            {1}, {{1, 1, QStringLiteral("นับ"), true}, {2, QVariant(), QString(), false}, {3, QStringLiteral(" "), QString(), true}});
        // An empty objective name still leaves the blank after the name label.
        QCOMPARE(r.itemLines.last(), QStringLiteral("ถูก-ข้อ.3จุดประสงค์ (-) ชื่อ "));
        QCOMPARE(r.objectiveLines, (QStringList{QStringLiteral("BO  1 คะแนน  1  เต็ม  1"),
                                                QStringLiteral("BO  - คะแนน  1  เต็ม  2")}));
    }

    // A non-negative number gets one leading blank where a minus would stand: 0 becomes " 0" and
    // 12 becomes " 12", while -3 stays "-3".
    void signedNumbers() {
        QCOMPARE(signedNumber(0), QStringLiteral(" 0"));
        QCOMPARE(signedNumber(12), QStringLiteral(" 12"));
        QCOMPARE(signedNumber(-3), QStringLiteral("-3"));
    }
};

QTEST_APPLESS_MAIN(TestObjectiveReport)
#include "tst_objective_report.moc"
