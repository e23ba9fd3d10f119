// The edit screen over a 999-item subject: opening it, showing an item found by number, and walking with next and
// previous. Each item has a Thai stem with a formula and five choices in enciphered content files, as teachers
// write them; every tenth stem carries a picture.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>

#include "app_fixture.h"
#include "authoring/edit_item_screen.h"
#include "bank/item_numbers.h"
#include "content/content_file.h"
#include "content/content_paths.h"
#include "richtext/picture_file.h"
#include "richtext/rtf.h"
#include "store/database.h"

using namespace velloq;
using namespace Qt::StringLiterals;

namespace {

constexpr int kSubject = 12;
constexpr int kItems = 999;

QByteArray rtfOf(const QString& text, const QString& superscript, bool picture) {
    QTextDocument document;
    QTextCursor cursor(&document);
    QTextCharFormat normal;
    normal.setFontFamilies({u"Garuda"_s});
    normal.setFontPointSize(14);
    cursor.insertText(text, normal);
    QTextCharFormat super = normal;
    super.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    cursor.insertText(superscript, super);
    cursor.insertText(u" + √2 ≤ π"_s, normal);
    if (picture) {
        QImage image(240, 160, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        p.drawEllipse(20, 20, 200, 120);
        p.end();
        rtf::insertImage(cursor, image);
    }
    return rtf::write(document);
}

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
        writeContentFile(paths.stem(kSubject, n), rtfOf(stem, u"2"_s, i % 10 == 0), key);
        QStringList fields{u"no1"_s, u"stem"_s, u"correct"_s, u"pbi1"_s, u"p1"_s};
        QVariantList values{n, paths.stem(kSubject, n), paths.choice(kSubject, n, 2), u"0.35"_s, u"0.62"_s};
        const char* choiceFields[] = {"ans0", "ans1", "ans2", "ans3", "ans4"};
        for (int k = 1; k <= 5; ++k) {
            writeContentFile(paths.choice(kSubject, n, k), rtfOf(u"x = %1"_s.arg(k), u"3"_s, false), key);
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
    int position = 0;
    bool forward = true;
    for (auto _ : state) {
        if (forward) {
            screen->nextItem();
            ++position;
        } else {
            screen->previousItem();
            --position;
        }
        // Turn at the last and the first item, before a step past an end would bring up its message.
        if ((forward && position == kItems - 1) || (!forward && position == 0)) forward = !forward;
    }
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
