#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "bank/analysis_files.h"
#include "bank/objective_report.h"
#include "bank/result_rows.h"
#include "platform/result.h"

namespace velloq {

class Bank;
struct SharedState;

// What the results screen takes from the shared state as the answer sheets leave it after an exam, without widgets.

// A verdict counts as correct unless it says "ไม่" (not correct, not answered), whatever its letter case.
bool verdictIsCorrect(const QString& verdict);

// The percentage shown and printed: correct × 100 / items, unrounded, in the general format with up to 15
// significant digits ("66.6666666666667", "90"); "0" for an exam without items.
QString percentText(int correct, int itemCount);

// The item-analysis files of the exam: the paths when the files are enabled (the statistics file only when its
// path is set), nothing otherwise.
AnalysisPaths analysisPathsOf(const SharedState& st);
AnalysisExam analysisExamOf(const SharedState& st);

// The answers of every position 1 … exam_item_count, stored with the attempt.
std::vector<AttemptAnswer> attemptAnswersOf(const SharedState& st);

// The level index (0 … 5) of the result table for a class text: the level whose name equals it; nullopt when none
// does.
std::optional<int> resultLevelOf(const QString& klass, const QStringList& levelNames);

// The per-objective report of the exam: the objectives of the subject's items (ascending), and every position's
// item looked up in the subject (`subject_no`) with its verdict.
Result<ObjectiveReport> examObjectiveReport(Bank& bank, const SharedState& st);

}  // namespace velloq
