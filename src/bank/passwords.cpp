/*
 * Reads and writes the first record of password1 through the bank's store. Every operation reopens
 * the table, and openPasswords turns an empty table into an engine error, so reads and writes fail
 * alike when the record is missing. Writes run edit, setField and update in turn, calling
 * cancelUpdate after any failure; storeFields changes several fields in one update.
 */
#include "bank/passwords.h"

#include <memory>
#include <utility>
#include <vector>

#include "bank/bank.h"
#include "platform/password_hash.h"
#include "store/database.h"
#include "store/delivered_passwords.h"
#include "store/record_set.h"
#include "store/schema.h"

namespace velloq {

namespace {
// An open failure passes through unchanged; an open table with no rows becomes the "no password
// data" error.
Result<std::unique_ptr<RecordSet>> openPasswords(Database& db) {
    auto rs = db.openTable(QStringLiteral("password1"));
    if (rs && rs.value()->eof())
        return Result<std::unique_ptr<RecordSet>>::error(storemsg::engineError(QStringLiteral("ไม่พบข้อมูลรหัสผ่าน")));
    return rs;
}

// Only a Null field gives a null text; a value whose text is null becomes an empty non-null text,
// so isNull, as analysisFilesSet uses it, means a Null field.
QString textOf(const RecordSet& r, int field) {
    const QVariant v = r.field(field);
    if (!v.isValid()) return QString();
    QString t = v.toString();
    return t.isNull() ? QStringLiteral("") : t;
}
}  // namespace

Result<PasswordRecord> Passwords::read() const {
    auto opened = openPasswords(m_bank.store());
    if (!opened) return opened.status();
    const RecordSet& p = *opened.value();
    // The values follow the member order of PasswordRecord, fields 0 to 5.
    return PasswordRecord{textOf(p, password1::controllerPassword),
                          textOf(p, password1::accessSwitch),
                          textOf(p, password1::keyFile),
                          textOf(p, password1::responseFile),
                          textOf(p, password1::examineePassword),
                          textOf(p, password1::statisticsFile)};
}

Status Passwords::storeField(int field, const QString& value) {
    auto opened = openPasswords(m_bank.store());
    if (!opened) return opened.status();
    RecordSet& rs = *opened.value();
    // Each step runs only after the previous one succeeded; the first failure is returned after
    // cancelUpdate.
    Status s = rs.edit();
    if (s) s = rs.setField(field, value);
    if (s) s = rs.update();
    if (!s) rs.cancelUpdate();
    return s;
}

Status Passwords::setHash(PasswordOwner owner, const QString& hash) {
    return storeField(owner == PasswordOwner::Controller ? password1::controllerPassword : password1::examineePassword,
                      hash);
}

QString deliveredPassword(PasswordOwner owner) {
    return owner == PasswordOwner::Controller ? deliveredControllerPassword() : deliveredExamineePassword();
}

// A record that cannot be read counts as not in force, so false does not always mean the password
// was changed.
bool Passwords::deliveredInForce(PasswordOwner owner) const {
    auto r = read();
    if (!r) return false;
    return verifyPassword(deliveredPassword(owner),
                          owner == PasswordOwner::Controller ? r.value().controllerHash : r.value().examineeHash);
}

Result<QString> Passwords::accessSwitch() const {
    auto r = read();
    if (!r) return r.status();
    return r.value().accessSwitch;
}

Status Passwords::setAccessSwitch(const QString& value) { return storeField(password1::accessSwitch, value); }

namespace {
// All given fields go into one edit and one update; a failing setField skips the rest and the
// update.
Status storeFields(Database& db, const std::vector<std::pair<int, QVariant>>& fields) {
    auto opened = openPasswords(db);
    if (!opened) return opened.status();
    RecordSet& rs = *opened.value();
    Status s = rs.edit();
    for (const auto& [field, value] : fields)
        if (s) s = rs.setField(field, value);
    if (s) s = rs.update();
    if (!s) rs.cancelUpdate();
    return s;
}
}  // namespace

Status Passwords::setAnalysisFiles(const std::optional<QString>& keyFile, const std::optional<QString>& responseFile,
                                   const std::optional<QString>& statisticsFile) {
    std::vector<std::pair<int, QVariant>> fields;
    if (keyFile) fields.emplace_back(password1::keyFile, *keyFile);
    if (responseFile) fields.emplace_back(password1::responseFile, *responseFile);
    if (statisticsFile) fields.emplace_back(password1::statisticsFile, *statisticsFile);
    // With no paths given, nothing is opened, so a missing password record is not reported here.
    if (fields.empty()) return Status::ok();
    return storeFields(m_bank.store(), fields);
}

// Writes Null to the three fields, so they read back as null texts and analysisFilesSet becomes
// false.
Status Passwords::clearAnalysisFiles() {
    return storeFields(m_bank.store(), {{password1::keyFile, QVariant()},
                                        {password1::responseFile, QVariant()},
                                        {password1::statisticsFile, QVariant()}});
}

}  // namespace velloq
