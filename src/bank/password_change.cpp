/*
 * Carries out a password change: it reads both stored hashes, checks the typed old password (for
 * the examinee, the controller password first), then the new password and its repeat, then hashes
 * and stores the repeat through Passwords. Each refusal returns its screen message before anything
 * is written.
 */
#include "bank/password_change.h"

#include "platform/password_hash.h"

namespace velloq {

namespace passwordmsg {
QString wrongOldPassword() { return QStringLiteral("รหัสผ่านเดิมไม่ถูกต้อง ไม่สามารถเปลี่ยนได้"); }
QString noNewPassword() { return QStringLiteral("รหัสผ่านใหม่ไม่ได้ใส่"); }
QString repeatMismatch() { return QStringLiteral("การยืนยัน Password ใหม่ ไม่ถูกต้อง"); }
QString wrongControllerPassword() { return QStringLiteral("รหัสผ่านผู้ควบคุมไม่ถูกต้อง"); }
QString accepted() { return QStringLiteral("โปรแกรมรับ --รหัสผ่านใหม่-- เรียบร้อยแล้ว"); }
}  // namespace passwordmsg

// Blank-only text counts as missing, so the single space left by cancel is never stored as a
// password.
bool isMissingPassword(const QString& typed) { return typed.trimmed().isEmpty(); }

Status changePassword(Bank& bank, const PasswordChangeRequest& request) {
    Passwords passwords(bank);
    auto record = passwords.read();
    if (!record) return record.status();
    const QString& controllerHash = record.value().controllerHash;
    const QString& examineeHash = record.value().examineeHash;
    const bool forController = request.owner == PasswordOwner::Controller;
    if (forController) {
        if (!verifyPassword(request.oldPassword, controllerHash)) return Status::error(passwordmsg::wrongOldPassword());
    } else {
        // The controller password is checked before the examinee's old one, so when both are wrong
        // the controller message is the one shown.
        if (!verifyPassword(request.controllerPassword, controllerHash))
            return Status::error(passwordmsg::wrongControllerPassword());
        if (!verifyPassword(request.oldPassword, examineeHash)) return Status::error(passwordmsg::wrongOldPassword());
    }
    // Either box blank refuses before the two are compared.
    if (isMissingPassword(request.newPassword) || isMissingPassword(request.repeatedPassword))
        return Status::error(passwordmsg::noNewPassword());
    // Compared exactly as typed, so "abc" and "abc " do not match.
    if (request.newPassword != request.repeatedPassword) return Status::error(passwordmsg::repeatMismatch());
    const QString hash = hashPassword(request.repeatedPassword);
    // An empty hash is a failure; nothing is written and the old hash stays valid.
    if (hash.isEmpty()) return Status::error(QStringLiteral("สร้างรหัสผ่านใหม่ไม่ได้ (หน่วยความจำไม่พอ) รหัสผ่านเดิมยังใช้ได้"));
    return passwords.setHash(request.owner, hash);
}

}  // namespace velloq
