#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

#include "bank/item_analysis.h"
#include "bank/subject.h"
#include "platform/result.h"

namespace velloq {

class Bank;
struct AttemptAnswer;

// The stored choice (1 … 5) an answer names: the box marked ("1" … "5") looked up in the order shown to the
// examinee. 0 when nothing was marked, the answer is typed text, or the order is not known.
int storedChoiceOf(const AttemptAnswer& answer);
// The stored choice that the attempt's key box showed (1 … 5), 0 when not known.
int correctChoiceOf(const AttemptAnswer& answer);

// The stored attempts of a subject (its name code, as the result rows keep it) taken from `from` to `to` (both
// included), in every class level, with their answers: one examinee entry per attempt, the items in number order.
Result<AnalysisInput> storedAttempts(Bank& bank, const QString& subjectCode, QDate from, QDate to);

// One item's statistics before and after a write-back: pbi1, p1 (the item), pbi2, p2 … pbi6, p6 (choices 1 … 5).
struct StatisticsChange {
    QString itemNumber;
    QStringList before;  // as stored (empty text for Null)
    QStringList after;
};

// The statistics fields in the order of StatisticsChange.
const std::vector<int>& statisticsFields();

// The changes a write-back would make: every storable item of the analysis that the subject holds, with R (item
// analyses whose groups are too small give none, and are left out).
Result<std::vector<StatisticsChange>> statisticsChanges(Bank& bank, const Subject& subject,
                                                        const ItemAnalysis& analysis);

// Writes the changes and the analysis date into the items, all in one transaction: when one item cannot be
// written (deleted meanwhile, engine error) nothing is written.
Status writeStatistics(Bank& bank, const Subject& subject, const std::vector<StatisticsChange>& changes, QDate today);

}  // namespace velloq
