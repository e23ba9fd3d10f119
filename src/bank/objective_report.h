#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace velloq {

// One position of an exam as the per-objective report sees it.
struct ReportPosition {
    int position = 0;   // 1 … N
    QVariant objective;  // the item's `nonum`; Null (or an item gone from the bank) is reported under "-"
    QString objectiveText;
    bool correct = false;
};

// The per-objective report of an exam: a line per position grouped by objective ("ถูก-ข้อ.3จุดประสงค์ (2) ชื่อ …"),
// and a line per objective that has items in the exam ("BO  2 คะแนน  1  เต็ม  3").
struct ObjectiveReport {
    QStringList itemLines;
    QStringList objectiveLines;
    // The summary stored with the result: every objective line followed by one blank.
    QString summary() const;
};

// `objectives`: the subject's distinct objective numbers in the order the report lists them. Positions whose
// objective is not among them (an empty objective, an item deleted since) come last, under "-".
ObjectiveReport objectiveReport(const QList<int>& objectives, const std::vector<ReportPosition>& positions);

// A number in the signed-number format: one blank before the digits of a number that is not negative.
QString signedNumber(int n);

}  // namespace velloq
