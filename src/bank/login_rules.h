#pragma once

#include <QString>

namespace velloq {

// What a password typed at login does.
enum class LoginVerdict {
    Ignored,     // the examinee password while examinee access is closed: nothing happens
    Wrong,       // neither password
    Controller,
    Examinee,    // also when both passwords are the same
};

// Judges the typed password against the stored hashes of the controller and examinee passwords and the
// examinee access switch ("PASS" / "NOPASS").
LoginVerdict judgeLogin(const QString& typed, const QString& accessSwitch, const QString& controllerHash,
                        const QString& examineeHash);

}  // namespace velloq
