// The edit screen over a 999-item subject: opening it, showing an item found by number, and walking with next and
// previous. Each item has a Thai stem with a formula and five choices in enciphered content files, as teachers
// write them; every tenth stem carries a picture.
#include <benchmark/benchmark.h>


#include "app_fixture.h"
#include "authoring/edit_item_screen.h"
#include "bench_content.h"
#include "bank/item_numbers.h"
#include "content/content_file.h"
#include "content/content_paths.h"
#include "store/database.h"

using namespace velloq;
using namespace Qt::StringLiterals;

namespace {

constexpr int kSubject = 12;
constexpr int kItems = 999;

// The whole program on a fresh store, with a 999-item multiple-choice subject.
std::unique_ptr<test::AppFixture> bank999() {
    auto app = std::make_unique<test::AppFixture>();
    app->store.addSubject(kSubject, u"ค21101"_s, u"ม.1"_s, u"O"_s, u"T"_s, u"5"_s);
    app->state.subject_no = kSubject;
    app->state.subject_code = u"ค21101"_s;
    const ContentPaths paths(app->store.settings().contentFolder());
    const QString key = app->store.settings().contentKey;
    Transaction tx(app->db());
    for (int i = 1; i <= kItems; ++i) {
        const QString n = itemNumberText(i);
        const QString stem = u"ข้อ %1 ถ้า x เป็นจำนวนจริงที่ทำให้สมการต่อไปนี้เป็นจริง จงหาค่าของ x"_s.arg(i);
        writeContentFile(paths.stem(kSubject, n), bench::formulaRtf(stem, u"2"_s, i % 10 == 0), key);
        QStringList fields{u"no1"_s, u"stem"_s, u"correct"_s, u"pbi1"_s, u"p1"_s};
        QVariantList values{n, paths.stem(kSubject, n), paths.choice(kSubject, n, 2), u"0.35"_s, u"0.62"_s};
        const char* choiceFields[] = {"ans0", "ans1", "ans2", "ans3", "ans4"};
        for (int k = 1; k <= 5; ++k) {
            writeContentFile(paths.choice(kSubject, n, k), bench::formulaRtf(u"x = %1"_s.arg(k), u"3"_s), key);
            fields << QLatin1String(choiceFields[k - 1]);
            values << paths.choice(kSubject, n, k);
        }
        app->db().insertRow(itemTableName(kSubject), fields, values);
    }
    tx.commit();
    return app;
}

EditItemScreen* openScreen(test::AppFixture& app) {
    auto* screen = qobject_cast<EditItemScreen*>(app.host->show(u"Form14"_s));
    test::AppFixture::settle();
    return screen;
}

}  // namespace

static void BM_EditScreenOpen999(benchmark::State& state) {
    auto app = bank999();
    for (auto _ : state) {
        benchmark::DoNotOptimize(openScreen(*app));
        state.PauseTiming();
        app->host->unload(u"Form14"_s);
        test::AppFixture::settle();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_EditScreenOpen999)->Unit(benchmark::kMillisecond);

// One step of the walk: the next item is read from its six content files, deciphered and shown.
static void BM_EditScreenNextPrevious999(benchmark::State& state) {
    auto app = bank999();
    EditItemScreen* screen = openScreen(*app);
    bench::ItemWalk walk(kItems);
    for (auto _ : state) walk.step(*screen);
    if (!app->dialogs.messages().isEmpty()) state.SkipWithError("a message came up during the walk");
}
BENCHMARK(BM_EditScreenNextPrevious999)->Unit(benchmark::kMillisecond);

// Find by number: the input box's number is padded, the item found in the table and shown.
static void BM_EditScreenFindAndShow999(benchmark::State& state) {
    auto app = bank999();
    EditItemScreen* screen = openScreen(*app);
    int n = 0;
    for (auto _ : state) {
        app->dialogs.answerInput(QString::number(1 + (n++ * 337) % kItems));
        screen->findItem();
    }
    if (!app->dialogs.messages().isEmpty()) state.SkipWithError("an item was not found");
}
BENCHMARK(BM_EditScreenFindAndShow999)->Unit(benchmark::kMillisecond);
