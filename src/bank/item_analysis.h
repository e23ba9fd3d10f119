#pragma once

#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace velloq {

// Classical item analysis of stored attempts: per item its difficulty P, its discrimination R by the upper and lower
// 27 % of the examinees ranked by total score, its point-biserial correlation with the total, and P and R of every
// choice; per exam the number of examinees, mean, standard deviation, KR-20 reliability and the standard error of
// measurement.
//
// Conventions: the total score is the number of items answered correctly. Examinees are ranked by total, highest
// first, ties in the order given; each group holds round(0.27 × N) examinees. The standard deviation is that of the
// population (divided by N), the one KR-20 is defined with. The point-biserial uses the total including the item.

// One examinee's answers, one entry per item of the analysis (same order as AnalysisInput::correctChoices).
struct ExamineeAnswers {
    // The stored choice (1 … 5) the examinee chose; 0 for no answer; -1 when the item was not in this examinee's
    // exam (it then counts neither way).
    std::vector<int> choices;
    // Whether the answer was scored correct (a fill-in item has no choices but a verdict).
    std::vector<bool> correct;
};

struct AnalysisInput {
    std::vector<QString> itemNumbers;  // "001" …
    std::vector<int> correctChoices;   // 1 … 5 per item, 0 when the item has no choices (fill-in)
    std::vector<ExamineeAnswers> examinees;
};

struct ChoiceStatistics {
    int chosen = 0;           // examinees who chose it
    int upper = 0;            // … of the upper group
    int lower = 0;            // … of the lower group
    double p = 0.0;           // chosen / examinees who had the item
    std::optional<double> r;  // (upper − lower) / group size
    bool flagged = false;     // a wrong choice the upper group chose more often than the lower
};

struct ItemStatistics {
    QString itemNumber;
    int correctChoice = 0;
    int examinees = 0;  // who had the item in their exam
    int right = 0;
    double p = 0.0;
    std::optional<double> r;
    std::optional<double> pointBiserial;
    std::array<ChoiceStatistics, 5> choices{};
    // Enough examinees for its values to go into the bank (kMinExamineesToStore).
    bool storable = false;
};

struct ExamStatistics {
    int examinees = 0;
    int items = 0;
    int groupSize = 0;  // examinees in each of the upper and lower group
    double mean = 0.0;
    double standardDeviation = 0.0;
    std::optional<double> kr20;
    std::optional<double> standardError;
    std::vector<int> totals;  // every examinee's total, in the order given
};

struct ItemAnalysis {
    ExamStatistics exam;
    std::vector<ItemStatistics> items;
};

// Items answered by fewer examinees are shown but their values are not stored.
inline constexpr int kMinExamineesToStore = 10;
// A group of fewer examinees gives no R.
inline constexpr int kMinGroupSize = 2;

ItemAnalysis analyseItems(const AnalysisInput& input);

// Text of a value as the bank stores it: two decimals ("0.45", "-0.10").
QString statisticText(double value);

// The usual Thai reading of a difficulty P, taken at two decimals as it is shown: "ยากมาก" below 0.20, "ดี" from
// 0.20 to 0.80, "ง่าย" from 0.81 to 0.94, "ง่ายมาก" from 0.95.
QString difficultyBand(double p);
// The usual Thai reading of a discrimination R at two decimals: "ดีมาก" from 0.40, "ดี" from 0.30 to 0.39,
// "พอใช้" from 0.20 to 0.29, "ควรปรับปรุง" below 0.20; "-" when there is no R.
QString discriminationBand(const std::optional<double>& r);

}  // namespace velloq
