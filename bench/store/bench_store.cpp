// Store speed: creating and opening the encrypted store, and reading a 999-item table.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "ui/app_context.h"
#include "ui/screen_host.h"
#include "app/screen_registry.h"
#include "ui/shared_state.h"
#include "platform/dialogs.h"
#include "platform/services.h"
#include "platform/settings.h"
#include "store/database.h"
#include "bank/bank.h"
#include "ui/screen_names.h"
#include "store/record_set.h"

using namespace velloq;

namespace {
// One password for both creating and opening the stores below.
const QString kPassword = QStringLiteral("wexa738");

// Creates a store and inserts 999 answer rows in one transaction. no1 is zero-padded to three
// digits, so i = 7 gives "007", and the stem ends in "n1007.rtf". The rows are committed before
// the path is returned, so the benchmarks that open this file see all of them.
QString fill999(QTemporaryDir& dir) {
    const QString path = dir.filePath(QStringLiteral("book5.db"));
    auto db = Database::create(path, kPassword);
    Transaction tx(*db.value());
    for (int i = 1; i <= 999; ++i) {
        const QString n = QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0'));
        db.value()->insertRow(QStringLiteral("answer"),
                              {QStringLiteral("no1"), QStringLiteral("stem"), QStringLiteral("ans0"),
                               QStringLiteral("ans1"), QStringLiteral("ans2"), QStringLiteral("ans3"),
                               QStringLiteral("objtext"), QStringLiteral("p1")},
                              {n, QStringLiteral("C:\\Program Files\\Velloq\\emathpic\\n1") + n + QStringLiteral(".rtf"),
                               QStringLiteral("m1%11.rtf").arg(n), QStringLiteral("m1%12.rtf").arg(n),
                               QStringLiteral("m1%13.rtf").arg(n), QStringLiteral("m1%14.rtf").arg(n),
                               QStringLiteral("จุดประสงค์การเรียนรู้ข้อที่ %1").arg(i), 0.45});
    }
    tx.commit();
    return path;
}
}  // namespace

// Each iteration makes a new folder and a new store. Both are destroyed at the end of the
// iteration, inside the timed part.
static void BM_CreateStore(benchmark::State& state) {
    for (auto _ : state) {
        QTemporaryDir dir;
        auto db = Database::create(dir.filePath(QStringLiteral("book5.db")), kPassword);
        benchmark::DoNotOptimize(db.isOk());
    }
}
BENCHMARK(BM_CreateStore)->Unit(benchmark::kMillisecond);

// The file is filled once. Each iteration opens it, and the handle is closed when db goes out of
// scope at the end of the iteration.
static void BM_OpenStore(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = fill999(dir);
    for (auto _ : state) {
        auto db = Database::open(path, kPassword, Database::OpenMode::Existing);
        benchmark::DoNotOptimize(db.isOk());
    }
}
BENCHMARK(BM_OpenStore)->Unit(benchmark::kMillisecond);

static void BM_OpenItemTableAndFind(benchmark::State& state) {
    QTemporaryDir dir;
    auto db = Database::open(fill999(dir), kPassword, Database::OpenMode::Existing);
    for (auto _ : state) {
        auto rs = db.value()->openTable(QStringLiteral("answer"));
        // Looks for "998", a key that sits near the end of the 999 rows. noMatch is read so that
        // the search result is used.
        rs.value()->findFirst({equals(QStringLiteral("no1"), QStringLiteral("998"))});
        benchmark::DoNotOptimize(rs.value()->noMatch());
    }
}
BENCHMARK(BM_OpenItemTableAndFind)->Unit(benchmark::kMillisecond);

static void BM_RefreshItemTable(benchmark::State& state) {
    QTemporaryDir dir;
    auto db = Database::open(fill999(dir), kPassword, Database::OpenMode::Existing);
    auto rs = db.value()->openTable(QStringLiteral("answer"));
    for (auto _ : state) {
        // Reuses the one record set that was opened before the loop, and times the refresh and the
        // record count.
        rs.value()->refresh();
        benchmark::DoNotOptimize(rs.value()->recordCount());
    }
}
BENCHMARK(BM_RefreshItemTable)->Unit(benchmark::kMillisecond);

// From settings to the login screen on the screen, inside a running application: the program's own start-up work.
static void BM_StartToLoginScreen(benchmark::State& state) {
    for (auto _ : state) {
        // Creating the folder is left out of the timing. Removing it at the end of the iteration
        // is still timed.
        state.PauseTiming();
        QTemporaryDir dir;
        state.ResumeTiming();
        LoadedSettings loaded = loadSettings(dir.path());
        ensureFolders(loaded.settings, nullptr);
        auto db = Database::open(loaded.settings.storeFile, loaded.settings.storePassword,
                                 Database::OpenMode::CreateIfMissing);
        SharedState shared;
        QtDialogs dialogs;
        SystemClock clock;
        ClockSeededRandom random(clock);
        SystemBeeper beeper;
        Bank bank(*db.value(), loaded.settings.contentFolder(), loaded.settings.contentKey);
        AppContext ctx;
        ctx.state = &shared;
        ctx.db = db.value().get();
        ctx.bank = &bank;
        ctx.dialogs = &dialogs;
        ctx.clock = &clock;
        ctx.random = &random;
        ctx.beeper = &beeper;
        ctx.settings = &loaded.settings;
        // The context holds pointers to the locals above it. host is declared after all of them,
        // so it is destroyed first.
        ScreenHost host(ctx);
        registerAllScreens(host);
        host.show(screens::intro);
        host.unload(screens::intro);
        host.show(screens::login);
        // Processes the pending events so that the login screen has actually been put on screen
        // before the iteration ends.
        QCoreApplication::processEvents();
    }
}
// The iteration count is fixed at 5.
BENCHMARK(BM_StartToLoginScreen)->Unit(benchmark::kMillisecond)->Iterations(5);
