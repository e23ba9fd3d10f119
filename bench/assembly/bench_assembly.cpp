// The selection screen over a 999-item multiple-choice subject (assembly_bank.h): opening it and walking through the
// items with next and previous. The draws are in bench_assembly_draws.cpp.
#include <benchmark/benchmark.h>

#include "app_fixture.h"
#include "bench_content.h"
#include "assembly/item_selection_screen.h"
#include "assembly_bank.h"

using namespace velloq;
using namespace Qt::StringLiterals;

namespace {

const QString kForm = u"Form1"_s;

ItemSelectionScreen* openScreen(test::AppFixture& app) {
    auto* screen = qobject_cast<ItemSelectionScreen*>(app.host->show(kForm));
    test::AppFixture::settle();
    return screen;
}

}  // namespace

// Opening: the subject's 999 items read, the candidate list filled, the first item deciphered and shown.
static void BM_SelectionScreenOpen999(benchmark::State& state) {
    auto app = bank999();
    for (auto _ : state) {
        benchmark::DoNotOptimize(openScreen(*app));
        state.PauseTiming();
        app->host->unload(kForm);
        test::AppFixture::settle();
        state.ResumeTiming();
    }
    if (!app->dialogs.messages().isEmpty()) state.SkipWithError("a message came up on opening");
}
BENCHMARK(BM_SelectionScreenOpen999)->Unit(benchmark::kMillisecond);

// One step of the walk: the next item's six content files deciphered and shown, its statistics written.
static void BM_SelectionScreenNextPrevious999(benchmark::State& state) {
    auto app = bank999();
    ItemSelectionScreen* screen = openScreen(*app);
    bench::ItemWalk walk(kItems);
    for (auto _ : state) walk.step(*screen);
    if (!app->dialogs.messages().isEmpty()) state.SkipWithError("a message came up during the walk");
}
BENCHMARK(BM_SelectionScreenNextPrevious999)->Unit(benchmark::kMillisecond);
