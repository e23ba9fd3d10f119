/*
 * Reads and writes the single `DOMEN` record that holds the saved exam, and checks a typed time
 * limit. read takes the record's first kExamPositions fields as item positions, then the named
 * time, shuffle and subject fields. write fills the table's first columns with the items by
 * position, then deletes every row and inserts the new one inside one transaction.
 */
#include "bank/stored_exam.h"

#include "bank/bank.h"
#include "store/database.h"
#include "store/record_set.h"
#include "store/schema.h"

namespace velloq {

namespace {
const QString kTable = QStringLiteral("DOMEN");
const QString kHours = QStringLiteral("TIMEH100");
const QString kMinutes = QStringLiteral("TIMES100");
const QString kShuffle = QStringLiteral("rand11");
const QString kSubject = QStringLiteral("Dsubject");

// A whole number written in digits only (Thai or Arabic), blanks around it allowed; nullopt for anything else.
std::optional<int> wholeNumber(const QString& text) {
    const QString t = text.trimmed();
    // At most four characters after trimming, which keeps the sum small and rejects long input; "
    // 07 " gives 7.
    if (t.isEmpty() || t.size() > 4) return std::nullopt;
    int n = 0;
    for (QChar c : t) {
        // isDigit accepts any Unicode decimal digit and digitValue gives its value, so Thai digits
        // count; a sign or decimal point is refused.
        if (!c.isDigit()) return std::nullopt;
        n = n * 10 + c.digitValue();
    }
    return n;
}
}  // namespace

Result<ExamTime> checkExamTime(const QString& hours, const QString& minutes) {
    const std::optional<int> h = wholeNumber(hours);
    if (!h || *h > kExamMaxHours)
        return Result<ExamTime>::error(
            QStringLiteral("จำนวนชั่วโมง \"%1\" ใช้ไม่ได้ กรุณาเลือกชั่วโมงจากรายการ 0 ถึง %2").arg(hours).arg(kExamMaxHours));
    const std::optional<int> m = wholeNumber(minutes);
    if (!m || *m > 59)
        return Result<ExamTime>::error(
            QStringLiteral("จำนวนนาที \"%1\" ใช้ไม่ได้ กรุณาใส่นาทีเป็นจำนวนเต็มตั้งแต่ 0 ถึง 59").arg(minutes));
    // "0" and "00" both read as 0, so either spelling of zero hours and zero minutes is refused.
    if (*h == 0 && *m == 0)
        return Result<ExamTime>::error(QStringLiteral("เวลาในการทำข้อสอบเป็น 0 ชั่วโมง 0 นาที กรุณากำหนดเวลาให้มากกว่า 0 นาที"));
    return ExamTime{*h, *m};
}

Result<StoredExam> StoredExamRecord::read() const {
    auto rs = m_bank.store().openTable(kTable);
    if (!rs) return rs.status();
    StoredExam exam;
    const RecordSet& d = *rs.value();
    // With no record the default StoredExam is returned: no items, empty times, no shuffle and no
    // subject code.
    if (d.eof()) return exam;
    for (int i = 0; i < kExamPositions; ++i) {
        const QVariant v = d.field(i);
        // Position fields whose value is not valid are skipped, so the remaining items close up in
        // their original order.
        if (v.isValid()) exam.items << v.toString();
    }
    exam.hours = d.text(kHours);
    exam.minutes = d.text(kMinutes);
    if (const QVariant v = d.field(kShuffle); v.isValid()) exam.shuffle = v.toInt();
    if (const QVariant v = d.field(kSubject); v.isValid()) exam.subjectCode = v.toString();
    return exam;
}

Status StoredExamRecord::write(const StoredExam& exam) {
    if (exam.items.isEmpty())
        return Status::error(QStringLiteral("ยังไม่ได้เลือกข้อสอบเลยสักข้อ จึงไม่มีข้อสอบให้ทำ กรุณาเลือกข้อสอบก่อนบันทึก"));
    if (exam.items.size() > kExamPositions)
        return Status::error(QStringLiteral("ข้อสอบชุดหนึ่งเก็บได้ไม่เกิน %1 ข้อ (เลือกไว้ %2 ข้อ) จึงยังไม่ได้บันทึก")
                                 .arg(kExamPositions)
                                 .arg(exam.items.size()));
    const TableDef* def = findTable(kTable);
    QStringList fields;
    QVariantList values;
    for (int i = 0; i < exam.items.size(); ++i) {
        // Item i goes into column i of the table definition, which assumes the first columns are
        // the item positions.
        fields << def->columns[static_cast<size_t>(i)].name;
        values << exam.items[i];
    }
    fields << kHours << kMinutes << kShuffle << kSubject;
    // An unset shuffle or subject code is written as an empty QVariant.
    values << exam.hours << exam.minutes << (exam.shuffle ? QVariant(*exam.shuffle) : QVariant())
           << (exam.subjectCode ? QVariant(*exam.subjectCode) : QVariant());
    Database& db = m_bank.store();
    Transaction tx(db);
    if (!tx.status()) return tx.status();
    // Any failure returns before commit, so the delete is never committed without the insert.
    if (Status s = db.deleteRows(kTable); !s) return s;
    if (Status s = db.insertRow(kTable, fields, values); !s) return s;
    return tx.commit();
}

}  // namespace velloq
