#include "bank/password_change.h"

#include "platform/password_hash.h"
#include "store/database.h"
#include "store/record_set.h"
#include "store/schema.h"

namespace velloq {

namespace passwordmsg {
QString wrongOldPassword() { return QStringLiteral("รหัสผ่านเดิมไม่ถูกต้อง ไม่สามารถเปลี่ยนได้"); }
QString noNewPassword() { return QStringLiteral("รหัสผ่านใหม่ไม่ได้ใส่"); }
QString repeatMismatch() { return QStringLiteral("การยืนยัน Password ใหม่ ไม่ถูกต้อง"); }
QString wrongControllerPassword() { return QStringLiteral("รหัสผ่านผู้ควบคุมไม่ถูกต้อง"); }
QString accepted() { return QStringLiteral("โปรแกรมรับ --รหัสผ่านใหม่-- เรียบร้อยแล้ว"); }
}  // namespace passwordmsg

namespace {
Result<std::unique_ptr<RecordSet>> openPasswords(Database& db) {
    auto rs = db.openTable(QStringLiteral("password1"));
    if (rs && rs.value()->eof())
        return Result<std::unique_ptr<RecordSet>>::error(storemsg::engineError(QStringLiteral("ไม่พบข้อมูลรหัสผ่าน")));
    return rs;
}

Status storeField(RecordSet& rs, int field, const QString& value) {
    Status s = rs.edit();
    if (s) s = rs.setField(field, value);
    if (s) s = rs.update();
    if (!s) rs.cancelUpdate();
    return s;
}
}  // namespace

bool isMissingPassword(const QString& typed) { return typed.trimmed().isEmpty(); }

Status changePassword(Database& db, const PasswordChangeRequest& request) {
    auto opened = openPasswords(db);
    if (!opened) return opened.status();
    RecordSet& rs = *opened.value();
    const QString controllerHash = rs.text(password1::controllerPassword);
    const QString examineeHash = rs.text(password1::examineePassword);
    const bool forController = request.owner == PasswordOwner::Controller;
    if (forController) {
        if (!verifyPassword(request.oldPassword, controllerHash)) return Status::error(passwordmsg::wrongOldPassword());
    } else {
        if (!verifyPassword(request.controllerPassword, controllerHash))
            return Status::error(passwordmsg::wrongControllerPassword());
        if (!verifyPassword(request.oldPassword, examineeHash)) return Status::error(passwordmsg::wrongOldPassword());
    }
    if (isMissingPassword(request.newPassword) || isMissingPassword(request.repeatedPassword))
        return Status::error(passwordmsg::noNewPassword());
    if (request.newPassword != request.repeatedPassword) return Status::error(passwordmsg::repeatMismatch());
    const QString hash = hashPassword(request.repeatedPassword);
    if (hash.isEmpty()) return Status::error(QStringLiteral("สร้างรหัสผ่านใหม่ไม่ได้ (หน่วยความจำไม่พอ) รหัสผ่านเดิมยังใช้ได้"));
    return storeField(rs, forController ? password1::controllerPassword : password1::examineePassword, hash);
}

Result<QString> readAccessSwitch(Database& db) {
    auto opened = openPasswords(db);
    if (!opened) return opened.status();
    return opened.value()->text(password1::accessSwitch);
}

Status writeAccessSwitch(Database& db, const QString& value) {
    auto opened = openPasswords(db);
    if (!opened) return opened.status();
    return storeField(*opened.value(), password1::accessSwitch, value);
}

}  // namespace velloq
