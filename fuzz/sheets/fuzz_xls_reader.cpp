// libFuzzer target for the .xls path: the compound file reader, the record check, and FreeXL behind them. An input
// that begins with the compound file signature is read as a whole file; any other input is taken as the workbook
// stream itself and wrapped into a compound file, so that mutations reach the BIFF records.
#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

#include "sheets/compound_file.h"
#include "sheets/xls_reader.h"

using namespace velloq;
using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    const QByteArray file =
        CompoundFile::hasSignature(input) ? input : CompoundFile::withSingleStream(u"Workbook"_s, input);
    XlsReader reader(u"fuzz.xls"_s);
    if (!reader.open(file).isOk()) return 0;
    const QStringList names = reader.sheetNames();
    for (int i = 0; i < names.size() && i < 4; ++i) {
        Result<Sheet> sheet = reader.readSheet(i, {});
        if (!sheet.isOk() && sheet.message().isEmpty()) __builtin_trap();
    }
    return 0;
}
