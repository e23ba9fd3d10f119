#pragma once

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace velloq {

// Where the ten values of an analysis record (R1, P1 … R5, P5) go on the item screens: the R and P boxes of each
// choice, and the pair of the correct choice into the item's own R and P boxes.
enum class StatisticsScreen { Add, Edit };

// The R and P box names of choice k (1 … 5), and of the item, on the given screen.
std::pair<QString, QString> choiceStatisticsBoxes(StatisticsScreen screen, int k);
std::pair<QString, QString> itemStatisticsBoxes(StatisticsScreen screen);

// The box texts the transfer writes, in order: the ten values into the choices' boxes, then for each correct
// choice k (1 … 5, in the order given) fields 2k−2 and 2k−1 into the item's boxes. Without a correct choice the
// item's boxes are not written. values must hold ten texts.
std::vector<std::pair<QString, QString>> statisticsAssignments(StatisticsScreen screen, const QStringList& values,
                                                               const std::vector<int>& correctChoices);

}  // namespace velloq
