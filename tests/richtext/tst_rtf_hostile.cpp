// Damaged and hostile RTF: the reader returns what it can, within its limits, and the writer's output of what it
// read is a fixed point.

#include <QGuiApplication>
#include <QRandomGenerator>
#include <QTest>
#include <QTextDocument>
#include <QTextImageFormat>

#include "richtext/rtf.h"
#include "richtext/rtf_picture.h"
#include "rtf_fixtures.h"

using namespace Qt::StringLiterals;
using namespace velloq;

namespace {

// Reads, checks that writing what was read and reading it again gives the same bytes, and gives the text.
QString readChecked(const QByteArray& rtf, rtf::ReadReport* report = nullptr) {
    // Each call reads the input, writes the result, reads that output and writes it again. The
    // report of the first read is copied out only when the caller asks for it.
    QTextDocument document;
    const rtf::ReadReport r = rtf::read(rtf, &document);
    if (report != nullptr) *report = r;
    const QByteArray written = rtf::write(document);
    QTextDocument again;
    rtf::read(written, &again);
    // Failing the fixed-point check returns a marker string in place of the text, and the callers
    // test for that marker.
    if (rtf::write(again) != written) {
        qWarning("writer output is not a fixed point");
        return u"<not a fixed point>"_s;
    }
    // The text comes from the first read, not from the second.
    return rtf::plainText(document);
}

// Bytes of a string literal that holds NUL characters.
template <std::size_t N>
QByteArray bytes(const char (&literal)[N]) {
    // N counts the terminating NUL, so N - 1 keeps every byte before it, embedded NULs included.
    // For example, bytes("a\0b") has N = 4 and gives 3 bytes, where a plain char pointer would
    // stop at the first NUL.
    return QByteArray(literal, static_cast<qsizetype>(N - 1));
}

QByteArray richDocument() {
    return test::controlDocument(
        "\\'c3\\'d2\\'c2\\'a7\\'d2\\'b9 {\\b\\u3585?} {\\f1 p\\'a3}\\par "
        "{\\object\\objemb{\\*\\objclass Equation.3}{\\*\\objdata 0105}{\\result{\\pict\\wmetafile8"
        "\\picwgoal600\\pichgoal300 " +
        test::windowsMetafile("\xa1\xd2").toHex() +
        "}}}{\\field{\\*\\fldinst X}{\\fldrslt y}}\\trowd\\cellx100 a\\cell\\row "
        "{\\*\\shppict{\\pict\\pngblip\\picwgoal30\\pichgoal30 " +
        test::pngBytes(2, 2, qRgb(1, 2, 3)).toHex() + "}}{\\nonshppict{\\pict\\wmetafile8 0100}}\\qc\\li360 z");
}

}  // namespace

class TestRtfHostile : public QObject {
    Q_OBJECT

  private slots:
    void survives_data();
    void survives();
    void everyPrefixOfADocument();
    void randomTokenSoup();
    void pictureLimits();
    void tooManyPictures();
    void unsoundMetafiles_data();
    void unsoundMetafiles();
    void metafileHeaderThatLies();
};

void TestRtfHostile::survives_data() {
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("text");   // what the text must contain
    // When this is false the row does not check the report at all, so problems may still be
    // present.
    QTest::addColumn<bool>("reported");  // whether a problem must be reported

    const QByteArray deep = QByteArray(100000, '{');
    // 100000 nested groups between 'a' and 'b'. The shown text must contain "ab" with nothing
    // between, so "hidden" must not show and a problem must be reported.
    QTest::newRow("deep nesting") << "{\\rtf1 a" + deep + "hidden" + QByteArray(100000, '}') + "b}" << u"ab"_s << true;
    QTest::newRow("deep nesting never closed") << "{\\rtf1 a" + deep << u"a"_s << true;
    // \bin asks for far more bytes than the input holds, and the reader must stop short rather
    // than read past the end.
    QTest::newRow("huge bin") << QByteArray("{\\rtf1 a{\\pict\\pngblip\\bin2000000000 xx}b}") << u"a"_s << true;
    QTest::newRow("huge bin in a skipped group")
        << QByteArray("{\\rtf1 a{\\*\\foo\\bin999999999 }b}") << u"a"_s << true;
    // A negative \bin count must not swallow text and is not reported.
    QTest::newRow("negative bin") << QByteArray("{\\rtf1 a\\bin-5 b}") << u"ab"_s << false;
    QTest::newRow("closing braces first") << QByteArray("}}}{\\rtf1 a}}}}") << u"a"_s << false;
    QTest::newRow("unclosed groups") << QByteArray("{\\rtf1 {{{ a") << u"a"_s << true;
    QTest::newRow("trailing nul") << bytes("{\\rtf1 a}\0") << u"a"_s << false;
    QTest::newRow("trailing garbage") << bytes("{\\rtf1 a}\0\0\xff\xfe garbage {\\b b}") << u"a"_s << false;
    QTest::newRow("nul bytes inside") << bytes("{\\rtf1 a\0b\0\\b c}") << u"abc"_s << false;
    QTest::newRow("long control word") << "{\\rtf1 \\" + QByteArray(100000, 'a') + " x}" << u"x"_s << false;
    QTest::newRow("huge numbers") << QByteArray(
                                         "{\\rtf1 \\fs99999999999999999\\li-9999999999\\sl99999999999"
                                         "\\cf99999999\\f-99999999999\\uc99999999999 x\\u99999999999 yz}")
                                  << u"x"_s << false;
    QTest::newRow("lone backslash at the end") << QByteArray("{\\rtf1 x\\") << u"x"_s << true;
    // contains(QString()) is always true, so rows with an empty expected text check only that
    // reading survives and, where flagged, reports a problem.
    QTest::newRow("hex cut short") << QByteArray("{\\rtf1\\ansicpg874 \\'a") << QString() << true;
    QTest::newRow("unknown code page") << QByteArray("{\\rtf1\\ansi\\ansicpg99999 \\'e9x}") << u"x"_s << true;
    QTest::newRow("binary garbage") << bytes("\x89PNG\r\n\x1a\n\0\0\0\rIHDR") << QString() << true;
    QTest::newRow("lone surrogates") << QByteArray("{\\rtf1 \\u-10179?a\\u-8704?b}") << u"\uFFFDa\uFFFDb"_s << false;
    QTest::newRow("control characters") << QByteArray("{\\rtf1 a\\u0?\\u10?\\u8233?\\u65532?\\u1?b}") << u"ab"_s
                                        << false;
    QTest::newRow("picture data odd digits") << QByteArray("{\\rtf1 {\\pict\\pngblip 89504e4}x}") << u"x"_s << true;
    QTest::newRow("picture inside picture")
        << QByteArray("{\\rtf1 {\\pict\\pngblip{\\pict\\pngblip 00}00}x}") << u"x"_s << true;
    QTest::newRow("object inside object")
        << QByteArray("{\\rtf1 {\\object{\\object{\\result{\\result x}}}}}") << u"x"_s << false;
    QTest::newRow("font table without end") << QByteArray("{\\rtf1{\\fonttbl{\\f0\\fcharset222 A") << QString() << true;
    // Sets 50000 colour entries and selects an index near the top of them, without any problem
    // reported.
    QTest::newRow("colour table overflow")
        << "{\\rtf1{\\colortbl" + QByteArray(50000, ';') + "}\\cf40000 x}" << u"x"_s << false;
}

void TestRtfHostile::survives() {
    QFETCH(QByteArray, rtf);
    QFETCH(QString, text);
    QFETCH(bool, reported);
    rtf::ReadReport report;
    const QString shown = readChecked(rtf, &report);
    // A failure shows the first 200 characters of what was read.
    QVERIFY2(shown.contains(text), qPrintable(shown.left(200)));
    if (reported) QVERIFY(!report.problems.isEmpty());
}

void TestRtfHostile::everyPrefixOfADocument() {
    const QByteArray rtf = richDocument();
    QVERIFY(rtf.size() > 500);
    // Cuts at every seventh length from 0 upward, so the empty input and many partial groups and
    // hex runs are read. Each cut must keep the writer's fixed point.
    for (qsizetype n = 0; n <= rtf.size(); n += 7) {
        const QString shown = readChecked(rtf.left(n));
        QVERIFY2(shown != u"<not a fixed point>"_s, qPrintable(QString::number(n)));
    }
    // The full document must give this exact text.
    QCOMPARE(readChecked(rtf), u"รายงาน ก π≤\nya\nz"_s);
}

void TestRtfHostile::randomTokenSoup() {
    const QList<QByteArray> tokens = {
        "{",        "}",        "\\par ",    "\\b ",         "\\u3585?",  "\\'a1",      "\\pict", "\\bin3 ",   "\\*",
        "\\object", "\\result", "\\uc2 ",    "\\f1 ",        "\\fonttbl", "\\colortbl", ";",      "\\red255 ", "text ",
        "\\cell ",  "\\row ",   "\\shppict", "\\nonshppict", "89504e47",  "\\v ",       "\\fs0 ", "\\cf2 ",    "\\tab ",
        "\\line ",  "\\'",      "\\"};
    // A fixed seed makes each run produce the same token sequences, so a failure can be repeated.
    // SOUP_ROUNDS adds rounds beyond 400, and it counts as 0 when unset.
    QRandomGenerator random(20240229);
    for (int round = 0; round < qEnvironmentVariableIntValue("SOUP_ROUNDS") + 400; ++round) {
        QByteArray rtf = "{\\rtf1 ";
        // bounded's upper end is exclusive, so each round uses from 1 to 59 tokens.
        const int count = random.bounded(1, 60);
        for (int i = 0; i < count; ++i) rtf += tokens.at(random.bounded(tokens.size()));
        const QString shown = readChecked(rtf);
        // A failure prints the generated RTF itself.
        QVERIFY2(shown != u"<not a fixed point>"_s, rtf.constData());
    }
}

void TestRtfHostile::pictureLimits() {
    // A PNG header that claims 100000 x 100000 pixels.
    QByteArray png = QByteArray::fromHex("89504e470d0a1a0a0000000d49484452000186a0000186a00802000000");
    png += QByteArray(64, '\0');
    rtf::ReadReport report;
    QTextDocument document;
    // A goal width of INT_MAX and a negative goal height are both out of range, so a problem must
    // be reported while one picture is still kept.
    report = rtf::read("{\\rtf1 {\\pict\\pngblip\\picwgoal2147483647\\pichgoal-5 " + png.toHex() + "}}", &document);
    QVERIFY(!report.problems.isEmpty());
    const QList<QTextImageFormat> found = test::pictures(document);
    QCOMPARE(found.size(), 1);
    // Its size must be held to at most 4000 wide and at least 1 high.
    QVERIFY(found.first().width() <= 4000 && found.first().height() >= 1);
    const QImage shown = test::pictureImage(document, found.first());
    QVERIFY(shown.width() <= 256 && shown.height() <= 256);  // a placeholder, not a decoded image
}

// All 2100 pictures stay in the document, yet the report must still carry a problem about their
// number.
void TestRtfHostile::tooManyPictures() {
    const QByteArray one =
        "{\\pict\\pngblip\\picwgoal15\\pichgoal15 " + test::pngBytes(1, 1, qRgb(0, 0, 0)).toHex() + "}";
    QByteArray body;
    for (int i = 0; i < 2100; ++i) body += one;
    QTextDocument document;
    const rtf::ReadReport report = rtf::read(test::controlDocument(body), &document);
    QCOMPARE(test::pictures(document).size(), 2100);
    QVERIFY(!report.problems.isEmpty());
}

void TestRtfHostile::unsoundMetafiles_data() {
    QTest::addColumn<QByteArray>("metafile");
    const QByteArray good = test::windowsMetafile("\xa1");
    // Dropping the last 17 bytes ends the data partway through a record.
    QTest::newRow("truncated inside a record") << good.left(good.size() - 17);
    QByteArray lyingSize = good;
    lyingSize[18] = char(0xff);  // first record claims far more words than there are
    lyingSize[19] = char(0x7f);
    QTest::newRow("record size beyond the data") << lyingSize;
    // Keeps only the 18 bytes ahead of the first record, then adds the records that follow.
    QByteArray polygon = good.left(18);
    polygon += QByteArray::fromHex("0500000024030f27");  // POLYGON of 9999 points in a 5-word record
    polygon += QByteArray::fromHex("030000000000");
    QTest::newRow("polygon count beyond the record") << polygon;
    QTest::newRow("not a metafile") << QByteArray("hello world, this is not a metafile at all");
}

// For each damaged metafile the surrounding text still reads "x", a problem is reported and one
// picture remains.
void TestRtfHostile::unsoundMetafiles() {
    QFETCH(QByteArray, metafile);
    QTextDocument document;
    const rtf::ReadReport report = rtf::read(
        test::controlDocument("{\\pict\\wmetafile8\\picwgoal600\\pichgoal300 " + metafile.toHex() + "}x"), &document);
    QCOMPARE(rtf::plainText(document), u"x"_s);
    QVERIFY(!report.problems.isEmpty());
    const QList<QTextImageFormat> found = test::pictures(document);
    QCOMPARE(found.size(), 1);
    // Kept as it came, to be written back.
    QCOMPARE(found.first().property(rtf::PictureDataProperty).toByteArray(), metafile);
}

// A header that claims a 4 GB record and no objects: the player is given the true figures and draws the picture.
void TestRtfHostile::metafileHeaderThatLies() {
    // Overwrites three header fields with false values, offsets as marked below.
    QByteArray metafile = test::windowsMetafile();
    metafile.replace(10, 2, QByteArray(2, '\0'));             // objects
    metafile.replace(12, 4, QByteArray(4, '\xff'));           // largest record, in words
    metafile.replace(6, 4, QByteArray::fromHex("ffffff7f"));  // file size, in words
    QTextDocument document;
    const rtf::ReadReport report = rtf::read(
        test::controlDocument("{\\pict\\wmetafile8\\picwgoal600\\pichgoal300 " + metafile.toHex() + "}"), &document);
    // The false header figures must not be reported as problems.
    QVERIFY2(report.problems.isEmpty(), qPrintable(report.problems.join(u'|')));
    const QList<QTextImageFormat> found = test::pictures(document);
    QCOMPARE(found.size(), 1);
    const QImage image = test::pictureImage(document, found.first());
    // The test expects pure green at half the width and a third of the height, showing the picture
    // was drawn despite the header.
    QCOMPARE(image.pixelColor(image.width() / 2, image.height() / 3), QColor(0, 255, 0));
}

QTEST_MAIN(TestRtfHostile)
#include "tst_rtf_hostile.moc"
