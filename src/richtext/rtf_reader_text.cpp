// RtfReader: text and paragraphs, decoded by the fonts' code pages, and the formats they are shown with.

#include <QTextBlockFormat>
#include <QTextDocument>

#include "richtext/font_family.h"
#include "richtext/rtf_reader.h"

namespace velloq::rtf {

using namespace Qt::StringLiterals;

namespace {

// Makes decoded text fit to be shown: lone surrogates (from damaged \u pairs) become U+FFFD, and characters
// that a document gives a meaning of its own (control characters, paragraph and object markers) are dropped.
void cleanText(QString& text) {
    qsizetype out = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        QChar c = text.at(i);
        const char16_t u = c.unicode();
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            text[out++] = c;
            text[out++] = text.at(++i);
            continue;
        }
        if (c.isSurrogate()) c = QChar(QChar::ReplacementCharacter);
        if ((u < 0x20 && u != u'\t') || u == 0x7F || u == QChar::ParagraphSeparator ||
            u == QChar::ObjectReplacementCharacter || (u >= 0xFDD0 && u <= 0xFDEF)) {
            continue;
        }
        text[out++] = c;
    }
    text.truncate(out);
}

}  // namespace

void RtfReader::textBytes(QByteArrayView bytes) {
    const Destination d = m_groups.last().destination;
    switch (d) {
        case Destination::Text:
        case Destination::FontTable:
            for (const char b : bytes) byte(static_cast<unsigned char>(b));
            break;
        case Destination::ColorTable:
            colorTableText(bytes);
            break;
        case Destination::Picture:
            pictureHex(bytes);
            break;
        case Destination::Skip:
        case Destination::Container:
            break;
    }
}

void RtfReader::byte(unsigned char b) {
    const Group& g = m_groups.last();
    if (g.destination == Destination::FontTable) {
        if (!m_fontEntry) return;
        if (b == ';') {
            commitFont();
        } else if (m_fontName.size() < 256) {
            m_fontName.append(static_cast<char>(b));
        }
        return;
    }
    if (!showsText()) return;
    const int codePage = codePageOf(g.chars.font);
    if (!m_pendingBytes.isEmpty() && codePage != m_pendingBytesCodePage) flushBytes();
    m_pendingBytesCodePage = codePage;
    m_pendingBytes.append(static_cast<char>(b));
}

void RtfReader::flushBytes() {
    if (m_pendingBytes.isEmpty()) return;
    const CodePage& codePage = m_codePages.get(m_pendingBytesCodePage);
    if (!codePage.isKnown()) {
        problem(u"ไม่รู้จักรหัสอักขระ %1 จึงอ่านตามรหัส 1252 แทน"_s.arg(m_pendingBytesCodePage));
    }
    const QString text = codePage.decode(m_pendingBytes);
    m_pendingBytes.clear();
    appendText(text);
}

void RtfReader::appendText(const QString& text) {
    if (showsText() && !text.isEmpty()) emitText(text);
}

void RtfReader::emitText(const QString& text) {
    if (m_textLength + text.size() > kMaxTextLength) {
        problem(u"เอกสารยาวเกินไป ส่วนท้ายถูกตัดออก"_s);
        return;
    }
    realizeParagraph();
    const CharState& state = m_groups.last().chars;
    if (!m_pendingText.isEmpty() && !(state == m_pendingState)) flushText();
    m_pendingState = state;
    m_pendingText += text;
    m_textLength += text.size();
    m_emitted += text.size();
}

void RtfReader::flushText() {
    if (m_pendingText.isEmpty()) return;
    cleanText(m_pendingText);
    if (!m_pendingText.isEmpty()) m_cursor.insertText(m_pendingText, charFormat(m_pendingState));
    m_pendingText.clear();
}

// Shows the paragraph break and the cell tab that wait for the next content. They belong to what came before
// that content, so they do not count as shown by the group that holds it.
void RtfReader::realizeParagraph() {
    const qint64 emitted = m_emitted;
    if (m_paragraphPending) {
        m_paragraphPending = false;
        m_cursor.insertBlock();
    }
    if (m_tabPending) {
        m_tabPending = false;
        emitText(u"\t"_s);
    }
    m_emitted = emitted;
}

// A paragraph ends with the paragraph properties in force at its \par; the next one starts when something is
// shown after it, so that a document ending with \par has no empty last paragraph.
void RtfReader::endParagraph() {
    flushText();
    m_tabPending = false;
    if (m_paragraphPending) realizeParagraph();
    const Group& g = m_groups.last();
    m_cursor.setBlockFormat(blockFormat(g.para));
    m_cursor.setBlockCharFormat(charFormat(g.chars));
    m_paragraphPending = true;
    ++m_emitted;
}

void RtfReader::sectionBreak() {
    if (!m_paragraphPending) endParagraph();
}

// A page break ends the paragraph it stands in, and that paragraph ends its page.
void RtfReader::pageBreak() {
    sectionBreak();
    QTextBlockFormat format = m_cursor.blockFormat();
    format.setPageBreakPolicy(format.pageBreakPolicy() | QTextFormat::PageBreak_AlwaysAfter);
    m_cursor.setBlockFormat(format);
}

const RtfReader::Font* RtfReader::fontOf(int fontNumber) const {
    auto it = m_fonts.find(fontNumber < 0 ? m_defaultFont : fontNumber);
    if (it == m_fonts.end() && fontNumber >= 0) it = m_fonts.find(m_defaultFont);
    return it == m_fonts.end() ? nullptr : &it->second;
}

// Bytes are decoded by their font: its code page, else its character set, else the document's code page.
int RtfReader::codePageOf(int fontNumber) {
    const auto cached = m_fontCodePages.find(fontNumber);
    if (cached != m_fontCodePages.end()) return cached->second;
    int codePage = 0;
    if (const Font* font = fontOf(fontNumber)) {
        if (font->charset == 2) {
            codePage =
                isSymbolFamily(font->name) ? kSymbolCodePage : kPrivateSymbolCodePage;
        } else if (font->codePage > 0 && font->codePage != 1) {
            codePage = font->codePage;
        } else if (font->charset >= 0) {
            codePage = codePageForCharset(font->charset);
        }
    }
    if (codePage == 0) codePage = m_codePage;
    m_fontCodePages[fontNumber] = codePage;
    return codePage;
}

QTextCharFormat RtfReader::charFormat(const CharState& state) {
    if (m_formatValid && state == m_formatState) return m_format;
    QTextCharFormat f;
    if (const Font* font = fontOf(state.font); font != nullptr && !font->name.isEmpty()) {
        if (codePageOf(state.font) == kSymbolCodePage) {
            f.setProperty(SymbolFontProperty, font->name);  // its bytes became Unicode characters
        } else {
            f.setFontFamilies(QStringList{font->name});
        }
    }
    f.setFontPointSize(state.halfPoints / 2.0);
    f.setFontWeight(state.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(state.italic);
    f.setFontUnderline(state.underline);
    f.setFontStrikeOut(state.strike);
    if (state.vertical == 1) f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    if (state.vertical == 2) f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    if (state.foreground > 0 && state.foreground < m_colors.size() && m_colors.at(state.foreground).isValid()) {
        f.setForeground(m_colors.at(state.foreground));
    }
    if (state.background > 0 && state.background < m_colors.size() && m_colors.at(state.background).isValid()) {
        f.setBackground(m_colors.at(state.background));
    }
    m_format = f;
    m_formatState = state;
    m_formatValid = true;
    return f;
}

QTextBlockFormat RtfReader::blockFormat(const ParaState& state) const {
    QTextBlockFormat f;
    switch (state.alignment) {
        case 1:
            f.setAlignment(Qt::AlignHCenter);
            break;
        case 2:
            f.setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
            break;
        case 3:
            f.setAlignment(Qt::AlignJustify);
            break;
        default:
            f.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
            break;
    }
    if (state.leftIndent != 0) f.setLeftMargin(state.leftIndent / kTwipsPerPixel);
    if (state.rightIndent != 0) f.setRightMargin(state.rightIndent / kTwipsPerPixel);
    if (state.firstIndent != 0) f.setTextIndent(state.firstIndent / kTwipsPerPixel);
    if (state.spaceBefore != 0) f.setTopMargin(state.spaceBefore / kTwipsPerPixel);
    if (state.spaceAfter != 0) f.setBottomMargin(state.spaceAfter / kTwipsPerPixel);
    if (state.lineSpacing != 0) {
        if (state.lineMultiple && state.lineSpacing > 0) {
            f.setLineHeight(state.lineSpacing * 100.0 / 240.0, QTextBlockFormat::ProportionalHeight);
        } else if (state.lineSpacing > 0) {
            f.setLineHeight(state.lineSpacing / kTwipsPerPixel, QTextBlockFormat::MinimumHeight);
        } else if (!state.lineMultiple) {
            f.setLineHeight(-state.lineSpacing / kTwipsPerPixel, QTextBlockFormat::FixedHeight);
        }
    }
    if (state.pageBreakBefore) f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    return f;
}

}  // namespace velloq::rtf
