#include "bank/subject.h"

#include "store/database.h"
#include "store/record_set.h"

namespace velloq {

bool Subject::fileMode() const {
    const QString k = kindUpper();
    return k == QLatin1String("O") || k == QLatin1String("T") || k == QLatin1String("S");
}

QString Subject::table() const { return itemTableName(no); }

QString staleItemMessage(const QString& number) {
    return QStringLiteral("ไม่พบข้อ %1 ในคลังข้อสอบ อาจมีผู้อื่นแก้ไขข้อสอบวิชานี้อยู่ กรุณาเปิดหน้าจอใหม่").arg(number);
}

Result<Subject> loadSubject(Database& db, int subjectNo) {
    auto rs = db.openTable(QStringLiteral("book"), {equals(QStringLiteral("code"), subjectNo)});
    if (!rs) return Result<Subject>(rs.status());
    if (rs.value()->eof() || itemTableName(subjectNo).isEmpty())
        return Result<Subject>::error(QStringLiteral("ไม่พบวิชาที่ %1 ในรายชื่อวิชา").arg(subjectNo));
    const RecordSet& b = *rs.value();
    Subject s;
    s.no = subjectNo;
    s.nameCode = b.text(book::name_code);
    s.kind = b.text(book::tag1);
    s.choices = b.text(book::tag3);
    return s;
}

}  // namespace velloq
