/*
 * Splits RTF input into tokens, one per call of next. It skips CR, LF and NUL between tokens,
 * returns braces and runs of plain text itself, and hands each backslash to controlSequence.
 * controlSequence reads a \'hh byte, a control symbol, or a control word with its optional signed
 * number and its delimiting space. A \bin word with a positive number sets m_binaryPending, and
 * the following call of next returns that many raw bytes as one Binary token before any other
 * scanning. Each token records its start offset and the offset just past it.
 */
#include "richtext/rtf_tokenizer.h"

#include <algorithm>
#include <limits>

namespace velloq::rtf {

namespace {

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

RtfTokenizer::Token RtfTokenizer::next() {
    Token token;
    // Binary data is taken before the skipping below, so CR, LF, NUL and braces inside it stay
    // data. Its length is cut to what is left: \bin10 with 4 bytes remaining gives a 4-byte token.
    if (m_binaryPending >= 0) {
        const qsizetype length = std::min(m_binaryPending, m_input.size() - m_pos);
        m_binaryPending = -1;
        token.kind = Kind::Binary;
        token.offset = m_pos;
        token.data = m_input.sliced(m_pos, length);
        m_pos += length;
        token.end = m_pos;
        return token;
    }
    // CR, LF and NUL carry no meaning between tokens.
    while (m_pos < m_input.size()) {
        const char c = m_input[m_pos];
        if (c != '\r' && c != '\n' && c != '\0') break;
        ++m_pos;
    }
    token.offset = m_pos;
    // At the end of the input the token keeps the kind End and an empty span.
    if (m_pos >= m_input.size()) {
        token.end = m_pos;
        return token;
    }
    const char c = m_input[m_pos];
    if (c == '{' || c == '}') {
        token.kind = c == '{' ? Kind::GroupStart : Kind::GroupEnd;
        token.end = ++m_pos;
        return token;
    }
    if (c == '\\') return controlSequence(m_pos);

    // A text run stops at a backslash, a brace or a byte skipped between tokens, so a CR inside
    // text splits it into two tokens.
    const qsizetype start = m_pos;
    while (m_pos < m_input.size()) {
        const char t = m_input[m_pos];
        if (t == '\\' || t == '{' || t == '}' || t == '\r' || t == '\n' || t == '\0') break;
        ++m_pos;
    }
    token.kind = Kind::Text;
    token.data = m_input.sliced(start, m_pos - start);
    token.end = m_pos;
    return token;
}

RtfTokenizer::Token RtfTokenizer::controlSequence(qsizetype start) {
    Token token;
    token.offset = start;
    m_pos = start + 1;
    if (m_pos >= m_input.size()) {  // a lone backslash at the very end
        token.kind = Kind::ControlSymbol;
        token.symbol = '\\';
        token.end = m_pos;
        return token;
    }
    const char c = m_input[m_pos];
    // Any non-letter after the backslash, a digit or space included, makes a control symbol,
    // except \' followed by at least one hex digit.
    if (!isLetter(c)) {
        ++m_pos;
        if (c == '\'') {
            int value = 0;
            int digits = 0;
            // At most two hex digits are read, and one is enough: \'4g gives the byte 0x04 and
            // leaves 'g' as text. \' with no digit becomes the symbol '\''.
            while (digits < 2 && m_pos < m_input.size()) {
                const int h = hexValue(m_input[m_pos]);
                if (h < 0) break;
                value = value * 16 + h;
                ++digits;
                ++m_pos;
            }
            if (digits > 0) {
                token.kind = Kind::Hex;
                token.byte = static_cast<unsigned char>(value);
                token.end = m_pos;
                return token;
            }
        }
        token.kind = Kind::ControlSymbol;
        token.symbol = c;
        token.end = m_pos;
        return token;
    }

    const qsizetype wordStart = m_pos;
    while (m_pos < m_input.size() && isLetter(m_input[m_pos])) ++m_pos;
    const qsizetype wordLength = m_pos - wordStart;
    token.kind = Kind::ControlWord;
    // An over-long word is kept cut, so that it matches no known word.
    token.word = m_input.sliced(wordStart, std::min<qsizetype>(wordLength, kMaxWordLength + 1));

    bool negative = false;
    // A minus counts only when a digit follows it; otherwise it is left as the start of the next
    // text.
    if (m_pos < m_input.size() && m_input[m_pos] == '-' && m_pos + 1 < m_input.size() && isDigit(m_input[m_pos + 1])) {
        negative = true;
        ++m_pos;
    }
    if (m_pos < m_input.size() && isDigit(m_input[m_pos])) {
        long long value = 0;
        // The value saturates at INT_MAX + 1, so a long run of digits cannot overflow long long.
        // After the sign, the clamp maps it to INT_MAX or INT_MIN: \f99999999999 gives 2147483647,
        // and \f-99999999999 gives -2147483648.
        constexpr long long kLimit = static_cast<long long>(std::numeric_limits<int>::max()) + 1;
        while (m_pos < m_input.size() && isDigit(m_input[m_pos])) {
            value = std::min(value * 10 + (m_input[m_pos] - '0'), kLimit);
            ++m_pos;
        }
        if (negative) value = -value;
        token.hasParameter = true;
        token.parameter = static_cast<int>(
            std::clamp<long long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    }
    if (m_pos < m_input.size() && m_input[m_pos] == ' ') ++m_pos;  // the delimiting space belongs to the word
    token.end = m_pos;
    // A \bin with no number, or with zero or a negative number, starts no binary data.
    if (token.word == "bin" && token.hasParameter && token.parameter > 0) m_binaryPending = token.parameter;
    return token;
}

}  // namespace velloq::rtf
