/*
 * Keeps the examinee roster table allstu1: lookups by code, the ordered list for the grid,
 * counting, and wholesale replacement or deletion inside one transaction. textOf and valueOf
 * convert between stored values and texts. checkRosterRow guards the grid so a new or changed code
 * is not another examinee's, using codeTaken. The rostermsg functions build the texts shown to the
 * user.
 */
#include "bank/roster.h"

#include <QStringList>

#include "bank/bank.h"
#include "store/database.h"
#include "store/record_set.h"
#include "store/schema.h"

namespace velloq {

namespace rostermsg {
QString codeTaken(const QString& code) {
    return QStringLiteral(
               "รหัสผู้เข้าสอบ %1 มีอยู่แล้วในรายชื่อ\n"
               "การเข้าสอบค้นหาผู้เข้าสอบจากรหัส จึงซ้ำกันไม่ได้ แถวนี้ยังคงเป็นเหมือนเดิม")
        .arg(code);
}
QString deleteAllQuestion(int count) {
    return QStringLiteral(
               "ต้องการลบรายชื่อผู้เข้าสอบทั้งหมด %1 คนหรือไม่\n"
               "รายชื่อที่ลบแล้วนำกลับคืนไม่ได้")
        .arg(count);
}
QString replaceQuestion(int oldCount, int newCount, const QString& sheet) {
    return QStringLiteral(
               "รายชื่อผู้เข้าสอบเดิม %1 คนจะถูกแทนที่ด้วยรายชื่อจากแผ่นงาน \"%2\" จำนวน %3 คน\n"
               "ต้องการส่งข้อมูลหรือไม่")
        .arg(QString::number(oldCount), sheet, QString::number(newCount));
}
QString nothingToDelete() { return QStringLiteral("ไม่มีรายชื่อผู้เข้าสอบให้ลบ"); }
QString stopped() { return QStringLiteral("หยุดการบันทึกรายชื่อตามที่สั่งแล้ว"); }
}  // namespace rostermsg

namespace {
const QString kTable = QStringLiteral("allstu1");

// Only an invalid value gives a null text. A valid value whose text is null becomes an empty,
// non-null text.
QString textOf(const RecordSet& r, int field) {
    const QVariant v = r.field(field);
    if (!v.isValid()) return QString();
    QString t = v.toString();
    return t.isNull() ? QStringLiteral("") : t;
}

Examinee examineeOf(const RecordSet& r) {
    return Examinee{textOf(r, allstu1::stud_code), textOf(r, allstu1::stud_prename), textOf(r, allstu1::stud_name),
                    textOf(r, allstu1::stud_no1), textOf(r, allstu1::stud_room)};
}

// A null text stores as Null; an empty but non-null text stays an empty string.
QVariant valueOf(const QString& text) { return text.isNull() ? QVariant() : QVariant(text); }
}  // namespace

Result<std::optional<Examinee>> Roster::find(const QString& code) const {
    auto rs = m_bank.store().openTable(kTable, {equals(QStringLiteral("stud_code"), code)});
    if (!rs) return rs.status();
    // No matching record gives an empty optional, not an error; with several matches only the
    // first record is read.
    if (rs.value()->eof()) return std::optional<Examinee>();
    return std::optional<Examinee>(examineeOf(*rs.value()));
}

Result<std::vector<Examinee>> Roster::all() const {
    // Sorted by room, then number, then code, the grid's order.
    auto rs = m_bank.store().openTable(
        kTable, {}, {QStringLiteral("stud_room"), QStringLiteral("stud_no1"), QStringLiteral("stud_code")});
    if (!rs) return rs.status();
    std::vector<Examinee> out;
    for (RecordSet& r = *rs.value(); !r.eof(); r.moveNext()) out.push_back(examineeOf(r));
    return out;
}

Result<int> Roster::count() const {
    const int n = m_bank.store().countRows(kTable);
    // A negative count means the engine failed.
    if (n < 0) return Result<int>::error(storemsg::engineError(m_bank.store().lastError()));
    return n;
}

Result<bool> Roster::codeTaken(const QString& code) const {
    const int n = m_bank.store().countRows(kTable, {equals(QStringLiteral("stud_code"), code)});
    if (n < 0) return Result<bool>::error(storemsg::engineError(m_bank.store().lastError()));
    return n > 0;
}

Status Roster::replaceAll(const std::vector<Examinee>& examinees, const Progress& progress, int* failedAt) {
    if (failedAt) *failedAt = -1;
    Database& db = m_bank.store();
    const QStringList fields{QStringLiteral("stud_code"), QStringLiteral("stud_prename"), QStringLiteral("stud_name"),
                             QStringLiteral("stud_no1"), QStringLiteral("stud_room")};
    Transaction tx(db);
    if (!tx.status()) return tx.status();
    // The old rows are deleted inside the transaction. Every later failure or stop returns before
    // tx.commit, so the delete is never committed on its own.
    if (Status s = db.deleteRows(kTable); !s) return s;
    const qint64 total = static_cast<qint64>(examinees.size());
    for (qint64 i = 0; i < total; ++i) {
        const Examinee& e = examinees[static_cast<size_t>(i)];
        if (Status s =
                db.insertRow(kTable, fields,
                             {valueOf(e.code), valueOf(e.title), valueOf(e.name), valueOf(e.number), valueOf(e.room)});
            !s) {
            if (failedAt) *failedAt = static_cast<int>(i);
            return s;
        }
        // Progress is reported every 256 rows and on the last: with 300 examinees it is called at
        // 256 and 300. A false reply stops the work with the stopped message.
        if (progress && (i % 256 == 255 || i + 1 == total) && !progress(i + 1, total))
            return Status::error(rostermsg::stopped());
    }
    return tx.commit();
}

Status Roster::removeAll() {
    Database& db = m_bank.store();
    Transaction tx(db);
    if (!tx.status()) return tx.status();
    if (Status s = db.deleteRows(kTable); !s) return s;
    return tx.commit();
}

QString checkRosterRow(Bank& bank, const QVariantList& before, const QVariantList& after, bool isNew) {
    const QString code = after.value(allstu1::stud_code).toString();
    // A blank code is not checked at all.
    if (code.trimmed().isEmpty()) return QString();
    // An existing row whose code is unchanged apart from letter case skips the check, so it is not
    // refused as clashing with itself.
    if (!isNew && code.compare(before.value(allstu1::stud_code).toString(), Qt::CaseInsensitive) == 0) return QString();
    auto taken = Roster(bank).codeTaken(code);
    // A failed lookup returns its own message, which also refuses the row.
    if (!taken) return taken.message();
    return taken.value() ? rostermsg::codeTaken(code) : QString();
}

}  // namespace velloq
