// Storing an exam's result as the results screen does (the row with its attempt number and the answers of every
// position in one transaction, the per-objective report read from the subject, its summary written into the row),
// and the results browser listing 10,000 stored results of a class, on the encrypted store.
#include <benchmark/benchmark.h>

#include <QRadioButton>
#include <QTableWidget>

#include "app_fixture.h"
#include "bank/result_rows.h"
#include "results/exam_outcome.h"
#include "results/results_browser_screen.h"
#include "results_fixture.h"
#include "store/database.h"
#include "ui/screen_names.h"

using namespace velloq;
using namespace velloq::test;

namespace {

// Items numbered by itemNumber(n), with an objective that cycles 1 to 8. For n = 9 that is
// objective 9 % 8 + 1 = 2, titled "จุดประสงค์ที่ 2". Each item gets ten "0.25" strings.
std::vector<ExamItem> subjectItems(int count) {
    std::vector<ExamItem> items;
    for (int n = 1; n <= count; ++n)
        items.push_back({itemNumber(n), n % 8 + 1, QStringLiteral("จุดประสงค์ที่ %1").arg(n % 8 + 1),
                         QStringList(10, QStringLiteral("0.25"))});
    return items;
}

// Everything up to the loop is set-up: a bank of 200 items, a logged-in examinee, and an exam
// scored over the first `positions` items. The Args 40 and 100 stay within the 200 items that the
// iterator range at scoreExam needs.
void storeResult(benchmark::State& state) {
    const int positions = static_cast<int>(state.range(0));
    AppFixture app;
    const auto items = subjectItems(200);
    fillBank(app, items);
    logInExaminee(app.state);
    std::vector<int> keys;
    QStringList given;
    for (int p = 0; p < positions; ++p) {
        // Keys cycle 0 to 4, and the given answer is (p × 7) % 5 + 1. For p = 0 that is key 0 and
        // answer "1"; for p = 1, key 1 and answer "3".
        keys.push_back(p % 5);
        given << QString::number((p * 7) % 5 + 1);
    }
    scoreExam(app.state, std::vector<ExamItem>(items.begin(), items.begin() + positions), keys, given);
    ResultTables tables(app.bank);
    for (auto _ : state) {
        ResultRow row;
        row.code = app.state.student_code;
        row.title = app.state.student_title;
        row.name = app.state.student_name;
        row.number = app.state.student_number;
        row.klass = app.state.student_class;
        row.subject = app.state.subject_code;
        row.score = QString::number(app.state.correct_count);
        row.full = QString::number(positions);
        row.date = QDate(2026, 12, 13);
        row.time = QTime(9, 30);
        // The order is fixed: storing the row gives the attempt number, and setObjectiveSummary
        // then targets that same attempt with the summary of the report read from the subject.
        auto attempt = tables.store(0, row, attemptAnswersOf(app.state));
        auto report = examObjectiveReport(app.bank, app.state);
        if (!attempt || !report) state.SkipWithError("store or report failed");
        auto summary = tables.setObjectiveSummary(0, row.code, row.subject, attempt.value(), report->summary());
        // Needs both a successful call and a true result.
        if (!summary || !summary.value()) state.SkipWithError("summary not stored");
    }
}
BENCHMARK(storeResult)->Arg(40)->Arg(100)->Unit(benchmark::kMillisecond);

// The browser's search of a class in a subject over 10,000 stored results, shown in its grid.
void listTenThousand(benchmark::State& state) {
    // The 10,000 rows go in under one transaction before the timed loop. Codes run from 10000 to
    // 12499, and each code repeats with attempt i / 2500 + 1. For i = 2501 that is code 10001 and
    // attempt 2, so no code has the same attempt twice.
    AppFixture app;
    fillBank(app, {});
    logInExaminee(app.state);
    ResultTables tables(app.bank);
    Transaction tx(app.db());
    for (int i = 0; i < 10000; ++i) {
        ResultRow r;
        r.code = QString::number(10000 + i % 2500);
        r.title = QStringLiteral("ด.ญ.");
        r.name = QStringLiteral("ผู้เข้าสอบ %1 นามสกุลยาว").arg(i);
        r.number = QString::number(i % 45 + 1);
        r.klass = QStringLiteral("ม.1");
        r.subject = kSubject;
        r.score = QString::number(i % 40);
        r.full = QStringLiteral("40");
        r.attempt = i / 2500 + 1;
        r.date = QDate(2026, 12, 13);
        r.time = QTime(9, 30);
        r.objective = QStringLiteral("BO  1 คะแนน  3  เต็ม  5 BO  2 คะแนน  4  เต็ม  5 ");
        if (!tables.insert(0, r).isOk()) state.SkipWithError("insert");
    }
    if (!tx.commit().isOk()) state.SkipWithError("commit");
    app.show(screens::resultsBrowser);
    auto* browser = app.host->findAs<ResultsBrowserScreen>(screens::resultsBrowser);
    // The grid is looked up by its object name as it stands.
    auto* grid = browser->findChild<QTableWidget*>(QStringLiteral("MSFlexGrid1"));
    for (auto _ : state) {
        // Only the class search and the filling of the grid are timed. The check expects 10,001
        // grid rows for the 10,000 stored results.
        browser->searchByClass();
        if (grid->rowCount() != 10001) state.SkipWithError("not every result listed");
    }
}
BENCHMARK(listTenThousand)->Unit(benchmark::kMillisecond);

}  // namespace
