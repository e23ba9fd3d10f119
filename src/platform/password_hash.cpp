#include "platform/password_hash.h"

#include <sodium.h>

#include <QByteArray>

#include <cstring>

namespace velloq {

namespace {
bool sodiumReady() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}
}  // namespace

QString hashPassword(const QString& password) {
    if (!sodiumReady()) return QString();
    const QByteArray utf8 = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, utf8.constData(), static_cast<unsigned long long>(utf8.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0) {
        return QString();
    }
    return QString::fromLatin1(out);
}

bool verifyPassword(const QString& password, const QString& storedHash) {
    if (!sodiumReady() || storedHash.isEmpty()) return false;
    const QByteArray hash = storedHash.toLatin1();
    if (hash.size() >= crypto_pwhash_STRBYTES) return false;
    char buf[crypto_pwhash_STRBYTES] = {};
    std::memcpy(buf, hash.constData(), static_cast<size_t>(hash.size()));
    const QByteArray utf8 = password.toUtf8();
    return crypto_pwhash_str_verify(buf, utf8.constData(), static_cast<unsigned long long>(utf8.size())) == 0;
}

}  // namespace velloq
