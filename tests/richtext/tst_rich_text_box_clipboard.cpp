// RichTextBox and the clipboard: copy, cut and paste of the selection as RTF (with plain text beside it), and
// pasting what other programs put there.

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTest>
#include <QTextCursor>
#include <QTextImageFormat>

#include "richtext/font_family.h"
#include "richtext/rich_text_box.h"
#include "richtext/rtf_picture.h"
#include "rtf_fixtures.h"

using namespace Qt::StringLiterals;
using namespace velloq;

namespace {

// Returns the format of the character at position, not of the one before it:
// QTextCursor::charFormat gives the format of the character just before the cursor, so the cursor
// goes to position + 1. For example, formatAt(box, 0) reads the first character.
QTextCharFormat formatAt(const RichTextBox& box, int position) {
    QTextCursor cursor(box.document());
    cursor.setPosition(position + 1);
    return cursor.charFormat();
}

}  // namespace

class TestRichTextBoxClipboard : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test runs init before each test function, so every test starts from an empty clipboard
    // and none can read what an earlier test copied.
    void init() { QApplication::clipboard()->clear(); }
    void copyPutsRtfAndText();
    void pasteBetweenBoxesKeepsBoldAndSymbol();
    void cutRemovesTheSelection();
    void pasteRtfFromAnotherProgram();
    void pastePlainText();
    void pasteImage();
    void copyAndPastePicture();
};

// The document reads "aกπz", so start 1 with length 2 selects the bold character and the one in
// font f1. The clipboard must carry the same RTF under both text/rtf and application/rtf, equal to
// selRtf, with its plain text beside it.
void TestRichTextBoxClipboard::copyPutsRtfAndText() {
    RichTextBox box;
    box.setTextRtf(test::controlDocument("a{\\b\\'a1}{\\f1 p}z"));
    box.setSelStart(1);
    box.setSelLength(2);
    box.copy();
    const QMimeData* mime = QApplication::clipboard()->mimeData();
    QVERIFY(mime != nullptr);
    QCOMPARE(mime->text(), u"กπ"_s);
    const QByteArray rtf = mime->data(u"text/rtf"_s);
    QCOMPARE(mime->data(u"application/rtf"_s), rtf);
    QCOMPARE(rtf, box.selRtf());
    QCOMPARE(rtf::plainText(rtf), u"กπ"_s);
    QCOMPARE(box.text(), u"aกπz"_s);  // copy leaves the box as it was
}

// The whole source, "x รา ≤", is pasted between the brackets of "[]". The result indexes as '[' 0,
// 'x' 1, ' ' 2, 'ร' 3, 'า' 4, ' ' 5, '≤' 6, ']' 7, which is where the format checks below look.
void TestRichTextBoxClipboard::pasteBetweenBoxesKeepsBoldAndSymbol() {
    RichTextBox from;
    from.setTextRtf(test::controlDocument("x {\\b\\'c3\\'d2} {\\f1\\'a3}"));
    from.selectAll();
    from.copy();

    RichTextBox to;
    to.setText(u"[]"_s);
    to.setSelStart(1);
    to.paste();
    QCOMPARE(to.text(), u"[x รา ≤]"_s);
    QCOMPARE(formatAt(to, 3).fontWeight(), int(QFont::Bold));
    QCOMPARE(formatAt(to, 4).fontWeight(), int(QFont::Bold));
    QVERIFY(formatAt(to, 1).fontWeight() < QFont::DemiBold);
    QCOMPARE(rtf::fontFamily(formatAt(to, 6)), u"Symbol"_s);
    // The caret was at 1 and six characters were pasted, so it must end at 1 + 6 = 7, just before
    // ']'.
    QCOMPARE(to.selStart(), 7);  // the caret after what was pasted

    // What was pasted is written as it was copied.
    to.setSelStart(1);
    // Start 1 with length 6 covers exactly the pasted characters, so their RTF must match the RTF
    // of the source's full selection.
    to.setSelLength(6);
    QCOMPARE(to.selRtf(), from.selRtf());
}

void TestRichTextBoxClipboard::cutRemovesTheSelection() {
    RichTextBox box;
    box.setText(u"keep cut keep"_s);
    // Start 5 with length 4 selects "cut " with its trailing space, so the box keeps "keep "
    // followed by "keep".
    box.setSelStart(5);
    box.setSelLength(4);
    box.cut();
    QCOMPARE(box.text(), u"keep keep"_s);
    QCOMPARE(rtf::plainText(QApplication::clipboard()->mimeData()->data(u"text/rtf"_s)), u"cut "_s);
    QCOMPARE(QApplication::clipboard()->text(), u"cut "_s);
}

// The clipboard offers both RTF and a different plain text, and the test expects the RTF. Bytes
// \'a1 and \'a2 are read through font f1's charset rather than the document's \ansicpg1252. \fs32
// counts half-points, so 32 gives 16 points.
void TestRichTextBoxClipboard::pasteRtfFromAnotherProgram() {
    auto* mime = new QMimeData;
    mime->setData(u"text/rtf"_s,
                  "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}"
                  "{\\f1\\fnil\\fcharset222 Angsana New;}{\\f2\\ftech\\fcharset2 Symbol;}}"
                  "\\f1\\fs32\\'a1{\\i\\'a2}\\f2 p\\par}"_ba);
    mime->setText(u"wrong"_s);
    QApplication::clipboard()->setMimeData(mime);
    RichTextBox box;
    box.paste();
    QCOMPARE(box.text(), u"กขπ"_s);
    // Position 1 is the second character, the one inside the {\i ...} group.
    QVERIFY(formatAt(box, 1).fontItalic());
    QCOMPARE(formatAt(box, 0).fontPointSize(), 16.0);
}

// Braces and \b in plain text are pasted as they are and are not parsed as RTF.
void TestRichTextBoxClipboard::pastePlainText() {
    QApplication::clipboard()->setText(u"ข้อความ {\\b ธรรมดา}"_s);
    RichTextBox box;
    box.paste();
    QCOMPARE(box.text(), u"ข้อความ {\\b ธรรมดา}"_s);
}

// A clipboard image becomes one picture in the document, kept as PNG, so the RTF the box writes
// uses \pngblip.
void TestRichTextBoxClipboard::pasteImage() {
    QImage image(6, 4, QImage::Format_RGB32);
    image.fill(QColor(250, 0, 0));
    QApplication::clipboard()->setImage(image);
    RichTextBox box;
    box.paste();
    const QList<QTextImageFormat> found = test::pictures(*box.document());
    QCOMPARE(found.size(), 1);
    QCOMPARE(found.first().intProperty(rtf::PictureKindProperty), int(rtf::PictureKind::Png));
    QVERIFY(box.textRtf().contains("\\pngblip"));
}

void TestRichTextBoxClipboard::copyAndPastePicture() {
    RichTextBox from;
    from.setTextRtf(test::controlDocument("a{\\pict\\wmetafile8\\picwgoal600\\pichgoal300 " +
                                          test::windowsMetafile().toHex() + "}b"));
    from.selectAll();
    from.copy();
    RichTextBox to;
    to.paste();
    // The picture between 'a' and 'b' adds nothing to text(), so only "ab" shows.
    QCOMPARE(to.text(), u"ab"_s);
    const QList<QTextImageFormat> found = test::pictures(*to.document());
    QCOMPARE(found.size(), 1);
    QVERIFY(!test::pictureImage(*to.document(), found.first()).isNull());
    // Copy and paste lose nothing of the metafile picture, so the RTF of the whole document is
    // written byte for byte as in the source.
    QCOMPARE(to.textRtf(), from.textRtf());
}

QTEST_MAIN(TestRichTextBoxClipboard)
#include "tst_rich_text_box_clipboard.moc"
