#include "richtext/rtf_reader.h"

#include <QTextBlockFormat>
#include <QTextDocument>

#include "richtext/rtf_keywords.h"

namespace velloq::rtf {

using namespace Qt::StringLiterals;

namespace {

// A word with no parameter, or any nonzero one, turns the property on; only a parameter of 0 (as
// in \b0) turns it off.
bool onOff(const RtfTokenizer::Token& token) { return !token.hasParameter || token.parameter != 0; }

}  // namespace

RtfReader::RtfReader(QByteArrayView input, QTextDocument* document)
    : m_tokenizer(input), m_input(input), m_document(document), m_cursor(document) {}

ReadReport RtfReader::read() {
    // The level outside every group is never popped, so m_groups.last() always exists.
    m_groups.append(Group{});  // the level outside every group
    while (!m_done) {
        const RtfTokenizer::Token token = m_tokenizer.next();
        if (token.kind == RtfTokenizer::Kind::End) break;
        handleToken(token);
    }
    flushBytes();
    // Only input that opened a group is reported as cut off; text with no braces at all is read
    // without complaint.
    if (!m_done && m_started) problem(u"เอกสารจบไม่สมบูรณ์ (ขาดวงเล็บปิด) แสดงเท่าที่อ่านได้"_s);
    if (m_picture) {
        m_picture.reset();  // a picture cut off by the end of the input is not shown
    }
    flushText();
    // The last block takes the document group's formatting as saved when that group closed, or the
    // innermost group still open when the input ended first.
    if (!m_paragraphPending) {
        const Group& g = m_documentGroup ? *m_documentGroup : m_groups.last();
        m_cursor.setBlockFormat(blockFormat(g.para));
        m_cursor.setBlockCharFormat(charFormat(g.chars));
    }
    return m_report;
}

void RtfReader::problem(const QString& text) {
    // Each distinct message is kept once, however often the problem recurs.
    if (!m_report.problems.contains(text)) m_report.problems.append(text);
}

void RtfReader::handleToken(const RtfTokenizer::Token& token) {
    using Kind = RtfTokenizer::Kind;
    // Inside a group deeper than kMaxDepth, every token is dropped and only braces are counted,
    // until the brace that closes it brings the count back to 0.
    if (m_overflow > 0) {
        if (token.kind == Kind::GroupStart) ++m_overflow;
        if (token.kind == Kind::GroupEnd) --m_overflow;
        return;
    }
    // Fallback skipping comes first, so skipped tokens neither flush bytes nor count toward the
    // group's tokens.
    if (m_fallbackLeft > 0 && consumeFallback(token)) return;
    // Bytes from consecutive text and \'hh tokens are gathered and converted together; any other
    // token ends the run first.
    if (token.kind != Kind::Text && token.kind != Kind::Hex) flushBytes();
    // \* applies only to the control word directly after it; any other token cancels it.
    if (token.kind != Kind::ControlWord && !(token.kind == Kind::ControlSymbol && token.symbol == '*')) {
        m_star = false;
    }
    // Braces are not counted, so a group's count tells startsGroup how many tokens came before the
    // current word.
    if (token.kind != Kind::GroupStart && token.kind != Kind::GroupEnd) ++m_groups.last().tokens;
    switch (token.kind) {
        case Kind::GroupStart:
            startGroup(token.offset);
            break;
        case Kind::GroupEnd:
            endGroup(token.end);
            break;
        case Kind::ControlWord:
            controlWord(token);
            break;
        case Kind::ControlSymbol:
            controlSymbol(token.symbol);
            break;
        case Kind::Hex:
            byte(token.byte);
            break;
        case Kind::Text:
            textBytes(token.data);
            break;
        case Kind::Binary:
            // Binary data is kept only inside the picture being read and within kMaxPictureBytes;
            // elsewhere, or beyond that, it is dropped.
            if (m_groups.last().destination == Destination::Picture && m_picture &&
                m_picture->data.size() + token.data.size() <= kMaxPictureBytes) {
                m_picture->data.append(token.data.toByteArray());
            }
            break;
        case Kind::End:
            break;
    }
}

// After \uN, the fallback characters that stand for the same character are skipped: each byte of text, each
// \'hh and each control word or symbol counts one; a brace ends the skipping.
bool RtfReader::consumeFallback(const RtfTokenizer::Token& token) {
    using Kind = RtfTokenizer::Kind;
    switch (token.kind) {
        case Kind::GroupStart:
        case Kind::GroupEnd:
        case Kind::End:
            // A brace or the end stops the skipping, and the token is then handled as usual.
            m_fallbackLeft = 0;
            return false;
        case Kind::Binary:
            return true;
        case Kind::Text: {
            // A text run may be longer than what is left to skip: for example, with 1 left, "-abc"
            // skips "-" and passes "abc" on as text.
            const qsizetype skipped = std::min<qsizetype>(m_fallbackLeft, token.data.size());
            m_fallbackLeft -= static_cast<int>(skipped);
            if (skipped < token.data.size()) textBytes(token.data.sliced(skipped));
            return true;
        }
        default:
            --m_fallbackLeft;
            return true;
    }
}

void RtfReader::startGroup(qsizetype offset) {
    // The brace that goes too deep puts the reader into overflow with a count of 1 for itself; no
    // group is pushed.
    if (m_groups.size() > kMaxDepth) {
        m_overflow = 1;
        problem(u"เอกสารซ้อนกลุ่มลึกเกิน %1 ชั้น ส่วนที่ลึกเกินถูกข้ามไป"_s.arg(kMaxDepth));
        return;
    }
    m_started = true;
    // A new group starts as a copy of its parent, so formatting and destination are inherited, and
    // anything changed inside it is undone when it is popped.
    Group group = m_groups.last();
    group.capture = Capture::None;
    group.start = offset;
    group.emittedAtStart = m_emitted;
    group.globalChangesAtStart = m_globalChanges;
    group.tokens = 0;
    // Any group nested inside a \pict is skipped, so the picture's sub-groups never add to its
    // data.
    if (group.destination == Destination::Picture) group.destination = Destination::Skip;
    m_groups.append(group);
}

void RtfReader::endGroup(qsizetype end) {
    // Before the document has opened any group, a stray closing brace is ignored.
    if (m_groups.size() <= 1) {
        // A closing brace without an opening one; after the document it ends the reading.
        if (m_started) m_done = true;
        return;
    }
    const Group group = m_groups.last();
    if (group.destination == Destination::FontTable && m_fontEntry) commitFont();
    // m_pictureDepth is the stack size when \pict was read, so this is checked before the group is
    // popped.
    const bool pictureEnds = m_picture && m_pictureDepth == m_groups.size();
    // The outermost real group is kept, because read() takes the final block's formatting from it.
    if (m_groups.size() == 2) m_documentGroup = group;
    m_groups.removeLast();
    // The picture is finished after the pop, and any capture after that, using the copy of the
    // closed group.
    if (pictureEnds) finishPicture();
    if (group.capture != Capture::None) finishCapture(group, end);
    // A \nonshppict group pairs only with a \shppict group beside it.
    if (m_shape.start >= 0 && m_groups.size() < m_shape.depth - 1) m_shape = ShapePicture{};
    if (m_groups.size() == 1) m_done = true;  // the document's group is closed: what follows is not read
}

bool RtfReader::showsText() const {
    const Group& g = m_groups.last();
    // Breaks are made only in text that is shown, and not in hidden text or in any other
    // destination.
    return g.destination == Destination::Text && !g.chars.hidden;
}

void RtfReader::controlSymbol(char symbol) {
    switch (symbol) {
        case '*':
            m_star = true;
            return;
        // Escaped braces and backslashes go through textBytes, so they are converted with the rest
        // of the run's bytes.
        case '\\':
        case '{':
        case '}':
            textBytes(QByteArrayView(&symbol, 1));
            return;
        // \~ is a no-break space (U+00A0) and \_ a non-breaking hyphen (U+2011).
        case '~':
            appendCharacter(0x00A0);
            return;
        case '_':
            appendCharacter(0x2011);
            return;
        default:
            return;  // \- optional hyphen, \: index sub-entry, \| formula character: nothing to show
    }
}

void RtfReader::destinationWord(QByteArrayView word, bool starred) {
    Group& g = m_groups.last();
    if (starred) {
        // An ignorable destination: skipped unless it is one that is read.
        if (word != "shppict" && word != "ud" && word != "fldinst") g.destination = Destination::Skip;
    }
}

// Whether the word being read opens its group (after \* when starred): only such groups are kept with their picture.
bool RtfReader::startsGroup(bool starred) const {
    // The current word has already been counted by handleToken, hence the minus one. With
    // "{\*\shppict", the count is 2 and before is 1, which passes only because the word is
    // starred.
    const int before = m_groups.last().tokens - 1;
    return before == 0 || (starred && before == 1);
}

void RtfReader::controlWord(const RtfTokenizer::Token& token) {
    const bool starred = m_star;
    m_star = false;
    Group& g = m_groups.last();
    // Nothing inside a skipped destination has any effect, and the check is repeated once \* may
    // have set it.
    if (g.destination == Destination::Skip) return;
    if (starred) destinationWord(token.word, true);
    if (g.destination == Destination::Skip) return;
    if (g.destination == Destination::Picture) {
        pictureWord(token.word, token.hasParameter, token.parameter);
        return;
    }
    // Colour components are clamped to 0..255 and kept in m_red, m_green and m_blue; the keyword
    // lookup below still runs for these words.
    if (g.destination == Destination::ColorTable) {
        const int value = std::clamp(token.parameter, 0, 255);
        if (token.word == "red") m_red = value;
        if (token.word == "green") m_green = value;
        if (token.word == "blue") m_blue = value;
    }
    const Keyword* entry = lookupKeyword(token.word);
    if (entry == nullptr) return;
    const int n = token.parameter;
    CharState& c = g.chars;
    ParaState& p = g.para;
    // Pictures, objects and shape groups are honoured only in body text or inside a container,
    // never in a table or skipped destination.
    const bool inBody = g.destination == Destination::Text || g.destination == Destination::Container;
    switch (entry->word) {
        case Word::Ansi:
            m_codePage = 1252;
            // Changes that affect the whole document bump m_globalChanges, which each group
            // records when it starts.
            ++m_globalChanges;
            break;
        case Word::Mac:
            m_codePage = 10000;
            ++m_globalChanges;
            break;
        case Word::Pc:
            m_codePage = 437;
            ++m_globalChanges;
            break;
        case Word::Pca:
            m_codePage = 850;
            ++m_globalChanges;
            break;
        case Word::AnsiCpg:
            // \ansicpg with no positive parameter keeps the current code page.
            if (n > 0) m_codePage = n;
            ++m_globalChanges;
            break;
        case Word::Deff:
            // A new default font clears the per-font code page cache and marks the formats for
            // rebuilding.
            m_defaultFont = n;
            m_fontCodePages.clear();
            m_formatValid = false;
            ++m_globalChanges;
            break;
        case Word::Uc:
            // The fallback count is kept per group, clamped to 0..16, and is restored when the
            // group closes.
            g.unicodeSkip = std::clamp(n, 0, 16);
            break;
        case Word::U: {
            if (!token.hasParameter) break;
            auto value = static_cast<char16_t>(n < 0 ? n + 65536 : std::min(n, 0xFFFF));
            // In a symbol font, U+F020..U+F0FF stands for the font's byte in its low 8 bits, which
            // symbolToUnicode maps to a real character.
            if (value >= 0xF020 && value <= 0xF0FF && codePageOf(c.font) == kSymbolCodePage) {
                value = symbolToUnicode(static_cast<unsigned char>(value - 0xF000));
            }
            if (g.destination == Destination::FontTable) {
                fontNameCharacter(value);
            } else {
                appendCharacter(value);
            }
            // The next unicodeSkip tokens are the fallback for this character and are dropped by
            // consumeFallback.
            m_fallbackLeft = g.unicodeSkip;
            break;
        }
        case Word::FontTable:
            g.destination = Destination::FontTable;
            ++m_globalChanges;
            break;
        case Word::ColorTable:
            g.destination = Destination::ColorTable;
            m_colors.clear();
            m_formatValid = false;
            ++m_globalChanges;
            break;
        case Word::Pict:
            // Only one picture is read at a time, and only in visible body text; any other \pict
            // is skipped whole.
            if (inBody && !c.hidden && !m_picture) {
                // Text before the picture is flushed first, so it lands ahead of the picture in
                // the document.
                flushText();
                g.destination = Destination::Picture;
                if (startsGroup(starred)) g.capture = Capture::Picture;
                m_picture = RtfPicture{};
                m_pictureDepth = static_cast<int>(m_groups.size());
                // Resets the pairing of hex digits, so the picture's data starts on a fresh byte.
                m_hexHigh = -1;
            } else {
                g.destination = Destination::Skip;
            }
            break;
        case Word::Object:
            if (inBody) {
                g.destination = Destination::Container;
                if (startsGroup(starred)) g.capture = Capture::Object;
            }
            break;
        case Word::Result:
        case Word::FieldResult:
        case Word::Ud:
            if (inBody) g.destination = Destination::Text;
            break;
        case Word::ShapePicture:
            if (inBody) {
                g.destination = Destination::Container;
                if (startsGroup(starred)) g.capture = Capture::ShapePicture;
            }
            break;
        case Word::NonShapePicture:
            if (startsGroup(starred)) g.capture = Capture::NonShapePicture;
            // The same picture again, for readers without shapes: skipped when the shape's picture is shown.
            if (m_shape.emitted == m_emitted && m_shape.shown) {
                g.destination = Destination::Skip;
            } else if (inBody) {
                g.destination = Destination::Container;
            }
            break;
        case Word::FieldInstruction:
        case Word::Skip:
            g.destination = Destination::Skip;
            break;
        case Word::Upr:
            if (inBody) g.destination = Destination::Container;
            break;
        case Word::F:
            if (g.destination == Destination::FontTable) {
                if (m_fontEntry) commitFont();
                m_fontEntry = Font{};
                m_fontNumber = n;
                m_fontName.clear();
                m_fontNameText.clear();
            } else {
                c.font = n;
            }
            break;
        case Word::FontCharset:
            if (m_fontEntry) m_fontEntry->charset = n;
            break;
        case Word::CodePage:
            if (m_fontEntry) m_fontEntry->codePage = n;
            break;
        case Word::Plain:
            c = CharState{};
            break;
        case Word::Bold:
            c.bold = onOff(token);
            break;
        case Word::Italic:
            c.italic = onOff(token);
            break;
        case Word::Underline:
            c.underline = onOff(token);
            break;
        case Word::UnderlineNone:
            c.underline = false;
            break;
        case Word::Strike:
            c.strike = onOff(token);
            break;
        case Word::Super:
            c.vertical = 1;
            break;
        case Word::Sub:
            c.vertical = 2;
            break;
        case Word::NoSuperSub:
            c.vertical = 0;
            break;
        case Word::Up:
            c.vertical = (!token.hasParameter || n > 0) ? 1 : 0;
            break;
        case Word::Down:
            c.vertical = (!token.hasParameter || n > 0) ? 2 : 0;
            break;
        case Word::FontSize:
            // Sizes outside 1..3276 half-points fall back to 24, that is, 12 points.
            c.halfPoints = (n > 0 && n <= 3276) ? n : 24;
            break;
        case Word::Foreground:
            // Negative colour indices become 0.
            c.foreground = std::max(n, 0);
            break;
        case Word::Background:
            c.background = std::max(n, 0);
            break;
        case Word::Hidden:
            c.hidden = onOff(token);
            break;
        case Word::Pard:
            p = ParaState{};
            break;
        case Word::AlignLeft:
            p.alignment = 0;
            break;
        case Word::AlignCentre:
            p.alignment = 1;
            break;
        case Word::AlignRight:
            p.alignment = 2;
            break;
        case Word::AlignJustify:
            p.alignment = 3;
            break;
        case Word::LeftIndent:
            // Indents are clamped to ±31680 twips, 22 inches.
            p.leftIndent = std::clamp(n, -31680, 31680);
            break;
        case Word::RightIndent:
            p.rightIndent = std::clamp(n, -31680, 31680);
            break;
        case Word::FirstIndent:
            p.firstIndent = std::clamp(n, -31680, 31680);
            break;
        case Word::SpaceBefore:
            p.spaceBefore = std::clamp(n, 0, 31680);
            break;
        case Word::SpaceAfter:
            p.spaceAfter = std::clamp(n, 0, 31680);
            break;
        case Word::LineSpacing:
            p.lineSpacing = std::clamp(n, -31680, 31680);
            break;
        case Word::LineMultiple:
            p.lineMultiple = onOff(token);
            break;
        case Word::PageBreakBefore:
            p.pageBreakBefore = onOff(token);
            break;
        case Word::Par:
            if (showsText()) endParagraph();
            break;
        case Word::Section:
            if (showsText()) sectionBreak();
            break;
        case Word::PageBreak:
            if (showsText()) pageBreak();
            break;
        case Word::Row:
            if (showsText()) {
                // The tab pending from the row's last \cell is dropped, so a row ends without a
                // trailing tab.
                m_tabPending = false;
                endParagraph();
            }
            break;
        case Word::Line:
            appendCharacter(QChar::LineSeparator);
            break;
        case Word::Tab:
            appendCharacter(u'\t');
            break;
        // Cells are separated by tabs: each \cell leaves a tab pending, and it is made real only
        // when another \cell follows in the same row.
        case Word::Cell:
            if (showsText()) {
                flushText();
                if (m_tabPending) realizeParagraph();  // shows the tab of the cell before
                m_tabPending = true;
                ++m_globalChanges;
            }
            break;
        case Word::Character:
            appendCharacter(entry->character);
            break;
    }
}

}  // namespace velloq::rtf
