#pragma once

// Twelve stored attempts of five items (001 … 005, correct choices 1 2 3 4 2), each examinee shown the choices in
// a different order; the choices chosen are those of the hand-worked item analysis (totals 5 4 4 3 3 3 2 2 2 1 0 0,
// KR-20 0.596, choice 1 of item 004 a flagged distractor). Examinee e (from 0) sat on 1 + e December 2026, in class
// level e % 2.
#include <QDate>
#include <QString>
#include <vector>

#include "bank/bank.h"
#include "bank/result_rows.h"
#include "store/schema.h"

namespace velloq::test {

inline const std::vector<int> kAnalysisKey{1, 2, 3, 4, 2};
inline const std::vector<std::vector<int>> kAnalysisChosen{
    {1, 2, 3, 4, 2}, {1, 2, 3, 4, 1}, {1, 2, 3, 1, 2}, {1, 2, 1, 4, 3}, {1, 3, 3, 4, 1}, {2, 2, 3, 4, 3},
    {1, 1, 2, 4, 1}, {3, 2, 1, 3, 2}, {1, 3, 4, 4, 1}, {2, 1, 3, 2, 1}, {4, 3, 2, 2, 1}, {2, 4, 1, 3, 3},
};

// Stores the attempts for the subject's name code; false when one cannot be stored.
inline bool storeAnalysisAttempts(Bank& bank, const QString& subjectCode) {
    const int fields[] = {item::ans0, item::ans1, item::ans2, item::ans3, item::ans4};
    ResultTables results(bank);
    for (size_t e = 0; e < kAnalysisChosen.size(); ++e) {
        ResultRow row;
        row.code = QStringLiteral("10%1").arg(e, 2, 10, QChar(u'0'));
        row.name = QStringLiteral("นักเรียน %1").arg(e + 1);
        row.subject = subjectCode;
        row.date = QDate(2026, 12, 1 + static_cast<int>(e));
        std::vector<AttemptAnswer> answers;
        for (int p = 1; p <= 5; ++p) {
            // Box b shows the field at rotation e of the five choices.
            std::vector<int> shown;
            for (size_t b = 0; b < 5; ++b) shown.push_back(fields[(b + e) % 5]);
            auto boxOf = [&](int choice) {
                for (int b = 0; b < 5; ++b)
                    if (shown[static_cast<size_t>(b)] == fields[choice - 1]) return b;
                return -1;
            };
            const int chosen = kAnalysisChosen[e][static_cast<size_t>(p - 1)];
            const int key = kAnalysisKey[static_cast<size_t>(p - 1)];
            answers.push_back({p, QStringLiteral("00%1").arg(p), boxOf(key), QString::number(boxOf(chosen) + 1),
                               chosen == key, shown});
        }
        if (!results.store(static_cast<int>(e % 2), row, answers).isOk()) return false;
    }
    return true;
}

}  // namespace velloq::test
