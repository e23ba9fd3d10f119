/*
 * Builds the per-objective exam report: positions are grouped by the given objective numbers in
 * their order, then one last "-" group takes every position whose objective is empty, not a
 * number, or not listed. Each group adds a line per position and, when it has any, one score line
 * of correct and total.
 */
#include "bank/objective_report.h"

#include <optional>

namespace velloq {

namespace {

// Null, blank or non-integer text gives no objective; surrounding blanks are ignored, so " 2 "
// gives 2.
std::optional<int> objectiveOf(const ReportPosition& p) {
    if (!p.objective.isValid() || p.objective.toString().trimmed().isEmpty()) return std::nullopt;
    bool ok = false;
    const int n = p.objective.toString().trimmed().toInt(&ok);
    if (!ok) return std::nullopt;
    return n;
}

const QString kNoObjective = QStringLiteral("-");

}  // namespace

// E.g. 3 gives " 3" and -2 gives "-2", so signs line up.
QString signedNumber(int n) { return n < 0 ? QString::number(n) : u' ' + QString::number(n); }

QString ObjectiveReport::summary() const {
    QString out;
    // The last line is followed by a blank too.
    for (const QString& line : objectiveLines) out += line + u' ';
    return out;
}

ObjectiveReport objectiveReport(const QList<int>& objectives, const std::vector<ReportPosition>& positions) {
    ObjectiveReport report;
    auto addGroup = [&](const QString& name, const QString& signedName, auto belongs) {
        int count = 0;
        int correct = 0;
        for (const ReportPosition& p : positions) {
            if (!belongs(p)) continue;
            report.itemLines << (p.correct ? QStringLiteral("ถูก-ข้อ.") : QStringLiteral("ผิด-ข้อ.")) +
                                    QString::number(p.position) + QStringLiteral("จุดประสงค์ (") + name +
                                    QStringLiteral(") ชื่อ ") + p.objectiveText;
            ++count;
            if (p.correct) ++correct;
        }
        if (count > 0)
            report.objectiveLines << QStringLiteral("BO ") + signedName + QStringLiteral(" คะแนน ") +
                                         signedNumber(correct) + QStringLiteral("  เต็ม ") + signedNumber(count);
    };
    // A number listed twice in `objectives` produces its group, and all its item lines, twice.
    for (int k : objectives)
        addGroup(QString::number(k), signedNumber(k), [&](const ReportPosition& p) { return objectiveOf(p) == k; });
    // The "-" group's signed name is " -", the blank a non-negative number would get.
    addGroup(kNoObjective, u' ' + kNoObjective, [&](const ReportPosition& p) {
        const auto k = objectiveOf(p);
        return !k || !objectives.contains(*k);
    });
    return report;
}

}  // namespace velloq
