#pragma once

#include <QString>

#include <cstddef>

namespace velloq {

// How much work and memory one Argon2id hash costs. A hash string carries the cost it was made with, so a change
// of cost affects only new hashes: every stored hash keeps verifying.
struct PasswordHashCost {
    unsigned long long opsLimit = 0;
    std::size_t memLimit = 0;

    // libsodium's interactive limits: the program's default.
    static PasswordHashCost interactive();
    // The smallest cost libsodium accepts (tests and slow machines).
    static PasswordHashCost minimum();
    // The cost brought into libsodium's allowed range; a zero part takes the interactive value.
    PasswordHashCost bounded() const;
    bool operator==(const PasswordHashCost&) const = default;
};

// The cost of the hashes made from now on (set at start from the settings); interactive until set.
void setPasswordHashCost(PasswordHashCost cost);
PasswordHashCost passwordHashCost();

// Salted Argon2id hashes of passwords (libsodium's string form, which carries its own salt and limits), made with
// the current cost or with the cost given.
QString hashPassword(const QString& password);
QString hashPassword(const QString& password, PasswordHashCost cost);
// True when the password matches the stored hash. A stored value that is not a hash never matches.
bool verifyPassword(const QString& password, const QString& storedHash);

}  // namespace velloq
