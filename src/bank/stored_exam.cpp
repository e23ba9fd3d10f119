#include "bank/stored_exam.h"

#include "bank/bank.h"
#include "store/database.h"
#include "store/record_set.h"
#include "store/schema.h"

namespace velloq {

namespace {
const QString kTable = QStringLiteral("DOMEN");
}

Result<StoredExam> StoredExamRecord::read() const {
    auto rs = m_bank.store().openTable(kTable);
    if (!rs) return rs.status();
    StoredExam exam;
    const RecordSet& d = *rs.value();
    if (d.eof()) return exam;
    for (int i = 0; i < kExamPositions; ++i) {
        const QVariant v = d.field(i);
        if (v.isValid()) exam.items << v.toString();
    }
    exam.hours = d.text(QStringLiteral("TIMEH100"));
    exam.minutes = d.text(QStringLiteral("TIMES100"));
    exam.shuffle = d.field(QStringLiteral("rand11")).toInt();
    exam.subjectCode = d.text(QStringLiteral("Dsubject"));
    return exam;
}

Status StoredExamRecord::write(const StoredExam& exam) {
    if (exam.items.size() > kExamPositions)
        return Status::error(QStringLiteral("ข้อสอบชุดหนึ่งเก็บได้ไม่เกิน %1 ข้อ (เลือกไว้ %2 ข้อ) จึงยังไม่ได้บันทึก")
                                 .arg(kExamPositions)
                                 .arg(exam.items.size()));
    const TableDef* def = findTable(kTable);
    QStringList fields;
    QVariantList values;
    for (int i = 0; i < exam.items.size(); ++i) {
        fields << def->columns[static_cast<size_t>(i)].name;
        values << exam.items[i];
    }
    fields << QStringLiteral("TIMEH100") << QStringLiteral("TIMES100") << QStringLiteral("rand11")
           << QStringLiteral("Dsubject");
    values << exam.hours << exam.minutes << exam.shuffle << exam.subjectCode;
    Database& db = m_bank.store();
    Transaction tx(db);
    if (!tx.status()) return tx.status();
    if (Status s = db.deleteRows(kTable); !s) return s;
    if (Status s = db.insertRow(kTable, fields, values); !s) return s;
    return tx.commit();
}

}  // namespace velloq
