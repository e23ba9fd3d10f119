// The picture windows: choosing and storing a picture for the flagged slots (Form17), showing the stored picture
// and keeping a change for the edit screen's save (Form18), and the messages in place of pictures that cannot be
// shown.
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "app_fixture.h"
#include "authoring/picture_view.h"
#include "authoring/picture_window.h"
#include "recording_dialogs.h"
#include "rtf_fixtures.h"
#include "screenshot_check.h"

using namespace velloq;
using namespace Qt::StringLiterals;
using test::AppFixture;

namespace {

// Test fixture that pairs an AppFixture with a dialog recorder and points the app context's
// dialogs at the recorder, so that every dialog a window opens is logged and can be read back
// through openFiles(). The app member is declared before dialogs, and this order is required:
// dialogs is built from app.dialogs, which must already exist.
struct Pictures {
    Pictures() { app.ctx.dialogs = &dialogs; }

    // Writes the bytes into the app's file store and returns the full path. It returns an empty
    // QString if the file cannot be opened or if fewer bytes are written than given, so a later
    // check on the path fails instead of working on a partial file.
    QString write(const QString& name, const QByteArray& bytes) {
        const QString path = app.store.path(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return {};
        return path;
    }
    // A 60 x 40 PNG filled with one colour, so centre() reads that colour back exactly.
    QString png(const QString& name, QRgb color) { return write(name, test::pngBytes(60, 40, color)); }
    // A 30 x 20 BMP made through QImage. The path is returned only if the save succeeds; otherwise
    // the result is empty.
    QString bmp(const QString& name, QRgb color) {
        QImage image(30, 20, QImage::Format_RGB32);
        image.fill(color);
        const QString path = app.store.path(name);
        return image.save(path, "BMP") ? path : QString();
    }

    // Opens the window for the slots, as an item screen's picture button does.
    PictureWindow* open(const QString& form, const QList<int>& slotNumbers) {
        // The flags are set before the window is shown, so it opens with these slots already
        // marked. Nothing here clears earlier flags, so a second open in the same test adds to the
        // slots already flagged.
        for (const int slot : slotNumbers) app.state.picture_slot_flags[slot] = true;
        // The qobject_cast yields nullptr when the shown form is not a PictureWindow, and the
        // callers' QVERIFY(open(...)) catches that.
        return qobject_cast<PictureWindow*>(app.show(form));
    }
    void click(const QString& form, const QString& name) {
        // If the button is missing, QVERIFY2 returns only from this helper, not from the calling
        // test, which keeps running.
        auto* button = app.control<QPushButton>(form, name);
        QVERIFY2(button, qPrintable(name));
        QTest::mouseClick(button, Qt::LeftButton);
        // Runs after every click so that whatever the button set off, such as closing the window,
        // is finished before the test reads state.
        AppFixture::settle();
    }
    // Reads the disabled Text1 box in which the window shows the picture's path.
    QString pathShown(const QString& form) const { return app.control<QLineEdit>(form, u"Text1"_s)->text(); }
    PictureView* view(const QString& form) const { return app.control<PictureView>(form, u"Picture1"_s); }

    AppFixture app;
    test::RecordingDialogs dialogs{app.dialogs};
};

// Samples the middle pixel. For a 60 x 40 picture that is pixel (30, 20), well inside a one-colour
// fill.
QColor centre(const QImage& image) { return QColor(image.pixel(image.width() / 2, image.height() / 2)); }

}  // namespace

class TestPictureWindows : public QObject {
    Q_OBJECT

  private slots:
    void controls_data();
    void controls();
    void storeForTheFlaggedSlot();
    void storeFillsEveryFlaggedSlot();
    void closingWithoutStoringLeavesTheSlot();
    void picturesOfEachKind_data();
    void picturesOfEachKind();
    void changeWindowShowsTheStoredPicture();
    void changeIsKeptForTheSave();
    void storedPathFromAnotherMachine();
    void missingOrDamagedPictureShowsAMessage_data();
    void missingOrDamagedPictureShowsAMessage();
    void screenshots();
};

// The two windows share their controls and differ only in Command2's label and in the filter
// passed to the open-file dialog.
void TestPictureWindows::controls_data() {
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("command2");
    QTest::addColumn<QString>("filter");
    QTest::addRow("Form17") << u"Form17"_s << u"เก็บรูปภาพ"_s << u"Metafiles (*.wmf);;Bitmat (*.BMP);;Allfile (*)"_s;
    QTest::addRow("Form18") << u"Form18"_s << u"แก้ไขรูปภาพ"_s << u"Metafiles (*.wmf);;Bitmap (*bmp);;Allfile (*)"_s;
}

// Checks names, title, tooltips, the read-only path box and the three button labels, then presses
// Command1 to see which filter the open-file dialog was given.
void TestPictureWindows::controls() {
    QFETCH(QString, form);
    QFETCH(QString, command2);
    QFETCH(QString, filter);
    Pictures p;
    Screen* window = p.open(form, {1});
    QVERIFY(window);
    QCOMPARE(window->objectName(), form);
    QCOMPARE(window->windowTitle(), u"โปรแกรมคลังข้อสอบ"_s);
    QCOMPARE(p.view(form)->toolTip(), u"รูปภาพ"_s);
    auto* path = p.app.control<QLineEdit>(form, u"Text1"_s);
    QCOMPARE(path->toolTip(), u"Path รูปภาพ"_s);
    QVERIFY(!path->isEnabled());
    QCOMPARE(p.app.control<QPushButton>(form, u"Command1"_s)->text(), u"เลือกรูปภาพ"_s);
    QCOMPARE(p.app.control<QPushButton>(form, u"Command2"_s)->text(), command2);
    QCOMPARE(p.app.control<QPushButton>(form, u"Command3"_s)->text(), u"ปิดรูปภาพ"_s);
    // An empty answer acts as a cancelled dialog; only the recorded filter is of interest here.
    p.app.dialogs.answerOpenFile(QString());
    p.click(form, u"Command1"_s);
    QCOMPARE(p.dialogs.openFiles().back().filter, filter);
    VELLOQ_VERIFY_DIALOGS(p.app.dialogs);
}

// Only slot 4 is flagged, and slot 1 already holds a path. Command1 only previews the chosen file,
// Command2 stores it into the flagged slot alone, and Command3 closes the window.
void TestPictureWindows::storeForTheFlaggedSlot() {
    Pictures p;
    const QString picture = p.png(u"choice3.png"_s, qRgb(200, 0, 0));
    p.app.state.picture_paths[1] = u"/stem.png"_s;
    QVERIFY(p.open(u"Form17"_s, {4}));
    p.app.dialogs.answerOpenFile(picture);
    p.click(u"Form17"_s, u"Command1"_s);
    QCOMPARE(p.pathShown(u"Form17"_s), picture);
    QVERIFY(p.view(u"Form17"_s)->hasPicture());
    QCOMPARE(centre(p.view(u"Form17"_s)->image()), QColor(200, 0, 0));
    QCOMPARE(p.app.state.picture_paths[4], QString());  // choosing alone stores nothing

    p.click(u"Form17"_s, u"Command2"_s);
    QCOMPARE(p.app.state.picture_paths[4], picture);
    QCOMPARE(p.app.state.picture_paths[1], u"/stem.png"_s);
    // Slots that are not flagged stay empty after Command2.
    for (const int slot : {2, 3, 5}) QCOMPARE(p.app.state.picture_paths[slot], QString());
    QVERIFY(p.app.dialogs.messages().isEmpty());  // no message; the window stays open
    QVERIFY(p.app.host->isVisible(u"Form17"_s));

    p.click(u"Form17"_s, u"Command3"_s);
    QCOMPARE(p.app.host->find(u"Form17"_s), nullptr);
    // The flag vector has six entries, and closing leaves all of them false, not only slot 4.
    QCOMPARE(p.app.state.picture_slot_flags, QVector<bool>(6, false));
    QCOMPARE(p.app.state.picture_paths[4], picture);
    VELLOQ_VERIFY_DIALOGS(p.app.dialogs);
}

// Both flagged slots receive the same path from one store; slot 1, which is not flagged, stays
// empty.
void TestPictureWindows::storeFillsEveryFlaggedSlot() {
    Pictures p;
    const QString picture = p.bmp(u"shared.bmp"_s, qRgb(0, 0, 200));
    QVERIFY(p.open(u"Form17"_s, {2, 5}));
    p.app.dialogs.answerOpenFile(picture);
    p.click(u"Form17"_s, u"Command1"_s);
    p.click(u"Form17"_s, u"Command2"_s);
    QCOMPARE(p.app.state.picture_paths[2], picture);
    QCOMPARE(p.app.state.picture_paths[5], picture);
    QCOMPARE(p.app.state.picture_paths[1], QString());
    // The window's close box clears the flags as its close button does.
    p.app.host->find(u"Form17"_s)->close();
    AppFixture::settle();
    QCOMPARE(p.app.state.picture_slot_flags, QVector<bool>(6, false));
    VELLOQ_VERIFY_DIALOGS(p.app.dialogs);
}

// A picture chosen but never stored through Command2 leaves the slot's earlier path as it was when
// the window closes.
void TestPictureWindows::closingWithoutStoringLeavesTheSlot() {
    Pictures p;
    p.app.state.picture_paths[2] = u"/kept.png"_s;
    QVERIFY(p.open(u"Form17"_s, {2}));
    // The PNG is written and its path handed straight to the dialog as the answer.
    p.app.dialogs.answerOpenFile(p.png(u"other.png"_s, qRgb(1, 2, 3)));
    p.click(u"Form17"_s, u"Command1"_s);
    p.click(u"Form17"_s, u"Command3"_s);
    QCOMPARE(p.app.state.picture_paths[2], u"/kept.png"_s);
    QCOMPARE(p.app.state.picture_slot_flags, QVector<bool>(6, false));
    VELLOQ_VERIFY_DIALOGS(p.app.dialogs);
}

// Each row gives a file name, its bytes and the centre colour the decoded picture must have.
void TestPictureWindows::picturesOfEachKind_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QColor>("centre");
    QTest::addRow("metafile") << u"shape.wmf"_s << test::windowsMetafile() << QColor(0, 255, 0);
    // The same metafile behind a placeable header (as .wmf files are saved): 2000 x 1000 units at 1440 per inch.
    QByteArray placeable("\xD7\xCD\xC6\x9A\0\0\0\0\0\0\xD0\x07\xE8\x03\xA0\x05\0\0\0\0", 20);
    // The checksum is the XOR of the ten little-endian 16-bit words in the first 20 header bytes.
    // It is appended low byte first, which makes a 22-byte header.
    quint16 sum = 0;
    for (int i = 0; i < 20; i += 2) {
        sum ^= static_cast<quint16>(static_cast<unsigned char>(placeable[i]) |
                                    (static_cast<unsigned char>(placeable[i + 1]) << 8));
    }
    placeable.append(static_cast<char>(sum & 0xFF)).append(static_cast<char>(sum >> 8));
    // The header is put in front of the same metafile as the first row, so both rows expect the
    // same green centre.
    QTest::addRow("placeable metafile") << u"placed.wmf"_s << placeable + test::windowsMetafile() << QColor(0, 255, 0);
    QTest::addRow("png") << u"p.png"_s << test::pngBytes(50, 30, qRgb(10, 20, 30)) << QColor(10, 20, 30);
    // An 80 x 40 SVG filled with #ff8000, which gives the centre colour (255, 128, 0).
    QTest::addRow("svg") << u"d.svg"_s
                         << QByteArray(
                                "<svg xmlns='http://www.w3.org/2000/svg' width='80' height='40'>"
                                "<rect width='80' height='40' fill='#ff8000'/></svg>")
                         << QColor(255, 128, 0);
}

// Calls readPictureFile directly, without any window, so each format is tested on its own.
void TestPictureWindows::picturesOfEachKind() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QColor, centre);
    Pictures p;
    const QString path = p.write(name, bytes);
    const Result<QImage> image = readPictureFile(path);
    QVERIFY2(image.isOk(), qPrintable(image.message()));
    QCOMPARE(::centre(image.value()), centre);
    if (name.endsWith(u".wmf"_s)) QCOMPARE(image.value().size(), QSize(133, 67));  // 2000 x 1000 twips at 96 dpi
}

// Slots 1 and 2 both hold pictures, but only slot 1 is flagged. The green metafile centre shows
// that Form18 loads the flagged slot's picture, not the dark slot 2 PNG.
void TestPictureWindows::changeWindowShowsTheStoredPicture() {
    Pictures p;
    const QString stem = p.write(u"stem.wmf"_s, test::windowsMetafile());
    p.app.state.picture_paths[1] = stem;
    p.app.state.picture_paths[2] = p.png(u"choice1.png"_s, qRgb(9, 9, 9));
    QVERIFY(p.open(u"Form18"_s, {1}));
    QCOMPARE(p.pathShown(u"Form18"_s), stem);
    QVERIFY(p.view(u"Form18"_s)->hasPicture());
    QCOMPARE(centre(p.view(u"Form18"_s)->image()), QColor(0, 255, 0));
    VELLOQ_VERIFY_DIALOGS(p.app.dialogs);
}

void TestPictureWindows::changeIsKeptForTheSave() {
    Pictures p;
    const QString stored = p.png(u"old.png"_s, qRgb(50, 50, 50));
    const QString chosen = p.png(u"new.png"_s, qRgb(0, 90, 0));
    p.app.state.picture_paths[3] = stored;
    QVERIFY(p.open(u"Form18"_s, {3}));
    p.app.dialogs.answerOpenFile(chosen);
    p.click(u"Form18"_s, u"Command1"_s);
    QCOMPARE(centre(p.view(u"Form18"_s)->image()), QColor(0, 90, 0));
    p.click(u"Form18"_s, u"Command2"_s);
    // Form18's Command2 shows a single message and writes the new path into edit_picture_paths[3].
    QCOMPARE(p.app.dialogs.messages(), QStringList{u"แก้ไขรูปภาพแล้ว"_s});
    QCOMPARE(p.app.state.edit_picture_paths[3], chosen);
    QCOMPARE(p.app.state.picture_paths[3], stored);  // the record changes only when the edit screen saves
    // No other slot of the edit copy is touched.
    for (const int slot : {1, 2, 4, 5}) QCOMPARE(p.app.state.edit_picture_paths[slot], QString());
    p.click(u"Form18"_s, u"Command3"_s);
    QCOMPARE(p.app.host->find(u"Form18"_s), nullptr);
    QCOMPARE(p.app.state.picture_slot_flags, QVector<bool>(6, false));
    VELLOQ_VERIFY_DIALOGS(p.app.dialogs);
}

// The stored path is a Windows path that does not exist here. A PNG with the same file name,
// pic12007.png, is copied into the content folder, and the picture appears from that copy while
// the path box still shows the stored path unchanged.
void TestPictureWindows::storedPathFromAnotherMachine() {
    Pictures p;
    const QString folder = p.app.store.settings().contentFolder();
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(QFile::copy(p.png(u"x.png"_s, qRgb(0, 0, 77)), folder + u"/pic12007.png"_s));
    p.app.state.picture_paths[1] = u"C:\\Program Files\\Velloq\\emathpic\\pic12007.png"_s;
    QVERIFY(p.open(u"Form18"_s, {1}));
    QCOMPARE(p.pathShown(u"Form18"_s), u"C:\\Program Files\\Velloq\\emathpic\\pic12007.png"_s);
    QVERIFY(p.view(u"Form18"_s)->hasPicture());
    QCOMPARE(centre(p.view(u"Form18"_s)->image()), QColor(0, 0, 77));
}

void TestPictureWindows::missingOrDamagedPictureShowsAMessage_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");  // empty: no file at all
    QTest::addColumn<QString>("message");
    QTest::addRow("missing") << u"gone.bmp"_s << QByteArray() << u"ไม่พบแฟ้มรูปภาพ %1"_s;
    QTest::addRow("damaged") << u"bad.bmp"_s << QByteArray("BM not a bitmap at all")
                             << u"แสดงรูปภาพไม่ได้: แฟ้ม %1 ไม่ใช่รูปภาพที่อ่านได้ หรือแฟ้มเสียหาย"_s;
    // A broken metafile: the last 40 bytes are dropped and byte 20 is overwritten.
    QByteArray truncated = test::windowsMetafile();
    truncated.chop(40);
    truncated[20] = '\x7f';
    QTest::addRow("broken metafile") << u"bad.wmf"_s << truncated
                                     << u"แสดงรูปภาพไม่ได้: แฟ้ม %1 ไม่ใช่รูปภาพที่อ่านได้ หรือแฟ้มเสียหาย"_s;
}

// The same unreadable file goes through both windows: Form18 opens on it as the stored picture,
// and Form17 is given it as the chosen file.
void TestPictureWindows::missingOrDamagedPictureShowsAMessage() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    Pictures p;
    // In the missing case the path is only built and never written, so no file exists.
    const QString path = bytes.isEmpty() ? p.app.store.path(name) : p.write(name, bytes);
    // The change window opened for a slot whose stored picture cannot be shown…
    p.app.state.picture_paths[2] = path;
    QVERIFY(p.open(u"Form18"_s, {2}));
    QVERIFY(!p.view(u"Form18"_s)->hasPicture());
    // The message template's %1 receives the path with native separators, while the path box shows
    // it exactly as stored.
    QCOMPARE(p.view(u"Form18"_s)->message(), message.arg(QDir::toNativeSeparators(path)));
    QCOMPARE(p.pathShown(u"Form18"_s), path);
    // …and the picture window given such a file: the message stands in the picture's place, nothing pops up.
    p.app.dialogs.answerOpenFile(path);
    // Form17 is opened while Form18 is still showing; slot 2 is flagged a second time.
    QVERIFY(p.open(u"Form17"_s, {2}));
    p.click(u"Form17"_s, u"Command1"_s);
    QVERIFY(!p.view(u"Form17"_s)->hasPicture());
    QCOMPARE(p.view(u"Form17"_s)->message(), message.arg(QDir::toNativeSeparators(path)));
    // The failure appears only in the view; no message dialog is recorded.
    QVERIFY(p.app.dialogs.messages().isEmpty());
    VELLOQ_VERIFY_DIALOGS(p.app.dialogs);
}

// Saves two screenshots: Form17 showing a chosen metafile, and Form18 standing on a slot whose
// file does not exist.
void TestPictureWindows::screenshots() {
    Pictures p;
    p.app.dialogs.answerOpenFile(p.write(u"shape.wmf"_s, test::windowsMetafile()));
    QVERIFY(p.open(u"Form17"_s, {1}));
    p.click(u"Form17"_s, u"Command1"_s);
    test::saveScreenshot(p.app.host->find(u"Form17"_s), u"picture_window_form17"_s);
    QVERIFY(p.view(u"Form17"_s)->hasPicture());
    QVERIFY(test::inkPixels(p.view(u"Form17"_s)) > 20);
    // Slot 1 is pointed at a file that was never written before Form18 opens, so the view must
    // draw a message that names the file.
    p.app.state.picture_paths[1] = p.app.store.path(u"missing-picture.bmp"_s);
    QVERIFY(p.open(u"Form18"_s, {1}));
    test::saveScreenshot(p.app.host->find(u"Form18"_s), u"picture_window_form18_missing"_s);
    QVERIFY(!p.view(u"Form18"_s)->message().isEmpty());
    QVERIFY(p.view(u"Form18"_s)->message().contains(u"missing-picture.bmp"_s));
    QVERIFY(test::inkPixels(p.view(u"Form18"_s)) > 20);  // the message is drawn where the picture would be
}

QTEST_MAIN(TestPictureWindows)
#include "tst_picture_windows.moc"
