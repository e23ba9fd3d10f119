// The draws of the assembly screens over the 999 items of assembly_bank.h: a random draw of 100 items and a
// blueprint draw.
#include <benchmark/benchmark.h>

#include "assembly_bank.h"
#include "bank/exam_draws.h"
#include "bank/item_numbers.h"
#include "platform/services.h"

using namespace velloq;
using namespace Qt::StringLiterals;

// 100 distinct items drawn among 999 with 50 already selected.
static void BM_RandomDraw100Of999(benchmark::State& state) {
    const std::vector<Item> items = items999();
    QStringList selected;
    for (int i = 1; i <= 50; ++i) selected << itemNumberText(i * 19);
    SystemClock clock;
    ClockSeededRandom random(clock);
    for (auto _ : state) {
        const DrawResult r = drawAtRandom(items, selected, 100, random);
        if (r.numbers.size() != 100) state.SkipWithError("the draw came out short");
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_RandomDraw100Of999)->Unit(benchmark::kMillisecond);

// A blueprint of 10 objectives by 3 categories, 3 items a cell within a P band: 90 items from 999.
static void BM_BlueprintDraw999(benchmark::State& state) {
    const std::vector<Item> items = items999();
    std::vector<BlueprintCell> cells;
    for (int objective = 1; objective <= 10; ++objective)
        for (const QString& category : assemblyCategories())
            cells.push_back({objective, category, 3, StatBand{0.2, 0.8}});
    SystemClock clock;
    ClockSeededRandom random(clock);
    for (auto _ : state) {
        const BlueprintDraw r = drawBlueprint(items, {}, cells, random);
        if (!r.shortfalls.empty()) state.SkipWithError("a cell came out short");
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_BlueprintDraw999)->Unit(benchmark::kMillisecond);
