// RtfReader: the font and colour tables, pictures, and the groups (pictures, objects, shape pictures) whose RTF
// is kept with the picture they show, so that it is written back unchanged.

#include <QTextDocument>
#include <QTextImageFormat>

#include "richtext/rtf_reader.h"

namespace velloq::rtf {

using namespace Qt::StringLiterals;

namespace {

// Gives 0 to 15 for a hex digit of either case, else -1; pictureHex uses -1 to skip white space
// and any other byte between digits.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Only 7-bit text without control characters other than line ends and tabs is kept: the writer's output is 7-bit.
bool isPlain7Bit(QByteArrayView bytes) {
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        // Bytes 0x7F and above, and control bytes other than CR, LF and tab, reject the whole
        // view; an empty view passes.
        if (b >= 0x7F || (b < 0x20 && b != '\r' && b != '\n' && b != '\t')) return false;
    }
    return true;
}

}  // namespace

void RtfReader::commitFont() {
    if (!m_fontEntry) return;
    // Taken before the entry is reset, because fontNameCodePage reads it.
    const int codePage = fontNameCodePage();
    Font font = *m_fontEntry;
    m_fontEntry.reset();
    font.name = (m_fontNameText + m_codePages.get(codePage).decode(m_fontName)).trimmed();
    m_fontName.clear();
    m_fontNameText.clear();
    if (static_cast<int>(m_fonts.size()) < kMaxFonts || m_fonts.count(m_fontNumber) > 0) m_fonts[m_fontNumber] = font;
    m_fontCodePages.clear();
    m_formatValid = false;
}

// An explicit code page wins, else the charset's code page; a result that is not positive, or no
// entry at all, falls back to 1252.
int RtfReader::fontNameCodePage() const {
    if (!m_fontEntry) return 1252;
    const int codePage = m_fontEntry->codePage > 0 ? m_fontEntry->codePage : codePageForCharset(m_fontEntry->charset);
    return codePage > 0 ? codePage : 1252;
}

// A \uN character in a font name: the bytes before it are decoded first.
void RtfReader::fontNameCharacter(char16_t c) {
    if (!m_fontEntry || m_fontNameText.size() > 256) return;
    // Pending bytes are decoded first so that the character keeps its place after them in the
    // name.
    m_fontNameText += m_codePages.get(fontNameCodePage()).decode(m_fontName);
    m_fontName.clear();
    m_fontNameText += QChar(c);
}

// Each ';' closes one colour entry from the \red, \green and \blue values set since the previous
// one; other bytes are ignored. An entry with none of them set becomes an invalid QColor, which
// charFormat does not apply, and a missing component counts as 0, so a lone red value of 255 gives
// (255, 0, 0). Entries past kMaxColors are dropped, but the components are still reset.
void RtfReader::colorTableText(QByteArrayView bytes) {
    for (const char c : bytes) {
        if (c != ';') continue;
        if (m_colors.size() < kMaxColors) {
            const bool given = m_red >= 0 || m_green >= 0 || m_blue >= 0;
            m_colors.append(given ? QColor(std::max(m_red, 0), std::max(m_green, 0), std::max(m_blue, 0)) : QColor());
        }
        m_red = m_green = m_blue = -1;
        m_formatValid = false;
    }
}

// Records picture properties from control words inside a \pict group; a word without a number sets
// its field to 0, and words not listed are ignored.
void RtfReader::pictureWord(QByteArrayView word, bool hasParameter, int parameter) {
    if (!m_picture) return;
    RtfPicture& p = *m_picture;
    const int n = hasParameter ? parameter : 0;
    if (word == "picw") {
        p.picw = n;
    } else if (word == "pich") {
        p.pich = n;
    } else if (word == "picwgoal") {
        p.goalWidth = n;
    } else if (word == "pichgoal") {
        p.goalHeight = n;
    } else if (word == "picscalex") {
        p.scaleX = n;
    } else if (word == "picscaley") {
        p.scaleY = n;
    } else if (word == "pngblip") {
        p.kind = PictureKind::Png;
    } else if (word == "jpegblip") {
        p.kind = PictureKind::Jpeg;
    } else if (word == "emfblip") {
        p.kind = PictureKind::Emf;
    } else if (word == "wmetafile") {
        p.kind = PictureKind::Wmf;
    } else if (word == "dibitmap") {
        p.kind = PictureKind::Dib;
    } else if (word == "wbitmap") {
        p.kind = PictureKind::DeviceBitmap;
    } else if (word == "wbmbitspixel") {
        p.bitsPerPixel = n;
    } else if (word == "wbmwidthbytes") {
        p.widthBytes = n;
    } else if (word == "macpict" || word == "pmmetafile") {
        // These formats get no kind and are marked unsupported.
        p.kind = PictureKind::None;
        p.unsupported = true;
    }
}

// Pairs hex digits into bytes, high digit first. m_hexHigh keeps an unpaired digit across calls,
// so a pair split between two Text tokens still joins: "4" then "1 " appends 0x41. Once the data
// reaches kMaxPictureBytes, further bytes are dropped, leaving the size exactly at the limit.
void RtfReader::pictureHex(QByteArrayView bytes) {
    if (!m_picture) return;
    QByteArray& data = m_picture->data;
    for (const char c : bytes) {
        const int v = hexDigit(c);
        if (v < 0) continue;  // white space between the digits
        if (m_hexHigh < 0) {
            m_hexHigh = v;
        } else {
            if (data.size() < kMaxPictureBytes) data.append(static_cast<char>((m_hexHigh << 4) | v));
            m_hexHigh = -1;
        }
    }
}

// Needs a picture being read; moving it out and resetting m_picture makes later hex text go
// nowhere.
void RtfReader::finishPicture() {
    RtfPicture picture = std::move(*m_picture);
    m_picture.reset();
    // A size at the limit means pictureHex dropped bytes, so the picture is reported and not
    // inserted.
    if (picture.data.size() >= kMaxPictureBytes) {
        problem(u"รูปภาพใหญ่เกินไป แสดงไม่ได้"_s);
        return;
    }
    identifyPicture(picture);
    insertPicture(picture);
}

// Decodes the picture against the budget shared by the whole document, then inserts one image
// character. realizeParagraph and flushText run first, so a pending paragraph break and pending
// text come before the image.
void RtfReader::insertPicture(const RtfPicture& picture) {
    const DecodedPicture decoded = decodePicture(picture, m_budget);
    if (!decoded.problem.isEmpty()) problem(decoded.problem);
    PictureKind kind = picture.kind;
    QByteArray data = picture.data;
    int pixelWidth = picture.picw;
    int pixelHeight = picture.pich;
    // The decoded image's size replaces \picw and \pich, except for WMF, whose given dimensions
    // are kept.
    if (decoded.shown && kind != PictureKind::Wmf) {
        pixelWidth = decoded.image.width();
        pixelHeight = decoded.image.height();
    }
    if (kind == PictureKind::DeviceBitmap) {
        // Raw device bits carry too little to be written again: they are kept as PNG.
        kind = decoded.shown ? PictureKind::Png : PictureKind::None;
        data = decoded.shown ? encodePng(decoded.image) : QByteArray();
    }
    realizeParagraph();
    flushText();
    const QTextImageFormat format =
        pictureFormat(m_document, kind, data, pixelWidth, pixelHeight, decoded.image, decoded.displaySize);
    m_cursor.insertImage(format);
    // The image counts as one shown item. Its position and count are recorded so that
    // finishCapture can tell whether it was the last thing its group showed.
    ++m_emitted;
    // The image character is the one just before the cursor.
    m_lastImagePosition = m_cursor.position() - 1;
    m_lastImageEmitted = m_emitted;
    m_lastImageShown = decoded.shown;
}

// Runs when a captured group closes; end is just past its '}', so the slice is the group's whole
// RTF from its '{'.
void RtfReader::finishCapture(const Group& group, qsizetype end) {
    const QByteArrayView groupRtf = m_input.sliced(group.start, end - group.start);
    // The group is kept only when its only effect is the one picture: reading it again then gives the same.
    const bool unchangedState = m_globalChanges == group.globalChangesAtStart;
    // Emitted 10 at the group's start and a lone picture making it 11, with m_lastImageEmitted
    // also 11, keeps the group; text shown beside the picture makes 12 and keeps nothing.
    const bool onePicture = unchangedState && m_emitted == group.emittedAtStart + 1 && m_lastImageEmitted == m_emitted;
    switch (group.capture) {
        case Capture::None:
            break;
        case Capture::Picture:
            if (onePicture) attachRtf(m_lastImagePosition, groupRtf);
            break;
        case Capture::Object:
            if (onePicture) {
                attachRtf(m_lastImagePosition, groupRtf);
            } else if (m_emitted == group.emittedAtStart) {
                problem(u"วัตถุที่ฝังไว้ไม่มีภาพสำหรับแสดง จึงไม่แสดง"_s);
            }
            break;
        case Capture::ShapePicture:
            if (onePicture) {
                attachRtf(m_lastImagePosition, groupRtf);
                // Remembers the shape picture for a \nonshppict group that may follow; depth is
                // one more than the number of groups still open.
                m_shape = ShapePicture{group.start,      m_emitted,           m_lastImagePosition,
                                       m_lastImageShown, m_groups.size() + 1, group.globalChangesAtStart};
            }
            break;
        case Capture::NonShapePicture:
            // The pair is kept only when nothing was shown and nothing global changed between the
            // end of the shape picture and the start of this group. Its RTF then runs from the
            // shape group's '{' to this group's '}'.
            if (m_shape.start >= 0 && m_shape.emitted == group.emittedAtStart &&
                m_shape.globalChangesAtStart == m_globalChanges) {
                const QByteArrayView pairRtf = m_input.sliced(m_shape.start, end - m_shape.start);
                if (m_emitted == group.emittedAtStart) {
                    attachRtf(m_shape.position, pairRtf);  // the shape's picture stands for both
                } else if (onePicture && !m_shape.shown && m_lastImagePosition == m_shape.position + 1) {
                    // This picture is shown in place of the shape's picture, which could not be.
                    QTextCursor remove(m_document);
                    // Deleting the shape's image character moves this picture, inserted right
                    // after it, down to the shape's position.
                    remove.setPosition(m_shape.position);
                    remove.deleteChar();
                    m_lastImagePosition = m_shape.position;
                    attachRtf(m_lastImagePosition, pairRtf);
                }
            }
            // A remembered shape is used at most once: it is cleared whether or not the pair was
            // kept.
            m_shape = ShapePicture{};
            break;
    }
}

// Stores the RTF on the image character at position, together with the width and height the image
// has now. Nothing happens for a negative position, for RTF that is not plain 7-bit, or when the
// character there is not an image.
void RtfReader::attachRtf(int position, QByteArrayView rtf) {
    if (position < 0 || !isPlain7Bit(rtf)) return;
    QTextCursor cursor(m_document);
    cursor.setPosition(position);
    // Selecting exactly one character makes setCharFormat change only that image.
    cursor.setPosition(position + 1, QTextCursor::KeepAnchor);
    const QTextCharFormat current = cursor.charFormat();
    if (!current.isImageFormat()) return;
    QTextImageFormat format = current.toImageFormat();
    format.setProperty(PictureRtfProperty, rtf.toByteArray());
    format.setProperty(PictureRtfWidthProperty, format.width());
    format.setProperty(PictureRtfHeightProperty, format.height());
    cursor.setCharFormat(format);
}

}  // namespace velloq::rtf
