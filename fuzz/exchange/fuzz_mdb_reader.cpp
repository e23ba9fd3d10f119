// libFuzzer target for the item-analysis database path: the header check, mdbtools' catalogue and table reading
// behind it, and the ten-field transfer values. Start it on a folder holding a copy of a real analysis database
// (an input that is not a whole number of pages is padded to one, so that mutations get past the header check).
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

#include "sheets/analysis_database.h"

using namespace velloq;
using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QByteArray file(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype page = file.size() > 0x14 && file[0x14] == 0 ? 2048 : 4096;
    if (file.size() % page != 0) file.append(QByteArray(page - file.size() % page, '\0'));
    Result<QStringList> names = mdbTableNames(file, u"fuzz.mdb"_s);
    if (!names.isOk()) {
        if (names.message().isEmpty()) __builtin_trap();
        return 0;
    }
    for (int i = 0; i < names->size() && i < 8; ++i) {
        Result<AnalysisTable> table = readMdbTable(file, u"fuzz.mdb"_s, names->at(i));
        if (!table.isOk()) {
            if (table.message().isEmpty()) __builtin_trap();
            continue;
        }
        for (const QStringList& record : table->records)
            if (record.size() != table->fieldCount) __builtin_trap();
        if (!table->records.empty()) (void)transferValues(*table, 0);
    }
    return 0;
}
