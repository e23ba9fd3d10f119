/*
 * Builds test inputs and reads back results for the rich-text tests. windowsMetafile assembles a
 * metafile from length-prefixed records, hexLines and pngBytes turn bytes into RTF picture data,
 * and controlDocument wraps an RTF body in a fixed header. describe and pictures walk a
 * QTextDocument block by block and fragment by fragment, so two documents can be compared as lists
 * of lines. The three corpus functions build on each other: rtfCorpusBeside gives paths next to a
 * source folder, rtfCorpusCandidates puts them in search order, and rtfCorpusFolder returns the
 * first one that exists as a folder.
 */
#include "rtf_fixtures.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>

#include "platform/byte_order.h"
#include "richtext/font_family.h"
#include "richtext/rtf_picture.h"

namespace velloq::test {

using namespace Qt::StringLiterals;

namespace {

// Metafile words may be negative (a font height): they are written as their 16-bit pattern.
void put16(QByteArray& out, int value) { le::append16(out, static_cast<quint16>(value)); }

// One metafile record: its function and parameter words, then raw bytes (padded to whole words).
QByteArray record(int function, std::initializer_list<int> words, QByteArray raw = QByteArray()) {
    // The size field counts 16-bit words: 3 for the 32-bit size and the function word, plus the
    // body. For example, record(0x020B, {0, 0}) has a 4-byte body and gives size 5 and 10 bytes in
    // all.
    QByteArray body;
    for (const int w : words) put16(body, w);
    // Padding keeps body.size() even, so the word count below is exact.
    if (raw.size() % 2 != 0) raw.append('\0');
    body.append(raw);
    QByteArray out;
    le::append32(out, static_cast<quint32>(3 + body.size() / 2));
    put16(out, function);
    out.append(body);
    return out;
}

// A format without the brush property, or with Qt::NoBrush, shows as "auto" rather than as a
// colour value.
QString colorName(const QBrush& brush, bool present) {
    return present && brush.style() != Qt::NoBrush ? brush.color().name() : u"auto"_s;
}

}  // namespace

QByteArray windowsMetafile(const QByteArray& cp874Text) {
    QList<QByteArray> records;
    records << record(0x020B, {0, 0});                 // SETWINDOWORG y, x
    records << record(0x020C, {1000, 2000});           // SETWINDOWEXT y, x
    records << record(0x0103, {8});                    // SETMAPMODE anisotropic
    records << record(0x02FA, {0, 20, 0, 0x00FF, 0});  // CREATEPENINDIRECT solid, width 20, red
    records << record(0x012D, {0});                    // SELECTOBJECT pen
    records << record(0x02FC, {0, 0xFF00, 0, 0});      // CREATEBRUSHINDIRECT solid green
    records << record(0x012D, {1});
    records << record(0x041B, {900, 1900, 100, 100});  // RECTANGLE bottom, right, top, left
    // Without text only the pen, brush and rectangle are drawn, so the default call gives a
    // picture without any font record.
    if (!cp874Text.isEmpty()) {
        QByteArray font;
        put16(font, -300);  // height
        put16(font, 0);
        put16(font, 0);
        put16(font, 0);
        put16(font, 400);                                  // weight
        font.append(QByteArray("\0\0\0\xDE\0\0\0\0", 8));  // italic, underline, strike-out, charset 222, ...
        font.append("Tahoma");
        font.append('\0');
        records << record(0x02FB, {}, font);  // CREATEFONTINDIRECT
        records << record(0x012D, {2});
        records << record(0x0209, {0, 0});  // SETTEXTCOLOR black
        records << record(0x0102, {1});     // SETBKMODE transparent
        // TEXTOUT's count word below stays the unpadded length, and the padded copy keeps the
        // place words after it word-aligned; for example, 5 bytes of text are counted as 5 and
        // stored as 6.
        QByteArray text = cp874Text;
        if (text.size() % 2 != 0) text.append('\0');
        QByteArray place;
        put16(place, 600);                                                              // y
        put16(place, 300);                                                              // x
        records << record(0x0521, {static_cast<int>(cp874Text.size())}, text + place);  // TEXTOUT
    }
    // A record with function 0 and no words closes the record list.
    records << record(0, {});
    QByteArray body;
    int largest = 0;
    for (const QByteArray& r : records) {
        body.append(r);
        // The largest record, in words, goes into the header.
        largest = std::max(largest, static_cast<int>(r.size() / 2));
    }
    QByteArray header;
    put16(header, 1);
    put16(header, 9);
    put16(header, 0x0300);
    // The header written here is 18 bytes (five 16-bit and two 32-bit fields), so this is the
    // whole file's length in words.
    le::append32(header, static_cast<quint32>((18 + body.size()) / 2));
    put16(header, 3);
    le::append32(header, static_cast<quint32>(largest));
    put16(header, 0);
    return header + body;
}

QByteArray pngBytes(int width, int height, QRgb color) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    return rtf::encodePng(image);
}

QByteArray hexLines(const QByteArray& bytes) {
    const QByteArray hex = bytes.toHex();
    QByteArray out;
    // Each line holds 128 hex digits, that is 64 bytes, followed by CRLF; the last line may be
    // shorter.
    for (qsizetype i = 0; i < hex.size(); i += 128) out += hex.mid(i, 128) + "\r\n";
    return out;
}

QStringList describe(const QTextDocument& document) {
    const QFont base = document.defaultFont();
    QStringList lines;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextBlockFormat b = block.blockFormat();
        // Alignment keeps only the horizontal centre, right and justify bits, so left or unset
        // alignment shows as 0. Lengths are scaled by 15 and rounded, so a margin of 26.67 is
        // shown as 400.
        lines << u"paragraph align=%1 left=%2 right=%3 first=%4 before=%5 after=%6 line=%7/%8 break=%9"_s
                     .arg(int(b.alignment() & (Qt::AlignHCenter | Qt::AlignRight | Qt::AlignJustify)))
                     .arg(qRound(b.leftMargin() * 15))
                     .arg(qRound(b.rightMargin() * 15))
                     .arg(qRound(b.textIndent() * 15))
                     .arg(qRound(b.topMargin() * 15))
                     .arg(qRound(b.bottomMargin() * 15))
                     .arg(b.lineHeightType())
                     .arg(qRound(b.lineHeight()))
                     .arg(int(b.pageBreakPolicy()));
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat f = fragment.charFormat();
            for (const QChar c : fragment.text()) {
                // The image test sits inside the loop over characters, so a fragment holding
                // several object characters adds one picture line for each. Only the first 64 hex
                // digits of the data are shown.
                if (f.isImageFormat()) {
                    const QTextImageFormat image = f.toImageFormat();
                    const QByteArray data = image.property(rtf::PictureDataProperty).toByteArray();
                    lines << u"picture kind=%1 size=%2x%3 data=%4"_s.arg(image.intProperty(rtf::PictureKindProperty))
                                 .arg(qRound(image.width() * 15))
                                 .arg(qRound(image.height() * 15))
                                 .arg(QString::fromLatin1(data.toHex().left(64)));
                    continue;
                }
                // Family and size fall back to the document's default font, so text that takes
                // those from the default is described the same way as text that sets them.
                QString family = rtf::fontFamily(f);
                if (family.isEmpty()) family = base.family();
                const double size = f.hasProperty(QTextFormat::FontPointSize) ? f.fontPointSize() : base.pointSizeF();
                lines << u"char U+%1 %2 %3pt w%4 i%5 u%6 s%7 v%8 fg=%9 bg=%10"_s
                             .arg(c.unicode(), 4, 16, QLatin1Char('0'))
                             .arg(family)
                             .arg(size)
                             .arg(f.fontWeight() >= QFont::DemiBold ? 1 : 0)
                             .arg(f.fontItalic() ? 1 : 0)
                             .arg(f.fontUnderline() ? 1 : 0)
                             .arg(f.fontStrikeOut() ? 1 : 0)
                             .arg(f.verticalAlignment())
                             .arg(colorName(f.foreground(), f.hasProperty(QTextFormat::ForegroundBrush)),
                                  colorName(f.background(), f.hasProperty(QTextFormat::BackgroundBrush)));
            }
        }
    }
    return lines;
}

QList<QTextImageFormat> pictures(const QTextDocument& document) {
    QList<QTextImageFormat> found;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (!f.isImageFormat()) continue;
            // Adjacent characters with the same image format share one fragment, so one entry is
            // added per character to keep every picture in the list.
            for (qsizetype i = 0; i < it.fragment().length(); ++i) found << f.toImageFormat();
        }
    }
    return found;
}

QImage pictureImage(const QTextDocument& document, const QTextImageFormat& picture) {
    // The resource is looked up by the picture's name; a resource that does not hold a QImage
    // gives a null image.
    return document.resource(QTextDocument::ImageResource, QUrl(picture.name())).value<QImage>();
}

QByteArray controlDocument(const QByteArray& body) {
    // The colour table begins with an empty entry, so red, green and blue take indexes 1 to 3. The
    // body follows the paragraph and font controls, and CRLF and the closing brace come after it.
    return "{\\rtf1\\ansi\\ansicpg874\\deff0\\deflang1054{\\fonttbl{\\f0\\fnil\\fcharset222 Tahoma;}"
           "{\\f1\\fnil\\fcharset2 Symbol;}}\r\n"
           "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green128\\blue0;\\red0\\green0\\blue255;}\r\n"
           "\\viewkind4\\uc1\\pard\\lang1054\\f0\\fs20 " +
           body + "\r\n}\r\n";
}

QStringList rtfCorpusBeside(const QString& sourceFolder) {
    // cleanPath resolves "../" lexically, so this path follows the folder name as it is given,
    // even through a symbolic link.
    QStringList folders{QDir::cleanPath(QDir(sourceFolder).absoluteFilePath(u"../shared/rtf-corpus"_s))};
    // canonicalFilePath is empty when the folder does not exist, and then only the lexical path is
    // returned.
    const QString real = QFileInfo(sourceFolder).canonicalFilePath();
    if (!real.isEmpty()) {
        const QString besideReal = QDir::cleanPath(real + u"/../shared/rtf-corpus"_s);
        // Without a link both paths are equal, and the duplicate is dropped.
        if (!folders.contains(besideReal)) folders << besideReal;
    }
    return folders;
}

QStringList rtfCorpusCandidates() {
    const QString fromEnvironment = qEnvironmentVariable("VELLOQ_RTF_CORPUS");
    // A set environment variable is the only candidate, so nothing else is searched.
    if (!fromEnvironment.isEmpty()) return {fromEnvironment};
    QStringList candidates;
    // An empty build-time value adds nothing, and the folders next to the source folder follow it
    // without duplicates.
    const QString configured = QStringLiteral(VELLOQ_RTF_CORPUS);
    if (!configured.isEmpty()) candidates << configured;
    for (const QString& folder : rtfCorpusBeside(QStringLiteral(VELLOQ_SOURCE_DIR))) {
        if (!candidates.contains(folder)) candidates << folder;
    }
    return candidates;
}

QString rtfCorpusFolder() {
    for (const QString& folder : rtfCorpusCandidates()) {
        // Candidates are tried in order, and an empty string means none of them exists as a
        // folder.
        if (QFileInfo(folder).isDir()) return folder;
    }
    return QString();
}

}  // namespace velloq::test
