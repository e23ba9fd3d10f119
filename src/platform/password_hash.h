#pragma once

#include <QString>

namespace velloq {

// Salted Argon2id hashes of passwords (libsodium's string form, which carries its own salt and limits).
QString hashPassword(const QString& password);
// True when the password matches the stored hash. A stored value that is not a hash never matches.
bool verifyPassword(const QString& password, const QString& storedHash);

}  // namespace velloq
