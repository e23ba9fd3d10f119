/*
 * Wraps libsodium's Argon2id string hashing. A process-wide cost, held in two atomics, decides how
 * new hashes are made, while verification reads the cost from the stored string itself. Every cost
 * passes through bounded() before use. libsodium is set up once, lazily; if that fails, hashing
 * returns an empty string and verification returns false.
 */
#include "platform/password_hash.h"

#include <sodium.h>

#include <QByteArray>

#include <algorithm>
#include <atomic>
#include <cstring>

namespace velloq {

namespace {
bool sodiumReady() {
    // A function-local static runs sodium_init once, and C++ makes that first initialisation
    // thread-safe.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// The cost of new hashes for the whole process: the settings set it once at start.
std::atomic<unsigned long long> g_opsLimit{crypto_pwhash_OPSLIMIT_INTERACTIVE};
std::atomic<std::size_t> g_memLimit{crypto_pwhash_MEMLIMIT_INTERACTIVE};
}  // namespace

PasswordHashCost PasswordHashCost::interactive() {
    return {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
}

PasswordHashCost PasswordHashCost::minimum() { return {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN}; }

PasswordHashCost PasswordHashCost::bounded() const {
    const PasswordHashCost d = interactive();
    PasswordHashCost out;
    // Zero means unset and takes the interactive value; anything else is clamped, so an opsLimit
    // of 1 becomes OPSLIMIT_MIN.
    out.opsLimit = opsLimit == 0 ? d.opsLimit
                                 : std::clamp<unsigned long long>(opsLimit, crypto_pwhash_OPSLIMIT_MIN,
                                                                  crypto_pwhash_OPSLIMIT_MAX);
    out.memLimit = memLimit == 0 ? d.memLimit
                                 : std::clamp<std::size_t>(memLimit, crypto_pwhash_MEMLIMIT_MIN,
                                                           crypto_pwhash_MEMLIMIT_MAX);
    return out;
}

void setPasswordHashCost(PasswordHashCost cost) {
    const PasswordHashCost b = cost.bounded();
    g_opsLimit = b.opsLimit;
    g_memLimit = b.memLimit;
}

PasswordHashCost passwordHashCost() { return {g_opsLimit.load(), g_memLimit.load()}; }

QString hashPassword(const QString& password) { return hashPassword(password, passwordHashCost()); }

QString hashPassword(const QString& password, PasswordHashCost cost) {
    if (!sodiumReady()) return QString();
    const PasswordHashCost b = cost.bounded();
    const QByteArray utf8 = password.toUtf8();
    // STRBYTES has room for the longest hash string together with its terminating zero, which
    // fromLatin1 stops at.
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, utf8.constData(), static_cast<unsigned long long>(utf8.size()), b.opsLimit,
                          b.memLimit) != 0) {
        // A failed hash, for example when the memory limit cannot be allocated, gives an empty
        // string.
        return QString();
    }
    return QString::fromLatin1(out);
}

bool verifyPassword(const QString& password, const QString& storedHash) {
    if (!sodiumReady() || storedHash.isEmpty()) return false;
    const QByteArray hash = storedHash.toLatin1();
    // A value of STRBYTES or more cannot be a hash string. Rejecting it also leaves at least one
    // zero byte after the copy, so the buffer stays terminated.
    if (hash.size() >= crypto_pwhash_STRBYTES) return false;
    char buf[crypto_pwhash_STRBYTES] = {};
    std::memcpy(buf, hash.constData(), static_cast<size_t>(hash.size()));
    const QByteArray utf8 = password.toUtf8();
    return crypto_pwhash_str_verify(buf, utf8.constData(), static_cast<unsigned long long>(utf8.size())) == 0;
}

}  // namespace velloq
