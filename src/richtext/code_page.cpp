/*
 * Converts bytes of an RTF code page into text and maps font charsets to code pages. Pages 1252
 * and 874 and the two symbol pages are decoded byte by byte from tables. Every other number goes
 * through an iconv handle opened to native-endian UTF-16, which the CodePage owns and closes.
 * CodePages builds each CodePage on first request and returns the same object afterwards. The
 * symbol mapping works both ways: bytes without a character become U+F000 plus the byte, and
 * unicodeToSymbol maps those back.
 */
#include "richtext/code_page.h"

#include <iconv.h>

#include <QByteArray>
#include <QtEndian>
#include <array>
#include <cerrno>

#include "platform/thai_code_page.h"

namespace velloq::rtf {

namespace {

constexpr char16_t kReplacement = 0xFFFD;

// Code page 1252, bytes 0x80-0x9F (the rest is Latin-1). Undefined bytes keep their own code point, as Windows does.
constexpr std::array<char16_t, 32> kCp1252High = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                                  0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Only 0x80 to 0x9F go through the table; any other byte is its own code point, so 0xE9 stays
// U+00E9.
char16_t cp1252ToUnicode(unsigned char b) {
    if (b >= 0x80 && b < 0xA0) return kCp1252High[b - 0x80];
    return b;
}

// The Symbol font, bytes 0x20-0xFF; 0 marks a byte without a character.
constexpr std::array<char16_t, 224> kSymbol = {
    // 0x20
    0x0020, 0x0021, 0x2200, 0x0023, 0x2203, 0x0025, 0x0026, 0x220B, 0x0028, 0x0029, 0x2217, 0x002B, 0x002C, 0x2212,
    0x002E, 0x002F,
    // 0x30
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037, 0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D,
    0x003E, 0x003F,
    // 0x40
    0x2245, 0x0391, 0x0392, 0x03A7, 0x0394, 0x0395, 0x03A6, 0x0393, 0x0397, 0x0399, 0x03D1, 0x039A, 0x039B, 0x039C,
    0x039D, 0x039F,
    // 0x50
    0x03A0, 0x0398, 0x03A1, 0x03A3, 0x03A4, 0x03A5, 0x03C2, 0x03A9, 0x039E, 0x03A8, 0x0396, 0x005B, 0x2234, 0x005D,
    0x22A5, 0x005F,
    // 0x60
    0x203E, 0x03B1, 0x03B2, 0x03C7, 0x03B4, 0x03B5, 0x03C6, 0x03B3, 0x03B7, 0x03B9, 0x03D5, 0x03BA, 0x03BB, 0x03BC,
    0x03BD, 0x03BF,
    // 0x70
    0x03C0, 0x03B8, 0x03C1, 0x03C3, 0x03C4, 0x03C5, 0x03D6, 0x03C9, 0x03BE, 0x03C8, 0x03B6, 0x007B, 0x007C, 0x007D,
    0x223C, 0,
    // 0x80, 0x90
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    // 0xA0
    0x20AC, 0x03D2, 0x2032, 0x2264, 0x2044, 0x221E, 0x0192, 0x2663, 0x2666, 0x2665, 0x2660, 0x2194, 0x2190, 0x2191,
    0x2192, 0x2193,
    // 0xB0
    0x00B0, 0x00B1, 0x2033, 0x2265, 0x00D7, 0x221D, 0x2202, 0x2022, 0x00F7, 0x2260, 0x2261, 0x2248, 0x2026, 0x23D0,
    0x23AF, 0x21B5,
    // 0xC0
    0x2135, 0x2111, 0x211C, 0x2118, 0x2297, 0x2295, 0x2205, 0x2229, 0x222A, 0x2283, 0x2287, 0x2284, 0x2282, 0x2286,
    0x2208, 0x2209,
    // 0xD0
    0x2220, 0x2207, 0x00AE, 0x00A9, 0x2122, 0x220F, 0x221A, 0x22C5, 0x00AC, 0x2227, 0x2228, 0x21D4, 0x21D0, 0x21D1,
    0x21D2, 0x21D3,
    // 0xE0
    0x25CA, 0x2329, 0x00AE, 0x00A9, 0x2122, 0x2211, 0x239B, 0x239C, 0x239D, 0x23A1, 0x23A2, 0x23A3, 0x23A7, 0x23A8,
    0x23A9, 0x23AA,
    // 0xF0
    0, 0x232A, 0x222B, 0x2320, 0x23AE, 0x2321, 0x239E, 0x239F, 0x23A0, 0x23A4, 0x23A5, 0x23A6, 0x23AB, 0x23AC, 0x23AD,
    0};

// Names built from the number are written into *storage and the returned pointer points into it,
// so storage must outlive the use of the name: 28595 gives "ISO-8859-5", 1251 gives "CP1251".
const char* iconvName(int codePage, QByteArray* storage) {
    switch (codePage) {
        case 10000:
            return "MACINTOSH";
        case 10001:
            return "SHIFT_JIS";
        case 10002:
            return "BIG5";
        case 10003:
            return "EUC-KR";
        case 10007:
            return "MAC-CYRILLIC";
        case 10008:
            return "GB2312";
        case 10029:
            return "MAC-CENTRALEUROPE";
        case 10079:
            return "MAC-IS";
        case 1361:
            return "JOHAB";
        case 65001:
            return "UTF-8";
        case 20127:
            return "ASCII";
        case 20866:
            return "KOI8-R";
        case 21866:
            return "KOI8-U";
        case 51932:
            return "EUC-JP";
        case 51949:
            return "EUC-KR";
        case 936:
            return "GBK";
        default:
            break;
    }
    if (codePage >= 28591 && codePage <= 28599) {
        *storage = "ISO-8859-" + QByteArray::number(codePage - 28590);
    } else {
        *storage = "CP" + QByteArray::number(codePage);
    }
    return storage->constData();
}

}  // namespace

// Any charset not listed gives 0.
int codePageForCharset(int charset) {
    switch (charset) {
        case 0:
            return 1252;
        case 2:
            return kSymbolCodePage;
        case 77:
            return 10000;
        case 128:
            return 932;
        case 129:
            return 949;
        case 130:
            return 1361;
        case 134:
            return 936;
        case 136:
            return 950;
        case 161:
            return 1253;
        case 162:
            return 1254;
        case 163:
            return 1258;
        case 177:
            return 1255;
        case 178:
            return 1256;
        case 186:
            return 1257;
        case 204:
            return 1251;
        case 222:
            return 874;
        case 238:
            return 1250;
        case 254:
            return 437;
        case 255:
            return 850;
        default:
            return 0;
    }
}

// Bytes below 0x20 and table entries of 0 fall back to U+F000 plus the byte, so 0x80 becomes
// U+F080.
char16_t symbolToUnicode(unsigned char byte) {
    if (byte >= 0x20) {
        const char16_t mapped = kSymbol[byte - 0x20];
        if (mapped != 0) return mapped;
    }
    return static_cast<char16_t>(0xF000 + byte);
}

int unicodeToSymbol(char32_t character) {
    // The private range is checked first, so a character made by that fallback returns its byte:
    // U+F080 gives 0x80.
    if (character >= 0xF000 && character <= 0xF0FF) return static_cast<int>(character - 0xF000);
    // A linear search in which 0 entries never match; for a character listed at two bytes the
    // lower byte wins, and -1 means no byte maps to it.
    for (std::size_t i = 0; i < kSymbol.size(); ++i) {
        if (kSymbol[i] != 0 && kSymbol[i] == character) return static_cast<int>(i + 0x20);
    }
    return -1;
}

CodePage::CodePage(int number) : m_number(number) {
    // These four pages are decoded from tables and need no iconv handle.
    if (number == 874 || number == 1252 || number == kSymbolCodePage || number == kPrivateSymbolCodePage) return;
    QByteArray storage;
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    const char* target = "UTF-16LE";
#else
    const char* target = "UTF-16BE";
#endif
    iconv_t handle = iconv_open(target, iconvName(number, &storage));
    // A page that iconv cannot open is marked unknown and keeps no handle.
    if (handle == reinterpret_cast<iconv_t>(-1)) {
        m_known = false;
        return;
    }
    m_iconv = handle;
}

CodePage::~CodePage() {
    if (m_iconv != nullptr) iconv_close(static_cast<iconv_t>(m_iconv));
}

QString CodePage::decode(QByteArrayView bytes) const {
    if (m_iconv != nullptr) return decodeWithIconv(bytes);
    QString text;
    text.reserve(bytes.size());
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        // Without a handle the page number picks the table for each byte, and any other number is
        // read as 1252.
        switch (m_number) {
            case 874:
                text.append(QChar(cp874ToUnicode(b)));
                break;
            case kSymbolCodePage:
                text.append(QChar(symbolToUnicode(b)));
                break;
            case kPrivateSymbolCodePage:
                text.append(QChar(static_cast<char16_t>(0xF000 + b)));
                break;
            default:
                text.append(QChar(cp1252ToUnicode(b)));
                break;
        }
    }
    return text;
}

QString CodePage::decodeWithIconv(QByteArrayView bytes) const {
    auto handle = static_cast<iconv_t>(m_iconv);
    // Resets any conversion state left on the handle by an earlier decode.
    iconv(handle, nullptr, nullptr, nullptr, nullptr);
    QString text;
    // Four output bytes for each input byte plus slack; if that still fills up, E2BIG makes the
    // loop pass again with the same buffer after keeping what was produced.
    QByteArray out(bytes.size() * 4 + 8, Qt::Uninitialized);
    // A copy is needed because iconv advances a non-const input pointer.
    QByteArray in = bytes.toByteArray();
    char* inPtr = in.data();
    std::size_t inLeft = static_cast<std::size_t>(in.size());
    while (inLeft > 0) {
        char* outPtr = out.data();
        std::size_t outLeft = static_cast<std::size_t>(out.size());
        const std::size_t result = iconv(handle, &inPtr, &inLeft, &outPtr, &outLeft);
        const auto produced = static_cast<qsizetype>(static_cast<std::size_t>(out.size()) - outLeft);
        // Output is appended after every pass, failed ones included, so characters converted
        // before an error are kept.
        text.append(QString::fromUtf16(reinterpret_cast<const char16_t*>(out.constData()), produced / 2));
        // A result other than -1 means all the input was converted.
        if (result != static_cast<std::size_t>(-1)) break;
        if (errno == E2BIG) continue;
        // An invalid or incomplete sequence: one replacement character, then carry on after the byte.
        text.append(QChar(kReplacement));
        ++inPtr;
        --inLeft;
        // Resets the state after skipping the byte; for three bytes where only the middle one is
        // invalid, the text is the first character, U+FFFD, then the third.
        iconv(handle, nullptr, nullptr, nullptr, nullptr);
    }
    return text;
}

const CodePage& CodePages::get(int number) {
    auto it = m_pages.find(number);
    // Each CodePage sits behind a unique_ptr, so the returned reference stays valid as more pages
    // are added; a page that failed to open is cached and reused too.
    if (it == m_pages.end()) it = m_pages.emplace(number, std::make_unique<CodePage>(number)).first;
    return *it->second;
}

}  // namespace velloq::rtf
