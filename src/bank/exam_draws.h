#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "bank/items.h"

namespace velloq {

class Random;

// The random draws of the item selection and criteria screens, without widgets. Each works on the subject's items
// (as SubjectItems::list() gives them) and the item numbers already selected (which may repeat or name no item),
// never draws a number twice nor one already selected, and takes its numbers from `random` alone.

// What a draw gives: the drawn item numbers ("007") and, when fewer than requested could be drawn, a message for
// the teacher. `message` may also be set on a complete draw (the criteria draws confirm it).
struct DrawResult {
    QStringList numbers;
    int requested = 0;
    QString message;
    bool complete() const { return numbers.size() >= requested; }
};

// Draws `wanted` items at random among the items not yet selected. With fewer left, draws every one of them and
// says how many it could draw; with none left, draws nothing and says so.
DrawResult drawAtRandom(const std::vector<Item>& items, const QStringList& selected, int wanted, Random& random);

// Inclusive bounds of an item statistic. An item whose value is Null or not a number lies outside every band.
struct StatBand {
    double low = 0.0;
    double high = 1.0;
    bool holds(const QVariant& value) const;
};

enum class CriteriaMode {
    Difficulty,                   // P within the band, in one objective
    DifficultyAndDiscrimination,  // P and R within their bands, in one objective
    ObjectiveAndCategory,         // category and P within the band, in one objective
    CategoryOnly,                 // category, across the subject
};

struct DrawCriteria {
    CriteriaMode mode = CriteriaMode::Difficulty;
    int objective = 0;  // objective number (`nonum`); not used by CategoryOnly
    StatBand p;         // item difficulty P (`p1`)
    StatBand r;         // item discrimination R (`pbi1`)
    QString category;   // cognitive-domain category (`ana_detail1`)
    int wanted = 1;
};

// Draws `criteria.wanted` items that meet the criteria. In one objective: when fewer pass, draws those that do and
// the message says how many; a complete draw confirms it. Category only: a request larger than the category's size
// draws nothing; when fewer of its items are left unselected, draws those and says how many.
DrawResult drawByCriteria(const std::vector<Item>& items, const QStringList& selected, const DrawCriteria& criteria,
                          Random& random);

// One cell of an exam blueprint: how many items of an objective and category, optionally within a P band.
struct BlueprintCell {
    int objective = 0;
    QString category;
    int count = 0;
    std::optional<StatBand> p;
};

struct BlueprintShortfall {
    int cell = 0;  // index in the cells handed in
    int missing = 0;
};

struct BlueprintDraw {
    QStringList numbers;  // by objective number, then item number
    std::vector<BlueprintShortfall> shortfalls;
    QString message;  // one line per cell that could not be filled; empty when every cell was
};

// Fills every cell at random; an item goes to one cell at most. A cell beyond its stock takes what it can and is
// reported with the number it misses.
BlueprintDraw drawBlueprint(const std::vector<Item>& items, const QStringList& selected,
                            const std::vector<BlueprintCell>& cells, Random& random);

}  // namespace velloq
