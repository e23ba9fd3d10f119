// Item analysis of 1,000 attempts × 100 items of four choices: examinees of spread ability answer each item right
// with a probability that grows with their ability, otherwise pick a wrong choice at random.

#include <benchmark/benchmark.h>

#include <random>

#include "bank/item_analysis.h"

using namespace velloq;

namespace {

AnalysisInput attempts(int examinees, int items) {
    std::mt19937 draw(20261213);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    AnalysisInput input;
    for (int i = 0; i < items; ++i) {
        input.itemNumbers.push_back(QString::number(i + 1).rightJustified(3, QLatin1Char('0')));
        input.correctChoices.push_back(1 + i % 4);
    }
    for (int e = 0; e < examinees; ++e) {
        const double ability = unit(draw);
        ExamineeAnswers a;
        for (int i = 0; i < items; ++i) {
            const int key = input.correctChoices[static_cast<size_t>(i)];
            const bool right = unit(draw) < 0.25 + 0.6 * ability;
            int choice = key;
            if (!right) choice = 1 + (key + static_cast<int>(unit(draw) * 3.0)) % 4;
            a.choices.push_back(choice);
            a.correct.push_back(choice == key);
        }
        input.examinees.push_back(std::move(a));
    }
    return input;
}

void analyse(benchmark::State& state) {
    const AnalysisInput input = attempts(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        ItemAnalysis result = analyseItems(input);
        benchmark::DoNotOptimize(result);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(1));
}

}  // namespace

BENCHMARK(analyse)->Args({1000, 100})->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
