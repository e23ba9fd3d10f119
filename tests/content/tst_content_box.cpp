/*
 * Tests how item content moves between a rich-text box and a content file written with a key. Text
 * loaded or typed into one box is written to a file, shown in a second box and compared byte for
 * byte with the first box's RTF. A file that is missing, empty or written with another key clears
 * the box, and the message names the item, the path and the reason. A named pipe or an oversized
 * file is refused before it is read, the box keeps its text and still accepts typing. The system
 * stat header supplies mkfifo for the pipe case.
 */
#include <sys/stat.h>

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>

#include "content/content_box.h"
#include "content/content_file.h"
#include "content/content_paths.h"
#include "richtext/rich_text_box.h"

using namespace Qt::StringLiterals;

namespace velloq {

namespace {

// Key used for every file in these tests, apart from the deliberate other-key case.
const QString kKey = u"Lanterns"_s;

// RTF in the form the Windows rich-text control writes, with a code page, font and colour tables,
// bold, superscript, a symbol font and a Unicode escape, so the round trip covers each of these.
const QByteArray kThaiRtf(
    "{\\rtf1\\ansi\\ansicpg874\\deff0{\\fonttbl{\\f0\\fnil\\fcharset222 Angsana New;}{\\f1\\fnil\\fcharset2 Symbol;}}"
    "\r\n{\\colortbl ;\\red255\\green0\\blue0;}\r\n"
    "\\viewkind4\\uc1\\pard\\qc\\lang1054\\f0\\fs32 \\b \\'a1\\'d2\\'c3\\'ba\\'c7\\'a1\\b0  x\\super 2\\nosupersub "
    " \\f1\\'b4\\f0  \\cf1\\i \\u3592?\\'d3\\cf0\\i0\\par\r\n}\r\n");

// A 12 × 8 PNG embedded as hex in a pngblip picture; its goal size of 180 × 120 twips is 15 twips
// per pixel.
QByteArray pictureRtf() {
    QImage image(12, 8, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.fillRect(2, 2, 6, 4, Qt::blue);
    painter.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\pard\\f0\\fs24 picture: "
           "{\\pict\\pngblip\\picw12\\pich8\\picwgoal180\\pichgoal120 " +
           png.toHex() + "}\\par}";
}

// A valid item text just over the size a box shows: Thai paragraphs as the rich-text control writes them.
QByteArray oversizedRtf() {
    // The sample's closing "}\r\n" is cut off, paragraphs are added while the size is still at or
    // under the limit, and the group is then closed again. The result is over the limit by less
    // than one paragraph plus the closing bytes, and reserve prevents repeated reallocation.
    QByteArray rtf = kThaiRtf;
    rtf.chop(3);  // "}\r\n"
    const QByteArray paragraph = "\\pard\\f0 \\'a1\\'d2\\'c3\\'ba\\'c7\\'a1 \\'a8\\'d3\\'b9\\'c7\\'b9\\par\r\n";
    rtf.reserve(kMaxShownContentSize + 2 * paragraph.size());
    while (rtf.size() <= kMaxShownContentSize) rtf += paragraph;
    return rtf + "}\r\n";
}

}  // namespace

class TestContentBox : public QObject {
    Q_OBJECT

  private slots:
    // A content file written from a box and shown in another box gives the same RTF.
    void writtenThenShownGivesTheSameRtf_data() {
        QTest::addColumn<QByteArray>("source");  // RTF loaded into the first box, empty for typed text
        QTest::newRow("Thai item from the Windows control") << kThaiRtf;
        QTest::newRow("picture") << pictureRtf();
        QTest::newRow("typed and formatted") << QByteArray();
    }
    void writtenThenShownGivesTheSameRtf() {
        QFETCH(QByteArray, source);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // Path of choice 4 of item 007 in subject 12.
        const QString path = ContentPaths(dir.path()).choice(12, u"007"_s, 4);

        RichTextBox written;
        if (source.isEmpty()) {
            // The box must be shown and have focus for the key events to reach it; each Thai
            // character is sent as a text event of its own.
            written.show();
            QVERIFY(QTest::qWaitForWindowExposed(&written));
            written.setFocus();
            for (const QChar ch : u"ข้อใดถูก "_s) {  // typed one key at a time, as a Thai keyboard does
                QTest::sendKeyEvent(QTest::Click, &written, Qt::Key_unknown, QString(ch), Qt::NoModifier);
            }
            QTextCharFormat bold;
            bold.setFontWeight(QFont::Bold);
            bold.setForeground(Qt::darkGreen);
            // Merging the format makes the following "x + y" bold and dark green, so the written
            // RTF holds formatting that was typed rather than loaded.
            written.mergeCurrentCharFormat(bold);
            QTest::keyClicks(&written, u"x + y"_s);
            QCOMPARE(written.toPlainText(), u"ข้อใดถูก x + y"_s);
        } else {
            written.setTextRtf(source);
        }
        const QByteArray rtf = written.textRtf();
        QVERIFY(!written.toPlainText().isEmpty());
        // A loaded picture must still be in the box's RTF, or the comparison below would pass
        // without checking it.
        if (source.contains("\\pict")) QVERIFY(rtf.contains("\\pict"));

        const Status saved = writeContentFile(written, path, kKey);
        QVERIFY2(saved.isOk(), qPrintable(saved.message()));
        // The file on disk is exactly as long as the RTF, so the key does not change the length of
        // what is written.
        QCOMPARE(QFileInfo(path).size(), qint64(rtf.size()));

        RichTextBox shown;
        const Status read = showContentFile(path, &shown, kKey);
        QVERIFY2(read.isOk(), qPrintable(read.message()));
        // The box that shows the file must give back the very bytes the first box produced.
        QCOMPARE(shown.textRtf(), rtf);
        QCOMPARE(shown.toPlainText(), written.toPlainText());
    }

    // A file that cannot be shown leaves the box empty and says why.
    void failureLeavesTheBoxEmpty_data() {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << u"missing"_s << u"ไม่พบแฟ้ม"_s;
        QTest::newRow("empty") << u"empty"_s << u"ว่างเปล่า"_s;
        QTest::newRow("other key") << u"other key"_s << u"รหัสอื่น"_s;
    }
    void failureLeavesTheBoxEmpty() {
        QFETCH(QString, setup);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = ContentPaths(dir.path()).stem(12, u"007"_s);
        // Opening for writing and closing at the end of the scope leaves a zero-length file; the
        // "missing" row creates nothing at all.
        if (setup == u"empty"_s) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
        } else if (setup == u"other key"_s) {
            // A file that is valid in itself but written with a different key.
            QVERIFY(writeContentFile(path, kThaiRtf, u"Candles"_s).isOk());
        }
        RichTextBox box;
        // The box is filled first, so the test proves that a failure empties it.
        box.setTextRtf(kThaiRtf);
        QVERIFY(!box.toPlainText().isEmpty());

        const Status shown = showContentFile(path, &box, kKey);
        QVERIFY(!shown.isOk());
        // The message names the item's stem, its number and its subject, and also gives the path
        // and the reason.
        QVERIFY2(shown.message().contains(u"โจทย์ข้อ 007 วิชาที่ 12"_s), qPrintable(shown.message()));
        QVERIFY2(shown.message().contains(path), qPrintable(shown.message()));
        QVERIFY2(shown.message().contains(reason), qPrintable(shown.message()));
        QVERIFY(box.toPlainText().isEmpty());
    }

    // A file that is not a regular file (a named pipe would wait for a writer forever) or is too large to lay out
    // in reasonable time is refused before it is read: the box keeps its content and still takes typing.
    void refusedFileKeepsTheBoxUsable_data() {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("reason");
        QTest::newRow("named pipe") << u"fifo"_s << u"ไม่ใช่แฟ้มข้อมูลธรรมดา จึงไม่เปิดอ่าน"_s;
        QTest::newRow("too large to show") << u"oversized"_s << u"ใหญ่เกินกว่าจะแสดงบนหน้าจอ"_s;
    }
    void refusedFileKeepsTheBoxUsable() {
        QFETCH(QString, setup);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = ContentPaths(dir.path()).choice(12, u"007"_s, 2);
        if (setup == u"fifo"_s) {
            // mkfifo returns 0 when it has made the named pipe; reading that pipe would block
            // until a writer appears.
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else {
            QVERIFY(writeContentFile(path, oversizedRtf(), kKey).isOk());
            // Confirms that the written file really exceeds the limit, not only the RTF passed in.
            QVERIFY(QFileInfo(path).size() > kMaxShownContentSize);
        }
        RichTextBox box;
        // The box is shown at a fixed size so that layout and typing work as they would on screen.
        box.resize(400, 200);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        box.setTextRtf(kThaiRtf);
        const QString before = box.toPlainText();
        QVERIFY(!before.isEmpty());

        const Status shown = showContentFile(path, &box, kKey);
        QVERIFY(!shown.isOk());
        QVERIFY2(shown.message().contains(u"ตัวเลือกที่ 2 ของข้อ 007 วิชาที่ 12"_s), qPrintable(shown.message()));
        QVERIFY2(shown.message().contains(path), qPrintable(shown.message()));
        QVERIFY2(shown.message().contains(reason), qPrintable(shown.message()));
        // The refusal happens before reading, so the earlier text is untouched.
        QCOMPARE(box.toPlainText(), before);

        // Typing at the end still works after the refusal, so the box is not left disabled or
        // read-only.
        box.setFocus();
        box.moveCursor(QTextCursor::End);
        QTest::keyClicks(&box, u"ok"_s);
        QCOMPARE(box.toPlainText(), before + u"ok"_s);
    }
};

}  // namespace velloq

// QTEST_MAIN rather than a GUI-less main, because these tests create and show widgets.
QTEST_MAIN(velloq::TestContentBox)
#include "tst_content_box.moc"
