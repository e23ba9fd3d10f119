// Reading a roster sheet of 10,000 rows from each kind of workbook.
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "biff_writer.h"
#include "sheets/workbook.h"
#include "sheet_fixtures.h"

using namespace velloq;
using namespace velloq::test;
using namespace Qt::StringLiterals;

namespace {

constexpr int RosterRows = 10000;

// Cycles by r % 3: r = 1 gives นางสาว, r = 2 gives เด็กชาย and r = 3 gives นาย.
QString title(int r) { return r % 3 == 0 ? u"นาย"_s : (r % 3 == 1 ? u"นางสาว"_s : u"เด็กชาย"_s); }
// For r = 3: "สมชาย3 ใจดีมาก21", since 3 × 7 % 1000 = 21.
QString name(int r) { return u"สมชาย%1 ใจดีมาก%2"_s.arg(r).arg(r * 7 % 1000); }
QString room(int r) { return u"ม.%1/%2"_s.arg(r % 6 + 1).arg(r % 12 + 1); }

// The fixture files, written once into a temporary folder.
struct Fixtures {
    // Four files holding the same roster: .xlsx, .xls, UTF-8 CSV and code-page-874 CSV.
    QTemporaryDir dir;
    QString xlsx, xls, csv, csvCp874;

    Fixtures() {
        // .xlsx as a spreadsheet program writes it: texts in the shared-string table, codes and numbers as numbers.
        QStringList strings{u"รหัส"_s, u"คำนำหน้า"_s, u"ชื่อ"_s, u"เลขที่"_s, u"ห้อง"_s};
        QString rows = u"<row r=\"1\">"_s;
        // The header cells point at shared strings 0 to 4, the five header names.
        for (int c = 0; c < 5; ++c) rows += sharedCell(QChar(char16_t(u'A' + c)) + u"1"_s, c);
        rows += u"</row>"_s;
        BiffWriter biff;
        biff.addSheet(u"รายชื่อ"_s);
        for (int c = 0; c < 5; ++c) biff.setText(0, c, strings[c]);
        QString text = strings.join(u',') + u"\r\n"_s;
        for (int r = 1; r <= RosterRows; ++r) {
            const QString n = QString::number(r + 1);
            // The index where this row's three strings start. For r = 1 the table holds 5 entries,
            // so the title is 5, the name 6 and the room 7; r = 2 uses 8 to 10. Nothing is shared
            // between rows, so the table ends with 5 + 3 × 10,000 = 30,005 entries.
            const int at = int(strings.size());
            strings << title(r) << name(r) << room(r);
            rows += u"<row r=\"%1\">"_s.arg(n) + numberCell(u"A"_s + n, QString::number(640000 + r)) +
                    sharedCell(u"B"_s + n, at) + sharedCell(u"C"_s + n, at + 1) +
                    numberCell(u"D"_s + n, QString::number(r % 45 + 1)) + sharedCell(u"E"_s + n, at + 2) + u"</row>"_s;
            // The code goes into the .xls as the Rk number kind. The number in column D uses the
            // default kind.
            biff.setNumber(r, 0, 640000 + r, BiffWriter::NumberKind::Rk);
            biff.setText(r, 1, title(r));
            biff.setText(r, 2, name(r));
            biff.setNumber(r, 3, r % 45 + 1);
            biff.setText(r, 4, room(r));
            // The CSV fields are left unquoted; none of the generated values holds a comma.
            text += u"%1,%2,%3,%4,%5\r\n"_s.arg(640000 + r).arg(title(r), name(r)).arg(r % 45 + 1).arg(room(r));
        }
        XlsxFixture book;
        book.addSheet(u"รายชื่อ"_s, rows);
        book.setSharedStrings(strings);
        xlsx = dir.filePath(u"roster.xlsx"_s);
        xls = dir.filePath(u"roster.xls"_s);
        csv = dir.filePath(u"roster.csv"_s);
        csvCp874 = dir.filePath(u"roster-874.csv"_s);
        // The UTF-8 CSV is written with a byte-order mark in front. The code-page-874 copy is
        // written without one.
        if (!writeFile(xlsx, book.bytes()) || !writeFile(xls, biff.build()) ||
            !writeFile(csv, "\xEF\xBB\xBF" + text.toUtf8()) || !writeFile(csvCp874, toCp874(text)))
            qFatal("cannot write the benchmark fixtures");
    }
};

// A function-local static, built on the first call outside any timed loop.
const Fixtures& fixtures() {
    static const Fixtures f;
    return f;
}

void readRoster(benchmark::State& state, const QString& path) {
    for (auto _ : state) {
        // All four formats are asked for the same sheet name, with its '$'. A correct read has
        // RosterRows + 1 rows, the header included.
        Result<Sheet> sheet = readWorkbookSheet(path, u"รายชื่อ$"_s);
        if (!sheet || sheet->rows.size() != size_t(RosterRows + 1)) {
            state.SkipWithError(sheet ? "wrong row count" : qPrintable(sheet.message()));
            return;
        }
        benchmark::DoNotOptimize(sheet->rows.data());
    }
    state.SetItemsProcessed(state.iterations() * RosterRows);
}

void BM_ReadXlsx10k(benchmark::State& state) { readRoster(state, fixtures().xlsx); }
void BM_ReadXls10k(benchmark::State& state) { readRoster(state, fixtures().xls); }
void BM_ReadCsvUtf8_10k(benchmark::State& state) { readRoster(state, fixtures().csv); }
void BM_ReadCsvCp874_10k(benchmark::State& state) { readRoster(state, fixtures().csvCp874); }

void BM_SheetNamesXlsx10k(benchmark::State& state) {
    // Times workbookSheetNames alone on the .xlsx file.
    for (auto _ : state) benchmark::DoNotOptimize(workbookSheetNames(fixtures().xlsx));
}

}  // namespace

BENCHMARK(BM_ReadXlsx10k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadXls10k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadCsvUtf8_10k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadCsvCp874_10k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SheetNamesXlsx10k)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
