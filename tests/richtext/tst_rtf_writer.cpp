// The canonical RTF writer: round trips keep text and formats and reach a fixed point, equal content gives equal
// bytes, output is 7-bit, and pictures read from RTF are written back unchanged.

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextImageFormat>

#include "richtext/picture_file.h"
#include "richtext/rtf.h"
#include "richtext/rtf_picture.h"
#include "rtf_fixtures.h"

using namespace Qt::StringLiterals;
using namespace velloq;

namespace {

// The kinds of content that each roundTrip row builds; build turns a value into a document and
// roundTrip_data lists each value once.
enum class Content {
    Thai,
    Symbols,
    CharacterFormats,
    ParagraphFormats,
    LinesTabsAndEmptyParagraphs,
    OtherScripts,
    Escapes,
    Empty,
    Unformatted,
    PngPicture,
    JpegFile,
    SvgFile,
    PageBreaks,
};

// Sets only the family and point size, so weight, colour and the rest stay unset unless a case
// sets them.
QTextCharFormat font(const QString& family, double points) {
    QTextCharFormat f;
    f.setFontFamilies({family});
    f.setFontPointSize(points);
    return f;
}

// Writes the file that a picture case then inserts by path; the checks report a failed open or a
// short write.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Inserts through one cursor at the start of the document; folder receives the files that the JPEG
// and SVG cases read back by path.
void build(Content content, QTextDocument& document, const QString& folder) {
    QTextCursor c(&document);
    const QTextCharFormat thai = font(u"Tahoma"_s, 16);
    switch (content) {
        case Content::Thai:
            // Thai with tone marks, Thai digits, the baht sign, curly quotes and an ellipsis,
            // across three fonts and two paragraphs.
            c.insertText(u"ข้อสอบวิชาคณิตศาสตร์ ชั้น ม.3 “คำถาม” …"_s, thai);
            c.insertBlock();
            c.insertText(u"ก. ๑๒๓ ฿"_s, font(u"Angsana New"_s, 18));
            c.insertText(u" ตัวอักษร"_s, font(u"แบบอักษรไทย"_s, 14));  // a font named in Thai
            break;
        case Content::Symbols:
            c.insertText(u"απ≤≥√±×÷≠∞∑"_s, font(u"Symbol"_s, 12));
            c.insertText(u" abc 123 (p)"_s, font(u"Symbol"_s, 12));  // letters that the font would show as Greek
            c.insertText(u" ∑∞ ≤ x"_s, thai);                        // symbols in a Thai font
            break;
        // Each character property gets its own run, restarted from thai so earlier properties do
        // not carry over, except that italic keeps bold and the highlighted run keeps the red.
        case Content::CharacterFormats: {
            c.insertText(u"ปกติ "_s, thai);
            QTextCharFormat f = thai;
            f.setFontWeight(QFont::Bold);
            c.insertText(u"หนา "_s, f);
            f.setFontItalic(true);
            c.insertText(u"เอียง "_s, f);
            f = thai;
            f.setFontUnderline(true);
            c.insertText(u"ขีดเส้นใต้ "_s, f);
            f = thai;
            f.setFontStrikeOut(true);
            c.insertText(u"ขีดฆ่า "_s, f);
            f = thai;
            f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
            c.insertText(u"2"_s, f);
            f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
            c.insertText(u"i"_s, f);
            f = thai;
            f.setForeground(QColor(200, 0, 0));
            c.insertText(u"แดง "_s, f);
            f.setBackground(QColor(255, 255, 0));
            c.insertText(u"เน้น "_s, f);
            f = thai;
            f.setForeground(QColor(0, 0, 200));
            c.insertText(u"น้ำเงิน "_s, f);
            c.insertText(u"เล็ก "_s, font(u"Tahoma"_s, 8));
            // A fractional size must also survive the round trip.
            c.insertText(u"ใหญ่ "_s, font(u"Tahoma"_s, 36.5));
            c.insertText(u"Courier"_s, font(u"Courier New"_s, 10));
            break;
        }
        case Content::ParagraphFormats: {
            // Each paragraph is inserted before its text, so the document's first paragraph stays
            // empty.
            const std::initializer_list<Qt::Alignment> alignments = {Qt::AlignHCenter, Qt::AlignRight, Qt::AlignJustify,
                                                                     Qt::AlignLeft};
            for (const Qt::Alignment a : alignments) {
                QTextBlockFormat b;
                b.setAlignment(a);
                c.insertBlock(b, thai);
                c.insertText(u"ย่อหน้า"_s, thai);
            }
            // Margins, a negative first-line indent and a 150 percent proportional line height
            // together in one paragraph.
            QTextBlockFormat m;
            m.setLeftMargin(48);
            m.setRightMargin(24);
            m.setTextIndent(-24);
            m.setTopMargin(8);
            m.setBottomMargin(16);
            m.setLineHeight(150, QTextBlockFormat::ProportionalHeight);
            c.insertBlock(m, thai);
            c.insertText(u"เยื้อง"_s, thai);
            // Fixed and minimum line heights each get a paragraph of their own.
            QTextBlockFormat fixed;
            fixed.setLineHeight(20, QTextBlockFormat::FixedHeight);
            c.insertBlock(fixed, thai);
            c.insertText(u"คงที่"_s, thai);
            QTextBlockFormat minimum;
            minimum.setLineHeight(30, QTextBlockFormat::MinimumHeight);
            c.insertBlock(minimum, thai);
            c.insertText(u"อย่างน้อย"_s, thai);
            break;
        }
        case Content::PageBreaks: {
            // A page that ends after its paragraph, and one that starts before its paragraph.
            c.insertText(u"หน้าแรก"_s, thai);
            QTextBlockFormat after;
            after.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysAfter);
            // setBlockFormat applies to the first paragraph, where the cursor still is, because a
            // break policy belongs to a paragraph.
            c.setBlockFormat(after);
            c.insertBlock(QTextBlockFormat(), thai);
            c.insertText(u"หน้าสอง"_s, thai);
            QTextBlockFormat before;
            before.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            c.insertBlock(before, thai);
            c.insertText(u"หน้าสาม"_s, thai);
            break;
        }
        case Content::LinesTabsAndEmptyParagraphs:
            // A tab and a line separator inside one paragraph, then three empty paragraphs whose
            // only content is the character format passed to insertBlock, each at a different
            // size.
            c.insertText(u"a\tb"_s + QChar(QChar::LineSeparator) + u"c"_s, thai);
            c.insertBlock(QTextBlockFormat(), font(u"Tahoma"_s, 30));
            c.insertBlock(QTextBlockFormat(), font(u"Tahoma"_s, 8));
            c.insertBlock(QTextBlockFormat(), thai);
            break;
        case Content::OtherScripts:
            // CJK, an emoji outside the Basic Multilingual Plane, accented Latin, the euro sign,
            // Greek and an en dash, all in a Thai font.
            c.insertText(u"中文 😀 café € Ωmega – “q”"_s, thai);
            break;
        case Content::Escapes:
            // Backslash and braces are RTF syntax and must be escaped; the semicolon ends entries
            // in the font and colour tables.
            c.insertText(u"a\\b{c}d;e"_s, thai);
            break;
        case Content::Empty:
            break;
        case Content::Unformatted:
            // setPlainText sets no font on the text, so this case covers default formats only.
            document.setPlainText(u"plain\nข้อความ"_s);
            break;
        case Content::PngPicture: {
            c.insertText(u"รูป "_s, thai);
            QImage image(30, 20, QImage::Format_RGB32);
            image.fill(qRgb(0, 128, 255));
            rtf::insertImage(c, image);
            c.insertText(u" ท้าย"_s, thai);
            break;
        }
        case Content::JpegFile: {
            QImage image(16, 12, QImage::Format_RGB32);
            image.fill(qRgb(250, 200, 100));
            QByteArray jpeg;
            QBuffer buffer(&jpeg);
            buffer.open(QIODevice::WriteOnly);
            // The JPEG is encoded in memory, then written to disk so that insertPictureFile reads
            // a real file.
            image.save(&buffer, "JPEG");
            writeFile(folder + u"/photo.jpg"_s, jpeg);
            QVERIFY(rtf::insertPictureFile(c, folder + u"/photo.jpg"_s).isOk());
            break;
        }
        case Content::SvgFile:
            // Declares 40 by 30 with a red circle in the centre; svgPictureSurvives checks these
            // sizes and colours.
            writeFile(folder + u"/shape.svg"_s,
                      "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='30'>"
                      "<circle cx='20' cy='15' r='10' fill='red'/></svg>");
            c.insertText(u"วงกลม"_s, thai);
            QVERIFY(rtf::insertPictureFile(c, folder + u"/shape.svg"_s).isOk());
            break;
    }
}

// The cast matters: where char is signed, a high byte would be negative and pass the comparison.
bool isSevenBit(const QByteArray& bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

// Lets QTest store Content in a data column and QFETCH read it back.
Q_DECLARE_METATYPE(Content)

class TestRtfWriter : public QObject {
    Q_OBJECT

  private slots:
    void roundTrip_data();
    void roundTrip();
    void equalContentGivesEqualBytes();
    void differentContentGivesDifferentBytes();
    void thaiAsUnicodeAndCodePage874();
    void canonicalForm();
    void pictureFromRtfWrittenBackUnchanged();
    void resizedPictureIsWrittenAgain();
    void svgPictureSurvives();
    void fragmentAndRange();

  private:
    // One folder serves every test function, and each run of the picture cases writes photo.jpg
    // and shape.svg again.
    QTemporaryDir m_folder;
};

void TestRtfWriter::roundTrip_data() {
    QTest::addColumn<Content>("content");
    QTest::newRow("thai") << Content::Thai;
    QTest::newRow("symbols") << Content::Symbols;
    QTest::newRow("character formats") << Content::CharacterFormats;
    QTest::newRow("paragraph formats") << Content::ParagraphFormats;
    QTest::newRow("lines, tabs and empty paragraphs") << Content::LinesTabsAndEmptyParagraphs;
    QTest::newRow("other scripts") << Content::OtherScripts;
    QTest::newRow("escapes") << Content::Escapes;
    QTest::newRow("empty") << Content::Empty;
    QTest::newRow("unformatted") << Content::Unformatted;
    QTest::newRow("png picture") << Content::PngPicture;
    QTest::newRow("jpeg file") << Content::JpegFile;
    QTest::newRow("svg file") << Content::SvgFile;
    QTest::newRow("page breaks") << Content::PageBreaks;
}

// For each row the test checks that the first output is 7-bit RTF, that reading it reports no
// problems, that text and described formats match the original, and that writing the read document
// gives the same bytes.
void TestRtfWriter::roundTrip() {
    QFETCH(Content, content);
    QTextDocument original;
    build(content, original, m_folder.path());
    const QByteArray first = rtf::write(original);
    QVERIFY(isSevenBit(first));
    QVERIFY(rtf::looksLikeRtf(first));

    QTextDocument read;
    const rtf::ReadReport report = rtf::read(first, &read);
    QVERIFY(report.ok);
    // The problems are joined with '|' into the failure message, so a failing row shows what the
    // reader reported.
    QVERIFY2(report.problems.isEmpty(), qPrintable(report.problems.join(u'|')));
    QCOMPARE(rtf::plainText(read), rtf::plainText(original));
    QCOMPARE(test::describe(read), test::describe(original));
    // This is the fixed point: writing what was read gives back the first output unchanged.
    QCOMPARE(rtf::write(read), first);
}

// The same text and formats reached by different edits must give identical bytes, so the output
// must not depend on how runs were split or merged.
void TestRtfWriter::equalContentGivesEqualBytes() {
    const QTextCharFormat thai = font(u"Tahoma"_s, 14);
    QTextCharFormat bold = thai;
    bold.setFontWeight(QFont::Bold);

    QTextDocument typed;
    QTextCursor a(&typed);
    a.insertText(u"ข้อ "_s, thai);
    a.insertText(u"ถูก"_s, bold);
    a.insertBlock(QTextBlockFormat(), thai);
    a.insertText(u"ผิด"_s, thai);

    // The same content reached by other edits: formatted afterwards, with a mistake typed and removed.
    QTextDocument edited;
    QTextCursor b(&edited);
    // The '\n' becomes a paragraph break; positions 0 to 7 hold ข, ้, อ, space, ถ, ู, X, ก, so
    // deleting at 6 removes the X.
    b.insertText(u"ข้อ ถูXก\nผิด"_s, thai);
    b.setPosition(6);
    b.deleteChar();
    b.setPosition(4);
    // Selecting 4 to 7 covers ถูก, which then gets the bold that typed gave it at insertion.
    b.setPosition(7, QTextCursor::KeepAnchor);
    b.mergeCharFormat(bold);
    // An explicit left alignment must be written the same as the default alignment in typed.
    QTextBlockFormat left;
    left.setAlignment(Qt::AlignLeft);
    b.mergeBlockFormat(left);

    QCOMPARE(rtf::plainText(edited), rtf::plainText(typed));
    QCOMPARE(rtf::write(edited), rtf::write(typed));
}

// The converse: a change in weight alone, or of one point in size, must change the bytes.
void TestRtfWriter::differentContentGivesDifferentBytes() {
    QTextDocument plain;
    QTextCursor(&plain).insertText(u"ก"_s, font(u"Tahoma"_s, 14));
    QTextDocument bold;
    QTextCharFormat f = font(u"Tahoma"_s, 14);
    f.setFontWeight(QFont::Bold);
    QTextCursor(&bold).insertText(u"ก"_s, f);
    QTextDocument bigger;
    QTextCursor(&bigger).insertText(u"ก"_s, font(u"Tahoma"_s, 15));
    QVERIFY(rtf::write(plain) != rtf::write(bold));
    QVERIFY(rtf::write(plain) != rtf::write(bigger));
}

void TestRtfWriter::thaiAsUnicodeAndCodePage874() {
    QTextDocument document;
    QTextCursor(&document).insertText(u"รา π"_s, font(u"Tahoma"_s, 16));
    const QByteArray rtf = rtf::write(document);
    QVERIFY(rtf.contains("\\u3619\\'c3\\u3634\\'d2"));
    QVERIFY(rtf.contains("\\u960?"));  // not in code page 874
}

// Pins the whole output of a small document, so any change to the header, table order, control
// words or line ends fails here.
void TestRtfWriter::canonicalForm() {
    QTextDocument document;
    QTextCursor c(&document);
    c.insertText(u"ก"_s, font(u"Tahoma"_s, 16));
    c.insertText(u"p"_s, font(u"Symbol"_s, 16));
    QTextCharFormat red = font(u"Tahoma"_s, 16);
    red.setForeground(QColor(255, 0, 0));
    c.insertText(u"ข"_s, red);
    // 'p' in the Symbol font would show as π: it is written by its Unicode value, with no Symbol byte for it.
    const QByteArray rtf = rtf::write(document);
    // Tahoma is f0 and Symbol f1; the colour table opens with an empty default entry, so red is
    // cf1; fs32 is 16 points counted in half points.
    QCOMPARE(rtf,
             QByteArray("{\\rtf1\\ansi\\ansicpg874\\deff0\\deflang1054{\\fonttbl{\\f0\\fnil\\fcharset222 Tahoma;}"
                        "{\\f1\\fnil\\fcharset2 Symbol;}}\r\n{\\colortbl ;\\red255\\green0\\blue0;}\r\n"
                        "\\viewkind4\\uc1\\pard\\f0\\fs32\\u3585\\'a1\\f1\\u112?\\f0\\cf1\\u3586\\'a2\\par\r\n}\r\n"));
}

// An embedded object read from RTF must be written back byte for byte, class, data and result
// picture included, and a further round trip must leave it unchanged.
void TestRtfWriter::pictureFromRtfWrittenBackUnchanged() {
    const QByteArray object =
        "{\\object\\objemb{\\*\\objclass Equation.3}\\objw2000\\objh1000{\\*\\objdata 0105000002000000}"
        "{\\result{\\pict\\wmetafile8\\picw3528\\pich1764\\picwgoal2000\\pichgoal1000\r\n" +
        test::hexLines(test::windowsMetafile()) + "}}}";
    QTextDocument document;
    // The object sits inside running text, so it must also keep its place between the two runs.
    rtf::read(test::controlDocument("x = " + object + " + 1\\par"), &document);
    const QByteArray written = rtf::write(document);
    QVERIFY(written.contains(object));
    QTextDocument again;
    rtf::read(written, &again);
    QCOMPARE(rtf::write(again), written);
}

// After the picture is resized the object no longer matches, so it is written as a plain picture
// from the stored metafile data at the new size.
void TestRtfWriter::resizedPictureIsWrittenAgain() {
    const QByteArray object =
        "{\\object\\objemb{\\*\\objclass Equation.3}{\\*\\objdata 0105000002000000}"
        "{\\result{\\pict\\wmetafile8\\picwgoal2000\\pichgoal1000\r\n" +
        test::hexLines(test::windowsMetafile()) + "}}}";
    QTextDocument document;
    rtf::read(test::controlDocument(object), &document);
    QTextCursor c(&document);
    c.setPosition(0);
    c.setPosition(1, QTextCursor::KeepAnchor);
    QTextImageFormat picture = c.charFormat().toImageFormat();
    // Width 100 and height 50 are written as picwgoal1500 and pichgoal750, 15 per unit; picw2646
    // is 1500 times 1.764, the same ratio as picw3528 to picwgoal2000 in the test above.
    picture.setWidth(100);
    picture.setHeight(50);
    c.setCharFormat(picture);

    const QByteArray written = rtf::write(document);
    QVERIFY(!written.contains("\\object"));
    QVERIFY(written.contains("{\\pict\\wmetafile8\\picw2646\\pich1323\\picwgoal1500\\pichgoal750\r\n"));
    QTextDocument again;
    rtf::read(written, &again);
    const QList<QTextImageFormat> found = test::pictures(again);
    QCOMPARE(found.size(), 1);
    QCOMPARE(found.first().width(), 100.0);
    // The stored picture data must be the metafile bytes that were read, not a re-encoding.
    QCOMPARE(found.first().property(rtf::PictureDataProperty).toByteArray(), test::windowsMetafile());
}

void TestRtfWriter::svgPictureSurvives() {
    QTextDocument document;
    build(Content::SvgFile, document, m_folder.path());
    QTextDocument read;
    rtf::read(rtf::write(document), &read);
    const QList<QTextImageFormat> found = test::pictures(read);
    QCOMPARE(found.size(), 1);
    QCOMPARE(found.first().width(), 40.0);
    QCOMPARE(found.first().height(), 30.0);
    const QImage image = test::pictureImage(read, found.first());
    // The rendered image is twice the declared size; (40, 30) is the doubled centre of the circle,
    // and (2, 2) lies outside it, where the SVG draws nothing.
    QCOMPARE(image.size(), QSize(80, 60));
    QCOMPARE(image.pixelColor(40, 30), QColor(255, 0, 0));
    QCOMPARE(image.pixelColor(2, 2).alpha(), 0);
}

// Writing a range and writing the fragment of the same selection must give equal bytes, and
// formats must reach the pasted copy.
void TestRtfWriter::fragmentAndRange() {
    QTextDocument document;
    QTextCursor c(&document);
    QTextCharFormat bold = font(u"Tahoma"_s, 12);
    bold.setFontWeight(QFont::Bold);
    c.insertText(u"abc"_s, font(u"Tahoma"_s, 12));
    c.insertBlock();
    c.insertText(u"def"_s, bold);
    // abc sits at 0 to 2, the paragraph break at 3 and def at 4 to 6, so 1 to 6 covers bc, the
    // break and de.
    c.setPosition(1);
    c.setPosition(6, QTextCursor::KeepAnchor);

    const QByteArray range = rtf::write(document, 1, 6);
    QCOMPARE(rtf::plainText(range), u"bc\nde"_s);
    QCOMPARE(rtf::writeFragment(c.selection()), range);

    QTextDocument pasted;
    rtf::read(range, &pasted);
    QTextCursor d(&pasted);
    // In the pasted bc, break, de, position 4 follows d, and charFormat reports the character
    // before the cursor, which is bold.
    d.setPosition(4);
    QCOMPARE(d.charFormat().fontWeight(), int(QFont::Bold));

    // A selection that ends at the start of a paragraph carries the paragraph break.
    QCOMPARE(rtf::plainText(rtf::write(document, 0, 4)), u"abc\n"_s);
}

QTEST_MAIN(TestRtfWriter)
#include "tst_rtf_writer.moc"
