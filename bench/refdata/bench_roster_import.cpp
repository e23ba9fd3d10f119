// Replacing the examinee roster by a 10,000-row sheet through the encrypted store: the whole import (read and
// store in one transaction) from .csv and .xlsx, and the store part alone.
#include <benchmark/benchmark.h>

#include <QFileInfo>
#include <QTemporaryDir>

#include "bank/bank.h"
#include "bank/roster_import.h"
#include "sheet_fixtures.h"
#include "store/database.h"

using namespace velloq;

namespace {

// Every benchmark checks the imported count against this and reports iterations × kRows items.
constexpr int kRows = 10000;

// The five cells of examinee i in header order: code, title, name, number, room. For i = 3:
// "650003", นางสาว (odd i), "ผู้เข้าสอบ3 นามสกุล'3\"", 3 % 45 + 1 = 4 and "ม.4/4". The name holds
// both an apostrophe and a double quote, so the CSV quoting below has to double the quote.
QStringList examinee(int i) {
    return {QString::number(650000 + i), i % 2 ? QStringLiteral("นางสาว") : QStringLiteral("นาย"),
            QStringLiteral("ผู้เข้าสอบ%1 นามสกุล'%2\"").arg(i).arg(i % 97), QString::number(i % 45 + 1),
            QStringLiteral("ม.%1/%2").arg(i % 6 + 1).arg(i % 10 + 1)};
}

// Shared set-up. dir is declared first, so it exists before db and bank use its paths and is
// destroyed last. bank is declared after db, so it is destroyed before the store it holds a
// reference to.
struct Bench {
    QTemporaryDir dir;
    std::unique_ptr<Database> db;
    std::unique_ptr<Bank> bank;
    QString csv, xlsx;

    Bench() {
        // Every benchmark needs the store, so a failure here ends the process rather than
        // skipping.
        auto created = Database::create(dir.filePath(QStringLiteral("book5.db")), QStringLiteral("wexa738"));
        if (!created) qFatal("cannot create the store");
        db = std::move(created.value());
        bank = std::make_unique<Bank>(*db, dir.filePath(QStringLiteral("emathpic")), QStringLiteral("Lanterns"));
        QString text = QStringLiteral("รหัส,คำนำหน้า,ชื่อ,เลขที่,ห้อง\r\n");
        // The .xlsx header row holds only cell A1, while the CSV header has all five names.
        QString rows = QStringLiteral("<row r=\"1\">") + test::inlineCell(QStringLiteral("A1"), QStringLiteral("รหัส")) +
                       QStringLiteral("</row>");
        for (int i = 1; i <= kRows; ++i) {
            const QStringList e = examinee(i);
            QStringList quoted;
            for (const QString& cell : e)
                quoted << u'"' + QString(cell).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
            text += quoted.join(u',') + QStringLiteral("\r\n");
            // Data row i goes to sheet row i + 1 because row 1 is the header. For i = 1 the cells
            // are A2 to E2.
            const QString n = QString::number(i + 1);
            rows += QStringLiteral("<row r=\"%1\">").arg(n) + test::numberCell(u'A' + n, e[0]);
            // Column A is written as a number cell above; u'A' + c for c = 1..4 gives the inline
            // text columns B to E.
            for (int c = 1; c < 5; ++c) rows += test::inlineCell(QChar(char16_t(u'A' + c)) + n, e[c]);
            rows += QStringLiteral("</row>");
        }
        test::XlsxFixture book;
        book.addSheet(QStringLiteral("รายชื่อ"), rows);
        csv = dir.filePath(QStringLiteral("roster.csv"));
        xlsx = dir.filePath(QStringLiteral("roster.xlsx"));
        if (!test::writeFile(csv, text.toUtf8()) || !test::writeFile(xlsx, book.bytes()))
            qFatal("cannot write the benchmark workbooks");
        // An old roster of the same size, replaced by every run.
        if (!importRoster(*bank, csv, QString())) qFatal("cannot fill the old roster");
    }
};

// A function-local static is built on the first call. Each benchmark calls bench() before its
// timed loop, so writing the files and the first import stay untimed.
Bench& bench() {
    static Bench b;
    return b;
}

// Times the whole importRoster call on each iteration. The progress callback counts every call and
// returns true each time.
void importFrom(benchmark::State& state, const QString& path, const QString& sheet) {
    Bench& b = bench();
    qint64 reports = 0;
    for (auto _ : state) {
        auto count = importRoster(*b.bank, path, sheet, {}, [&reports](qint64, qint64) {
            ++reports;
            return true;
        });
        // A failed import, or one that yields a count other than kRows, stops the benchmark. The
        // error text is the failure's message, or "wrong row count".
        if (!count || count.value() != kRows) {
            state.SkipWithError(count ? "wrong row count" : qPrintable(count.message()));
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * kRows);
    // Mean number of progress reports per import.
    state.counters["progress_reports"] = benchmark::Counter(double(reports) / double(state.iterations()));
}

void BM_ImportRosterCsv10k(benchmark::State& state) { importFrom(state, bench().csv, QString()); }
void BM_ImportRosterXlsx10k(benchmark::State& state) { importFrom(state, bench().xlsx, QStringLiteral("รายชื่อ")); }

// The CSV is read and turned into entries once, outside the loop, so only replaceRoster is timed.
// Each run replaces the roster that the run before it stored.
void BM_ReplaceRoster10k(benchmark::State& state) {
    Bench& b = bench();
    auto sheet = readWorkbookSheet(b.csv, QString());
    const RosterSource source{QFileInfo(b.csv).fileName(), sheet.value().name};
    auto entries = rosterFromSheet(sheet.value(), source);
    for (auto _ : state) {
        if (Status s = replaceRoster(*b.bank, entries.value(), source); !s) {
            state.SkipWithError(qPrintable(s.message()));
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

}  // namespace

BENCHMARK(BM_ImportRosterCsv10k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportRosterXlsx10k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplaceRoster10k)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
