/*
 * Implements the item cipher. schedule turns the key bytes into the permutation m_p, and apply
 * draws the key stream from it and XORs that stream into the data. The object keeps i and j
 * between calls. The shared Add table supplies every byte sum, and a set m_add also marks that a
 * key stream has been started.
 */
#include "content/item_cipher.h"

#include <utility>

namespace velloq {

namespace {

const ItemCipher::AddTable& addTable() {
    // Built once, on first use, and shared by every cipher state; it holds 256 by 256 bytes.
    static const ItemCipher::AddTable table = [] {
        ItemCipher::AddTable t{};
        for (int a = 0; a < 256; ++a) {
            for (int b = 0; b < 256; ++b) t[a][b] = static_cast<std::uint8_t>((a + b) & 0xFF);
        }
        return t;
    }();
    return table;
}

}  // namespace

QByteArray ItemCipher::keyBytes(const QString& key) {
    QByteArray out;
    out.reserve(key.size());
    for (const QChar ch : key) {
        const char16_t u = ch.unicode();
        if (u < 0x80) {
            out.append(static_cast<char>(u));
        } else if (u >= 0x0E01 && u <= 0x0E5B) {
            // U+0E01 becomes 0xA1 and U+0E5B becomes 0xFB.
            out.append(static_cast<char>(u - 0x0E00 + 0xA0));  // Thai block of code page 874
        } else if (u < 0x100) {
            out.append(static_cast<char>(u));
        } else {
            out.append('?');
        }
    }
    return out;
}

void ItemCipher::schedule(const QByteArray& key) {
    if (!m_add) m_add = &addTable();
    const AddTable& add = *m_add;
    for (int n = 0; n < 256; ++n) m_p[n] = static_cast<std::uint8_t>(n);
    const qsizetype length = key.size();
    for (qsizetype c = 0; c < length; ++c) {
        const auto v = static_cast<std::uint8_t>(key[c]);
        // The key repeats across the 256 entries: a three-byte key "abc" fills a, b, c, a, b, c
        // and so on. A key longer than 256 bytes uses only its first 256.
        for (qsizetype m = c; m <= 255; m += length) m_k[m] = v;
    }
    std::uint8_t j = 0;
    for (int i = 0; i < 256; ++i) {
        j = add[add[j][m_p[i]]][m_k[i]];
        std::swap(m_p[i], m_p[j]);
    }
    m_i = 0;
    m_j = 0;
}

bool ItemCipher::apply(char* data, qsizetype size, const QString& key) {
    if (!key.isEmpty()) {
        schedule(keyBytes(key));
    } else if (!m_add) {
        return false;
    }
    const AddTable& add = *m_add;
    std::uint8_t i = m_i;
    std::uint8_t j = m_j;
    for (qsizetype n = 0; n < size; ++n) {
        // add[i][1] steps i by one, wrapping from 255 to 0.
        i = add[i][1];
        j = add[j][m_p[i]];
        std::swap(m_p[i], m_p[j]);
        const std::uint8_t t = add[m_p[i]][m_p[j]];
        data[n] = static_cast<char>(static_cast<std::uint8_t>(data[n]) ^ m_p[t]);
    }
    m_i = i;
    m_j = j;
    return true;
}

bool ItemCipher::apply(QByteArray& bytes, const QString& key) {
    if (key.isEmpty() && !m_add) return false;
    return apply(bytes.data(), bytes.size(), key);
}

bool itemCipher(QByteArray& bytes, const QString& key) {
    if (key.isEmpty()) return false;
    ItemCipher cipher;
    // A new state for each call restarts the stream at the key's first byte, so no buffer depends
    // on another.
    return cipher.apply(bytes, key);
}

}  // namespace velloq
