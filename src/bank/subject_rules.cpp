#include "bank/subject_rules.h"

#include "store/database.h"
#include "store/record_set.h"
#include "store/schema.h"

namespace velloq {

namespace subjectmsg {
QString codeOutOfRange(const QString& typed) {
    return QStringLiteral(
               "รหัสวิชา (code) ต้องเป็นตัวเลขจำนวนเต็มตั้งแต่ 1 ถึง %1 (พิมพ์ไว้ว่า \"%2\")\n"
               "แถวนี้ยังคงเป็นเหมือนเดิม")
        .arg(QString::number(kSubjectCount), typed);
}
QString codeTaken(int code, const QString& otherSubject) {
    return QStringLiteral(
               "รหัสวิชา (code) %1 มีอยู่แล้ว เป็นของวิชา %2\n"
               "รหัสวิชาใช้เลือกตารางข้อสอบของวิชา จึงซ้ำกันไม่ได้ แถวนี้ยังคงเป็นเหมือนเดิม")
        .arg(QString::number(code), otherSubject);
}
}  // namespace subjectmsg

namespace {
// The subject number in a value: a stored number, or a typed text of digits.
bool subjectNumber(const QVariant& value, int* number) {
    if (!value.isValid()) return false;
    bool ok = false;
    const int n = value.toString().trimmed().toInt(&ok);
    if (!ok || n < 1 || n > kSubjectCount) return false;
    *number = n;
    return true;
}
}  // namespace

QString checkSubjectRow(Database& db, const QVariantList& before, QVariantList& after, bool isNew) {
    int code = 0;
    if (!subjectNumber(after.value(book::code), &code))
        return subjectmsg::codeOutOfRange(after.value(book::code).toString());
    after[book::code] = code;
    int was = 0;
    if (!isNew && subjectNumber(before.value(book::code), &was) && was == code) return QString();  // number kept
    auto others = db.openTable(QStringLiteral("book"), {equals(QStringLiteral("code"), code)});
    if (!others) return others.message();
    if (!others.value()->eof()) return subjectmsg::codeTaken(code, others.value()->text(book::name_code));
    return QString();
}

}  // namespace velloq
