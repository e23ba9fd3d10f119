/*
 * Gives a Subject its derived properties, builds the messages for items changed by another
 * station, finds a shown item again by row identity and number, and loads a subject by number
 * through Subjects.
 */
#include "bank/subject.h"

#include "bank/subjects.h"
#include "store/record_set.h"

namespace velloq {

bool Subject::fileMode() const {
    const QString k = kindUpper();
    // The kind is compared after trimming and upper-casing, so " o" counts as "O".
    return k == QLatin1String("O") || k == QLatin1String("T") || k == QLatin1String("S");
}

QString Subject::table() const { return itemTableName(no); }

QString staleItemMessage(const QString& number) {
    return QStringLiteral("ไม่พบข้อ %1 ในคลังข้อสอบ อาจมีผู้อื่นแก้ไขข้อสอบวิชานี้อยู่ กรุณาเปิดหน้าจอใหม่").arg(number);
}

QString itemDeletedElsewhereMessage(const QString& number) {
    return QStringLiteral("ข้อ %1 ถูกลบออกจากคลังข้อสอบจากเครื่องอื่นแล้ว จึงยังไม่ได้บันทึกการเปลี่ยนแปลงนี้\n"
                          "กรุณาเปิดหน้าจอใหม่")
        .arg(number);
}

QString itemRenumberedElsewhereMessage(const QString& number, const QString& now) {
    return QStringLiteral("ข้อ %1 ถูกเปลี่ยนหมายเลขเป็นข้อ %2 จากเครื่องอื่นแล้ว จึงยังไม่ได้บันทึกการเปลี่ยนแปลงนี้\n"
                          "กรุณาเปิดหน้าจอใหม่")
        .arg(number, now);
}

Status locateShownItem(RecordSet& items, qint64 id, const QString& number) {
    // The row identity is checked first, then the number, so a deleted item and a renumbered one
    // each get their own message.
    if (!items.moveToRowId(id)) return Status::error(itemDeletedElsewhereMessage(number));
    const QString now = items.text(item::no1);
    if (now != number) return Status::error(itemRenumberedElsewhereMessage(number, now));
    return Status::ok();
}

Result<Subject> loadSubject(Bank& bank, int subjectNo) {
    auto entry = Subjects(bank).byNo(subjectNo);
    if (!entry) return Result<Subject>(entry.status());
    // A book row whose number selects no item table is refused like a missing row.
    if (!entry.value() || itemTableName(subjectNo).isEmpty())
        return Result<Subject>::error(QStringLiteral("ไม่พบวิชาที่ %1 ในรายชื่อวิชา").arg(subjectNo));
    return entry.value()->subject();
}

}  // namespace velloq
