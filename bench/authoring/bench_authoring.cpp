// Renumbering speed on a 999-item subject: deleting the first item, and ordering by objective.
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include "bank/objective_order.h"
#include "bank/renumber.h"
#include "item_fixture.h"
#include "temp_store.h"

using namespace velloq;

namespace {
// The fixture is handed back through `items` and is built on the returned store's database. Both
// benchmarks therefore reset it before replacing the store, so it never outlives that database.
std::unique_ptr<test::TempStore> bank999(std::unique_ptr<test::ItemFixture>* items, bool reverseObjectives) {
    auto store = std::make_unique<test::TempStore>();
    *items = std::make_unique<test::ItemFixture>(
        store->db(), store->settings().contentFolder(), store->settings().contentKey,
        Subject{12, QStringLiteral("ค21101"), QStringLiteral("O"), QStringLiteral("5")});
    Transaction tx(store->db());
    // Numbers are padded to three digits, "001" to "999". With reverseObjectives, item 1 gets
    // objective 999 and item 999 gets 1, so ordering must reverse the whole bank. The last
    // argument is true for items 10, 20, and so on.
    for (int i = 1; i <= 999; ++i)
        (*items)->add(QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')), QString::number(i),
                      reverseObjectives ? 1000 - i : 1, i % 10 == 0);
    tx.commit();
    return store;
}
}  // namespace

// The deletion changes the bank, so each iteration builds a fresh one and times only the delete
// and renumbering.
static void BM_DeleteFirstOf999(benchmark::State& state) {
    std::unique_ptr<test::ItemFixture> items;
    std::unique_ptr<test::TempStore> store;
    for (auto _ : state) {
        state.PauseTiming();  // building and removing the bank is not measured
        items.reset();
        store = bank999(&items, false);
        const QString first = QStringLiteral("001");
        const qint64 id = items->idOf(first);
        state.ResumeTiming();
        auto r = deleteItemAndRenumber(store->db(), items->subject, items->content(), id, first);
        if (!r) state.SkipWithError(r.message().toUtf8().constData());
    }
}
// The fixed three iterations mean the 999-item bank is built only three times.
BENCHMARK(BM_DeleteFirstOf999)->Unit(benchmark::kMillisecond)->Iterations(3);

static void BM_OrderByObjective999(benchmark::State& state) {
    std::unique_ptr<test::ItemFixture> items;
    std::unique_ptr<test::TempStore> store;
    for (auto _ : state) {
        state.PauseTiming();  // building and removing the bank is not measured
        items.reset();
        store = bank999(&items, true);
        state.ResumeTiming();
        auto r = orderItemsByObjective(store->db(), items->subject, items->content());
        if (!r) state.SkipWithError(r.message().toUtf8().constData());
    }
}
BENCHMARK(BM_OrderByObjective999)->Unit(benchmark::kMillisecond)->Iterations(3);

// The QCoreApplication is created before the benchmarks run, which is why BENCHMARK_MAIN is not
// used here.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
