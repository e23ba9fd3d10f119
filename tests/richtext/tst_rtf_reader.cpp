// The RTF reader on hand-written documents in the style of the Windows rich-text control and of word processors:
// code pages, Unicode escapes, symbols, formats, paragraphs, fields, objects and pictures.

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextImageFormat>

#include "platform/byte_order.h"
#include "richtext/font_family.h"
#include "richtext/rtf.h"
#include "richtext/rtf_picture.h"
#include "rtf_fixtures.h"

using namespace Qt::StringLiterals;
using namespace velloq;

class TestRtfReader : public QObject {
    Q_OBJECT

  private slots:
    void visibleText_data();
    void visibleText();
    void characterFormats();
    void symbolFontTextIsDrawn();
    void symbolFontPrivateUse_data();
    void symbolFontPrivateUse();
    void symbolPrivateUseReadsLikeSymbolBytes();
    void fontNames_data();
    void fontNames();
    void paragraphFormats();
    void emptyParagraphKeepsItsFormat();
    void looksLikeRtf_data();
    void looksLikeRtf();
    void notRtfIsShownAsText();
    void metafileWithThaiText();
    void objectShownByItsResult();
    void objectWithoutResultIsReported();
    void shapePictureShownOnce();
    void unshowableShapePictureGivesWayToItsMetafile();
    void bitmapPictures_data();
    void bitmapPictures();
    void binaryPictureData();
    void pictureScale();
    void readReplacesContent();
    void insertAtCursor();
};

// Each row pairs a document's bytes with the exact plain text the reader must produce from them.
void TestRtfReader::visibleText_data() {
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("text");
    // Wraps a body in the shared fixture document, so each row only writes the part under test.
    const auto doc = [](const char* body) { return test::controlDocument(body); };

    // The six byte escapes are decoded through the code page that the fixture document is expected
    // to select.
    QTest::newRow("code page 874 bytes") << doc("\\'c3\\'d2\\'c2\\'a7\\'d2\\'b9\\par") << u"รายงาน"_s;
    // The charset 222 font turns bytes into Thai only while \f1 is in force. After \f0 the byte
    // \'e9 is read in 1252 as é. The first space after \f0 ends the control word and the second is
    // text, giving " ok".
    QTest::newRow("Thai font in a 1252 document")
        << QByteArray(
               "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}"
               "{\\f1\\fnil\\fcharset222 Angsana New;}}\\pard\\f1\\'a1\\'d2\\'c3\\f0  ok\\'e9\\par}")
        << u"การ oké"_s;
    // With no font table, \ansicpg874 alone decides how the bytes are decoded.
    QTest::newRow("code page without font table") << QByteArray("{\\rtf1\\ansi\\ansicpg874 \\'a1\\'d2}") << u"กา"_s;
    QTest::newRow("unicode with question mark") << doc("\\u3585?") << u"ก"_s;
    QTest::newRow("unicode with hex fallback") << doc("\\u3585\\'3f\\u176\\'b0") << u"ก°"_s;
    // Negative values are taken modulo 65536: -255 + 65536 = 65281 = U+FF01, the full-width
    // exclamation mark.
    QTest::newRow("negative unicode") << doc("\\u-255?") << u"！"_s;
    // -10179 + 65536 = 0xD83D and -8704 + 65536 = 0xDE00, a high and low surrogate that join into
    // the single character U+1F600.
    QTest::newRow("surrogate pair") << doc("\\u-10179?\\u-8704?") << u"😀"_s;
    QTest::newRow("uc2 skips two") << doc("\\uc2\\u3585??x") << u"กx"_s;
    QTest::newRow("uc0 skips none") << doc("\\uc0\\u3585 x") << u"กx"_s;
    QTest::newRow("uc restored after group") << doc("{\\uc2\\u3585??}\\u3585?x") << u"กกx"_s;
    QTest::newRow("brace ends the skipping") << doc("\\uc3\\u3585?{}x") << u"กx"_s;
    // The whole \par is consumed as the fallback, so no paragraph break appears and only the space
    // before x is eaten by the control word.
    QTest::newRow("control word counts as one") << doc("\\u3585\\par x") << u"กx"_s;
    // Under \f1 each byte is mapped to the character the Symbol font shows. Back in \f0 the text
    // is read normally again.
    QTest::newRow("symbol font bytes") << doc("\\f1 p\\'a3\\'b3\\'d6\\'b1\\'b4\\'b8\\'b9\\'a5\\'e5\\f0  a")
                                       << u"π≤≥√±×÷≠∞∑ a"_s;
    // Private-use code points in a Symbol run are mapped too: 61603 is 0xF0A3, the code of byte
    // 0xA3.
    QTest::newRow("symbol font private use") << doc("\\f1\\u61603?\\u61623?") << u"≤•"_s;
    // The body never switches font, so p stays in the default \f0 (Tahoma) and is not mapped by
    // the Symbol entry listed last in the table.
    QTest::newRow("font table's font is not the body font")
        << QByteArray(
               "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil\\fcharset222 Tahoma;}{\\f1\\fnil\\fcharset2 Symbol;}}"
               "\\pard p\\par}")
        << u"p"_s;
    // Raw CR/LF bytes in RTF text are formatting only; only control words break lines.
    QTest::newRow("line ends inside text are ignored") << doc("Equa\r\ntion\\par") << u"Equation"_s;
    QTest::newRow("line and tab") << doc("a\\line b\\tab c\\par d") << u"a\nb\tc\nd"_s;
    QTest::newRow("last par adds no paragraph") << doc("a\\par") << u"a"_s;
    // Two \par give one empty paragraph after "a", hence the trailing newline.
    QTest::newRow("empty last paragraph") << doc("a\\par\\par") << u"a\n"_s;
    QTest::newRow("special characters")
        << doc("\\emdash\\endash\\lquote\\rquote\\ldblquote\\rdblquote\\bullet\\~\\{\\}\\\\") << u"—–‘’“”•\u00a0{}\\"_s;
    // Only \fldrslt reaches the text; the \fldinst instruction with its link is dropped.
    QTest::newRow("field shows its result")
        << doc("{\\field{\\*\\fldinst HYPERLINK \"http://example.org\"}{\\fldrslt click}}\\par") << u"click"_s;
    // \* destinations, document info, headers and footnotes are all left out of the visible text.
    QTest::newRow("skipped destinations")
        << doc("{\\*\\unknown secret}{\\info{\\title T}}{\\header H}{\\footnote F}shown") << u"shown"_s;
    // \v hides text until \v0 or the end of its group, so both "hidden" and "more" vanish.
    QTest::newRow("hidden text") << doc("a{\\v hidden}b\\v more\\v0 c") << u"abc"_s;
    // Table cells come out as tab-separated text and \row as a line break; the final \cell before
    // \row adds no tab.
    QTest::newRow("table as text") << doc("\\trowd\\cellx1000\\cellx2000\\intbl a\\cell b\\cell\\row c")
                                   << u"a\tb\nc"_s;
    // \sect and \page break paragraphs like \par, and the trailing \par\sect adds no empty
    // paragraph.
    QTest::newRow("section breaks") << doc("a\\sect b\\page c\\par\\sect") << u"a\nb\nc"_s;
    QTest::newRow("upr shows its unicode part") << doc("{\\upr{ansi}{\\*\\ud{uni\\u3585?}}}") << u"uniก"_s;
    // \fcharset204 selects a Cyrillic code page for the three bytes.
    QTest::newRow("code page 1251 through iconv")
        << QByteArray("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil\\fcharset204 Arial;}}\\f0\\'cf\\'f0\\'e8}")
        << u"При"_s;
    // Under \fcharset128 each pair of bytes forms one character, so four escapes give two
    // characters.
    QTest::newRow("double-byte code page")
        << QByteArray("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil\\fcharset128 MS Mincho;}}\\f0\\'82\\'a0\\'82\\'a2}")
        << u"あい"_s;
    // \cpg874 wins over \fcharset0, so \'a1 is read as Thai rather than in 1252.
    QTest::newRow("cpg overrides charset")
        << QByteArray("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0\\cpg874 Tahoma;}}\\f0\\'a1}") << u"ก"_s;
    // The explicit length keeps the bytes after the embedded NULs, which would otherwise end the
    // array. Everything after the closing brace of the outer group is ignored.
    QTest::newRow("what follows the document") << QByteArray("{\\rtf1 a}\0\0junk}{b}", 20) << u"a"_s;
}

// Checks both entry points: reading into a document and then taking its text, and taking the text
// straight from the bytes. Both must match the row.
void TestRtfReader::visibleText() {
    QFETCH(QByteArray, rtf);
    QFETCH(QString, text);
    QTextDocument document;
    const rtf::ReadReport report = rtf::read(rtf, &document);
    QVERIFY(report.ok);
    QCOMPARE(rtf::plainText(document), text);
    QCOMPARE(rtf::plainText(rtf), text);
}

// One character per format in a single paragraph, so character i+1 of the text carries the i-th
// tested property.
void TestRtfReader::characterFormats() {
    QTextDocument document;
    rtf::read(test::controlDocument("x{\\b B}{\\i I}{\\ul U}{\\strike S}{\\super P}{\\sub D}{\\up6 Q}{\\dn6 W}"
                                    "{\\fs40 L}{\\cf1 R}{\\highlight3 H}{\\f1 p}{\\b\\i\\ul0 z}\\plain\\fs24 y"),
              &document);
    const QString text = document.begin().text();
    QCOMPARE(text, u"xBIUSPDQWLRHπzy"_s);
    QTextCursor cursor(&document);
    // A cursor's charFormat is that of the character before it, hence position i + 1 for character
    // i.
    const auto format = [&](int i) {
        cursor.setPosition(i + 1);
        return cursor.charFormat();
    };
    const QTextCharFormat x = format(0);
    QCOMPARE(x.fontFamilies().toStringList(), QStringList{u"Tahoma"_s});
    // Unformatted text gets the fixture's default size of 10 pt.
    QCOMPARE(x.fontPointSize(), 10.0);
    QVERIFY(x.fontWeight() < QFont::DemiBold);
    QVERIFY(!x.fontItalic() && !x.fontUnderline() && !x.fontStrikeOut());
    QCOMPARE(x.verticalAlignment(), QTextCharFormat::AlignNormal);
    QVERIFY(!x.hasProperty(QTextFormat::ForegroundBrush));

    QCOMPARE(format(1).fontWeight(), int(QFont::Bold));
    QVERIFY(format(2).fontItalic());
    QVERIFY(format(3).fontUnderline());
    QVERIFY(format(4).fontStrikeOut());
    QCOMPARE(format(5).verticalAlignment(), QTextCharFormat::AlignSuperScript);
    QCOMPARE(format(6).verticalAlignment(), QTextCharFormat::AlignSubScript);
    QCOMPARE(format(7).verticalAlignment(), QTextCharFormat::AlignSuperScript);
    QCOMPARE(format(8).verticalAlignment(), QTextCharFormat::AlignSubScript);
    // \fs counts half-points: \fs40 gives 20 pt.
    QCOMPARE(format(9).fontPointSize(), 20.0);
    // \cf1 and \highlight3 are indices into the fixture's colour table; the test expects entry 1
    // red and entry 3 blue, as foreground and background respectively.
    QCOMPARE(format(10).foreground().color(), QColor(255, 0, 0));
    QCOMPARE(format(11).background().color(), QColor(0, 0, 255));
    // The Symbol name stays readable through rtf::fontFamily even though no family is set on the
    // format.
    QCOMPARE(rtf::fontFamily(format(12)), u"Symbol"_s);
    QVERIFY(format(12).fontFamilies().toStringList().isEmpty());  // drawn by the document's font
    const QTextCharFormat z = format(13);
    QVERIFY(z.fontWeight() >= QFont::DemiBold && z.fontItalic() && !z.fontUnderline());
    const QTextCharFormat y = format(14);
    // \plain clears bold, and \fs24 then sets 24 half-points, i.e. 12 pt.
    QVERIFY(y.fontWeight() < QFont::DemiBold);
    QCOMPARE(y.fontPointSize(), 12.0);
    // \plain returns to the document's default font.
    QCOMPARE(y.fontFamilies().toStringList(), QStringList{u"Tahoma"_s});
}

namespace {

// A document as a word processor writes it: Symbol and a dingbat font beside text fonts.
QByteArray wordProcessorDocument(const QByteArray& body) {
    // \f3 and \f4 are both declared with \fcharset2, so rows using them show that only the Symbol
    // font is mapped. \f5 is a Thai-charset font.
    return "{\\rtf1\\ansi\\ansicpg1252\\uc1\\deff0{\\fonttbl{\\f0\\froman\\fcharset0\\fprq2 Times New Roman;}"
           "{\\f3\\fbidi \\froman\\fcharset2\\fprq2{\\*\\panose 05050102010706020507}Symbol;}"
           "{\\f4\\fnil\\fcharset2\\fprq2 Wingdings;}{\\f5\\fnil\\fcharset222 Tahoma;}}"
           "\\pard\\plain \\f0\\fs24 " +
           body + "\\par}";
}

}  // namespace

// Word processors write the characters of a Symbol-font run as private-use code points U+F020-U+F0FF (\u61603
// or \u-3933 for the byte 0xA3): they are read as the characters the Symbol font shows, like its bytes.
void TestRtfReader::symbolFontPrivateUse_data() {
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("text");
    // Each row puts its body after \f0\fs24 in a word-processor document and ends it with \par.
    const auto doc = wordProcessorDocument;

    // -3933 + 65536 = 61603 = 0xF0A3; the following \'a3 is only the fallback and is skipped.
    QTest::newRow("negative form with byte fallback") << doc("\\f3\\u-3933\\'a3") << u"≤"_s;
    QTest::newRow("positive form") << doc("\\f3\\u61603?\\u61619?") << u"≤≥"_s;
    QTest::newRow("symbols of formulas")
        << doc("\\f3\\u-3984\\'70\\u-3882\\'d6\\u-3919\\'b1\\u-3916\\'b4\\u-3912\\'b8\\u-3911\\'b9\\u-3931\\'a5"
               "\\u-3867\\'e5\\u-4028\\'44")
        << u"π√±×÷≠∞∑Δ"_s;
    // 61472 = 0xF020, the start of the range, reads as a space. 61695 = 0xF0FF, the end, is kept
    // as U+F0FF.
    QTest::newRow("first and last of the range") << doc("\\f3 1\\u61472?2\\u61695?") << u"1 2\U0000F0FF"_s;
    QTest::newRow("no fallback with uc0") << doc("\\uc0\\f3\\u61603\\f0 x") << u"≤x"_s;
    QTest::newRow("inside a field result")
        << doc("{\\field{\\*\\fldinst SYMBOL 163 \\\\f \"Symbol\" \\\\s 12}{\\fldrslt\\f3 \\u-3933\\'a3}}") << u"≤"_s;
    // \loch\f3 makes Symbol the font for the run, so the private-use character is mapped as in a
    // plain \f3 run.
    QTest::newRow("low-byte font switch") << doc("\\hich\\af3\\dbch\\af3\\loch\\f3 \\u-3933\\'a3") << u"≤"_s;
    QTest::newRow("Symbol run in a group, Thai after it")
        << doc("{\\f3\\u-3933\\'a3}\\f5\\'a1\\u-3933?") << u"≤ก\U0000F0A3"_s;
    // The dingbat font has the same symbol charset as Symbol, yet its private-use characters stay
    // unmapped.
    QTest::newRow("dingbat font keeps private use") << doc("\\f4\\u-3913\\'b7") << u"\U0000F0B7"_s;
    QTest::newRow("text font keeps private use") << doc("\\f0\\u61603?") << u"\U0000F0A3"_s;
    // 61471 = 0xF01F lies one below the range and 61859 = 0xF1A3 above it, so both are kept
    // unchanged.
    QTest::newRow("below the range") << doc("\\f3\\u61471?") << u"\U0000F01F"_s;
    QTest::newRow("above the range") << doc("\\f3\\u61859?") << u"\U0000F1A3"_s;
}

// Unlike visibleText, only the document route is checked here.
void TestRtfReader::symbolFontPrivateUse() {
    QFETCH(QByteArray, rtf);
    QFETCH(QString, text);
    QTextDocument document;
    const rtf::ReadReport report = rtf::read(rtf, &document);
    QVERIFY(report.ok);
    QCOMPARE(rtf::plainText(document), text);
}

// Every byte of the Symbol font written as a private-use character reads as the same character as the byte.
void TestRtfReader::symbolPrivateUseReadsLikeSymbolBytes() {
    QByteArray asBytes;
    QByteArray asPrivateUse;
    for (int byte = 0x20; byte <= 0xFF; ++byte) {
        // QByteArray::number(byte, 16) drops leading zeros, so rightJustified pads it to the two
        // digits a \' escape needs.
        asBytes += "\\'" + QByteArray::number(byte, 16).rightJustified(2, '0');
        asPrivateUse += "\\u" + QByteArray::number(0xF000 + byte - 65536) + "?";
    }
    QTextDocument fromBytes;
    QTextDocument fromPrivateUse;
    rtf::read(wordProcessorDocument("\\f3 " + asBytes), &fromBytes);
    rtf::read(wordProcessorDocument("\\f3 " + asPrivateUse), &fromPrivateUse);
    const QString expected = rtf::plainText(fromBytes);
    // 0xFF - 0x20 + 1 = 224 characters: each byte yields exactly one character.
    QCOMPARE(expected.size(), 0xFF - 0x20 + 1);
    QVERIFY(expected.startsWith(u" !∀#∃%&∋()∗+,−./0"_s));
    QCOMPARE(rtf::plainText(fromPrivateUse), expected);
    // The same characters again after the writer and the reader.
    QTextDocument again;
    // Writing the mapped text and reading it back must not change any of the 224 characters.
    rtf::read(rtf::write(fromPrivateUse), &again);
    QCOMPARE(rtf::plainText(again), expected);
}

void TestRtfReader::fontNames_data() {
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("text");
    // Font names are decoded in their font's own charset, so a Thai name written as bytes comes
    // out as Thai.
    QTest::newRow("Thai name in code page 874")
        << QByteArray("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil\\fcharset222 \\'a1\\'d2;}}\\f0 x}") << u"กา"_s
        << u"x"_s;
    QTest::newRow("unicode in the name")
        << QByteArray("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 \\u3585?b;}}\\f0 x}") << u"กb"_s << u"x"_s;
    // Font entries may follow one another in the table without their own groups, each ended by a
    // semicolon.
    QTest::newRow("table without groups")
        << QByteArray("{\\rtf1\\ansi\\deff0{\\fonttbl\\f0\\fswiss Arial;\\f1\\fnil\\fcharset2 Symbol;}\\f1 p}")
        << u"Symbol"_s << u"π"_s;
    // A name that runs to the end of the table group without a semicolon is still taken whole.
    QTest::newRow("name without semicolon")
        << QByteArray("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil Courier New}}\\f0 x}") << u"Courier New"_s << u"x"_s;
    QTest::newRow("alternative name skipped")
        << QByteArray("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil{\\*\\falt Other}Tahoma;}}\\f0 x}") << u"Tahoma"_s
        << u"x"_s;
    // \f7 is not in the table, so the run falls back to \deff1, which is Tahoma.
    QTest::newRow("unknown font number uses the default")
        << QByteArray("{\\rtf1\\ansi\\deff1{\\fonttbl{\\f1\\fnil Tahoma;}}\\f7 x}") << u"Tahoma"_s << u"x"_s;
}

void TestRtfReader::fontNames() {
    QFETCH(QByteArray, rtf);
    QFETCH(QString, family);
    QFETCH(QString, text);
    QTextDocument document;
    rtf::read(rtf, &document);
    QCOMPARE(rtf::plainText(document), text);
    QTextCursor cursor(&document);
    // Position 1 reads the format of the first character of the document.
    cursor.setPosition(1);
    QCOMPARE(rtf::fontFamily(cursor.charFormat()), family);
}

// Text read from the Symbol font is drawn exactly like the same characters typed in the document's font (a
// family named Symbol would draw them blank).
void TestRtfReader::symbolFontTextIsDrawn() {
    // Both documents get the same default font and canvas, so any pixel difference would come from
    // the characters or their fonts.
    const auto render = [](QTextDocument& document) {
        document.setDefaultFont(QFont(u"DejaVu Sans"_s, 20));
        QImage image(240, 60, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        document.drawContents(&painter);
        return image;
    };
    QTextDocument read;
    // \fs40 gives 20 pt, matching the size set on the typed text below.
    rtf::read("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 DejaVu Sans;}{\\f1\\fnil\\fcharset2 Symbol;}}"
              "\\f1\\fs40 p\\'a3D}",
              &read);
    QCOMPARE(rtf::plainText(read), u"π≤Δ"_s);
    QTextDocument typed;
    QTextCharFormat size;
    size.setFontPointSize(20);
    QTextCursor(&typed).insertText(u"π≤Δ"_s, size);
    const QImage drawn = render(read);
    QImage blank(drawn.size(), drawn.format());
    blank.fill(Qt::white);
    // Comparing against a white image first proves something was drawn, so the equality below
    // cannot pass on two blank images.
    QVERIFY(drawn != blank);
    QCOMPARE(drawn, render(typed));
}

void TestRtfReader::paragraphFormats() {
    QTextDocument document;
    // Each \pard resets paragraph properties, so the alignment and margins of one paragraph do not
    // carry into the next. The final "l" has no \par.
    rtf::read(test::controlDocument("\\pard\\qc c\\par\\pard\\qr r\\par\\pard\\qj j\\par"
                                    "\\pard\\li720\\ri360\\fi-360\\sb120\\sa240\\sl360\\slmult1 m\\par"
                                    "\\pard\\sl-300\\slmult0 f\\par\\pard l"),
              &document);
    QCOMPARE(document.blockCount(), 6);
    QTextBlock b = document.begin();
    QCOMPARE(b.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    b = b.next();
    QVERIFY(b.blockFormat().alignment() & Qt::AlignRight);
    b = b.next();
    QCOMPARE(b.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignJustify);
    b = b.next();
    const QTextBlockFormat m = b.blockFormat();
    // Twips are divided by 15: \li720 gives 48, \ri360 gives 24, \fi-360 gives -24, \sb120 gives 8
    // and \sa240 gives 16.
    QCOMPARE(m.leftMargin(), 48.0);
    QCOMPARE(m.rightMargin(), 24.0);
    QCOMPARE(m.textIndent(), -24.0);
    QCOMPARE(m.topMargin(), 8.0);
    QCOMPARE(m.bottomMargin(), 16.0);
    // \sl360 with \slmult1 counts in 240ths of a single line: 360 / 240 = 150 %.
    QCOMPARE(m.lineHeightType(), int(QTextBlockFormat::ProportionalHeight));
    QCOMPARE(m.lineHeight(), 150.0);
    b = b.next();
    // A negative \sl with \slmult0 is an exact height: 300 / 15 = 20.
    QCOMPARE(b.blockFormat().lineHeightType(), int(QTextBlockFormat::FixedHeight));
    QCOMPARE(b.blockFormat().lineHeight(), 20.0);
    b = b.next();
    QCOMPARE(b.text(), u"l"_s);
    QVERIFY(b.blockFormat().alignment() & Qt::AlignLeft);
    QCOMPARE(b.blockFormat().leftMargin(), 0.0);

    // The last paragraph, with no \par after it, has the properties in force where the document ends.
    rtf::read(test::controlDocument("a\\par\\pard\\qr\\ri300 b"), &document);
    QCOMPARE(document.blockCount(), 2);
    QVERIFY(document.lastBlock().blockFormat().alignment() & Qt::AlignRight);
    QCOMPARE(document.lastBlock().blockFormat().rightMargin(), 20.0);
}

void TestRtfReader::emptyParagraphKeepsItsFormat() {
    QTextDocument document;
    // The second \par closes an empty paragraph whose text is never written, yet \fs40 must still
    // reach that block's character format.
    rtf::read(test::controlDocument("a\\par\\fs40\\par b"), &document);
    QCOMPARE(document.blockCount(), 3);
    // The middle block is the empty one; 40 half-points give 20 pt.
    QCOMPARE(document.begin().next().charFormat().fontPointSize(), 20.0);
}

void TestRtfReader::looksLikeRtf_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("rtf");
    QTest::newRow("document") << QByteArray("{\\rtf1\\ansi x}") << true;
    // Leading white space and a UTF-8 byte order mark are passed over before the {\rtf check.
    QTest::newRow("leading white space") << QByteArray(" \r\n{\\rtf1 x}") << true;
    QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBF{\\rtf1 x}") << true;
    QTest::newRow("plain text") << QByteArray("hello") << false;
    QTest::newRow("empty") << QByteArray() << false;
    // A group that does not open with \rtf is rejected.
    QTest::newRow("other group") << QByteArray("{\\pict x}") << false;
}

void TestRtfReader::looksLikeRtf() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, rtf);
    QCOMPARE(rtf::looksLikeRtf(bytes), rtf);
}

void TestRtfReader::notRtfIsShownAsText() {
    QTextDocument document;
    // A report that is not ok still leaves the document filled: the input bytes are shown as plain
    // text, with a problem recorded.
    const rtf::ReadReport report = rtf::read("just words", &document);
    QVERIFY(!report.ok);
    QVERIFY(!report.problems.isEmpty());
    QCOMPARE(rtf::plainText(document), u"just words"_s);
}

void TestRtfReader::metafileWithThaiText() {
    const QByteArray metafile = test::windowsMetafile(QByteArray("\xca\xc7\xd1\xca\xb4\xd5"));  // สวัสดี
    // \picw/\pich give the metafile's own extent, while \picwgoal3000 and \pichgoal1500 set the
    // shown size. The group is kept verbatim, CR/LF included.
    const QByteArray group =
        "{\\pict\\wmetafile8\\picw3528\\pich1764\\picwgoal3000\\pichgoal1500\r\n" + test::hexLines(metafile) + "}";
    QTextDocument document;
    const rtf::ReadReport report = rtf::read(test::controlDocument("a" + group + "b\\par"), &document);
    QVERIFY2(report.problems.isEmpty(), qPrintable(report.problems.join(u'|')));
    QCOMPARE(rtf::plainText(document), u"ab"_s);
    const QList<QTextImageFormat> found = test::pictures(document);
    QCOMPARE(found.size(), 1);
    const QTextImageFormat picture = found.first();
    // 3000 / 15 = 200 and 1500 / 15 = 100.
    QCOMPARE(picture.width(), 200.0);
    QCOMPARE(picture.height(), 100.0);
    QCOMPARE(picture.intProperty(rtf::PictureKindProperty), int(rtf::PictureKind::Wmf));
    // The picture keeps its raw metafile bytes and its original RTF group, so both can be written
    // back unchanged.
    QCOMPARE(picture.property(rtf::PictureDataProperty).toByteArray(), metafile);
    QCOMPARE(picture.property(rtf::PictureRtfProperty).toByteArray(), group);

    const QImage image = test::pictureImage(document, picture);
    QVERIFY(!image.isNull());
    // Takes fractions of the image size, so the probes do not depend on the rendered pixel
    // dimensions.
    const auto at = [&](double fx, double fy) {
        return image.pixelColor(int(fx * image.width()), int(fy * image.height()));
    };
    // The window fills the picture: white margin, red frame, green inside.
    QCOMPARE(at(0.01, 0.5), QColor(Qt::white));
    QCOMPARE(at(0.5, 0.3), QColor(0, 255, 0));
    QVERIFY(at(0.05, 0.5).red() > 200 && at(0.05, 0.5).green() < 80);
    // Thai text drawn below: dark pixels between its baseline and cap height.
    int dark = 0;
    // Counts near-black pixels in a band from 60 % to 90 % of the height and 15 % to 90 % of the
    // width; more than 100 means text was actually drawn there.
    for (int y = int(0.6 * image.height()); y < int(0.9 * image.height()); ++y) {
        for (int x = int(0.15 * image.width()); x < int(0.9 * image.width()); ++x) {
            if (qGray(image.pixel(x, y)) < 60) ++dark;
        }
    }
    QVERIFY2(dark > 100, qPrintable(QString::number(dark)));
}

void TestRtfReader::objectShownByItsResult() {
    // An embedded object whose \result holds a metafile; the object's own data is not decoded for
    // display.
    const QByteArray object =
        "{\\object\\objemb{\\*\\objclass Equation.3}\\objw2000\\objh1000{\\*\\objdata 01050000020000000b000000}"
        "{\\result{\\pict\\wmetafile8\\picw3528\\pich1764\\picwgoal2000\\pichgoal1000\r\n" +
        test::hexLines(test::windowsMetafile()) + "}}}";
    QTextDocument document;
    const rtf::ReadReport report = rtf::read(test::controlDocument("x=" + object + "\\par"), &document);
    QVERIFY(report.problems.isEmpty());
    // The picture becomes an object character, which plainText leaves out, so only "x=" remains.
    QCOMPARE(rtf::plainText(document), u"x="_s);
    const QList<QTextImageFormat> found = test::pictures(document);
    QCOMPARE(found.size(), 1);
    // The kept RTF is the whole \object group, not just the \pict inside its result.
    QCOMPARE(found.first().property(rtf::PictureRtfProperty).toByteArray(), object);
    // \picwgoal2000 gives 2000 / 15 ≈ 133.33; multiplying back by 15 avoids comparing an inexact
    // fraction.
    QCOMPARE(found.first().width() * 15, 2000.0);
}

void TestRtfReader::objectWithoutResultIsReported() {
    QTextDocument document;
    const rtf::ReadReport report = rtf::read(
        test::controlDocument("a{\\object\\objemb{\\*\\objclass Equation.3}{\\*\\objdata 0105}}b"), &document);
    // A missing result is a problem worth reporting but not a failed read: ok stays true with
    // exactly one problem.
    QVERIFY(report.ok);
    QCOMPARE(report.problems.size(), 1);
    QCOMPARE(rtf::plainText(document), u"ab"_s);
    QVERIFY(test::pictures(document).isEmpty());
}

void TestRtfReader::shapePictureShownOnce() {
    // A \shppict picture followed by its \nonshppict fallback; the CR/LF between the two groups
    // also belongs to the kept pair.
    const QByteArray pair = "{\\*\\shppict{\\pict\\pngblip\\picw4\\pich4\\picwgoal600\\pichgoal600\r\n" +
                            test::hexLines(test::pngBytes(4, 4, qRgb(0, 0, 255))) +
                            "}}\r\n{\\nonshppict{\\pict\\wmetafile8\\picwgoal600\\pichgoal600\r\n" +
                            test::hexLines(test::windowsMetafile()) + "}}";
    QTextDocument document;
    rtf::read(test::controlDocument("a" + pair + "b"), &document);
    QCOMPARE(rtf::plainText(document), u"ab"_s);
    const QList<QTextImageFormat> found = test::pictures(document);
    // The \nonshppict metafile is dropped when the shape picture can be shown, so only one picture
    // appears.
    QCOMPARE(found.size(), 1);
    QCOMPARE(found.first().intProperty(rtf::PictureKindProperty), int(rtf::PictureKind::Png));
    QCOMPARE(found.first().property(rtf::PictureRtfProperty).toByteArray(), pair);
    QCOMPARE(test::pictureImage(document, found.first()).pixelColor(1, 1), QColor(0, 0, 255));
}

void TestRtfReader::unshowableShapePictureGivesWayToItsMetafile() {
    // The \emfblip holds only eight bytes, too few to show, so the reader falls back to the
    // \nonshppict metafile.
    const QByteArray pair =
        "{\\*\\shppict{\\pict\\emfblip\\picwgoal600\\pichgoal600 0100000058000000}}"
        "{\\nonshppict{\\pict\\wmetafile8\\picwgoal600\\pichgoal600\r\n" +
        test::hexLines(test::windowsMetafile()) + "}}";
    QTextDocument document;
    rtf::read(test::controlDocument("a" + pair + "b"), &document);
    QCOMPARE(rtf::plainText(document), u"ab"_s);
    const QList<QTextImageFormat> found = test::pictures(document);
    QCOMPARE(found.size(), 1);
    QCOMPARE(found.first().intProperty(rtf::PictureKindProperty), int(rtf::PictureKind::Wmf));
    // Even when the fallback is shown, the kept RTF is the whole pair, so writing it back restores
    // both pictures.
    QCOMPARE(found.first().property(rtf::PictureRtfProperty).toByteArray(), pair);
}

void TestRtfReader::bitmapPictures_data() {
    QTest::addColumn<QByteArray>("group");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QSize>("pixels");
    QTest::addColumn<QRgb>("color");

    // \picwgoal45 gives 45 / 15 = 3 units for a 3-pixel-wide picture; the kind and pixel size come
    // from the data.
    QTest::newRow("png") << "{\\pict\\pngblip\\picw3\\pich2\\picwgoal45\\pichgoal30 " +
                                test::pngBytes(3, 2, qRgb(10, 20, 30)).toHex() + "}"
                         << int(rtf::PictureKind::Png) << QSize(3, 2) << qRgb(10, 20, 30);

    QImage jpeg(8, 8, QImage::Format_RGB32);
    jpeg.fill(qRgb(200, 200, 200));
    QByteArray jpegBytes;
    {
        QBuffer buffer(&jpegBytes);
        buffer.open(QIODevice::WriteOnly);
        jpeg.save(&buffer, "JPEG", 100);
    }
    QTest::newRow("jpeg") << "{\\pict\\jpegblip\\picwgoal120\\pichgoal120 " + jpegBytes.toHex() + "}"
                          << int(rtf::PictureKind::Jpeg) << QSize(8, 8) << qRgb(200, 200, 200);

    // A 2 x 2 bitmap, 24 bits a pixel, rows bottom-up and padded to four bytes.
    QByteArray dib;
    // The header fields are written little-endian in standard BMP order: header size 40, width 2,
    // height 2 (positive, so rows run bottom-up).
    const auto put32 = [&](quint32 v) { le::append32(dib, v); };
    put32(40);
    put32(2);
    put32(2);
    dib.append(QByteArray::fromHex("01001800"));  // planes 1, 24 bits
    // Compression 0, then an image size of 16 = 2 rows of 8 bytes (2 pixels × 3 bytes = 6, padded
    // to 8). The last four fields are left at zero.
    put32(0);
    put32(16);
    put32(0);
    put32(0);
    put32(0);
    put32(0);
    dib.append(QByteArray::fromHex("0000ff0000ff0000"));  // two red pixels (blue, green, red), padding
    dib.append(QByteArray::fromHex("0000ff0000ff0000"));
    QTest::newRow("dib") << "{\\pict\\dibitmap0\\picw2\\pich2\\picwgoal30\\pichgoal30 " + dib.toHex() + "}"
                         << int(rtf::PictureKind::Dib) << QSize(2, 2) << qRgb(255, 0, 0);

    // The same bitmap as a BMP file (file header: size 70, bits at 54), in a picture that does not say its kind.
    QTest::newRow("bmp file without kind")
        << "{\\pict\\picwgoal30\\pichgoal30 424d460000000000000036000000" + dib.toHex() + "}"
        << int(rtf::PictureKind::Dib) << QSize(2, 2) << qRgb(255, 0, 0);

    // A 2 x 1 device bitmap of 24 bits: kept as PNG.
    QTest::newRow("device bitmap") << QByteArray(
                                          "{\\pict\\wbitmap0\\picw2\\pich1\\wbmbitspixel24\\wbmplanes1"
                                          "\\wbmwidthbytes6 00ff0000ff00}")
                                   << int(rtf::PictureKind::Png) << QSize(2, 1) << qRgb(0, 255, 0);
}

void TestRtfReader::bitmapPictures() {
    QFETCH(QByteArray, group);
    QFETCH(int, kind);
    QFETCH(QSize, pixels);
    QFETCH(QRgb, color);
    QTextDocument document;
    const rtf::ReadReport report = rtf::read(test::controlDocument(group), &document);
    QVERIFY2(report.problems.isEmpty(), qPrintable(report.problems.join(u'|')));
    const QList<QTextImageFormat> found = test::pictures(document);
    QCOMPARE(found.size(), 1);
    QCOMPARE(found.first().intProperty(rtf::PictureKindProperty), kind);
    const QImage image = test::pictureImage(document, found.first());
    QCOMPARE(image.size(), pixels);
    // A tolerance of 3 per channel absorbs the rounding that JPEG compression introduces.
    const QColor c = image.pixelColor(0, 0);
    QVERIFY2(std::abs(c.red() - qRed(color)) <= 3 && std::abs(c.green() - qGreen(color)) <= 3 &&
                 std::abs(c.blue() - qBlue(color)) <= 3,
             qPrintable(c.name()));
}

void TestRtfReader::binaryPictureData() {
    const QByteArray png = test::pngBytes(5, 5, qRgb(1, 2, 3));
    // \bin is followed by its byte count and one space, then that many raw bytes. The z after the
    // group shows that reading resumes exactly after them.
    const QByteArray rtf = test::controlDocument("{\\pict\\pngblip\\picwgoal75\\pichgoal75\\bin" +
                                                 QByteArray::number(png.size()) + " " + png + "}z");
    QTextDocument document;
    rtf::read(rtf, &document);
    QCOMPARE(rtf::plainText(document), u"z"_s);
    const QList<QTextImageFormat> found = test::pictures(document);
    QCOMPARE(found.size(), 1);
    QCOMPARE(found.first().property(rtf::PictureDataProperty).toByteArray(), png);
    // Raw bytes are not 7-bit: the group is not kept, the writer writes the picture in hex.
    QVERIFY(!found.first().hasProperty(rtf::PictureRtfProperty));
    // The raw PNG bytes never appear in the written RTF, since the picture is written in hex.
    QVERIFY(!rtf::write(document).contains(png));
}

void TestRtfReader::pictureScale() {
    QTextDocument document;
    // 1500 twips / 15 = 100, then scaled: 50 % gives 50 wide and 200 % gives 200 high.
    rtf::read(test::controlDocument("{\\pict\\pngblip\\picwgoal1500\\pichgoal1500\\picscalex50\\picscaley200 " +
                                    test::pngBytes(4, 4, qRgb(0, 0, 0)).toHex() + "}"),
              &document);
    const QList<QTextImageFormat> found = test::pictures(document);
    QCOMPARE(found.size(), 1);
    QCOMPARE(found.first().width(), 50.0);
    QCOMPARE(found.first().height(), 200.0);
}

void TestRtfReader::readReplacesContent() {
    QTextDocument document;
    document.setPlainText(u"old text\nold paragraph"_s);
    // Reading replaces everything, including the second old paragraph, leaving a single block.
    rtf::read(test::controlDocument("new"), &document);
    QCOMPARE(rtf::plainText(document), u"new"_s);
    QCOMPARE(document.blockCount(), 1);
}

void TestRtfReader::insertAtCursor() {
    QTextDocument document;
    // Position 1 lies between the brackets, where the content must be inserted without replacing
    // the rest.
    document.setPlainText(u"[]"_s);
    QTextCursor cursor(&document);
    cursor.setPosition(1);
    rtf::insert(test::controlDocument("{\\b x}{\\pict\\pngblip\\picwgoal30\\pichgoal30 " +
                                      test::pngBytes(2, 2, qRgb(9, 9, 9)).toHex() + "}"),
                cursor);
    // The bracket after the cursor stays where it was, and the picture adds no plain text.
    QCOMPARE(rtf::plainText(document), u"[x]"_s);
    const QList<QTextImageFormat> found = test::pictures(document);
    QCOMPARE(found.size(), 1);
    // The picture's image came along into this document's resources.
    QCOMPARE(test::pictureImage(document, found.first()).pixelColor(0, 0), QColor(9, 9, 9));
    QTextCursor bold(&document);
    // Position 2 is just after x, so the format read is that of x itself.
    bold.setPosition(2);
    QCOMPARE(bold.charFormat().fontWeight(), int(QFont::Bold));
}

// QTEST_MAIN creates the application object before running the slots; the painting and font tests
// need it.
QTEST_MAIN(TestRtfReader)
#include "tst_rtf_reader.moc"
