// What an import of an old bank replaces, and its report, in Thai.
#include <QStringList>

#include "bank/bank.h"
#include "bank/legacy_import.h"
#include "bank/passwords.h"
#include "store/database.h"
#include "store/schema.h"

namespace velloq {

using namespace Qt::StringLiterals;

// Counts as empty only when all six counts are zero, no exam is stored and both passwords still
// verify as the delivered ones; any one of these makes the bank hold something an import would
// replace.
bool BankHoldings::isEmpty() const {
    return subjects == 0 && items == 0 && levels == 0 && categories == 0 && examinees == 0 && results == 0 &&
           !storedExam && !passwordsChanged;
}

// Lists only the holdings present, joined by ", "; e.g. subjects 2, items 0 and storedExam true
// give "วิชา 2 วิชา, ชุดข้อสอบที่บันทึกไว้", and empty holdings give an empty text.
QString BankHoldings::describe() const {
    QStringList parts;
    if (subjects) parts << u"วิชา %1 วิชา"_s.arg(subjects);
    if (items) parts << u"ข้อสอบ %1 ข้อ"_s.arg(items);
    if (levels) parts << u"ระดับชั้น %1 รายการ"_s.arg(levels);
    if (categories) parts << u"ประเภทของข้อสอบ %1 รายการ"_s.arg(categories);
    if (examinees) parts << u"รายชื่อผู้สอบ %1 คน"_s.arg(examinees);
    if (results) parts << u"ผลสอบ %1 รายการ"_s.arg(results);
    if (storedExam) parts << u"ชุดข้อสอบที่บันทึกไว้"_s;
    if (passwordsChanged) parts << u"รหัสผ่านที่ตั้งไว้"_s;
    return parts.join(u", "_s);
}

// Counts the rows of each bank table: items are summed over all kSubjectCount item tables and
// results over all kLevelCount result tables. The password state is read only after every count
// succeeded.
Result<BankHoldings> bankHoldings(Bank& bank) {
    Database& db = bank.store();
    BankHoldings h;
    bool failed = false;
    // A negative count marks the whole call as failed but adds zero, so the remaining tables are
    // still counted and the error is returned once, after all of them.
    auto rows = [&](const QString& table) {
        const int n = db.countRows(table);
        failed = failed || n < 0;
        return std::max(n, 0);
    };
    h.subjects = rows(u"book"_s);
    for (int n = 1; n <= kSubjectCount; ++n) h.items += rows(itemTableName(n));
    h.levels = rows(u"level1"_s);
    h.categories = rows(u"Osubject"_s);
    h.examinees = rows(u"allstu1"_s);
    for (int k = 0; k < kLevelCount; ++k) h.results += rows(resultTableName(k));
    // Any row in DOMEN counts as a stored exam.
    h.storedExam = rows(u"DOMEN"_s) > 0;
    if (failed) return Status::error(storemsg::engineError(db.lastError()));
    const Passwords passwords(bank);
    // deliveredInForce gives false when the password record cannot be read, so an unreadable
    // record counts as changed passwords.
    h.passwordsChanged =
        !passwords.deliveredInForce(PasswordOwner::Controller) || !passwords.deliveredInForce(PasswordOwner::Examinee);
    return h;
}

QString replaceQuestion(const BankHoldings& holdings) {
    return u"คลังข้อสอบนี้มีข้อมูลอยู่แล้ว: %1\n"
           u"ข้อมูลทั้งหมดนี้จะถูกแทนที่ด้วยคลังข้อสอบเดิมที่นำเข้า "
           u"(โปรแกรมจะสำรองคลังข้อสอบปัจจุบันไว้ในโฟลเดอร์ backups ก่อน)\n"
           u"ต้องการนำเข้าแทนที่หรือไม่"_s.arg(holdings.describe());
}

// Finds the first table whose name matches ignoring case, or null. The pointer points into
// `tables` and is only good while that vector is unchanged.
const LegacyTableCount* LegacyImportReport::count(const QString& table) const {
    for (const LegacyTableCount& c : tables)
        if (c.table.compare(table, Qt::CaseInsensitive) == 0) return &c;
    return nullptr;
}

// Always starts with the title and one "name: read / stored" line per table. The backup line and
// the sections for missing files, undecipherable files, rule breaks and skipped things appear only
// when they have content.
QString LegacyImportReport::text() const {
    QStringList lines;
    lines << u"ผลการนำเข้าคลังข้อสอบเดิม"_s;
    lines << u"ตาราง (อ่าน / นำเข้า ระเบียน):"_s;
    for (const LegacyTableCount& c : tables) lines << u"  %1: %2 / %3"_s.arg(c.table).arg(c.read).arg(c.stored);
    lines << u"คัดลอกแฟ้มเนื้อหาข้อสอบ %1 แฟ้ม"_s.arg(filesCopied);
    if (!backup.isEmpty()) lines << u"สำรองคลังข้อสอบก่อนแทนที่ไว้ที่ %1"_s.arg(backup);
    if (!missing.empty()) {
        lines << u"ข้อสอบที่ไม่พบแฟ้มเนื้อหา %1 แฟ้ม:"_s.arg(missing.size());
        for (const LegacyContentProblem& p : missing)
            lines << u"  วิชาที่ %1 ข้อ %2: ไม่พบแฟ้ม %3"_s.arg(p.subject).arg(p.item, p.file);
    }
    if (!undecipherable.empty()) {
        lines << u"แฟ้มเนื้อหาที่ถอดรหัสด้วยรหัสของโปรแกรมแล้วไม่ได้เอกสาร RTF %1 แฟ้ม:"_s.arg(undecipherable.size());
        for (const LegacyContentProblem& p : undecipherable)
            lines << u"  วิชาที่ %1 ข้อ %2: แฟ้ม %3"_s.arg(p.subject).arg(p.item, p.file);
    }
    if (!ruleBreaks.isEmpty()) {
        lines << u"ระเบียนที่ขัดกับกฎของคลังข้อสอบ %1 รายการ:"_s.arg(ruleBreaks.size());
        for (const QString& r : ruleBreaks) lines << u"  "_s + r;
    }
    if (!skipped.isEmpty()) {
        lines << u"สิ่งที่ไม่ได้นำเข้า:"_s;
        for (const QString& s : skipped) lines << u"  "_s + s;
    }
    // Lines are joined with newlines and one more is added, so the text ends with a line break.
    return lines.join(u'\n') + u'\n';
}

}  // namespace velloq
