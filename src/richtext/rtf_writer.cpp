/*
 * Turns a range of a QTextDocument into RTF bytes. write walks the blocks and fragments of the
 * range and appends control words, escaped text and picture groups to m_body. While it does so,
 * resolve and colorIndex collect fonts and colours into lists. header then builds the font and
 * colour tables from those lists, so it can only run after the body is complete. word and raw
 * share m_needsDelimiter, which decides whether a space must separate a control word from what
 * follows it. runFormat compares each run with the last one written (m_current), so only changed
 * character properties are emitted.
 */
#include "richtext/rtf_writer.h"

#include <QPixmap>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>
#include <cmath>

#include "richtext/code_page.h"
#include "richtext/font_family.h"
#include "richtext/rtf_picture.h"

namespace velloq::rtf {

using namespace Qt::StringLiterals;

namespace {

// Rounds to the nearest whole twip, so a margin below half a twip becomes 0 and paragraphStart
// leaves it out.
long long twips(double pixels) { return std::llround(pixels * kTwipsPerPixel); }

// Tolerance for comparing a picture's current size with the size stored when it was read, so float
// noise does not force re-encoding.
bool sameLength(double a, double b) { return std::fabs(a - b) < 0.01; }

const char* hexDigits = "0123456789abcdef";

// Control characters, object and table markers and broken surrogates show nothing and are not written.
bool isWritable(char32_t c) {
    // Tab and the two separators are kept because text() turns them into \tab and \line.
    if (c == u'\t' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator) return true;
    return !(c < 0x20 || c == 0x7F || c == QChar::ObjectReplacementCharacter || (c >= 0xFDD0 && c <= 0xFDEF) ||
             (c >= 0xD800 && c <= 0xDFFF));
}

// True when the text has at least one character text() would write; a valid surrogate pair counts
// even though isWritable rejects each half on its own.
bool hasWritable(QStringView text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) return true;
        if (isWritable(c.unicode())) return true;
    }
    return false;
}

}  // namespace

// Keeps a reference to the document, so the document must outlive the writer; the default font
// fills in every property a character format leaves unset.
RtfWriter::RtfWriter(const QTextDocument& document) : m_document(document), m_defaultFont(document.defaultFont()) {}

// Marks that a delimiter may be needed, so the next raw() character can be kept from merging into
// the control word's name.
void RtfWriter::word(const char* name) {
    m_body += '\\';
    m_body += name;
    m_needsDelimiter = true;
}

// m_needsDelimiter stays set after the digits: in "\fs24" followed by "5", a space is needed or
// the parameter would read as 245.
void RtfWriter::word(const char* name, long long parameter) {
    word(name);
    m_body += QByteArray::number(parameter);
}

void RtfWriter::raw(char c) {
    // A space ends the control word before when the character could be read as part of it.
    const bool ambiguous =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '-';
    // Example: after \b, writing "old" gives "\b old"; without the space a reader would see the
    // control word \bold. A literal space also needs this, because one space after a control word
    // is eaten as its delimiter.
    if (m_needsDelimiter && ambiguous) m_body += ' ';
    m_needsDelimiter = false;
    // Backslash and braces are RTF syntax, so they are escaped to be read as text.
    if (c == '\\' || c == '{' || c == '}') m_body += '\\';
    m_body += c;
}

// A family as the font table can hold it: no ';', control characters or surrogates, at most 128 characters.
// Two families that would be written alike are one font.
QString RtfWriter::writtenFamily(const QString& family) const {
    QString name;
    for (const QChar c : family) {
        if (c == u';' || c.unicode() < 0x20 || c.unicode() == 0x7F || c.isSurrogate()) continue;
        name += c;
    }
    // Trimmed again after the 128-character cut, since the cut can leave trailing spaces.
    name = name.trimmed().left(128).trimmed();
    // The recursion ends after one step: on the second call the family equals the default, so an
    // empty result falls through to the fixed name.
    if (name.isEmpty() && family != m_defaultFont.family()) return writtenFamily(m_defaultFont.family());
    return name.isEmpty() ? u"Tahoma"_s : name;
}

// Indices follow first use: the first family seen is \f0, which \deff0 in the header names as the
// default.
int RtfWriter::fontIndex(const QString& family) {
    qsizetype i = m_fonts.indexOf(family);
    if (i < 0) {
        m_fonts.append(family);
        i = m_fonts.size() - 1;
    }
    return static_cast<int>(i);
}

int RtfWriter::colorIndex(QRgb color) {
    // Alpha is dropped, so a half-transparent red and an opaque red share one colour-table entry.
    color = qRgb(qRed(color), qGreen(color), qBlue(color));
    qsizetype i = m_colors.indexOf(color);
    if (i < 0) {
        m_colors.append(color);
        i = m_colors.size() - 1;
    }
    return static_cast<int>(i) + 1;  // entry 0 is the automatic colour
}

RtfWriter::RunFormat RtfWriter::resolve(const QTextCharFormat& format) {
    RunFormat r;
    QString family = fontFamily(format);
    if (family.isEmpty()) family = m_defaultFont.family();
    family = writtenFamily(family);
    r.font = fontIndex(family);
    r.symbol = isSymbolFamily(family);
    double points = 0;
    if (format.hasProperty(QTextFormat::FontPointSize)) {
        points = format.fontPointSize();
    } else if (format.hasProperty(QTextFormat::FontPixelSize)) {
        // A pixel size is taken at 96 per inch: 16 px gives 12 pt.
        points = format.intProperty(QTextFormat::FontPixelSize) * 0.75;
    } else {
        points = m_defaultFont.pointSizeF() > 0 ? m_defaultFont.pointSizeF() : m_defaultFont.pixelSize() * 0.75;
    }
    // Also catches NaN, since !(NaN > 0) is true.
    if (!(points > 0)) points = 12;
    // Half-points, clamped to 1..3276: 10.5 pt gives 21, and 12 pt gives 24.
    r.halfPoints = static_cast<int>(std::clamp<long long>(std::llround(points * 2), 1, 3276));
    // Weights from DemiBold upward count as bold, because RTF here has only on/off bold.
    r.bold = format.hasProperty(QTextFormat::FontWeight) ? format.fontWeight() >= QFont::DemiBold
                                                         : m_defaultFont.weight() >= QFont::DemiBold;
    r.italic = format.hasProperty(QTextFormat::FontItalic) ? format.fontItalic() : m_defaultFont.italic();
    // Either underline property counts as set, because fontUnderline() reads the underline style
    // when there is one.
    r.underline =
        (format.hasProperty(QTextFormat::FontUnderline) || format.hasProperty(QTextFormat::TextUnderlineStyle))
            ? format.fontUnderline()
            : m_defaultFont.underline();
    r.strike = format.hasProperty(QTextFormat::FontStrikeOut) ? format.fontStrikeOut() : m_defaultFont.strikeOut();
    // vertical is 1 for superscript, 2 for subscript and 0 otherwise; runFormat maps these to
    // \super, \sub and \nosupersub.
    switch (format.verticalAlignment()) {
        case QTextCharFormat::AlignSuperScript:
            r.vertical = 1;
            break;
        case QTextCharFormat::AlignSubScript:
            r.vertical = 2;
            break;
        default:
            r.vertical = 0;
            break;
    }
    // A NoBrush foreground or background keeps index 0, the automatic colour, and adds nothing to
    // the table.
    if (format.hasProperty(QTextFormat::ForegroundBrush) && format.foreground().style() != Qt::NoBrush) {
        r.foreground = colorIndex(format.foreground().color().rgb());
    }
    if (format.hasProperty(QTextFormat::BackgroundBrush) && format.background().style() != Qt::NoBrush) {
        r.background = colorIndex(format.background().color().rgb());
    }
    return r;
}

// \pard resets paragraph properties to their defaults, so only values that differ from them
// (non-zero margins, non-left alignment) need writing.
void RtfWriter::paragraphStart(const QTextBlockFormat& format) {
    word("pard");
    const Qt::Alignment align = format.alignment() & Qt::AlignHorizontal_Mask;
    // Tests run from centre to justify to right; left alignment writes nothing, and the first
    // match wins.
    if (align & Qt::AlignHCenter) {
        word("qc");
    } else if (align & Qt::AlignJustify) {
        word("qj");
    } else if (align & Qt::AlignRight) {
        word("qr");
    }
    if (format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) word("pagebb");
    if (const long long v = twips(format.leftMargin()); v != 0) word("li", v);
    if (const long long v = twips(format.rightMargin()); v != 0) word("ri", v);
    if (const long long v = twips(format.textIndent()); v != 0) word("fi", v);
    if (const long long v = twips(format.topMargin()); v != 0) word("sb", v);
    if (const long long v = twips(format.bottomMargin()); v != 0) word("sa", v);
    const double height = format.lineHeight();
    switch (format.lineHeightType()) {
        case QTextBlockFormat::ProportionalHeight:
            // A proportional height is a percentage and \slmult1 counts in 240ths of a line: 150
            // gives \sl360, and 100 gives 240, which is single spacing and is left out.
            if (const long long v = std::llround(height * 2.4); v > 0 && v != 240) {
                word("sl", v);
                word("slmult", 1);
            }
            break;
        case QTextBlockFormat::FixedHeight:
            if (const long long v = twips(height); v > 0) {
                // A negative \sl makes the height exact, where a positive one (the MinimumHeight
                // case below) is only a minimum.
                word("sl", -v);
                word("slmult", 0);
            }
            break;
        case QTextBlockFormat::MinimumHeight:
            if (const long long v = twips(height); v > 0) {
                word("sl", v);
                word("slmult", 0);
            }
            break;
        default:
            break;
    }
}

void RtfWriter::runFormat(const RunFormat& f) {
    // With no run written yet, everything that differs from the reader's defaults is written; font
    // and size are always written because their defaults are not known here.
    const bool all = !m_current.has_value();
    const RunFormat old = m_current.value_or(RunFormat{});
    if (all || f.font != old.font) word("f", f.font);
    if (all || f.halfPoints != old.halfPoints) word("fs", f.halfPoints);
    if ((all && f.bold) || (!all && f.bold != old.bold)) f.bold ? word("b") : word("b", 0);
    if ((all && f.italic) || (!all && f.italic != old.italic)) f.italic ? word("i") : word("i", 0);
    if ((all && f.underline) || (!all && f.underline != old.underline)) f.underline ? word("ul") : word("ulnone");
    if ((all && f.strike) || (!all && f.strike != old.strike)) f.strike ? word("strike") : word("strike", 0);
    if ((all && f.vertical != 0) || (!all && f.vertical != old.vertical)) {
        word(f.vertical == 1 ? "super" : (f.vertical == 2 ? "sub" : "nosupersub"));
    }
    if ((all && f.foreground != 0) || (!all && f.foreground != old.foreground)) word("cf", f.foreground);
    if ((all && f.background != 0) || (!all && f.background != old.background)) word("highlight", f.background);
    // m_current is carried across paragraphs, so a paragraph that repeats the previous run's
    // format writes no character words at all.
    m_current = f;
}

// Characters outside 7-bit ASCII are written as \uN followed by one fallback for older readers: the byte of the
// font (code page 874, or the Symbol font's byte), else '?'. In a symbol font, ASCII that the font shows as
// another character is written the same way.
void RtfWriter::text(QStringView text, bool symbolFont) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text.at(i).unicode();
        // A valid pair is joined into one code point; a lone surrogate stays as it is and
        // isWritable drops it.
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            ++i;
        }
        if (c == u'\t') {
            word("tab");
            continue;
        }
        if (c == QChar::LineSeparator || c == QChar::ParagraphSeparator) {
            word("line");
            continue;
        }
        if (!isWritable(c)) continue;
        // A symbol font's private-use characters are its bytes: they are read back as the characters they show.
        if (symbolFont && c >= 0xF020 && c <= 0xF0FF) c = symbolToUnicode(static_cast<unsigned char>(c - 0xF000));
        if (c < 0x80 && (!symbolFont || symbolToUnicode(static_cast<unsigned char>(c)) == c)) {
            raw(static_cast<char>(c));
            continue;
        }
        int fallback = symbolFont ? unicodeToSymbol(c) : unicodeToCp874(c);
        // A missing byte (negative) or a control byte cannot serve as fallback, so '?' is written
        // instead.
        if (fallback < 0x20) fallback = -1;
        if (c > 0xFFFF) {
            const QChar pair[2] = {QChar::highSurrogate(c), QChar::lowSurrogate(c)};
            for (const QChar half : pair) {
                word("u", static_cast<long long>(half.unicode()) - 65536);
                raw('?');
            }
            continue;
        }
        word("u", c > 0x7FFF ? static_cast<long long>(c) - 65536 : static_cast<long long>(c));
        if (fallback < 0) {
            raw('?');
        } else {
            // The \'hh form has a fixed length, so nothing after it can merge into it and no
            // delimiter is needed.
            m_body += "\\'";
            m_body += hexDigits[fallback >> 4];
            m_body += hexDigits[fallback & 15];
            m_needsDelimiter = false;
        }
    }
}

// Stored RTF is replayed as it stands only when the picture was not resized. It must also be 7-bit
// printable text, with CR, LF and tab allowed, so the output stays plain ASCII.
bool RtfWriter::picture(const QTextImageFormat& format) {
    const QByteArray original = format.property(PictureRtfProperty).toByteArray();
    const double width = format.width();
    const double height = format.height();
    if (!original.isEmpty() && sameLength(width, format.doubleProperty(PictureRtfWidthProperty)) &&
        sameLength(height, format.doubleProperty(PictureRtfHeightProperty))) {
        bool plain = true;
        for (const char c : original) {
            const auto b = static_cast<unsigned char>(c);
            if (b >= 0x7F || (b < 0x20 && b != '\r' && b != '\n' && b != '\t')) plain = false;
        }
        if (plain) {
            m_body += original;
            m_needsDelimiter = false;
            return true;
        }
    }
    // A format without PictureKindProperty casts 0 here. It never reaches the check below, which
    // needs the property, and goes on to the image-resource path.
    const auto kind = static_cast<PictureKind>(format.intProperty(PictureKindProperty));
    const QByteArray data = format.property(PictureDataProperty).toByteArray();
    // A picture read from RTF that could not be decoded and has no RTF of its own to write back is left out.
    if (format.hasProperty(PictureKindProperty) && (kind == PictureKind::None || data.isEmpty())) return false;
    QSizeF display(width, height);
    if (kind != PictureKind::None && kind != PictureKind::DeviceBitmap && !data.isEmpty()) {
        // An unset display size falls back to the pixel size, so one display pixel per picture
        // pixel.
        if (display.isEmpty()) {
            display =
                QSizeF(format.intProperty(PicturePixelWidthProperty), format.intProperty(PicturePixelHeightProperty));
        }
        m_body += pictGroup(kind, data, format.intProperty(PicturePixelWidthProperty),
                            format.intProperty(PicturePixelHeightProperty), display);
        m_needsDelimiter = false;
        return true;
    }
    // A picture from elsewhere: its image, as PNG.
    const QVariant resource = m_document.resource(QTextDocument::ImageResource, QUrl(format.name()));
    QImage image;
    if (resource.typeId() == QMetaType::QImage) image = resource.value<QImage>();
    if (resource.typeId() == QMetaType::QPixmap) image = resource.value<QPixmap>().toImage();
    if (image.isNull()) return false;
    // A missing dimension is taken from the image's aspect ratio. For a 400x300 image with width
    // 200, the height becomes 150. std::max guards against division by zero.
    if (display.width() <= 0 && display.height() <= 0) {
        display = QSizeF(image.size());
    } else if (display.height() <= 0) {
        display.setHeight(display.width() * image.height() / std::max(1, image.width()));
    } else if (display.width() <= 0) {
        display.setWidth(display.height() * image.width() / std::max(1, image.height()));
    }
    m_body += pictGroup(PictureKind::Png, encodePng(image), image.width(), image.height(), display);
    m_needsDelimiter = false;
    return true;
}

QByteArray RtfWriter::write(int from, int to) {
    // characterCount includes the document's final paragraph separator, which is never written; an
    // empty document gives end 0.
    const int end = std::max(0, m_document.characterCount() - 1);
    from = std::clamp(from, 0, end);
    to = std::clamp(to, from, end);
    QTextBlock block = m_document.findBlock(from);
    const QTextBlock last = m_document.findBlock(to);
    m_needsDelimiter = true;
    while (block.isValid()) {
        paragraphStart(block.blockFormat());
        const int textStart = std::max(from, block.position());
        // The block's own separator (its last position) is not text; the paragraph ends with \par
        // instead.
        const int textEnd = std::min(to, block.position() + block.length() - 1);
        bool wroteSomething = false;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int s = std::max(textStart, fragment.position());
            // Only the part of each fragment inside the range is written, so a range can start or
            // end mid-fragment.
            const int e = std::min(textEnd, fragment.position() + fragment.length());
            if (s >= e) continue;
            const QTextCharFormat format = fragment.charFormat();
            // Positions are converted to offsets within the fragment: a fragment at 10 with a
            // range start of 13 begins at offset 3.
            const QString part = fragment.text().mid(s - fragment.position(), e - s);
            if (format.isImageFormat()) {
                // Each object replacement character in an image fragment is one picture, and
                // picture() is called once per character.
                for (const QChar c : part) {
                    if (c == QChar::ObjectReplacementCharacter && picture(format.toImageFormat())) {
                        wroteSomething = true;
                    }
                }
                continue;
            }
            // Text with nothing writable would only emit a format change, so no run format is
            // written for it.
            if (!hasWritable(part)) continue;
            const RunFormat run = resolve(format);
            runFormat(run);
            text(part, run.symbol);
            wroteSomething = true;
        }
        // An empty paragraph keeps the character format of its paragraph mark.
        if (!wroteSomething) runFormat(resolve(block.charFormat()));
        word("par");
        if (block.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysAfter) word("page");
        m_body += "\r\n";
        m_needsDelimiter = false;
        // last is the block holding the end position; stopping here ends the range even though
        // later blocks are still valid.
        if (block == last) break;
        block = block.next();
    }
    // An empty range still needs font 0, because \deff0 refers to it.
    if (m_fonts.isEmpty()) m_fonts.append(writtenFamily(m_defaultFont.family()));
    QByteArray out = header();
    out += m_body;
    out += "}\r\n";
    return out;
}

QByteArray RtfWriter::header() const {
    // \ansicpg874 and \deflang1054 describe the Thai default that the fonts below are written in.
    QByteArray out = "{\\rtf1\\ansi\\ansicpg874\\deff0\\deflang1054{\\fonttbl";
    for (qsizetype i = 0; i < m_fonts.size(); ++i) {
        const QString& family = m_fonts.at(i);
        // The font number is its position in m_fonts, matching the numbers \f was given in the
        // body; symbol fonts get charset 2, all others 222.
        out += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset" + (isSymbolFamily(family) ? "2" : "222") + " ";
        for (const QChar ch : family) {
            const char16_t c = ch.unicode();
            if (c == ';' || c < 0x20) continue;
            if (c < 0x7F) {
                if (c == '\\' || c == '{' || c == '}') out += '\\';
                out += static_cast<char>(c);
            } else if (const int b = unicodeToCp874(c); b >= 0x80) {
                out += "\\'";
                out += hexDigits[b >> 4];
                out += hexDigits[b & 15];
            } else if (!ch.isSurrogate()) {
                out += "\\u" + QByteArray::number(c > 0x7FFF ? c - 65536 : c) + "?";
            }
        }
        out += ";}";
    }
    out += "}\r\n";
    // Without colours no table is written and only the automatic colour is used; the leading ";"
    // is entry 0, which is why colorIndex adds 1.
    if (!m_colors.isEmpty()) {
        out += "{\\colortbl ;";
        for (const QRgb c : m_colors) {
            out += "\\red" + QByteArray::number(qRed(c)) + "\\green" + QByteArray::number(qGreen(c)) + "\\blue" +
                   QByteArray::number(qBlue(c)) + ";";
        }
        out += "}\r\n";
    }
    out += "\\viewkind4\\uc1";
    return out;
}

}  // namespace velloq::rtf
