/*
 * Picks exam items at random: freely, by criteria or by a blueprint of objective/category cells.
 * Each draw first builds a pool of items that are not yet selected and pass a test. It then
 * removes members one at a time using the Random service, so no number repeats. Objective numbers
 * and statistics are stored as text and parsed to doubles before any comparison. The results carry
 * the drawn numbers and a Thai message when fewer were found than wanted. drawBlueprint also marks
 * each drawn item as taken, so later cells cannot draw it again.
 */
#include "bank/exam_draws.h"

#include <QSet>
#include <algorithm>

#include "platform/services.h"

namespace velloq {

namespace {

// The number a statistic or objective number stored as text holds; nullopt for Null or anything else.
std::optional<double> numberOf(const QVariant& value) {
    // Null and invalid values count as no number. Text is trimmed first, so " 0.45 " reads as
    // 0.45.
    if (value.isNull() || !value.isValid()) return std::nullopt;
    bool ok = false;
    const double d = value.toString().trimmed().toDouble(&ok);
    if (!ok) return std::nullopt;
    return d;
}

bool inObjective(const Item& item, int objective) {
    const std::optional<double> n = numberOf(item.nonum);
    // The parsed objective must equal the wanted number exactly: "2" and "2.0" match 2, "2a"
    // matches nothing.
    return n && *n == objective;
}

bool inCategory(const Item& item, const QString& category) {
    // A Null category matches no category, not even an empty one.
    return !item.ana_detail1.isNull() && item.ana_detail1.toString() == category;
}

// The items not in `taken` that `passes` accepts, in list order.
template <typename Test>
std::vector<const Item*> poolOf(const std::vector<Item>& items, const QSet<QString>& taken, Test passes) {
    std::vector<const Item*> pool;
    for (const Item& it : items)
        if (!taken.contains(it.number) && passes(it)) pool.push_back(&it);
    return pool;
}

// Up to `wanted` distinct members of `pool` in the order drawn; each draw picks one of the members left.
QStringList drawFrom(std::vector<const Item*> pool, int wanted, Random& random) {
    QStringList out;
    while (wanted-- > 0 && !pool.empty()) {
        // Each draw is uniform over the members still left. For example, a pool of 5 with 3 wanted
        // draws below 5, then 4, then 3.
        const int k = random.below(static_cast<int>(pool.size()));
        out << pool[static_cast<size_t>(k)]->number;
        // The drawn member is erased, so no number can be drawn twice; the loop ends early when
        // the pool runs out.
        pool.erase(pool.begin() + k);
    }
    return out;
}

QSet<QString> setOf(const QStringList& numbers) { return QSet<QString>(numbers.begin(), numbers.end()); }

const QString kMoreThanExist = QStringLiteral("จำนวนข้อที่เลือกมากกว่าจำนวนข้อสอบที่มีอยู่");

// "(เลือกได้ 3)": the count with one blank before its digits.
QString drawnCount(qsizetype n) { return QStringLiteral("(เลือกได้ %1)").arg(n); }

// The message of a draw that found `available` of `wanted` items: nothing when it found them all, `noneLeft` when
// every item it could take is selected already.
QString shortMessage(qsizetype available, int wanted, const QString& noneLeft) {
    // With 3 wanted and 1 available, the message is the shortage text followed by the count 1;
    // with 0 available it is `noneLeft`.
    if (available >= wanted) return {};
    if (available == 0) return noneLeft;
    return kMoreThanExist + drawnCount(available);
}

}  // namespace

bool StatBand::holds(const QVariant& value) const {
    const std::optional<double> v = numberOf(value);
    // Both bounds are inclusive, and a value that does not parse is never inside the band.
    return v && low <= *v && *v <= high;
}

DrawResult drawAtRandom(const std::vector<Item>& items, const QStringList& selected, int wanted, Random& random) {
    DrawResult r;
    // A negative request is treated as 0, which draws nothing and yields an empty message.
    r.requested = std::max(wanted, 0);
    const auto pool = poolOf(items, setOf(selected), [](const Item&) { return true; });
    r.numbers = drawFrom(pool, r.requested, random);
    r.message = shortMessage(r.numbers.size(), r.requested, QStringLiteral("ข้อสอบทุกข้อถูกเลือกไว้แล้ว ไม่มีข้อให้สุ่มเพิ่ม"));
    return r;
}

DrawResult drawByCriteria(const std::vector<Item>& items, const QStringList& selected, const DrawCriteria& criteria,
                          Random& random) {
    DrawResult r;
    r.requested = std::max(criteria.wanted, 0);
    const QSet<QString> taken = setOf(selected);
    if (criteria.mode == CriteriaMode::CategoryOnly) {
        const auto inCat = [&](const Item& it) { return inCategory(it, criteria.category); };
        // This count covers every item of the category, selected ones included. Asking for more
        // than the category holds ends at once with no draw.
        const auto size = std::count_if(items.begin(), items.end(), inCat);
        if (r.requested > size) {
            r.message = kMoreThanExist;
            return r;
        }
        r.numbers = drawFrom(poolOf(items, taken, inCat), r.requested, random);
        r.message = shortMessage(r.numbers.size(), r.requested,
                                 QStringLiteral("ข้อสอบของพฤติกรรมนี้ถูกเลือกไว้ครบทุกข้อแล้ว ไม่มีข้อให้สุ่มเพิ่ม"));
        return r;
    }
    const auto passes = [&](const Item& it) {
        // Every mode except CategoryOnly requires the objective and the p band. The mode then adds
        // the r band or the category.
        if (!inObjective(it, criteria.objective) || !criteria.p.holds(it.p1)) return false;
        switch (criteria.mode) {
            case CriteriaMode::DifficultyAndDiscrimination:
                return criteria.r.holds(it.pbi1);
            case CriteriaMode::ObjectiveAndCategory:
                return inCategory(it, criteria.category);
            default:
                return true;
        }
    };
    r.numbers = drawFrom(poolOf(items, taken, passes), r.requested, random);
    // Unlike the other draws, this one always sets a message, whether or not the count was
    // reached.
    r.message = r.complete() ? QStringLiteral("เลือกข้อได้ครบตามจำนวนที่เลือกไว้")
                             : QStringLiteral("เลือกข้อได้ไม่ครบตามจำนวนที่เลือกไว้") + drawnCount(r.numbers.size());
    return r;
}

BlueprintDraw drawBlueprint(const std::vector<Item>& items, const QStringList& selected,
                            const std::vector<BlueprintCell>& cells, Random& random) {
    BlueprintDraw out;
    // `taken` grows as cells are drawn, so an item can fill only one cell.
    QSet<QString> taken = setOf(selected);
    std::vector<const Item*> drawn;
    for (size_t c = 0; c < cells.size(); ++c) {
        const BlueprintCell& cell = cells[c];
        // A cell without a p band takes any p; a cell with one must also pass it.
        const auto pool = poolOf(items, taken, [&](const Item& it) {
            return inObjective(it, cell.objective) && inCategory(it, cell.category) &&
                   (!cell.p || cell.p->holds(it.p1));
        });
        const QStringList got = drawFrom(pool, cell.count, random);
        for (const QString& n : got) {
            taken.insert(n);
            // The pointer for each drawn number is looked up in this cell's pool. The drawn number
            // came from that pool, so the search always finds it.
            drawn.push_back(*std::find_if(pool.begin(), pool.end(), [&](const Item* it) { return it->number == n; }));
        }
        const int missing = cell.count - static_cast<int>(got.size());
        if (missing > 0) {
            // Each short cell is recorded by its index in `cells` and by how many items it still
            // lacks. A message line is added for it.
            out.shortfalls.push_back({static_cast<int>(c), missing});
            if (!out.message.isEmpty()) out.message += u'\n';
            out.message += QStringLiteral("จุดประสงค์ที่ %1 พฤติกรรม %2 ขาดอีก %3 ข้อ (เลือกได้ %4 จาก %5 ข้อ)")
                               .arg(cell.objective)
                               .arg(cell.category)
                               .arg(missing)
                               .arg(got.size())
                               .arg(cell.count);
        }
    }
    // Drawn items are ordered by objective number, with unparsable objectives counted as 0. Ties
    // are ordered by item number as text, so "10" comes before "9".
    std::stable_sort(drawn.begin(), drawn.end(), [](const Item* a, const Item* b) {
        const double oa = numberOf(a->nonum).value_or(0), ob = numberOf(b->nonum).value_or(0);
        return oa != ob ? oa < ob : a->number < b->number;
    });
    for (const Item* it : drawn) out.numbers << it->number;
    return out;
}

}  // namespace velloq
