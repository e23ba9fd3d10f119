// The rich-text toolbar: its buttons on every screen, the commands on their own box, the clipboard between boxes,
// the symbol palette and what it puts in surviving a content file's save and load.
#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QImage>
#include <QTabWidget>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

#include "app_fixture.h"
#include "authoring/file_filter.h"
#include "authoring/rich_text_toolbar.h"
#include "authoring/symbol_palette.h"
#include "content/content_box.h"
#include "recording_dialogs.h"
#include "richtext/font_family.h"
#include "richtext/rich_text_box.h"
#include "rtf_fixtures.h"
#include "screenshot_check.h"

using namespace velloq;
using namespace Qt::StringLiterals;
using Command = RichTextToolbar::Command;
using test::AppFixture;

namespace {

// A window named after a screen with rich-text boxes, each with its toolbar, on a fresh program folder.
struct Desk {
    // Builds one row per frame name. Each row has a RichTextBox named RichTextBox1, RichTextBox2
    // and so on, numbered from boxes.size() + 1 at the time it is created, and a toolbar bound to
    // that box. The default, Form13 with Frame6 and Frame2, gives two boxes and a 720 x 320
    // window.
    explicit Desk(const QString& form = u"Form13"_s, const QStringList& frames = {u"Frame6"_s, u"Frame2"_s}) {
        app.ctx.dialogs = &dialogs;
        window.setObjectName(form);
        auto* layout = new QVBoxLayout(&window);
        for (const QString& frame : frames) {
            auto* row = new QHBoxLayout;
            auto* box = new RichTextBox(&window);
            box->setObjectName(u"RichTextBox"_s + QString::number(boxes.size() + 1));
            // The frame name is handed to the toolbar; buttonsOfEveryToolbar later finds that same
            // toolbar as the QFrame with this name.
            auto* toolbar = new RichTextToolbar(app.ctx, box, frame, &window);
            row->addWidget(toolbar);
            row->addWidget(box, 1);
            layout->addLayout(row);
            boxes << box;
            toolbars << toolbar;
        }
        window.resize(720, 160 * frames.size());
        // The window is shown so that button geometry is laid out and mouse clicks reach real
        // widgets.
        window.show();
    }
    // Clears the shared system clipboard so one test's cut or copy cannot feed the next test's
    // paste.
    ~Desk() { QApplication::clipboard()->clear(); }

    // toolbar is an index into toolbars; 0 is the first row's toolbar, bound to box(0).
    void click(Command command, int toolbar = 0) {
        QTest::mouseClick(toolbars.at(toolbar)->button(command), Qt::LeftButton);
    }
    RichTextBox* box(int i = 0) const { return boxes.at(i); }
    QString writeFile(const QString& name, const QByteArray& bytes) {
        const QString path = app.store.path(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return {};
        return path;
    }

    AppFixture app;
    // Built from app.dialogs, so it must be declared after app.
    test::RecordingDialogs dialogs{app.dialogs};
    QWidget window;
    QList<RichTextBox*> boxes;
    QList<RichTextToolbar*> toolbars;
};

// Sets the start first and the length after it, so select(box, 2, 5) covers characters 2 to 6.
void select(RichTextBox* box, int from, int length) {
    box->setSelStart(from);
    box->setSelLength(length);
}

// QTextCursor::charFormat gives the format of the character before the cursor, so the cursor is
// placed at position + 1. For example, formatAt(box, 0) reads position 1, which is the first
// character.
QTextCharFormat formatAt(const RichTextBox* box, int position) {
    QTextCursor cursor(box->document());
    cursor.setPosition(position + 1);
    return cursor.charFormat();
}

// Bold counts as any weight from DemiBold up. Commands other than the three style toggles always
// give false.
bool hasAttribute(const QTextCharFormat& f, Command command) {
    switch (command) {
        case Command::Bold:
            return f.fontWeight() >= QFont::DemiBold;
        case Command::Italic:
            return f.fontItalic();
        case Command::Underline:
            return f.fontUnderline();
        default:
            return false;
    }
}

// Sets one attribute on the current selection; commands other than Bold, Italic and Underline are
// ignored.
void setAttribute(RichTextBox* box, Command command, bool on) {
    if (command == Command::Bold) box->setSelBold(on);
    if (command == Command::Italic) box->setSelItalic(on);
    if (command == Command::Underline) box->setSelUnderline(on);
}

// A 24 x 16 PNG of one colour written into the store.
QString pngFile(Desk& desk, const QString& name, QRgb color) {
    return desk.writeFile(name, test::pngBytes(24, 16, color));
}

// A 40 x 20 SVG filled with #0080ff, used as a drawing to insert through the palette.
const QByteArray kSvg =
    "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='20'>"
    "<rect x='0' y='0' width='40' height='20' fill='#0080ff'/></svg>";

}  // namespace

class TestRichTextToolbar : public QObject {
    Q_OBJECT

  private slots:
    void buttonsOfEveryToolbar_data();
    void buttonsOfEveryToolbar();
    void fileFilters_data();
    void fileFilters();
    void toggleOverWholeSelection_data();
    void toggleOverWholeSelection();
    void copyAndPasteBetweenBoxesKeepFormattingAndSymbols();
    void cutMovesTheSelectionAndEmptyCutChangesNothing();
    void pasteTakesRtfMarkupAndPlainText();
    void openRtfFileReplacesTheWholeBox();
    void openRtfFileCancelledOrMissing();
    void insertPicture();
    void fontAndColour();
    void paletteInsertionsSurviveTheContentFile();
    void paletteSymbolNextToSymbolFontText();
    void screenshot();
};

// For each screen and frame, entry i is the number n of the button named Command<n> that must
// carry command i. The order follows the column comment. Form14's stem, Form21 and Form23 share
// one list.
void TestRichTextToolbar::buttonsOfEveryToolbar_data() {
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("frame");
    QTest::addColumn<QList<int>>("numbers");  // open cut copy paste object picture bold italic underline font colour
    QTest::addRow("Form13 stem") << u"Form13"_s << u"Frame6"_s
                                 << QList<int>{43, 48, 49, 47, 11, 60, 46, 45, 44, 42, 10};
    QTest::addRow("Form13 c1") << u"Form13"_s << u"Frame2"_s << QList<int>{20, 15, 14, 16, 13, 61, 17, 18, 19, 21, 12};
    QTest::addRow("Form13 c2") << u"Form13"_s << u"Frame3"_s << QList<int>{23, 28, 29, 27, 30, 62, 26, 25, 24, 22, 31};
    QTest::addRow("Form13 c3") << u"Form13"_s << u"Frame4"_s << QList<int>{33, 38, 39, 37, 41, 63, 36, 35, 34, 32, 40};
    QTest::addRow("Form13 c4") << u"Form13"_s << u"Frame5"_s << QList<int>{51, 56, 57, 55, 58, 64, 54, 53, 52, 50, 59};
    QTest::addRow("Form13 c5") << u"Form13"_s << u"Frame7"_s << QList<int>{74, 69, 68, 70, 67, 65, 71, 72, 73, 75, 66};
    QTest::addRow("Form14 stem") << u"Form14"_s << u"Frame6"_s
                                 << QList<int>{43, 48, 49, 47, 12, 60, 46, 45, 44, 42, 13};
    QTest::addRow("Form14 c1") << u"Form14"_s << u"Frame2"_s << QList<int>{15, 20, 21, 19, 23, 24, 18, 17, 16, 14, 22};
    QTest::addRow("Form14 c2") << u"Form14"_s << u"Frame3"_s << QList<int>{26, 31, 32, 30, 34, 35, 29, 28, 27, 25, 33};
    QTest::addRow("Form14 c3") << u"Form14"_s << u"Frame4"_s << QList<int>{37, 50, 51, 41, 53, 54, 40, 39, 38, 36, 52};
    QTest::addRow("Form14 c4") << u"Form14"_s << u"Frame5"_s << QList<int>{56, 62, 63, 61, 65, 66, 59, 58, 57, 55, 64};
    QTest::addRow("Form14 c5") << u"Form14"_s << u"Frame7"_s << QList<int>{76, 71, 70, 72, 68, 67, 73, 74, 75, 77, 69};
    QTest::addRow("Form21") << u"Form21"_s << u"Frame6"_s << QList<int>{43, 48, 49, 47, 12, 60, 46, 45, 44, 42, 13};
    QTest::addRow("Form23") << u"Form23"_s << u"Frame6"_s << QList<int>{43, 48, 49, 47, 12, 60, 46, 45, 44, 42, 13};
}

// Finds every button by name, checks that it is the toolbar's button for the command at the same
// index, and checks its tooltip against tips, which is in command order.
void TestRichTextToolbar::buttonsOfEveryToolbar() {
    QFETCH(QString, form);
    QFETCH(QString, frame);
    QFETCH(QList<int>, numbers);
    Desk desk(form, {frame});
    const QStringList tips = {u"เปิดแฟ้มข้อมูล"_s, u"ตัด"_s,     u"คัดลอก"_s,     u"วาง"_s,       u"สัญลักษณ์"_s, u"รูปภาพ"_s,
                              u"ตัวหนา"_s,      u"ตัวเอียง"_s, u"ตัวขีดเส้นใต้"_s, u"รูปแบบอักษร"_s, u"สีตัวอักษร"_s};
    // The toolbar itself is the QFrame named after the frame.
    QCOMPARE(desk.window.findChild<QFrame*>(frame), desk.toolbars.first());
    QList<QToolButton*> buttons;
    // Both numbers and tips must have at least kCommandCount entries, since at(i) is read for each
    // index.
    for (int i = 0; i < RichTextToolbar::kCommandCount; ++i) {
        const QString name = u"Command"_s + QString::number(numbers.at(i));
        auto* button = desk.window.findChild<QToolButton*>(name);
        QVERIFY2(button, qPrintable(name));
        QCOMPARE(button, desk.toolbars.first()->button(static_cast<Command>(i)));
        QCOMPARE(button->toolTip(), tips.at(i));
        buttons << button;
    }
    // Item screens: open … picture on the first row, bold … colour on the second; passage windows: one row.
    const bool oneRow = form == "Form21"_L1 || form == "Form23"_L1;
    // On item screens, buttons 0 to 5 (open to picture) form the first row and buttons 6 to 10 the
    // second.
    const int rowLength = oneRow ? RichTextToolbar::kCommandCount : 6;
    for (int i = 1; i < buttons.size(); ++i) {
        // For example, i = 7 gives rowStart 6. The first button of each row is skipped because it
        // is the row's reference.
        const int rowStart = i < rowLength ? 0 : rowLength;
        if (i == rowStart) continue;
        // On the row of its first button (heights differ a little: the open button carries an icon).
        const QRect first = buttons.at(rowStart)->geometry();
        const QRect here = buttons.at(i)->geometry();
        // The two buttons' vertical spans must overlap rather than match, which allows for small
        // height differences.
        QVERIFY2(here.top() < first.bottom() && first.top() < here.bottom(), qPrintable(QString::number(i)));
        // Each button lies to the right of the one before it; for i = 7 that is button 6.
        QVERIFY(here.left() > buttons.at(i - 1)->geometry().left());
    }
    if (!oneRow) {
        // The second row starts below the first and is left-aligned with the open button.
        QVERIFY(buttons.at(6)->geometry().top() > buttons.at(0)->geometry().bottom());
        QCOMPARE(buttons.at(6)->x(), buttons.at(0)->x());
    }
}

// Each row pairs a "description|pattern|…" string with the Qt dialog filter it must become. The
// parenthesised part comes from the pattern, with ';' turned into a space and "*.*" turned into
// "*". An empty description takes the pattern, and a trailing part without a partner is dropped.
void TestRichTextToolbar::fileFilters_data() {
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("dialog");
    QTest::addRow("rtf") << u"Rich Text Files (*.rtf)|*.rtf"_s << u"Rich Text Files (*.rtf)"_s;
    QTest::addRow("pictures") << u"BMP;JPG FILES(*.BMP;*.JPG)|*.BMP;*.JPG|GIF FILES(*.GIF)|*.GIF|TIF FILES(*.TIF)|"
                                 "*.TIF|All Files(*.*)|*.*"_s
                              << u"BMP;JPG FILES (*.BMP *.JPG);;GIF FILES (*.GIF);;TIF FILES (*.TIF);;All Files (*)"_s;
    QTest::addRow("metafiles") << u"Metafiles(*.WMF)|*.wmf|Bitmap(*.BMP)|*bmp|Allfile(*.*)|*.*"_s
                               << u"Metafiles (*.wmf);;Bitmap (*bmp);;Allfile (*)"_s;
    QTest::addRow("no description") << u"|*.txt"_s << u"*.txt (*.txt)"_s;
    QTest::addRow("odd part ignored") << u"Document(*.rtf)|*.rtf|Trailing"_s << u"Document (*.rtf)"_s;
}

void TestRichTextToolbar::fileFilters() {
    QFETCH(QString, shown);
    QFETCH(QString, dialog);
    QCOMPARE(dialogFileFilter(shown), dialog);
}

void TestRichTextToolbar::toggleOverWholeSelection_data() {
    QTest::addColumn<int>("command");
    QTest::addRow("bold") << int(Command::Bold);
    QTest::addRow("italic") << int(Command::Italic);
    QTest::addRow("underline") << int(Command::Underline);
}

// The text is 9 code units, 6 Thai and "abc", and the attribute is set on the first 3 only. Over
// the mixed selection of all 9, the first click turns it on everywhere and the second turns it off
// everywhere.
void TestRichTextToolbar::toggleOverWholeSelection() {
    QFETCH(int, command);
    const auto c = static_cast<Command>(command);
    Desk desk;
    RichTextBox* box = desk.box();
    box->setText(u"ตัวหนาabc"_s);
    select(box, 0, 3);
    setAttribute(box, c, true);  // the first half has it
    select(box, 0, 9);
    desk.click(c);
    for (int i = 0; i < 9; ++i) QVERIFY2(hasAttribute(formatAt(box, i), c), qPrintable(QString::number(i)));
    desk.click(c);
    for (int i = 0; i < 9; ++i) QVERIFY2(!hasAttribute(formatAt(box, i), c), qPrintable(QString::number(i)));
    // The other box is not touched by this toolbar, nor its selection by the other toolbar.
    desk.box(1)->setText(u"xyz"_s);
    desk.box(1)->selectAll();
    desk.click(c);
    QVERIFY(!hasAttribute(formatAt(desk.box(1), 1), c));
    QVERIFY(hasAttribute(formatAt(box, 1), c));
}

// The selection 2 to 6 is "รา π2", 5 characters. Pasted at position 1 of "[]", it gives "[รา π2]",
// with ร at 1, า at 2, the space at 3, π at 4 and the raised 2 at 5.
void TestRichTextToolbar::copyAndPasteBetweenBoxesKeepFormattingAndSymbols() {
    Desk desk;
    RichTextBox* from = desk.box(0);
    RichTextBox* to = desk.box(1);
    // "x รา π2 y": รา bold and red, π from the Symbol font, 2 raised.
    from->setTextRtf(test::controlDocument("x {\\b\\cf1 \\'c3\\'d2} {\\f1 p}{\\super 2} y"));
    QCOMPARE(from->text(), u"x รา π2 y"_s);
    select(from, 2, 5);
    // The selection's RTF is taken before copying, so the pasted text's RTF can be compared with
    // it afterwards.
    const QByteArray copied = from->selRtf();
    desk.click(Command::Copy, 0);
    QCOMPARE(from->text(), u"x รา π2 y"_s);

    to->setText(u"[]"_s);
    to->setSelStart(1);
    desk.click(Command::Paste, 1);
    QCOMPARE(to->text(), u"[รา π2]"_s);
    QVERIFY(formatAt(to, 1).fontWeight() >= QFont::DemiBold);
    QCOMPARE(formatAt(to, 2).foreground().color(), QColor(Qt::red));
    QVERIFY(formatAt(to, 3).fontWeight() < QFont::DemiBold);
    QCOMPARE(formatAt(to, 5).verticalAlignment(), QTextCharFormat::AlignSuperScript);
    select(to, 1, 5);
    // Selecting the pasted range again must give back exactly the copied RTF, with formatting and
    // the Symbol-font π intact.
    QCOMPARE(to->selRtf(), copied);
}

// A cut with only a caret at 3 and no selection changes neither the box nor the clipboard's
// "kept". A real cut of "cd" moves that bold text into box 1.
void TestRichTextToolbar::cutMovesTheSelectionAndEmptyCutChangesNothing() {
    Desk desk;
    RichTextBox* box = desk.box();
    box->setTextRtf(test::controlDocument("ab{\\b cd}ef"));
    QApplication::clipboard()->setText(u"kept"_s);
    const QByteArray before = box->textRtf();
    box->setSelStart(3);
    desk.click(Command::Cut);
    QCOMPARE(box->textRtf(), before);
    QCOMPARE(QApplication::clipboard()->text(), u"kept"_s);

    select(box, 2, 2);
    desk.click(Command::Cut);
    QCOMPARE(box->text(), u"abef"_s);
    desk.box(1)->setText(QString());
    desk.click(Command::Paste, 1);
    QCOMPARE(desk.box(1)->text(), u"cd"_s);
    QVERIFY(formatAt(desk.box(1), 0).fontWeight() >= QFont::DemiBold);
}

// Clipboard text that is RTF markup is parsed. In "ตัว plain", position 0 is bold and position 5,
// the "l", is not. After that paste the caret sits at the end, so the plain text that follows
// lands after "plain" unchanged.
void TestRichTextToolbar::pasteTakesRtfMarkupAndPlainText() {
    Desk desk;
    RichTextBox* box = desk.box();
    // Another program's RTF markup, put on the clipboard as plain text, is read as RTF.
    QApplication::clipboard()->setText(QString::fromLatin1(test::controlDocument("{\\b \\'b5\\'d1\\'c7} plain")));
    desk.click(Command::Paste);
    QCOMPARE(box->text(), u"ตัว plain"_s);
    QVERIFY(formatAt(box, 0).fontWeight() >= QFont::DemiBold);
    QVERIFY(formatAt(box, 5).fontWeight() < QFont::DemiBold);
    // Text that is not RTF goes in as it is, braces and all.
    QApplication::clipboard()->setText(u" {x} \\b"_s);
    desk.click(Command::Paste);
    QCOMPARE(box->text(), u"ตัว plain {x} \\b"_s);
}

// The source box writes a real RTF file. Opening it replaces all of box 0, multi-line text and
// partial selection included, with the source's exact RTF, and leaves box 1 empty.
void TestRichTextToolbar::openRtfFileReplacesTheWholeBox() {
    Desk desk;
    RichTextBox source;
    source.setTextRtf(test::controlDocument("{\\b \\'e3\\'cb\\'c1\\'e8} {\\f1 S}"));  // ใหม่ Σ
    const QString path = desk.app.store.path(u"new.rtf"_s);
    QVERIFY(source.saveFile(path).isOk());

    RichTextBox* box = desk.box();
    box->setText(u"ของเดิม บรรทัดแรก\nบรรทัดที่สอง"_s);
    select(box, 3, 2);  // only part is selected: the whole box is still replaced
    desk.app.dialogs.answerOpenFile(path);
    desk.click(Command::Open);
    QCOMPARE(box->text(), u"ใหม่ Σ"_s);
    QCOMPARE(box->textRtf(), source.textRtf());
    QCOMPARE(desk.dialogs.openFiles().back().title, u"Open RTF File"_s);
    QCOMPARE(desk.dialogs.openFiles().back().filter, u"Rich Text Files (*.rtf)"_s);
    QVERIFY(desk.app.dialogs.messages().isEmpty());
    QCOMPARE(desk.box(1)->text(), QString());
    VELLOQ_VERIFY_DIALOGS(desk.app.dialogs);
}

// An empty answer counts as cancelled: the box is unchanged and no message appears. For a file
// that does not exist, the message names only the file, not its folder.
void TestRichTextToolbar::openRtfFileCancelledOrMissing() {
    Desk desk;
    RichTextBox* box = desk.box();
    box->setText(u"ของเดิม"_s);
    const QByteArray before = box->textRtf();
    desk.app.dialogs.answerOpenFile(QString());
    desk.click(Command::Open);
    QCOMPARE(box->textRtf(), before);
    QVERIFY(desk.app.dialogs.messages().isEmpty());

    desk.app.dialogs.answerOpenFile(desk.app.store.path(u"gone.rtf"_s));
    desk.click(Command::Open);
    QCOMPARE(box->textRtf(), before);
    QCOMPARE(desk.app.dialogs.lastMessage(), u"ไม่พบแฟ้ม gone.rtf"_s);
    VELLOQ_VERIFY_DIALOGS(desk.app.dialogs);
}

// The caret is at the end of the 5-character "รูป: ". Three files are prepared: a PNG, a metafile
// and a BMP with a valid-looking start but no bitmap.
void TestRichTextToolbar::insertPicture() {
    Desk desk;
    RichTextBox* box = desk.box();
    box->setText(u"รูป: "_s);
    box->setSelStart(5);
    const QString png = pngFile(desk, u"red.png"_s, qRgb(255, 0, 0));
    const QString wmf = desk.writeFile(u"shape.wmf"_s, test::windowsMetafile());
    const QString broken = desk.writeFile(u"broken.bmp"_s, QByteArray("BM this is no bitmap"));

    desk.app.dialogs.answerOpenFile(png);
    desk.click(Command::Picture);
    QCOMPARE(test::pictures(*box->document()).size(), 1);
    QCOMPARE(desk.dialogs.openFiles().back().folder, desk.app.store.settings().programFolder);  // first use
    QCOMPARE(desk.dialogs.openFiles().back().title, u"รูปภาพ"_s);
    QCOMPARE(desk.dialogs.openFiles().back().filter,
             u"BMP;JPG FILES (*.BMP *.JPG);;GIF FILES (*.GIF);;TIF FILES (*.TIF);;All Files (*)"_s);

    // A metafile, which the box does not take as a file, goes in as the picture it shows.
    desk.app.dialogs.answerOpenFile(wmf);
    desk.click(Command::Picture);
    const QList<QTextImageFormat> pictures = test::pictures(*box->document());
    QCOMPARE(pictures.size(), 2);
    QCOMPARE(desk.dialogs.openFiles().back().folder, QString());  // later uses: where the dialog was left
    const QImage shape = test::pictureImage(*box->document(), pictures.at(1));
    QVERIFY(!shape.isNull());
    QCOMPARE(QColor(shape.pixel(shape.width() / 2, shape.height() / 2)), QColor(0, 255, 0));

    // The broken file leaves the RTF unchanged and gives a message that starts with the failure
    // text and names broken.bmp.
    const QByteArray before = box->textRtf();
    desk.app.dialogs.answerOpenFile(broken);
    desk.click(Command::Picture);
    QCOMPARE(box->textRtf(), before);
    QVERIFY2(desk.app.dialogs.lastMessage().startsWith(u"ใส่รูปภาพไม่ได้"_s), qPrintable(desk.app.dialogs.lastMessage()));
    QVERIFY(desk.app.dialogs.lastMessage().contains(u"broken.bmp"_s));

    desk.app.dialogs.answerOpenFile(QString());  // cancelled: nothing changes, nothing is said
    desk.click(Command::Picture);
    QCOMPARE(box->textRtf(), before);
    // The single message is still the broken file's one; the cancel added none. No override cursor
    // is left behind after either the failure or the cancel.
    QCOMPARE(desk.app.dialogs.messages().size(), 1);
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    VELLOQ_VERIFY_DIALOGS(desk.app.dialogs);
}

// The first three characters get one font, and the font dialog must open on that family. Name,
// size, bold and italic are applied, but underline is not, and character 3, outside the selection,
// stays plain.
void TestRichTextToolbar::fontAndColour() {
    Desk desk;
    RichTextBox* box = desk.box();
    box->setText(u"abcdef"_s);
    select(box, 0, 3);
    box->setSelFontName(u"Tlwg Mono"_s);
    QFont chosen(u"Tlwg Typo"_s);
    chosen.setPointSizeF(20);
    chosen.setBold(true);
    chosen.setItalic(true);
    chosen.setUnderline(true);  // the toolbar's font command sets name, size, bold and italic only
    desk.app.dialogs.answerFont(chosen);
    desk.click(Command::Font);
    QCOMPARE(desk.dialogs.fontInitial().family(), u"Tlwg Mono"_s);
    QCOMPARE(box->selFontName(), std::optional<QString>(u"Tlwg Typo"_s));
    QCOMPARE(box->selFontSize(), std::optional<double>(20));
    QCOMPARE(box->selBold(), std::optional<bool>(true));
    QCOMPARE(box->selItalic(), std::optional<bool>(true));
    QCOMPARE(box->selUnderline(), std::optional<bool>(false));
    QVERIFY(formatAt(box, 3).fontWeight() < QFont::DemiBold);

    desk.app.dialogs.answerColor(QColor(0, 0, 255));
    desk.click(Command::Colour);
    QCOMPARE(box->selColor(), std::optional<QColor>(QColor(0, 0, 255)));

    // Cancelled dialogs change nothing.
    const QByteArray before = box->textRtf();
    // Both dialogs are set to cancel before their buttons are pressed, so each dialog is counted
    // as shown twice but the text does not change.
    desk.dialogs.cancelFont();
    desk.dialogs.cancelColour();
    desk.click(Command::Font);
    desk.click(Command::Colour);
    QCOMPARE(box->textRtf(), before);
    QCOMPARE(desk.dialogs.fontsShown(), 2);
    QCOMPARE(desk.dialogs.coloursShown(), 2);
    VELLOQ_VERIFY_DIALOGS(desk.app.dialogs);
}

void TestRichTextToolbar::paletteInsertionsSurviveTheContentFile() {
    Desk desk;
    RichTextBox* box = desk.box();
    // The Object command opens the palette that belongs to this toolbar.
    desk.click(Command::Object);
    SymbolPalette* palette = desk.toolbars.first()->palette();
    QVERIFY(palette);
    QVERIFY(palette->isVisible());
    QCOMPARE(palette->windowTitle(), u"สัญลักษณ์"_s);

    box->setText(u"x"_s);
    box->setSelStart(1);
    const QStringList symbols = {u"²"_s, u"≤"_s, u"√"_s, u"∑"_s,   u"∈"_s,      u"ℝ"_s, u"α"_s, u"Ω"_s,
                                 u"₂"_s, u"๕"_s, u"฿"_s, u"ฯลฯ"_s, u"ตร.ซม."_s, u"π"_s, u"∞"_s};
    // Each palette button inserts its text at the caret, in order. Entries of several characters,
    // such as "ตร.ซม.", go in whole, so the box ends up as "x" followed by all the symbols joined.
    for (const QString& symbol : symbols) {
        QAbstractButton* button = palette->symbolButton(symbol);
        QVERIFY2(button, qPrintable(symbol));
        QTest::mouseClick(button, Qt::LeftButton);
    }
    QCOMPARE(box->text(), u"x"_s + symbols.join(QString()));
    // Superscript and subscript switches on typed text: "n" raised, "i" lowered.
    box->setSelStart(box->text().size());
    box->setSelText(u"ni"_s);
    // n is the index of the typed "n"; "i" is at n + 1.
    const int n = box->text().size() - 2;
    select(box, n, 1);
    QTest::mouseClick(palette->findChild<QAbstractButton*>(u"superscript"_s), Qt::LeftButton);
    select(box, n + 1, 1);
    QTest::mouseClick(palette->findChild<QAbstractButton*>(u"subscript"_s), Qt::LeftButton);
    QCOMPARE(formatAt(box, n).verticalAlignment(), QTextCharFormat::AlignSuperScript);
    QCOMPARE(formatAt(box, n + 1).verticalAlignment(), QTextCharFormat::AlignSubScript);
    // A second press over a selection that has it all turns it off again.
    select(box, n, 1);
    QTest::mouseClick(palette->findChild<QAbstractButton*>(u"superscript"_s), Qt::LeftButton);
    QCOMPARE(formatAt(box, n).verticalAlignment(), QTextCharFormat::AlignNormal);
    // Pressing superscript again raises "n" once more, which the content-file check further down
    // relies on.
    QTest::mouseClick(palette->findChild<QAbstractButton*>(u"superscript"_s), Qt::LeftButton);

    // A picture and an SVG drawing through the palette.
    box->setSelStart(box->text().size() + 0);
    // One SVG and one PNG go through the palette's picture button, so the box holds two pictures.
    desk.app.dialogs.answerOpenFile(desk.writeFile(u"drawing.svg"_s, kSvg));
    QTest::mouseClick(palette->findChild<QAbstractButton*>(u"insertPicture"_s), Qt::LeftButton);
    desk.app.dialogs.answerOpenFile(pngFile(desk, u"green.png"_s, qRgb(0, 160, 0)));
    QTest::mouseClick(palette->findChild<QAbstractButton*>(u"insertPicture"_s), Qt::LeftButton);
    QCOMPARE(test::pictures(*box->document()).size(), 2);

    // Through the enciphered content file and back.
    const QString key = desk.app.store.settings().contentKey;
    const QString path = desk.app.store.settings().contentFolder() + u"/n12007.rtf"_s;
    // The box is written as an enciphered content file with the store's key and read back into a
    // fresh box. Text, document description, RTF, raised and lowered characters and both pictures
    // must all match.
    const Status written = writeContentFile(*box, path, key);
    QVERIFY2(written.isOk(), qPrintable(written.message()));
    RichTextBox shown;
    const Status read = showContentFile(path, &shown, key);
    QVERIFY2(read.isOk(), qPrintable(read.message()));
    QCOMPARE(shown.text(), box->text());
    QCOMPARE(test::describe(*shown.document()), test::describe(*box->document()));
    QCOMPARE(shown.textRtf(), box->textRtf());
    QCOMPARE(formatAt(&shown, n).verticalAlignment(), QTextCharFormat::AlignSuperScript);
    QCOMPARE(formatAt(&shown, n + 1).verticalAlignment(), QTextCharFormat::AlignSubScript);
    QCOMPARE(test::pictures(*shown.document()).size(), 2);
    VELLOQ_VERIFY_DIALOGS(desk.app.dialogs);

    // Every symbol the palette offers goes through the file unchanged.
    RichTextBox all;
    // One box collects every palette group's symbols, joined by spaces and added group by group at
    // the caret. The file round trip must give back the same text.
    for (const SymbolPalette::Group& group : SymbolPalette::groups()) all.setSelText(group.symbols.join(u' '));
    QVERIFY(writeContentFile(all, path, key).isOk());
    QVERIFY(showContentFile(path, &shown, key).isOk());
    QCOMPARE(shown.text(), all.text());
}

void TestRichTextToolbar::paletteSymbolNextToSymbolFontText() {
    Desk desk;
    RichTextBox* box = desk.box();
    // The box holds "aπ", with π bold and in the Symbol font. The caret is at 2, after π.
    box->setTextRtf(test::controlDocument("a{\\b\\f1 p}"));  // "aπ", π in the Symbol font, bold
    box->setSelStart(2);
    desk.click(Command::Object);
    QTest::mouseClick(desk.toolbars.first()->palette()->symbolButton(u"α"_s), Qt::LeftButton);
    QCOMPARE(box->text(), u"aπα"_s);
    // The symbol continues the text before it: bold, in the Symbol font, drawn by the box's font like π.
    const QTextCharFormat inserted = formatAt(box, 2);
    QVERIFY(inserted.fontWeight() >= QFont::DemiBold);
    QCOMPARE(rtf::fontFamily(inserted), u"Symbol"_s);
    QVERIFY(inserted.fontFamilies().toStringList().isEmpty());
    // Both are written as one Symbol run, each with its Symbol byte for the old control.
    QVERIFY2(box->textRtf().contains("\\u960\\'70\\u945\\'61"), box->textRtf().constData());
}

// A one-frame Form13 desk with a Thai sentence and a formula is enlarged to 760 x 220. Screenshots
// of the window and the palette are saved, then checked for drawn ink and for the α button's
// label.
void TestRichTextToolbar::screenshot() {
    Desk desk(u"Form13"_s, {u"Frame6"_s});
    RichTextBox* box = desk.box();
    box->setTextRtf(test::controlDocument(
        "\\fs28 \\'b6\\'e9\\'d2 {\\i x}{\\super 2} + {\\i y}{\\super 2} = 25 {\\f1 \\'a3} {\\b\\cf3 \\'a4\\'e8\\'d2} "
        "{\\f1 p}{\\i r}{\\super 2}"));
    desk.click(Command::Object);
    desk.window.resize(760, 220);
    test::saveScreenshot(&desk.window, u"rich_text_toolbar"_s);
    test::saveScreenshot(desk.toolbars.first()->palette(), u"symbol_palette"_s);
    // The Thai text with its formula is drawn, and the palette shows its symbols.
    QVERIFY(box->text().startsWith(u"ถ้า x2 + y2 = 25"_s));
    QVERIFY(test::inkPixels(box) > 100);
    QVERIFY(desk.toolbars.first()->palette()->isVisible());
    QAbstractButton* alpha = desk.toolbars.first()->palette()->symbolButton(u"α"_s);
    QVERIFY(alpha);
    QCOMPARE(alpha->text(), u"α"_s);
    QVERIFY(test::inkPixels(alpha) > 0);
}

QTEST_MAIN(TestRichTextToolbar)
#include "tst_rich_text_toolbar.moc"
