// libFuzzer target for the CSV reader: any bytes, any encoding.
#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

#include "sheets/csv_reader.h"

using namespace velloq;
using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    CsvReader reader(input, u"fuzz.csv"_s, u"fuzz"_s);
    Result<Sheet> sheet = reader.readSheet(0, [](qint64 done, qint64 total) { return done <= total; });
    if (sheet.isOk()) {
        if (!sheet->rows.empty() && sheet->rows.back().isEmpty()) __builtin_trap();  // trailing empty rows trimmed
        qint64 cells = 0;
        for (const QStringList& row : sheet->rows) cells += row.size();
        if (cells > qint64(size) + 1) __builtin_trap();  // every stored cell ends with a byte of input
    } else if (sheet.message().isEmpty()) {
        __builtin_trap();
    }
    return 0;
}
