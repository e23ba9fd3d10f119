#pragma once

#include <QString>

#include "bank/passwords.h"
#include "platform/result.h"

namespace velloq {

class Bank;

// What the user typed on the change-password screen.
struct PasswordChangeRequest {
    PasswordOwner owner = PasswordOwner::Controller;
    QString oldPassword;  // the old password of the owner
    QString newPassword;
    QString repeatedPassword;
    QString controllerPassword;  // asked for when the examinee password is changed
};

// The messages of the change-password screen.
namespace passwordmsg {
QString wrongOldPassword();  // "รหัสผ่านเดิมไม่ถูกต้อง ไม่สามารถเปลี่ยนได้"
QString noNewPassword();     // "รหัสผ่านใหม่ไม่ได้ใส่"
QString repeatMismatch();    // "การยืนยัน Password ใหม่ ไม่ถูกต้อง"
QString wrongControllerPassword();  // "รหัสผ่านผู้ควบคุมไม่ถูกต้อง"
QString accepted();  // "โปรแกรมรับ --รหัสผ่านใหม่-- เรียบร้อยแล้ว"
}  // namespace passwordmsg

// True when a typed new password counts as not given: empty, or only blanks (the screen's cancel leaves a single
// space in each box).
bool isMissingPassword(const QString& typed);

// Checks the request against the stored hashes, in the screen's order, and on success stores the new password as a
// new hash in the first password1 record (controller field 0, examinee field 4). Returns the refusal message, or
// ok; nothing is stored unless every check passes.
Status changePassword(Bank& bank, const PasswordChangeRequest& request);

}  // namespace velloq
