/*
 * Turns the shared state left by an exam into plain values for the results screen: the verdict
 * test, the percentage text, the item-analysis paths and per-position lists, the answers stored
 * with an attempt, a class's level index and the per-objective report. Positions run from 1 to
 * exam_item_count. answer_key, exam_items, choice_statistics and shown_choices are read at p - 1,
 * while given_answers, item_verdicts and answered_item_numbers are read at p. Only
 * examObjectiveReport reads the bank.
 */
#include "results/exam_outcome.h"

#include <QHash>
#include <algorithm>

#include "bank/bank.h"
#include "bank/items.h"
#include "bank/subject.h"
#include "ui/shared_state.h"

namespace velloq {

// The test is a substring search, so the text anywhere in a verdict makes it wrong, while an empty
// verdict counts as correct.
bool verdictIsCorrect(const QString& verdict) { return !verdict.contains(QStringLiteral("ไม่"), Qt::CaseInsensitive); }

QString percentText(int correct, int itemCount) {
    // A negative item count also gives "0", so there is never a division by zero or a negative
    // percentage.
    if (itemCount <= 0) return QStringLiteral("0");
    return QString::number(correct * 100.0 / itemCount, 'g', 15);
}

AnalysisPaths analysisPathsOf(const SharedState& st) {
    AnalysisPaths paths;
    // When the files are disabled every path stays default; otherwise the key and response paths
    // are copied even if null, and only the statistics path is checked.
    if (!st.analysis_files_enabled) return paths;
    paths.keyFile = st.key_file_path;
    paths.responseFile = st.response_file_path;
    if (!st.statistics_file_path.isNull()) paths.statisticsFile = st.statistics_file_path;
    return paths;
}

AnalysisExam analysisExamOf(const SharedState& st) {
    AnalysisExam exam;
    // With a count of 0 or less all four lists stay empty; a position missing from given_answers
    // becomes a single space, and other missing entries take their type's default.
    for (int p = 1; p <= st.exam_item_count; ++p) {
        exam.answerKey << st.answer_key.value(p - 1);
        exam.givenAnswers << st.given_answers.value(p, QStringLiteral(" "));
        exam.itemNumbers << st.answered_item_numbers.value(p);
        exam.statistics << st.choice_statistics.value(p - 1);
    }
    return exam;
}

std::vector<AttemptAnswer> attemptAnswersOf(const SharedState& st) {
    std::vector<AttemptAnswer> answers;
    // A negative count is clamped to 0 before the size_t conversion, which would otherwise turn it
    // into a huge reservation.
    answers.reserve(static_cast<size_t>(std::max(st.exam_item_count, 0)));
    for (int p = 1; p <= st.exam_item_count; ++p) {
        AttemptAnswer a;
        a.position = p;
        a.itemNumber = st.exam_items.value(p - 1);
        bool ok = false;
        // A key that does not parse as an integer is stored as -1; for example "3" gives 3, and ""
        // or "B" gives -1.
        const int key = st.answer_key.value(p - 1).toInt(&ok);
        a.key = ok ? key : -1;
        const QString given = st.given_answers.value(p);
        // A blank answer or one made only of spaces is stored as a null string; any other answer
        // is kept untrimmed.
        a.answer = given.trimmed().isEmpty() ? QString() : given;
        a.correct = verdictIsCorrect(st.item_verdicts.value(p));
        const QVector<int> shown = st.shown_choices.value(p - 1);
        a.shown.assign(shown.begin(), shown.end());
        answers.push_back(a);
    }
    return answers;
}

std::optional<int> resultLevelOf(const QString& klass, const QStringList& levelNames) {
    // An empty class gives nullopt without scanning, even if some level name is empty.
    if (klass.isEmpty()) return std::nullopt;
    std::optional<int> found;
    // Only the first six names are compared, and the loop keeps going after a match, so with
    // duplicates the last one wins: names {"A", "B", "A"} and class "A" give 2.
    for (int k = 0; k < std::min<int>(static_cast<int>(levelNames.size()), 6); ++k)
        if (levelNames[k] == klass) found = k;
    return found;
}

Result<ObjectiveReport> examObjectiveReport(Bank& bank, const SharedState& st) {
    auto subject = loadSubject(bank, st.subject_no);
    if (!subject) return subject.status();
    auto items = SubjectItems(bank, subject.value()).list();
    if (!items) return items.status();
    QList<int> objectives;
    QHash<QString, const Item*> byNumber;
    // byNumber holds pointers into the item list, which lives until the function returns; with
    // duplicate numbers the last item wins.
    for (const Item& item : items.value()) {
        byNumber.insert(item.number, &item);
        bool ok = false;
        // nonum is trimmed and parsed; non-numeric values are skipped and repeats are dropped, so
        // " 2 ", "2" and "x" give just [2].
        const int k = item.nonum.toString().trimmed().toInt(&ok);
        if (item.nonum.isValid() && ok && !objectives.contains(k)) objectives << k;
    }
    std::sort(objectives.begin(), objectives.end());
    std::vector<ReportPosition> positions;
    for (int p = 1; p <= st.exam_item_count; ++p) {
        // A position whose item number is not in the subject gets an invalid QVariant and an empty
        // objective text, but its verdict still counts.
        const Item* item = byNumber.value(st.exam_items.value(p - 1));
        positions.push_back({p, item ? item->nonum : QVariant(), item ? item->objtext.toString() : QString(),
                             verdictIsCorrect(st.item_verdicts.value(p))});
    }
    return objectiveReport(objectives, positions);
}

}  // namespace velloq
