// Taking an exam of 100 items on the real question paper over the encrypted store: opening it (every position's
// choices fixed and the first item shown), moving with next and previous, and storing one answer.
#include <benchmark/benchmark.h>

#include "app_fixture.h"
#include "delivery/exam_session.h"
#include "delivery/question_paper_screen.h"
#include "exam_setup.h"
#include "seeded_random.h"
#include "ui/screen_names.h"

using namespace velloq;

namespace {

// This is the exam length, also used to check the position count and to wrap the answered
// position.
constexpr int kItems = 100;

struct ExamBench {
    // The seeded random source is installed before the exam is prepared, so every run draws from
    // the same seed.
    ExamBench() : random(17) {
        app.ctx.random = &random;
        subject = test::addExamSubject(app.store, 7, QStringLiteral("ค21101"), QStringLiteral("O"));
        // If the items cannot be added, no benchmark can run, so a failure aborts.
        if (const Status s = test::addNamedItems(app.bank, subject, 1, kItems); !s)
            qFatal("%s", qPrintable(s.message()));
        test::prepareExam(app.state, app.bank, subject, test::itemNumbers(kItems, 1), QStringLiteral("2"),
                          QStringLiteral("0"), 1);
    }
    // The event loop is settled so opening finishes before the screen is looked up; the lookup may
    // return null, which the callers check.
    QuestionPaperScreen* open() {
        app.show(screens::questionPaper);
        test::AppFixture::settle();
        return app.host->findAs<QuestionPaperScreen>(screens::questionPaper);
    }
    // Ends the exam so that the next open starts afresh (no run is left to resume).
    void close() {
        // finish() is called only when a session exists; the answer sheet and the paper are then
        // unloaded so the next open starts anew.
        if (app.ctx.exam) app.ctx.exam->finish();
        app.host->unload(screens::answerSheetPage(1));
        app.host->unload(screens::questionPaper);
        test::AppFixture::settle();
    }

    test::AppFixture app;
    test::SeededRandom random;
    Subject subject;
};

void BM_OpenExam100(benchmark::State& state) {
    ExamBench b;
    for (auto _ : state) {
        QuestionPaperScreen* paper = b.open();
        // The first failure ends the benchmark, because later iterations would time nothing
        // useful.
        if (!paper || !paper->session() || paper->session()->positionCount() != kItems) {
            state.SkipWithError("the exam did not open");
            return;
        }
        state.PauseTiming();
        b.close();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenExam100)->Unit(benchmark::kMillisecond);

void BM_NextPrevious(benchmark::State& state) {
    ExamBench b;
    QuestionPaperScreen* paper = b.open();
    if (!paper || !paper->session()) {
        state.SkipWithError("the exam did not open");
        return;
    }
    // One step forward first, so the loop alternates between positions 3 and 2 and never steps
    // back from the first item.
    paper->next();
    bool forward = true;
    for (auto _ : state) {
        if (forward)
            paper->next();
        else
            paper->previous();
        forward = !forward;
    }
    b.close();
}
BENCHMARK(BM_NextPrevious)->Unit(benchmark::kMillisecond);

void BM_StoreOneAnswer(benchmark::State& state) {
    ExamBench b;
    QuestionPaperScreen* paper = b.open();
    ExamSession* session = paper ? paper->session() : nullptr;
    if (!session) {
        state.SkipWithError("the exam did not open");
        return;
    }
    int position = 0;
    for (auto _ : state) {
        // This cycles positions 1 to 100, with 100 wrapping to 1. The answer is position % 5 + 1,
        // so position 1 stores "2" and position 5 stores "1".
        position = position % kItems + 1;
        if (!session->setAnswer(position, QString::number(position % 5 + 1))) {
            state.SkipWithError("the answer was not stored");
            break;
        }
    }
    b.close();
}
BENCHMARK(BM_StoreOneAnswer)->Unit(benchmark::kMillisecond);

}  // namespace
