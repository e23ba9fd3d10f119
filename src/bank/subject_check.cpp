/*
 * Scans every item table from 1 to kSubjectCount, counts the rows whose `ans0` is not Null, and
 * for each table with such rows looks up the `book` row with the matching code to build a line.
 */
#include "bank/subject_check.h"

#include "bank/bank.h"
#include "store/database.h"
#include "store/record_set.h"
#include "store/schema.h"

namespace velloq {

Result<QStringList> subjectsWithItems(Bank& bank, const std::function<void(int done, int total)>& progress) {
    Database& db = bank.store();
    auto book = db.openTable(QStringLiteral("book"));
    if (!book) return book.status();
    RecordSet& subjects = *book.value();
    QStringList lines;
    for (int s = 1; s <= kSubjectCount; ++s) {
        const QString table = itemTableName(s);
        // A negative count means the table could not be read; the scan stops at the first such
        // table.
        const int withChoice = db.countRows(table, {notNull(QStringLiteral("ans0"))});
        if (withChoice < 0)
            return Result<QStringList>::error(QStringLiteral("ตรวจสอบรายชื่อวิชาไม่ได้: อ่านตารางข้อสอบ %1 (วิชาที่ %2) ไม่ได้\n%3")
                                                  .arg(table, QString::number(s), db.lastError()));
        if (withChoice > 0) {
            // The same open `book` record set is searched again for each table, with the code
            // derived from the table name.
            subjects.findFirst({equals(QStringLiteral("code"), subjectNoOfTable(table))});
            if (subjects.noMatch())
                lines << QStringLiteral("วิชาที่ %1 (มีข้อสอบในตาราง %2 แต่ไม่มีชื่อวิชาในตารางรายวิชา)")
                             .arg(QString::number(s), table);
            else
                lines << subjects.text(book::name_code) + QStringLiteral("  ") + subjects.text(book::klass);
        }
        // Progress is reported for every table, including those without items.
        if (progress) progress(s, kSubjectCount);
    }
    return lines;
}

}  // namespace velloq
