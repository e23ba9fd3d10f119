// Bringing an old bank over: the import of 20 subjects × 500 items with their content files (6 per item), made from
// the rows of the real old store file, over the import's entry point that takes tables already read (mdbtools
// cannot write an .mdb to generate a big one); and, apart, the reading of the real old store file. Goal: the import
// under 30 s. Needs the fixture book5-legacy.mdb in shared/fixtures beside the checkout (or $VELLOQ_FIXTURES).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "bank/bank.h"
#include "bank/legacy_import.h"
#include "content/content_file.h"
#include "content/content_paths.h"
#include "platform/password_hash.h"
#include "store/database.h"
#include "store/schema.h"

using namespace velloq;
using namespace Qt::StringLiterals;

namespace {

constexpr int kSubjects = 20;
constexpr int kItems = 500;
const QString kKey = u"Lanterns"_s;

QString fixture() {
    QStringList folders;
    if (!qEnvironmentVariableIsEmpty("VELLOQ_FIXTURES")) folders << qEnvironmentVariable("VELLOQ_FIXTURES");
    folders << QStringLiteral(VELLOQ_SOURCE_DIR "/../shared/fixtures")
            << QStringLiteral(VELLOQ_SOURCE_DIR "/../../shared/fixtures");
    for (const QString& f : folders)
        if (QFileInfo::exists(f + u"/book5-legacy.mdb"_s)) return f + u"/book5-legacy.mdb"_s;
    return QString();
}

// 20 subjects of 500 items each, every item a copy of one of the fixture's five multiple-choice rows with its own
// number and content paths; the other tables as the fixture has them. The content files go into `content`.
LegacySource bigBank(const LegacySource& small, const QString& content) {
    LegacySource big;
    big.fileName = u"book5.mdb"_s;
    const AccessTable* items = small.table(u"answer"_s);
    AccessTable book = *small.table(u"book"_s);
    book.rows.clear();
    for (const AccessTable& t : small.tables)
        if (t.name != u"book" && !t.name.startsWith(u"answer"_s)) big.tables.push_back(t);
    const QString win = u"C:\\Program Files\\Velloq\\emathpic\\"_s;
    const int fields[] = {item::ans0, item::ans1, item::ans2, item::ans3, item::ans4};
    QDir().mkpath(content);
    for (int s = 1; s <= kSubjects; ++s) {
        book.rows.push_back({s, u"ว%1"_s.arg(s), u"ม.1"_s, u"O"_s, u"T"_s, u"5"_s});
        AccessTable table = *items;
        table.name = itemTableName(s);
        table.rows.clear();
        for (int n = 1; n <= kItems; ++n) {
            QVariantList row = items->rows[static_cast<size_t>(n % 5)];
            const QString number = u"%1"_s.arg(n, 3, 10, QChar(u'0'));
            row[item::no1] = number;
            const QString stem = contentFileName(ContentKind::Stem, s, number);
            row[item::stem] = win + stem;
            writeContentFile(QDir(content).filePath(stem), "{\\rtf1\\ansi stem " + number.toLatin1() + "\\par}", kKey);
            for (int k = 1; k <= 5; ++k) {
                const QString choice = contentFileName(ContentKind::Choice, s, number, k);
                row[fields[k - 1]] = win + choice;
                writeContentFile(QDir(content).filePath(choice), "{\\rtf1\\ansi choice\\par}", kKey);
            }
            row[item::correct] = row[item::ans0];
            row[item::richt] = QVariant();
            table.rows.push_back(row);
        }
        big.tables.push_back(std::move(table));
    }
    big.tables.insert(big.tables.begin(), book);
    return big;
}

void BM_ReadOldStoreFile(benchmark::State& state) {
    const QString path = fixture();
    if (path.isEmpty()) {
        state.SkipWithError("book5-legacy.mdb not found");
        return;
    }
    for (auto _ : state) {
        Result<LegacySource> source = readLegacyStore(path);
        if (!source) state.SkipWithError("reading failed");
        benchmark::DoNotOptimize(source);
    }
}
BENCHMARK(BM_ReadOldStoreFile)->Unit(benchmark::kMillisecond);

void BM_Import20SubjectsOf500Items(benchmark::State& state) {
    const QString path = fixture();
    Result<LegacySource> small = path.isEmpty() ? Result<LegacySource>::error(u"-"_s) : readLegacyStore(path);
    if (!small) {
        state.SkipWithError("book5-legacy.mdb not found or not readable");
        return;
    }
    setPasswordHashCost(PasswordHashCost::interactive());
    QTemporaryDir old;
    const LegacySource source = bigBank(*small, old.filePath(u"emathpic"_s));
    Result<std::vector<LegacyContentFile>> files = listLegacyContent(old.filePath(u"emathpic"_s));
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        QDir().mkpath(dir.filePath(u"emathpic"_s));
        auto db = Database::create(dir.filePath(u"book5.db"_s), u"wexa738"_s);
        Bank bank(*db.value(), dir.filePath(u"emathpic"_s), kKey);
        state.ResumeTiming();
        Result<LegacyImportReport> report = importLegacyTables(bank, source, *files, {});
        if (!report || report->filesCopied != kSubjects * kItems * 6) state.SkipWithError("import failed");
        state.counters["items"] = kSubjects * kItems;
        state.counters["files"] = report ? report->filesCopied : 0;
    }
}
BENCHMARK(BM_Import20SubjectsOf500Items)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
