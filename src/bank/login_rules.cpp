/*
 * Judges a login by checking the examinee hash first, so a password matching both counts as the
 * examinee's, and as ignored while access is "NOPASS".
 */
#include "bank/login_rules.h"

#include "platform/password_hash.h"

namespace velloq {

LoginVerdict judgeLogin(const QString& typed, const QString& accessSwitch, const QString& controllerHash,
                        const QString& examineeHash) {
    const bool isExaminee = verifyPassword(typed, examineeHash);
    if (accessSwitch == QLatin1String("NOPASS") && isExaminee) return LoginVerdict::Ignored;
    if (isExaminee) return LoginVerdict::Examinee;
    if (verifyPassword(typed, controllerHash)) return LoginVerdict::Controller;
    return LoginVerdict::Wrong;
}

}  // namespace velloq
