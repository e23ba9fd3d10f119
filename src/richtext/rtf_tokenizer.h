#pragma once

#include <QByteArrayView>

namespace velloq::rtf {

// Splits RTF bytes into tokens. Never reads past the input, whatever it holds: control words are cut at 32
// letters, numbers are clamped to 32 bits, and \binN data is cut at the end of the input.
class RtfTokenizer {
  public:
    enum class Kind {
        GroupStart,     // {
        GroupEnd,       // }
        ControlWord,    // \word or \wordN
        ControlSymbol,  // \ followed by one non-letter (other than ')
        Hex,            // \'hh: one byte in `byte`
        Text,           // plain bytes without CR, LF or NUL, in `data`
        Binary,         // the N bytes after \binN, in `data`
        End,
    };

    struct Token {
        Kind kind = Kind::End;
        QByteArrayView word;  // ControlWord: the letters
        bool hasParameter = false;
        int parameter = 0;       // ControlWord: its number (0 when none)
        char symbol = 0;         // ControlSymbol: the character
        unsigned char byte = 0;  // Hex
        QByteArrayView data;     // Text, Binary
        qsizetype offset = 0;    // where the token starts in the input
        qsizetype end = 0;       // just past the token

        bool is(const char* name) const { return kind == Kind::ControlWord && word == name; }
    };

    static constexpr int kMaxWordLength = 32;

    explicit RtfTokenizer(QByteArrayView input) : m_input(input) {}

    Token next();
    qsizetype position() const { return m_pos; }
    bool atEnd() const { return m_pos >= m_input.size(); }

  private:
    Token controlSequence(qsizetype start);

    QByteArrayView m_input;
    qsizetype m_pos = 0;
    qsizetype m_binaryPending = -1;  // length of \bin data that follows, or -1
};

}  // namespace velloq::rtf
