/*
 * Reads the bank's level1 table through its store for the level names, the rooms and the next
 * record number, and maps a class text to its index among the level names; the static_assert keeps
 * ClassLevels::kCount equal to kLevelCount, so each level name has its own result table.
 */
#include "bank/levels.h"

#include "bank/bank.h"
#include "store/database.h"
#include "store/record_set.h"
#include "store/schema.h"

namespace velloq {

static_assert(ClassLevels::kCount == kLevelCount);

Result<QStringList> ClassLevels::levelNames() const {
    auto rs = m_bank.store().openDistinct(QStringLiteral("level1"), QStringLiteral("class"));
    if (!rs) return rs.status();
    QStringList out;
    // Stops after kLevelCount names even when there are more distinct classes.
    for (RecordSet& d = *rs.value(); !d.eof() && out.size() < kLevelCount; d.moveNext()) out << d.text(0);
    return out;
}

Result<QStringList> ClassLevels::rooms() const {
    auto rs = m_bank.store().openTable(QStringLiteral("level1"));
    if (!rs) return rs.status();
    QStringList out;
    for (RecordSet& l = *rs.value(); !l.eof(); l.moveNext())
        if (l.field(level1::subclass).isValid()) out << l.text(level1::subclass);
    return out;
}

Result<int> ClassLevels::nextRecordNumber() const {
    auto rs = m_bank.store().openTable(QStringLiteral("level1"));
    if (!rs) return rs.status();
    int highest = 0;
    for (RecordSet& l = *rs.value(); !l.eof(); l.moveNext())
        highest = std::max(highest, l.field(level1::id_no).toInt());
    return highest + 1;
}

int levelIndexFor(const QString& studentClass, const QStringList& levelNames, int current) {
    if (studentClass.isEmpty()) return current;
    int index = current;
    for (int k = 0; k < levelNames.size() && k < kLevelCount; ++k)
        if (!levelNames[k].isEmpty() && levelNames[k] == studentClass) index = k;
    return index;
}

}  // namespace velloq
