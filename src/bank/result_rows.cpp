#include "bank/result_rows.h"

#include "bank/bank.h"
#include "store/database.h"
#include "store/record_set.h"
#include "store/schema.h"

namespace velloq {

namespace {
Result<QString> tableOf(int levelIndex) {
    const QString table = resultTableName(levelIndex);
    if (table.isEmpty())
        return Result<QString>::error(
            QStringLiteral("ระดับชั้นลำดับที่ %1 ไม่มีตารางเก็บผลสอบ (มีเพียง %2 ระดับ)").arg(levelIndex + 1).arg(kLevelCount));
    return table;
}
}  // namespace

Result<std::vector<ResultRow>> ResultTables::rows(int levelIndex) const {
    auto table = tableOf(levelIndex);
    if (!table) return table.status();
    auto rs = m_bank.store().openTable(table.value());
    if (!rs) return rs.status();
    std::vector<ResultRow> out;
    for (RecordSet& r = *rs.value(); !r.eof(); r.moveNext()) {
        using namespace results;
        out.push_back(ResultRow{r.text(std_code), r.text(std_title), r.text(std_name), r.text(std_no),
                                r.text(std_class), r.text(std_subject), r.text(std_score), r.text(std_full),
                                r.field(tota).toInt(), r.field(std_date).toDate(), r.field(std_time).toTime(),
                                r.text(std_objective)});
    }
    return out;
}

Result<int> ResultTables::count(int levelIndex) const {
    auto table = tableOf(levelIndex);
    if (!table) return table.status();
    const int n = m_bank.store().countRows(table.value());
    if (n < 0) return Result<int>::error(storemsg::engineError(m_bank.store().lastError()));
    return n;
}

Status ResultTables::insert(int levelIndex, const ResultRow& row) {
    auto table = tableOf(levelIndex);
    if (!table) return table.status();
    const QStringList fields{QStringLiteral("std_code"),  QStringLiteral("std_title"), QStringLiteral("std_name"),
                             QStringLiteral("std_no"),    QStringLiteral("std_class"), QStringLiteral("std_subject"),
                             QStringLiteral("std_score"), QStringLiteral("std_full"),  QStringLiteral("tota"),
                             QStringLiteral("std_date"),  QStringLiteral("std_time"),  QStringLiteral("std_objective")};
    return m_bank.store().insertRow(table.value(), fields,
                                    {row.code, row.title, row.name, row.number, row.klass, row.subject, row.score,
                                     row.full, row.attempt, row.date, row.time, row.objective});
}

}  // namespace velloq
