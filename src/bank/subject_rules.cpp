/*
 * Checks a subject grid row before it is stored and builds the refusal texts. checkSubjectRow
 * validates the number and writes it back as an int, then checks that a changed number leaves no
 * items behind and is not taken, then checks that a new or changed name code is not taken. It
 * returns the first refusal met, or an empty text.
 */
#include "bank/subject_rules.h"

#include "bank/bank.h"
#include "bank/subjects.h"
#include "store/schema.h"

namespace velloq {

namespace subjectmsg {
QString codeOutOfRange(const QString& typed) {
    return QStringLiteral(
               "เลขที่วิชาต้องเป็นตัวเลขจำนวนเต็มตั้งแต่ 1 ถึง %1 (พิมพ์ไว้ว่า \"%2\")\n"
               "แถวนี้ยังคงเป็นเหมือนเดิม")
        .arg(QString::number(kSubjectCount), typed);
}
QString codeTaken(int code, const QString& otherSubject) {
    return QStringLiteral(
               "เลขที่วิชา %1 มีอยู่แล้ว เป็นของวิชา %2\n"
               "เลขที่วิชาใช้เลือกตารางข้อสอบของวิชา จึงซ้ำกันไม่ได้ แถวนี้ยังคงเป็นเหมือนเดิม")
        .arg(QString::number(code), otherSubject);
}
QString codeHoldsItems(int code, int items) {
    return QStringLiteral(
               "เปลี่ยนเลขที่วิชา %1 ไม่ได้ เพราะวิชานี้มีข้อสอบอยู่แล้ว %2 ข้อ\n"
               "ข้อสอบผูกอยู่กับเลขที่วิชา ถ้าเปลี่ยน ข้อสอบจะไปอยู่กับวิชาอื่นที่ได้เลขที่นี้ แถวนี้ยังคงเป็นเหมือนเดิม")
        .arg(QString::number(code), QString::number(items));
}
QString nameCodeTaken(const QString& nameCode, int otherCode) {
    return QStringLiteral(
               "รหัสวิชา \"%1\" มีอยู่แล้ว เป็นของวิชาเลขที่ %2\n"
               "การเลือกวิชาและการสอบค้นหาวิชาจากรหัสวิชา จึงซ้ำกันไม่ได้ แถวนี้ยังคงเป็นเหมือนเดิม")
        .arg(nameCode, QString::number(otherCode));
}
QString deleteWithItems(const QString& nameCode, int code, int items) {
    return QStringLiteral(
               "วิชา %1 (เลขที่วิชา %2) มีข้อสอบอยู่ %3 ข้อ\n"
               "ถ้าลบวิชานี้ ข้อสอบทั้ง %3 ข้อและแฟ้มเนื้อหาของข้อสอบจะถูกลบไปด้วย และนำกลับคืนไม่ได้\n"
               "ต้องการลบวิชานี้พร้อมข้อสอบทั้งหมดหรือไม่")
        .arg(nameCode, QString::number(code), QString::number(items));
}
QString deleteTitle() { return QStringLiteral("ลบวิชา"); }
}  // namespace subjectmsg

namespace {
// The subject number in a value: a stored number, or a typed text of digits.
bool subjectNumber(const QVariant& value, int* number) {
    if (!value.isValid()) return false;
    bool ok = false;
    // The string form is trimmed and parsed: " 12" gives 12, while "0", "220" and "1.5" are
    // refused; on refusal *number is left as it was.
    const int n = value.toString().trimmed().toInt(&ok);
    if (!ok || n < 1 || n > kSubjectCount) return false;
    *number = n;
    return true;
}
}  // namespace

QString checkSubjectRow(Bank& bank, const QVariantList& before, QVariantList& after, bool isNew) {
    Subjects subjects(bank);
    int code = 0;
    if (!subjectNumber(after.value(book::code), &code))
        return subjectmsg::codeOutOfRange(after.value(book::code).toString());
    // The typed text is replaced by the int so the row is stored with a number.
    after[book::code] = code;
    int was = 0;
    // For a new row, or an old row without a valid number, hadNumber is false, so only the taken
    // check applies.
    const bool hadNumber = !isNew && subjectNumber(before.value(book::code), &was);
    // An unchanged number skips both checks, so an edited row never finds itself as the other
    // owner of its number.
    if (!hadNumber || was != code) {
        if (hadNumber) {
            auto items = subjects.itemsGoingWith(was);
            if (!items) return items.message();
            // The old number still has items that would pass to whatever subject takes it next.
            if (items.value() > 0) return subjectmsg::codeHoldsItems(was, items.value());
        }
        auto other = subjects.byNo(code);
        if (!other) return other.message();
        // Any existing row with the new number refuses the change.
        if (other.value()) return subjectmsg::codeTaken(code, other.value()->nameCode);
    }
    const QString nameCode = after.value(book::name_code).toString();
    const QString wasNameCode = isNew ? QString() : before.value(book::name_code).toString();
    // An empty name code is not checked, nor is a change of case alone such as "math" to "MATH".
    if (!nameCode.isEmpty() && (isNew || nameCode.compare(wasNameCode, Qt::CaseInsensitive) != 0)) {
        auto other = subjects.byNameCode(nameCode);
        if (!other) return other.message();
        if (other.value()) return subjectmsg::nameCodeTaken(nameCode, other.value()->no);
    }
    // An empty text means the row is accepted.
    return QString();
}

}  // namespace velloq
