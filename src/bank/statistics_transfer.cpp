/*
 * Maps the ten analysis values (R and P for each of five choices) to the named text boxes of the
 * add and edit item screens. statisticsAssignments asks choiceStatisticsBoxes for each choice's
 * boxes and itemStatisticsBoxes for the item's boxes, then lists the writes in order.
 */
#include "bank/statistics_transfer.h"

namespace velloq {

using namespace Qt::StringLiterals;

std::pair<QString, QString> choiceStatisticsBoxes(StatisticsScreen screen, int k) {
    if (screen == StatisticsScreen::Add) {
        if (k == 5) return {u"Text25"_s, u"Text26"_s};
        // Add screen: choice 1 gives Text12/Text13, choice 4 gives Text18/Text19; choice 5 breaks
        // the pattern.
        return {u"Text%1"_s.arg(10 + 2 * k), u"Text%1"_s.arg(11 + 2 * k)};  // Text12/13 … Text18/19
    }
    if (k == 5) return {u"Text8"_s, u"Text10"_s};
    // Edit screen: choice 1 gives Text14/Text15, choice 4 gives Text20/Text21.
    return {u"Text%1"_s.arg(12 + 2 * k), u"Text%1"_s.arg(13 + 2 * k)};  // Text14/15 … Text20/21
}

std::pair<QString, QString> itemStatisticsBoxes(StatisticsScreen screen) {
    return screen == StatisticsScreen::Add ? std::pair{u"Text20"_s, u"Text21"_s} : std::pair{u"Text12"_s, u"Text13"_s};
}

std::vector<std::pair<QString, QString>> statisticsAssignments(StatisticsScreen screen, const QStringList& values,
                                                               const std::vector<int>& correctChoices) {
    std::vector<std::pair<QString, QString>> out;
    // Fewer than ten values gives no writes at all, not a partial list.
    if (values.size() < 10) return out;
    for (int k = 1; k <= 5; ++k) {
        const auto [r, p] = choiceStatisticsBoxes(screen, k);
        out.emplace_back(r, values.at(2 * k - 2));
        out.emplace_back(p, values.at(2 * k - 1));
    }
    const auto [itemR, itemP] = itemStatisticsBoxes(screen);
    for (int k : correctChoices) {
        // Choices outside 1 … 5 are skipped; each valid correct choice writes the same two item
        // boxes again, so later pairs follow earlier ones.
        if (k < 1 || k > 5) continue;
        out.emplace_back(itemR, values.at(2 * k - 2));
        out.emplace_back(itemP, values.at(2 * k - 1));
    }
    return out;
}

}  // namespace velloq
