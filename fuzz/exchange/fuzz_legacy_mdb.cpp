// libFuzzer target for the reading of an old bank's store file: the header check, mdbtools' catalogue and the typed
// reading of every user table behind it, then the turning of the tables into the rows of the store and the rule
// checks. Start it on a folder holding a copy of a real old store file (an input that is not a whole number of
// pages is padded to one, so that mutations get past the header check).
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

#include "bank/legacy_import_plan.h"
#include "sheets/access_file.h"

using namespace velloq;
using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype page = bytes.size() > 0x14 && bytes[0x14] == 0 ? 2048 : 4096;
    if (bytes.size() % page != 0) bytes.append(QByteArray(page - bytes.size() % page, '\0'));
    Result<AccessFile> file = AccessFile::open(bytes, u"fuzz.mdb"_s, u"แฟ้มฐานข้อมูล"_s);
    if (!file) {
        if (file.message().isEmpty()) __builtin_trap();
        return 0;
    }
    LegacySource source;
    for (const QString& name : file->tableNames()) {
        Result<AccessTable> table = file->readTable(name);
        if (!table) {
            if (table.message().isEmpty()) __builtin_trap();
            continue;
        }
        for (const QVariantList& row : table->rows)
            if (row.size() != static_cast<qsizetype>(table->columns.size())) __builtin_trap();
        source.tables.push_back(std::move(table).value());
    }
    const LegacyPlan plan = planLegacyImport(source);
    for (const PlannedTable& t : plan.tables)
        for (const QVariantList& row : t.rows)
            if (row.size() != t.fields.size()) __builtin_trap();
    return 0;
}
