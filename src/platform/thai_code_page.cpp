/*
 * Converts between Thai code page 874 and Unicode, byte by byte. cp874ToUnicode maps the Thai
 * block by a fixed offset and the listed high bytes through kHigh. unicodeToCp874 runs the same
 * mapping backwards and checks it against cp874ToUnicode. decodeCp874 and encodeCp874 apply these
 * two mappings to whole texts.
 */
#include "platform/thai_code_page.h"

#include <QList>

#include <array>
#include <utility>

namespace velloq {

namespace {

// Bytes 0x80-0xA0 that stand for characters; the others in that range stand for none.
constexpr std::array<std::pair<unsigned char, char16_t>, 10> kHigh = {{{0x80, 0x20AC},
                                                                      {0x85, 0x2026},
                                                                      {0x91, 0x2018},
                                                                      {0x92, 0x2019},
                                                                      {0x93, 0x201C},
                                                                      {0x94, 0x201D},
                                                                      {0x95, 0x2022},
                                                                      {0x96, 0x2013},
                                                                      {0x97, 0x2014},
                                                                      {0xA0, 0x00A0}}};

constexpr char16_t kReplacement = 0xFFFD;

}  // namespace

char16_t cp874ToUnicode(unsigned char byte) {
    if (byte < 0x80) return byte;
    // ก … ฺ and ฿ … ๛: the Thai block in the order of the code page, with a gap at 0xDB-0xDE.
    if (byte >= 0xA1 && byte <= 0xFB && !(byte >= 0xDB && byte <= 0xDE)) return static_cast<char16_t>(byte + 0x0D60);
    for (const auto& [b, c] : kHigh) {
        if (b == byte) return c;
    }
    return kReplacement;
}

int unicodeToCp874(char32_t character) {
    if (character < 0x80) return static_cast<int>(character);
    // A character in U+0E01 to U+0E5B is shifted back by the same offset. The round trip through
    // cp874ToUnicode turns a character whose byte falls in the gap into -1, because that byte
    // decodes to U+FFFD.
    if (character >= 0x0E01 && character <= 0x0E5B) {
        const int byte = static_cast<int>(character - 0x0D60);
        return cp874ToUnicode(static_cast<unsigned char>(byte)) == character ? byte : -1;
    }
    for (const auto& [b, c] : kHigh) {
        if (c == character) return b;
    }
    return -1;
}

QString decodeCp874(QByteArrayView bytes) {
    // Each byte yields exactly one UTF-16 unit, so the text is sized to the byte count and filled
    // in place.
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char c : bytes) *out++ = QChar(cp874ToUnicode(static_cast<unsigned char>(c)));
    return text;
}

QByteArray encodeCp874(const QString& text) {
    QByteArray out;
    out.reserve(text.size());
    // The text is taken as UCS-4, so a character outside the Basic Multilingual Plane becomes one
    // "?" rather than two.
    for (const char32_t c : text.toUcs4()) {
        const int b = unicodeToCp874(c);
        out.append(b < 0 ? '?' : static_cast<char>(b));
    }
    return out;
}

}  // namespace velloq
