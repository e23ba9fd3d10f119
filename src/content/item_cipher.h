#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>

namespace velloq {

// The cipher of the item content files: the RC4 stream cipher, with every byte sum taken through the table Add.
// Enciphering and deciphering are the same operation.
//
// A non-empty key runs the key schedule and starts a fresh key stream from its first byte; an empty key continues
// the key stream where the previous call on this state left it. Each content file is read and written with the
// key, so files can be deciphered in any order.
class ItemCipher {
  public:
    using AddTable = std::array<std::array<std::uint8_t, 256>, 256>;

    // Applies the cipher to the bytes in place. Returns false, and leaves the bytes as they are, when the key is
    // empty and no key stream has been started on this state yet.
    bool apply(QByteArray& bytes, const QString& key);
    bool apply(char* data, qsizetype size, const QString& key);

    bool hasKeyStream() const { return m_add != nullptr; }

    // The bytes of a key text: ASCII as it stands, Thai letters in code page 874, other Latin-1 characters as
    // their Latin-1 byte and anything else as '?'.
    static QByteArray keyBytes(const QString& key);

  private:
    void schedule(const QByteArray& key);

    const AddTable* m_add = nullptr;  // Add[a][b] = (a + b) mod 256, built on first use and shared
    std::array<std::uint8_t, 256> m_p{};
    std::array<std::uint8_t, 256> m_k{};
    std::uint8_t m_i = 0;
    std::uint8_t m_j = 0;
};

// Enciphers or deciphers the bytes in place with a fresh key stream from the key. An empty key leaves the bytes
// unchanged and returns false.
bool itemCipher(QByteArray& bytes, const QString& key);

}  // namespace velloq
