/*
 * Computes classical item analysis in three passes over the input. The first pass gives each
 * examinee's total, then the exam mean and population standard deviation. The second forms the
 * upper and lower groups from a stable ranking of those totals. The third gives each item its
 * counts, P, R, point-biserial and per-choice values, and sums p(1−p) for the KR-20 computed at
 * the end. statisticText and the two band functions format stored values and read them at two
 * decimals.
 */
#include "bank/item_analysis.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace velloq {

namespace {

constexpr double kGroupShare = 0.27;

}  // namespace

ItemAnalysis analyseItems(const AnalysisInput& input) {
    ItemAnalysis out;
    const size_t itemCount = input.correctChoices.size();
    const size_t n = input.examinees.size();
    ExamStatistics& exam = out.exam;
    exam.examinees = static_cast<int>(n);
    exam.items = static_cast<int>(itemCount);

    exam.totals.assign(n, 0);
    for (size_t e = 0; e < n; ++e) {
        const ExamineeAnswers& a = input.examinees[e];
        int total = 0;
        for (size_t i = 0; i < itemCount && i < a.correct.size(); ++i)
            if (a.correct[i] && (i >= a.choices.size() || a.choices[i] >= 0)) ++total;
        exam.totals[e] = total;
    }
    if (n > 0) {
        exam.mean = std::accumulate(exam.totals.begin(), exam.totals.end(), 0.0) / static_cast<double>(n);
        double squares = 0.0;
        for (int t : exam.totals) squares += (t - exam.mean) * (t - exam.mean);
        exam.standardDeviation = std::sqrt(squares / static_cast<double>(n));
    }

    // Upper and lower groups: ranks by total, highest first, ties in the given order.
    std::vector<size_t> order(n);
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return exam.totals[a] > exam.totals[b]; });
    // For 30 examinees, 0.27 × 30 = 8.1 rounds to 8 per group. For 5 examinees, 1.35 rounds to 1,
    // below kMinGroupSize, so R needs at least 6 examinees.
    exam.groupSize = static_cast<int>(std::lround(kGroupShare * static_cast<double>(n)));
    std::vector<signed char> group(n, 0);  // 1 upper, -1 lower
    for (int k = 0; k < exam.groupSize && 2 * k < static_cast<int>(n); ++k) {
        group[order[static_cast<size_t>(k)]] = 1;
        group[order[n - 1 - static_cast<size_t>(k)]] = -1;
    }
    const bool groupsHoldR = exam.groupSize >= kMinGroupSize;

    double pqSum = 0.0;
    out.items.resize(itemCount);
    for (size_t i = 0; i < itemCount; ++i) {
        ItemStatistics& item = out.items[i];
        item.itemNumber = i < input.itemNumbers.size() ? input.itemNumbers[i] : QString();
        item.correctChoice = input.correctChoices[i];
        int upperRight = 0, lowerRight = 0, upperHad = 0, lowerHad = 0;
        double rightTotals = 0.0, wrongTotals = 0.0, totals = 0.0, totalSquares = 0.0;
        for (size_t e = 0; e < n; ++e) {
            const ExamineeAnswers& a = input.examinees[e];
            // A missing choice entry counts as 0, an answer without a choice. Examinees marked -1
            // are left out of every count for this item.
            const int choice = i < a.choices.size() ? a.choices[i] : 0;
            if (choice < 0) continue;
            const bool right = i < a.correct.size() && a.correct[i];
            const double t = exam.totals[e];
            ++item.examinees;
            totals += t;
            totalSquares += t * t;
            if (right) {
                ++item.right;
                rightTotals += t;
            } else {
                wrongTotals += t;
            }
            // Adding the bool adds 1 for a right answer.
            if (group[e] == 1) ++upperHad, upperRight += right;
            if (group[e] == -1) ++lowerHad, lowerRight += right;
            if (choice >= 1 && choice <= 5) {
                ChoiceStatistics& c = item.choices[static_cast<size_t>(choice - 1)];
                ++c.chosen;
                if (group[e] == 1) ++c.upper;
                if (group[e] == -1) ++c.lower;
            }
        }
        // An item nobody had keeps P at 0, gets no R, is not storable and adds nothing to the
        // KR-20 sum.
        if (item.examinees == 0) continue;
        const double had = item.examinees;
        item.p = item.right / had;
        pqSum += item.p * (1.0 - item.p);
        // The group counts include only examinees who had the item, so each group also needs
        // kMinGroupSize of those here.
        if (groupsHoldR && upperHad >= kMinGroupSize && lowerHad >= kMinGroupSize)
            item.r = static_cast<double>(upperRight) / upperHad - static_cast<double>(lowerRight) / lowerHad;
        const double mean = totals / had;
        const double variance = totalSquares / had - mean * mean;
        // The variance is the mean of t² minus the squared mean, over examinees who had the item.
        // The point-biserial needs both right and wrong answers and some spread in the totals;
        // otherwise the division or the square root would fail, and the value stays empty.
        if (item.right > 0 && item.right < item.examinees && variance > 1e-12) {
            const double meanRight = rightTotals / item.right;
            const double meanWrong = wrongTotals / (item.examinees - item.right);
            item.pointBiserial = (meanRight - meanWrong) / std::sqrt(variance) * std::sqrt(item.p * (1.0 - item.p));
        }
        for (size_t k = 0; k < item.choices.size(); ++k) {
            ChoiceStatistics& c = item.choices[k];
            c.p = c.chosen / had;
            if (groupsHoldR && upperHad >= kMinGroupSize && lowerHad >= kMinGroupSize) {
                c.r = static_cast<double>(c.upper) / upperHad - static_cast<double>(c.lower) / lowerHad;
                // A flag needs a choice item (correctChoice > 0), and it stays false whenever no R
                // is computed.
                c.flagged =
                    item.correctChoice > 0 && static_cast<int>(k) + 1 != item.correctChoice && c.upper > c.lower;
            }
        }
        item.storable = item.examinees >= kMinExamineesToStore;
    }

    const double variance = exam.standardDeviation * exam.standardDeviation;
    if (itemCount >= 2 && n >= 2 && variance > 1e-12) {
        const double k = static_cast<double>(itemCount);
        // For 2 items with Σpq = 0.5 and variance 1: 2/1 × (1 − 0.5) = 1.0. Since Σpq ≥ 0, KR-20
        // can reach k/(k−1), above 1, which is why the standard error clamps 1 − KR-20 at 0.
        exam.kr20 = k / (k - 1.0) * (1.0 - pqSum / variance);
        exam.standardError = exam.standardDeviation * std::sqrt(std::max(0.0, 1.0 - *exam.kr20));
    }
    return out;
}

QString statisticText(double value) {
    const double rounded = std::round(value * 100.0) / 100.0;
    // A value of -0.004 rounds to -0.0, which would print as "-0.00"; this check turns it into
    // "0.00".
    return QString::number(rounded == 0.0 ? 0.0 : rounded, 'f', 2);
}

namespace {

// Hundredths of a value as shown with two decimals.
long hundredths(double value) { return std::lround(value * 100.0); }

}  // namespace

QString difficultyBand(double p) {
    // Bands compare the shown hundredths, so 0.804 (shown as 0.80) falls in the 0.20–0.80 band,
    // while 0.806 (shown as 0.81) falls in the next one.
    const long h = hundredths(p);
    if (h < 20) return QStringLiteral("ยากมาก");
    if (h <= 80) return QStringLiteral("ดี");
    if (h <= 94) return QStringLiteral("ง่าย");
    return QStringLiteral("ง่ายมาก");
}

QString discriminationBand(const std::optional<double>& r) {
    if (!r) return QStringLiteral("-");
    // An R of 0.396 shows as 0.40, so it reads in the top band.
    const long h = hundredths(*r);
    if (h >= 40) return QStringLiteral("ดีมาก");
    if (h >= 30) return QStringLiteral("ดี");
    if (h >= 20) return QStringLiteral("พอใช้");
    return QStringLiteral("ควรปรับปรุง");
}

}  // namespace velloq
