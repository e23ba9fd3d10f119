#pragma once

#include <QByteArrayView>
#include <QString>
#include <map>
#include <memory>

#include "platform/thai_code_page.h"

namespace velloq::rtf {

// Pseudo code page of fonts whose bytes are Symbol-font characters (mapped to their Unicode characters).
inline constexpr int kSymbolCodePage = -2;
// Pseudo code page of other symbol fonts (dingbats): byte b becomes the private-use character U+F000 + b.
inline constexpr int kPrivateSymbolCodePage = -3;

// The code page of an RTF font character set (\fcharsetN); 0 when the set names none (the document's applies).
int codePageForCharset(int charset);

// Unicode character of a Symbol-font byte; bytes with no character map to U+F000 + byte.
char16_t symbolToUnicode(unsigned char byte);
// The Symbol-font byte that shows this character, or -1.
int unicodeToSymbol(char32_t character);

// Decodes the bytes of one Windows code page. Code pages 874 and 1252 and the symbol fonts come from built-in
// tables, the others from iconv. Bytes that the code page does not define become U+FFFD.
class CodePage {
  public:
    explicit CodePage(int number);
    ~CodePage();
    CodePage(const CodePage&) = delete;
    CodePage& operator=(const CodePage&) = delete;

    int number() const { return m_number; }
    // False when iconv does not know the code page; decode() then reads the bytes as code page 1252.
    bool isKnown() const { return m_known; }
    QString decode(QByteArrayView bytes) const;

  private:
    QString decodeWithIconv(QByteArrayView bytes) const;

    int m_number;
    bool m_known = true;
    void* m_iconv = nullptr;  // iconv_t, for code pages without a built-in table
};

// Code pages opened on demand and kept for the life of one read.
class CodePages {
  public:
    const CodePage& get(int number);

  private:
    std::map<int, std::unique_ptr<CodePage>> m_pages;
};

}  // namespace velloq::rtf
