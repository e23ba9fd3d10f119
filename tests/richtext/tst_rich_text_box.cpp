// RichTextBox: content as text and RTF, files, the selection and its formats, typing, pictures and printing.

#include <QApplication>
#include <QFile>
#include <QPaintEvent>
#include <QPrinter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QAbstractTextDocumentLayout>
#include <QTextDocument>
#include <QTextImageFormat>

#include "richtext/rich_text_box.h"
#include "richtext/rtf_picture.h"
#include "rtf_fixtures.h"
#include "test_files.h"

using namespace Qt::StringLiterals;
using namespace velloq;

namespace {

// Each value picks one selection format used in the data-driven test selectionFormats.
enum class Property { Bold, Italic, Underline, StrikeThru, FontName, FontSize, Color };

// Sets the property of the selection (or of the next text) to its "on" value.
void apply(RichTextBox& box, Property property) {
    // Each case sets a value that the test data also lists as its "on" text, so apply and the data
    // rows must change together.
    switch (property) {
        case Property::Bold:
            box.setSelBold(true);
            break;
        case Property::Italic:
            box.setSelItalic(true);
            break;
        case Property::Underline:
            box.setSelUnderline(true);
            break;
        case Property::StrikeThru:
            box.setSelStrikeThru(true);
            break;
        case Property::FontName:
            box.setSelFontName(u"Courier New"_s);
            break;
        case Property::FontSize:
            box.setSelFontSize(22);
            break;
        case Property::Color:
            box.setSelColor(QColor(200, 0, 0));
            break;
    }
}

// The selection's value of the property, as text; "mixed" when its characters differ.
QString value(const RichTextBox& box, Property property) {
    // An empty optional, which the box returns for a selection whose characters differ, shows as
    // "mixed"; otherwise the value is formatted by the given lambda.
    const auto show = [](const auto& v, auto text) { return v ? text(*v) : u"mixed"_s; };
    const auto flag = [](bool b) { return b ? u"on"_s : u"off"_s; };
    switch (property) {
        case Property::Bold:
            return show(box.selBold(), flag);
        case Property::Italic:
            return show(box.selItalic(), flag);
        case Property::Underline:
            return show(box.selUnderline(), flag);
        case Property::StrikeThru:
            return show(box.selStrikeThru(), flag);
        case Property::FontName:
            return show(box.selFontName(), [](const QString& s) { return s; });
        case Property::FontSize:
            return show(box.selFontSize(), [](double d) { return QString::number(d); });
        case Property::Color:
            return show(box.selColor(), [](const QColor& c) { return c.name(); });
    }
    return {};
}

// Counts pictures per character through test::pictures, so two adjacent copies of the same image
// count as two.
int pictureCount(const RichTextBox& box) { return static_cast<int>(test::pictures(*box.document()).size()); }

// Collects what is painted of a widget.
struct PaintedRegion : QObject {
    // The filter sits on the widget passed in (the tests pass the viewport), because that is where
    // the text is painted.
    explicit PaintedRegion(QWidget* widget) { widget->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Every paint's region is added to the total until the caller resets it. The base filter's
        // result is returned so the paint still reaches the widget.
        if (event->type() == QEvent::Paint) region += static_cast<QPaintEvent*>(event)->region();
        return QObject::eventFilter(watched, event);
    }
    QRegion region;
};

}  // namespace

// Needed before QTest::addColumn<Property> and QFETCH can hold the enum.
Q_DECLARE_METATYPE(Property)

class TestRichTextBox : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void textAndRtf();
    void notRtfShownAsText();
    void selectionPositions();
    void selectionFormats_data();
    void selectionFormats();
    void alignment();
    void typingWithBoldSet();
    void shownBoxPaintsNewContent();
    void symbolFontChosenAndLeft();
    void equalContentEqualRtf();
    void saveAndLoad();
    void fileNameOfMissingFile();
    void loadFileFailureKeepsContent();
    void saveFileFailure();
    void addObject_data();
    void addObject();
    void addObjectRejectsOtherFiles();
    void selPrint();

  private:
    // One temporary folder serves every test function of the object, so file names differ between
    // tests that write files.
    QTemporaryDir m_folder;
    QString path(const QString& name) const { return m_folder.filePath(name); }
};

void TestRichTextBox::init() { QVERIFY(m_folder.isValid()); }

void TestRichTextBox::textAndRtf() {
    RichTextBox box;
    box.setText(u"บรรทัดหนึ่ง\nบรรทัดสอง"_s);
    QCOMPARE(box.text(), u"บรรทัดหนึ่ง\nบรรทัดสอง"_s);
    const QByteArray rtf = box.textRtf();
    QVERIFY(rtf.startsWith("{\\rtf1"));

    RichTextBox other;
    other.setTextRtf(rtf);
    QCOMPARE(other.text(), box.text());
    QCOMPARE(other.textRtf(), rtf);

    // The byte escapes are read through the header's code page, and the p in font 1 (Symbol) must
    // read as π, as the comparison requires.
    box.setTextRtf(test::controlDocument("\\'c3\\'d2\\'c2\\'a7\\'d2\\'b9\\par {\\f1 p}"));
    QCOMPARE(box.text(), u"รายงาน\nπ"_s);

    // Text written over formatted content has no format of its own.
    box.setTextRtf(test::controlDocument("{\\b\\i bold}"));
    // With an empty selection inside "bold", selBold reports the format at the caret.
    box.setSelStart(2);
    QCOMPARE(box.selBold(), std::optional<bool>(true));
    // setText over formatted content must give the same RTF as a new box given the same text, so
    // no bold or italic carries over.
    box.setText(u"plain"_s);
    RichTextBox fresh;
    fresh.setText(u"plain"_s);
    QCOMPARE(box.textRtf(), fresh.textRtf());
    box.selectAll();
    QCOMPARE(box.selBold(), std::optional<bool>(false));
    QCOMPARE(box.selItalic(), std::optional<bool>(false));
}

void TestRichTextBox::notRtfShownAsText() {
    RichTextBox box;
    // Input that is not RTF counts as a successful read and is shown as plain text, braces
    // included.
    const rtf::ReadReport report = box.setTextRtf("ข้อความธรรมดา {not rtf}"_ba);
    QVERIFY(report.ok);
    QCOMPARE(box.text(), u"ข้อความธรรมดา {not rtf}"_s);
}

void TestRichTextBox::selectionPositions() {
    RichTextBox box;
    box.setText(u"hello world"_s);
    box.setSelStart(6);
    QCOMPARE(box.selStart(), 6);
    QCOMPARE(box.selLength(), 0);
    box.setSelLength(5);
    QCOMPARE(box.selText(), u"world"_s);
    QCOMPARE(box.selStart(), 6);
    box.setSelText(u"there"_s);
    QCOMPARE(box.text(), u"hello there"_s);
    QCOMPARE(box.selLength(), 0);
    // After replacing, the caret sits after the new text: 6 + 5 = 11.
    QCOMPARE(box.selStart(), 11);

    // A start past the end is clamped to the text length, 11.
    box.setSelStart(999);
    QCOMPARE(box.selStart(), 11);
    box.setSelStart(2);
    // A negative length is clamped to 0.
    box.setSelLength(-4);
    QCOMPARE(box.selLength(), 0);
    // The length is clamped to the end of the text: from 2 to 11 gives 9 characters.
    box.setSelLength(999);
    QCOMPARE(box.selText(), u"llo there"_s);

    // The selection as RTF holds just the selected characters.
    QCOMPARE(rtf::plainText(box.selRtf()), u"llo there"_s);
}

void TestRichTextBox::selectionFormats_data() {
    QTest::addColumn<Property>("property");
    QTest::addColumn<QString>("on");
    QTest::newRow("bold") << Property::Bold << u"on"_s;
    QTest::newRow("italic") << Property::Italic << u"on"_s;
    QTest::newRow("underline") << Property::Underline << u"on"_s;
    QTest::newRow("strike-through") << Property::StrikeThru << u"on"_s;
    QTest::newRow("font name") << Property::FontName << u"Courier New"_s;
    QTest::newRow("font size") << Property::FontSize << u"22"_s;
    QTest::newRow("colour") << Property::Color << u"#c80000"_s;
}

void TestRichTextBox::selectionFormats() {
    QFETCH(Property, property);
    QFETCH(QString, on);
    RichTextBox box;
    box.setText(u"หนึ่ง สอง"_s);
    const QString before = value(box, property);
    // The "on" value must differ from the default, or the check after apply would pass even if
    // nothing changed.
    QVERIFY(before != on);

    box.setSelStart(0);
    // The first word is 5 UTF-16 units, the space is at 5, and the second word takes 6 to 8, 9
    // units in all.
    box.setSelLength(5);
    apply(box, property);
    QCOMPARE(value(box, property), on);

    // Over characters that differ, the value is mixed; over the rest it is as before.
    box.setSelStart(0);
    box.setSelLength(9);
    QCOMPARE(value(box, property), u"mixed"_s);
    box.setSelStart(6);
    box.setSelLength(3);
    QCOMPARE(value(box, property), before);

    // It is written and read back.
    RichTextBox copy;
    // Reading the written RTF back must keep the same split between the changed first word and the
    // unchanged rest.
    copy.setTextRtf(box.textRtf());
    copy.setSelStart(0);
    copy.setSelLength(5);
    QCOMPARE(value(copy, property), on);
    copy.setSelLength(9);
    QCOMPARE(value(copy, property), u"mixed"_s);
}

void TestRichTextBox::alignment() {
    RichTextBox box;
    box.setText(u"one\ntwo\nthree"_s);
    // In "one\ntwo\nthree", "two" takes positions 4 to 6 and "three" begins at 8, so the caret at
    // 5 changes only the second paragraph.
    box.setSelStart(5);
    box.setSelAlignment(Qt::AlignHCenter);
    QCOMPARE(box.selAlignment(), std::optional<Qt::Alignment>(Qt::AlignHCenter));
    box.setSelStart(0);
    QCOMPARE(box.selAlignment(), std::optional<Qt::Alignment>(Qt::AlignLeft));
    box.setSelLength(6);  // "one" and part of "two"
    QCOMPARE(box.selAlignment(), std::nullopt);
    // With a selection over two paragraphs, the new alignment applies to both "one" and "two".
    box.setSelAlignment(Qt::AlignRight);
    QCOMPARE(box.selAlignment(), std::optional<Qt::Alignment>(Qt::AlignRight));
    box.setSelStart(9);
    QCOMPARE(box.selAlignment(), std::optional<Qt::Alignment>(Qt::AlignLeft));

    RichTextBox copy;
    copy.setTextRtf(box.textRtf());
    copy.setSelStart(4);
    QCOMPARE(copy.selAlignment(), std::optional<Qt::Alignment>(Qt::AlignRight));
}

void TestRichTextBox::typingWithBoldSet() {
    RichTextBox box;
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    // Key clicks go to the focused widget, so the shown box needs focus before typing.
    box.setFocus();
    QTest::keyClicks(&box, u"ab"_s);
    // With no selection, the bold setting applies to the text typed next, as "cd" shows below.
    box.setSelBold(true);
    QCOMPARE(box.selBold(), std::optional<bool>(true));
    QTest::keyClicks(&box, u"cd"_s);
    box.setSelBold(false);
    QTest::keyClicks(&box, u"e"_s);
    QCOMPARE(box.text(), u"abcde"_s);

    const auto boldAt = [&](int start, int length) {
        box.setSelStart(start);
        box.setSelLength(length);
        return box.selBold();
    };
    QCOMPARE(boldAt(0, 2), std::optional<bool>(false));
    QCOMPARE(boldAt(2, 2), std::optional<bool>(true));
    QCOMPARE(boldAt(4, 1), std::optional<bool>(false));
    // The range from 1 to 3 holds plain "b" and bold "c", so the value is mixed.
    QCOMPARE(boldAt(1, 2), std::nullopt);
}

// A box on screen paints what it is given at once, exactly as a box given the same content before it was shown
// (it once stayed blank until resized).
void TestRichTextBox::shownBoxPaintsNewContent() {
    // The contents differ in size, alignment, indents and spacing; the scroll bar state of each is
    // compared with a box that received it before being shown.
    const QList<QByteArray> contents = {
        test::controlDocument("\\qc\\fs40 \\'a1\\'d2\\'c3\\par x\\par y\\par z\\par w"),
        test::controlDocument("{\\b y}\\par\\pard\\ri200\\qr z"),
        test::controlDocument("\\fs20 one line"),
        test::controlDocument(QByteArray("\\fs28 ").append(QByteArray("\\'a1\\'d2\\'c3 long\\par ").repeated(12))),
        test::controlDocument("\\fs20 short again"),
        test::controlDocument("\\li400\\sb200 \\'a1\\par\\pard\\qj \\'a2\\par\\pard\\qc\\sa300 \\'a3\\par"),
    };
    RichTextBox box;
    box.resize(300, 140);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    PaintedRegion painted(box.viewport());
    for (const QByteArray& rtf : contents) {
        // Pending paints are handled before the region is reset, so it holds only what setTextRtf
        // causes.
        QCoreApplication::processEvents();
        painted.region = QRegion();
        box.setTextRtf(rtf);
        // The whole viewport is painted again, not only the caret's place.
        QTRY_VERIFY(painted.region.contains(box.viewport()->rect()));
        RichTextBox fresh;
        fresh.setTextRtf(rtf);
        fresh.resize(box.size());
        // The reference box is placed below the other one so the two windows do not overlap while
        // both are grabbed.
        fresh.move(box.pos() + QPoint(0, 200));
        fresh.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fresh));
        // With focus removed from both boxes, neither grab shows a caret that could make the
        // images differ.
        fresh.clearFocus();  // no caret in either
        box.clearFocus();
        QCOMPARE(box.verticalScrollBar()->isVisible(), fresh.verticalScrollBar()->isVisible());
        QCOMPARE(box.verticalScrollBar()->maximum(), fresh.verticalScrollBar()->maximum());
        QCOMPARE(box.viewport()->grab().toImage(), fresh.viewport()->grab().toImage());
    }
}

// Choosing the Symbol font keeps the characters drawable (no Symbol family for display) and writes them in the
// Symbol font; choosing another font afterwards leaves the Symbol font behind.
void TestRichTextBox::symbolFontChosenAndLeft() {
    RichTextBox box;
    // In "x π≤ y", π and ≤ sit at 2 and 3, so the selection below covers just these two.
    box.setText(u"x π≤ y"_s);
    box.setSelStart(2);
    box.setSelLength(2);
    box.setSelFontName(u"Symbol"_s);
    QCOMPARE(box.selFontName(), std::optional<QString>(u"Symbol"_s));
    QCOMPARE(box.text(), u"x π≤ y"_s);
    QTextCursor cursor(box.document());
    // The cursor's char format is that of the character before position 3, which is π.
    cursor.setPosition(3);
    QVERIFY(cursor.charFormat().fontFamilies().toStringList().isEmpty());
    const QByteArray written = box.textRtf();
    QVERIFY2(written.contains("\\fcharset2 Symbol;"), written.constData());
    // Each character is written as its Unicode value followed by one fallback byte, which the
    // Symbol font entry relies on.
    QVERIFY2(written.contains("\\u960\\'70\\u8804\\'a3"), written.constData());

    RichTextBox reread;
    reread.setTextRtf(written);
    QCOMPARE(reread.textRtf(), written);
    reread.setSelStart(2);
    reread.setSelLength(2);
    QCOMPARE(reread.selFontName(), std::optional<QString>(u"Symbol"_s));

    // Once the last Symbol text changes font, the font table no longer lists Symbol either.
    box.setSelFontName(u"Courier New"_s);
    QCOMPARE(box.selFontName(), std::optional<QString>(u"Courier New"_s));
    QVERIFY(!box.textRtf().contains("Symbol"));
}

void TestRichTextBox::equalContentEqualRtf() {
    RichTextBox typed;
    typed.show();
    QVERIFY(QTest::qWaitForWindowExposed(&typed));
    typed.setFocus();
    QTest::keyClicks(&typed, u"x+"_s);
    typed.setSelItalic(true);
    // Setting italic with no selection, and then typing, must give the same RTF as selecting the
    // typed character and setting italic on it.
    QTest::keyClicks(&typed, u"y"_s);

    RichTextBox set;
    set.setText(u"x+y"_s);
    set.setSelStart(2);
    set.setSelLength(1);
    set.setSelItalic(true);
    QCOMPARE(set.textRtf(), typed.textRtf());

    // One more format on the same character must change the written RTF.
    set.setSelBold(true);
    QVERIFY(set.textRtf() != typed.textRtf());
}

void TestRichTextBox::saveAndLoad() {
    RichTextBox box;
    box.setTextRtf(test::controlDocument("{\\b\\'c3\\'d2\\'c2\\'a7\\'d2\\'b9} {\\f1\\'a3} {\\cf1\\i x}\\par\\qc y"));
    // The caret goes to the end so the picture is added after all the text.
    box.setSelStart(box.text().size());
    QImage image(12, 8, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QVERIFY(image.save(path(u"blue.png"_s)));
    QVERIFY(box.addObject(path(u"blue.png"_s)).isOk());
    const QByteArray rtf = box.textRtf();

    const Status saved = box.saveFile(path(u"item.rtf"_s));
    QVERIFY2(saved.isOk(), qPrintable(saved.message()));
    // The saved file holds exactly the bytes textRtf returns.
    QCOMPARE(test::fileBytes(path(u"item.rtf"_s)), rtf);

    RichTextBox loaded;
    QVERIFY(loaded.loadFile(path(u"item.rtf"_s)).isOk());
    QCOMPARE(loaded.textRtf(), rtf);
    QCOMPARE(pictureCount(loaded), 1);

    RichTextBox named;
    // setFileName loads the file as well as recording its name.
    QVERIFY(named.setFileName(path(u"item.rtf"_s)).isOk());
    QCOMPARE(named.fileName(), path(u"item.rtf"_s));
    QCOMPARE(named.textRtf(), rtf);
    // The picture adds nothing to text(), and the Symbol byte reads as ≤.
    QCOMPARE(named.text(), u"รายงาน ≤ x\ny"_s);
}

void TestRichTextBox::fileNameOfMissingFile() {
    RichTextBox box;
    box.setText(u"เดิม"_s);
    const Status status = box.setFileName(path(u"m120071.rtf"_s));
    QVERIFY(!status.isOk());
    QVERIFY(status.message().contains(u"m120071.rtf"_s));
    // A failed setFileName leaves the box as empty as a new one, unlike a failed loadFile.
    QCOMPARE(box.text(), QString());
    QCOMPARE(box.textRtf(), RichTextBox().textRtf());
}

void TestRichTextBox::loadFileFailureKeepsContent() {
    RichTextBox box;
    box.setText(u"เดิม"_s);
    const Status status = box.loadFile(path(u"nothing.rtf"_s));
    QVERIFY(!status.isOk());
    QVERIFY(!status.message().isEmpty());
    QCOMPARE(box.text(), u"เดิม"_s);
}

void TestRichTextBox::saveFileFailure() {
    RichTextBox box;
    box.setText(u"x"_s);
    const Status status = box.saveFile(path(u"no-such-folder/item.rtf"_s));
    QVERIFY(!status.isOk());
    QVERIFY(status.message().contains(u"item.rtf"_s));
    // A failed save leaves no file behind.
    QVERIFY(!QFile::exists(path(u"no-such-folder/item.rtf"_s)));
}

void TestRichTextBox::addObject_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QSizeF>("shown");
    QTest::newRow("png") << u"p.png"_s << int(rtf::PictureKind::Png) << QSizeF(20, 10);
    QTest::newRow("jpeg") << u"p.jpg"_s << int(rtf::PictureKind::Jpeg) << QSizeF(20, 10);
    // BMP and SVG pictures are stored with the PNG kind; an SVG takes its own declared size, 50 x
    // 25, rather than the 20 x 10 image.
    QTest::newRow("bmp") << u"p.bmp"_s << int(rtf::PictureKind::Png) << QSizeF(20, 10);
    QTest::newRow("svg") << u"p.svg"_s << int(rtf::PictureKind::Png) << QSizeF(50, 25);
}

void TestRichTextBox::addObject() {
    QFETCH(QString, file);
    QFETCH(int, kind);
    QFETCH(QSizeF, shown);
    QImage image(20, 10, QImage::Format_RGB32);
    image.fill(QColor(0, 160, 0));
    if (file.endsWith(u".svg"_s)) {
        QFile svg(path(file));
        QVERIFY(svg.open(QIODevice::WriteOnly));
        svg.write(
            "<svg xmlns='http://www.w3.org/2000/svg' width='50' height='25'>"
            "<rect width='50' height='25' fill='#00a000'/></svg>");
    } else {
        // QImage::save chooses the format from the file's extension.
        QVERIFY(image.save(path(file)));
    }
    RichTextBox box;
    box.setText(u"ab"_s);
    box.setSelStart(1);
    const Status status = box.addObject(path(file));
    QVERIFY2(status.isOk(), qPrintable(status.message()));
    QCOMPARE(box.text(), u"ab"_s);
    // The picture takes one position, so the caret moves from 1 to 2.
    QCOMPARE(box.selStart(), 2);

    // The picture survives saving and loading.
    QVERIFY(box.saveFile(path(u"with-picture.rtf"_s)).isOk());
    RichTextBox loaded;
    QVERIFY(loaded.loadFile(path(u"with-picture.rtf"_s)).isOk());
    const QList<QTextImageFormat> found = test::pictures(*loaded.document());
    QCOMPARE(found.size(), 1);
    QCOMPARE(found.first().intProperty(rtf::PictureKindProperty), kind);
    QCOMPARE(QSizeF(found.first().width(), found.first().height()), shown);
    const QImage read = test::pictureImage(*loaded.document(), found.first());
    const QColor middle = read.pixelColor(read.width() / 2, read.height() / 2);
    // The colour bounds allow for JPEG's lossy compression; the source green is 160 in every
    // format.
    QVERIFY2(middle.green() > 140 && middle.red() < 20 && middle.blue() < 20, qPrintable(middle.name()));
    QCOMPARE(loaded.textRtf(), box.textRtf());
}

void TestRichTextBox::addObjectRejectsOtherFiles() {
    QFile text(path(u"notes.txt"_s));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("not a picture");
    text.close();
    RichTextBox box;
    const Status status = box.addObject(path(u"notes.txt"_s));
    QVERIFY(!status.isOk());
    QVERIFY(status.message().contains(u"notes.txt"_s));
    // A missing file fails as well, and neither failed call inserts a picture.
    QVERIFY(!box.addObject(path(u"missing.png"_s)).isOk());
    QCOMPARE(pictureCount(box), 0);
}

void TestRichTextBox::selPrint() {
    RichTextBox box;
    box.setText(u"พิมพ์ทั้งหมด\nบรรทัดที่สอง"_s);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path(u"all.pdf"_s));
    // With no selection the whole document is printed; only the PDF header of each output file is
    // checked.
    box.selPrint(&printer);
    const QByteArray all = test::fileBytes(path(u"all.pdf"_s));
    QVERIFY(all.startsWith("%PDF"));

    box.setSelStart(0);
    box.setSelLength(5);
    printer.setOutputFileName(path(u"selection.pdf"_s));
    box.selPrint(&printer);
    QVERIFY(test::fileBytes(path(u"selection.pdf"_s)).startsWith("%PDF"));
    // selPrint must not change the selection's length.
    QCOMPARE(box.selLength(), 5);  // printing leaves the selection as it was
}

QTEST_MAIN(TestRichTextBox)
#include "tst_rich_text_box.moc"
