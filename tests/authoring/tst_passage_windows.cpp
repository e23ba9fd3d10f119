// The passage windows: writing or choosing the passage of a new item (Form21, opened from the add screen) and
// editing the passage of a stored item (Form23).
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QtTest>

#include "app_fixture.h"
#include "authoring/passage_window.h"
#include "authoring/rich_text_toolbar.h"
#include "content/content_paths.h"
#include "recording_dialogs.h"
#include "richtext/rich_text_box.h"
#include "richtext/rtf.h"
#include "rtf_fixtures.h"
#include "screenshot_check.h"

using namespace velloq;
using namespace Qt::StringLiterals;
using test::AppFixture;

namespace {

// Form21 is the passage window opened from the add screen (Form13). Form23 edits the passage of a
// stored item.
const QString kAdd = u"Form21"_s;
const QString kEdit = u"Form23"_s;

// App and recorder for one test. app is declared before dialogs, so it is built first; the
// recorder needs app.dialogs to exist.
struct Passages {
    Passages() {
        // Screens call the recorder, which passes answers through from app.dialogs and keeps what
        // was shown, such as the file filter that controls() reads.
        app.ctx.dialogs = &dialogs;
        // rtfFile writes passage files straight into this folder, so it must exist first.
        QDir().mkpath(contentFolder());
    }

    QString contentFolder() { return app.store.settings().contentFolder(); }
    // Returns the path only if all the bytes were written, and an empty string otherwise, so a
    // setup failure shows up as an empty path.
    QString write(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return {};
        return path;
    }
    QByteArray read(const QString& path) const {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // An RTF file holding the text, written by a rich-text box.
    QString rtfFile(const QString& path, const QString& text) {
        RichTextBox box;
        box.setText(text);
        return box.saveFile(path).isOk() ? path : QString();
    }

    // The add screen of subject `subject` showing item number `number`, and its passage button pressed.
    bool openFromAddScreen(int subject, const QString& number) {
        // The subject must be in the store and selected in the shared state before Form13 is
        // shown. The number typed into Text1 is what the passage window stores under.
        app.store.addSubject(subject, u"ค21101"_s, u"ม.1"_s, u"O"_s, u"T"_s, u"4"_s);
        app.state.user_role = true;
        app.state.subject_no = subject;
        if (!app.show(u"Form13"_s)) return false;
        app.control<QLineEdit>(u"Form13"_s, u"Text1"_s)->setText(number);
        return reopenFromAddScreen();
    }
    bool reopenFromAddScreen() {
        // Command8 on Form13 opens Form21. This is also used after Command3 closed the window, to
        // see what a second opening shows. It is true only when Form21 ended up visible.
        QTest::mouseClick(app.control<QPushButton>(u"Form13"_s, u"Command8"_s), Qt::LeftButton);
        AppFixture::settle();
        return app.host->isVisible(kAdd);
    }
    // The passage editor for the item whose passage is `path`, as the edit screen opens it.
    PassageWindow* openEditor(const QString& path) {
        // Both state fields are set before show. passage_edit_open is what makes Form23 load the
        // file (see the second half of editorWithoutPassage). The result is null if the shown
        // screen is not a PassageWindow.
        app.state.current_passage_path = path;
        app.state.passage_edit_open = true;
        return qobject_cast<PassageWindow*>(app.show(kEdit));
    }
    void click(const QString& form, const QString& name) {
        auto* button = app.control<QPushButton>(form, name);
        QVERIFY2(button, qPrintable(name));
        QTest::mouseClick(button, Qt::LeftButton);
        // Lets queued events run so the click's effects are in place before the test checks them.
        AppFixture::settle();
    }
    // Both windows name their box RichTextBox1 and their path line Text1, so these helpers only
    // need the form.
    RichTextBox* box(const QString& form) const { return app.control<RichTextBox>(form, u"RichTextBox1"_s); }
    QString pathShown(const QString& form) const { return app.control<QLineEdit>(form, u"Text1"_s)->text(); }

    AppFixture app;
    test::RecordingDialogs dialogs{app.dialogs};
};

}  // namespace

class TestPassageWindows : public QObject {
    Q_OBJECT

  private slots:
    void controls_data();
    void controls();
    void typedPassageForNewItem_data();
    void typedPassageForNewItem();
    void outsideFileForNewItem_data();
    void outsideFileForNewItem();
    void storeNeedsTheAddScreenAndSomething();
    void reopeningShowsTheStoredPassage();
    void editorSavesOverTheItemsPassage();
    void editorChosenFileSuppliesNewContent();
    void editorFromAnotherMachinesPath();
    void editorWithoutPassage();
    void editorMissingOrUnwritableFile();
    void screenshots();
};

void TestPassageWindows::controls_data() {
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("boxTip");
    QTest::addColumn<QString>("command2");
    QTest::addColumn<QString>("command3");
    QTest::addColumn<bool>("pathEnabled");
    // Form21's path line is disabled and Form23's is enabled. The two windows also have their own
    // tooltip and button captions.
    QTest::addRow("Form21") << kAdd << u"เนื่อเรื่อง"_s << u"เก็บเนื้อเรื่อง"_s << u"ปิดเนื้อเรื่อง"_s << false;
    QTest::addRow("Form23") << kEdit << u"เนื้อเรื่อง"_s << u"แก้ไขเนื้อเรื่อง"_s << u"ปิดเนื้อเรือง"_s << true;
}

void TestPassageWindows::controls() {
    QFETCH(QString, form);
    QFETCH(QString, boxTip);
    QFETCH(QString, command2);
    QFETCH(QString, command3);
    QFETCH(bool, pathEnabled);
    Passages p;
    Screen* window = p.app.show(form);
    QVERIFY(window);
    QCOMPARE(window->windowTitle(), u"โปรแกรมคลังข้อสอบ"_s);
    QCOMPARE(p.box(form)->toolTip(), boxTip);
    QCOMPARE(p.app.control<QLineEdit>(form, u"Text1"_s)->toolTip(), u"Path เนื้อเรื่อง"_s);
    QCOMPARE(p.app.control<QLineEdit>(form, u"Text1"_s)->isEnabled(), pathEnabled);
    QCOMPARE(p.app.control<QPushButton>(form, u"Command1"_s)->text(), u"เลือกfile"_s);
    QCOMPARE(p.app.control<QPushButton>(form, u"Command2"_s)->text(), command2);
    QCOMPARE(p.app.control<QPushButton>(form, u"Command3"_s)->text(), command3);
    // The toolbar of the passage box: frame Frame6, the eleven buttons in one row.
    auto* toolbar = p.app.control<RichTextToolbar>(form, u"Frame6"_s);
    QVERIFY(toolbar);
    QCOMPARE(toolbar->box(), p.box(form));
    QCOMPARE(p.app.control<QAbstractButton>(form, u"Command43"_s)->toolTip(), u"เปิดแฟ้มข้อมูล"_s);
    QCOMPARE(p.app.control<QAbstractButton>(form, u"Command13"_s)->toolTip(), u"สีตัวอักษร"_s);
    // An empty answer cancels the open dialog, so Command1 loads nothing and only the filter it
    // offered is checked.
    p.app.dialogs.answerOpenFile(QString());
    p.click(form, u"Command1"_s);
    QCOMPARE(p.dialogs.openFiles().back().filter, u"Document (*.rtf);;Document (*.txt);;Allfile (*)"_s);
    p.click(form, u"Command3"_s);
    // Command3 closes the window and removes it from the host, so find returns null.
    QCOMPARE(p.app.host->find(form), nullptr);
    VELLOQ_VERIFY_DIALOGS(p.app.dialogs);
}

void TestPassageWindows::typedPassageForNewItem_data() {
    QTest::addColumn<int>("subject");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("fileName");
    // The file name is "mass", then the subject number unpadded, then the three-digit item number:
    // 12 and 007 give mass12007.rtf, 5 and 012 give mass5012.rtf.
    QTest::addRow("subject 12, item 007") << 12 << u"007"_s << u"mass12007.rtf"_s;
    QTest::addRow("subject 5, item 012") << 5 << u"012"_s << u"mass5012.rtf"_s;
}

void TestPassageWindows::typedPassageForNewItem() {
    QFETCH(int, subject);
    QFETCH(QString, number);
    QFETCH(QString, fileName);
    Passages p;
    QVERIFY(p.openFromAddScreen(subject, number));
    // Set because the window was opened from the add screen's button;
    // storeNeedsTheAddScreenAndSomething shows that without it Command2 does nothing.
    QVERIFY(p.app.state.passage_for_add);
    RichTextBox* box = p.box(kAdd);
    box->setTextRtf(
        test::controlDocument("\\'a1\\'d2\\'c5\\'a4\\'c3\\'d1\\'e9\\'a7\\'cb\\'b9\\'d6\\'e8\\'a7 "
                              "{\\b {\\f1 S}x} = 1"));  // กาลครั้งหนึ่ง Σx = 1
    // Storing puts only the path and the box's RTF into app state.
    p.click(kAdd, u"Command2"_s);
    QCOMPARE(p.app.dialogs.messages(), QStringList{u"เก็บข้อมูลแล้ว"_s});
    const QString expected = ContentPaths(p.contentFolder()).passage(subject, number);
    QCOMPARE(QFileInfo(expected).fileName(), fileName);
    QCOMPARE(p.app.state.passage_path, expected);
    QCOMPARE(p.app.state.passage_rtf, box->textRtf());
    // The add screen writes the file together with the item; storing the passage alone writes nothing.
    QVERIFY(!QFile::exists(expected));
    // Closing clears passage_for_add but keeps passage_path, which the add screen uses when it
    // writes the item.
    p.click(kAdd, u"Command3"_s);
    QVERIFY(!p.app.state.passage_for_add);
    QCOMPARE(p.app.host->find(kAdd), nullptr);
    QCOMPARE(p.app.state.passage_path, expected);
    VELLOQ_VERIFY_DIALOGS(p.app.dialogs);
}

void TestPassageWindows::outsideFileForNewItem_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("shown");
    QTest::addRow("rtf") << u"story.rtf"_s << test::controlDocument("{\\b \\'ca\\'c7\\'d1\\'ca\\'b4\\'d5}")
                         << u"สวัสดี"_s;
    QTest::addRow("thai text, code page 874")
        << u"story.txt"_s << QByteArray("\xca\xc7\xd1\xca\xb4\xd5\r\nline 2") << u"สวัสดี\nline 2"_s;
    QTest::addRow("utf-8 text") << u"story.txt"_s << u"สวัสดี ∑"_s.toUtf8() << u"สวัสดี ∑"_s;
}

void TestPassageWindows::outsideFileForNewItem() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, shown);
    Passages p;
    QVERIFY(p.openFromAddScreen(12, u"007"_s));
    const QString outside = p.write(p.app.store.path(name), bytes);
    p.app.dialogs.answerOpenFile(outside);
    p.click(kAdd, u"Command1"_s);
    // A CRLF file may leave \r in the box, so it is removed before comparing.
    QCOMPARE(p.box(kAdd)->text().replace(u'\r', QString()), shown);
    QCOMPARE(p.pathShown(kAdd), outside);
    // Edits made after a file was chosen are not kept: storing records only the chosen file's
    // path, with empty RTF and no message.
    p.box(kAdd)->setSelText(u"later edits are not stored"_s);
    p.click(kAdd, u"Command2"_s);
    QCOMPARE(p.app.state.passage_path, outside);
    QVERIFY(p.app.state.passage_rtf.isEmpty());
    QVERIFY(p.app.dialogs.messages().isEmpty());
    QCOMPARE(p.read(outside), bytes);  // neither copied nor changed
    // The outside file is not copied into the content folder.
    QVERIFY(QDir(p.contentFolder()).entryList(QDir::Files).isEmpty());
    VELLOQ_VERIFY_DIALOGS(p.app.dialogs);
}

void TestPassageWindows::storeNeedsTheAddScreenAndSomething() {
    Passages p;
    // Not working for the add screen: the store button does nothing.
    p.app.show(kAdd);
    p.box(kAdd)->setText(u"เรื่อง"_s);
    p.click(kAdd, u"Command2"_s);
    QVERIFY(p.app.state.passage_path.isEmpty());
    QVERIFY(p.app.dialogs.messages().isEmpty());
    p.click(kAdd, u"Command3"_s);

    // No item number on the add screen, then an empty passage: a message each, nothing stored.
    QVERIFY(p.openFromAddScreen(12, QString()));
    p.box(kAdd)->setText(u"เรื่อง"_s);
    p.click(kAdd, u"Command2"_s);
    QCOMPARE(p.app.dialogs.lastMessage(), u"ใส่หมายเลขข้อในหน้าเพิ่มข้อสอบก่อน จึงจะเก็บเนื้อเรื่องได้"_s);
    p.app.control<QLineEdit>(u"Form13"_s, u"Text1"_s)->setText(u"001"_s);
    p.box(kAdd)->clear();
    p.click(kAdd, u"Command2"_s);
    QCOMPARE(p.app.dialogs.lastMessage(), u"ยังไม่มีเนื้อเรื่องให้เก็บ กรุณาพิมพ์เนื้อเรื่องหรือเลือกแฟ้มก่อน"_s);
    QVERIFY(p.app.state.passage_path.isEmpty());
    QVERIFY(p.app.state.passage_rtf.isEmpty());
    VELLOQ_VERIFY_DIALOGS(p.app.dialogs);
}

void TestPassageWindows::reopeningShowsTheStoredPassage() {
    Passages p;
    QVERIFY(p.openFromAddScreen(12, u"003"_s));
    p.box(kAdd)->setText(u"เนื้อเรื่องที่พิมพ์ไว้"_s);
    p.click(kAdd, u"Command2"_s);
    p.click(kAdd, u"Command3"_s);
    // A typed passage comes back from the stored RTF with an empty path line.
    QVERIFY(p.reopenFromAddScreen());
    QCOMPARE(p.box(kAdd)->text(), u"เนื้อเรื่องที่พิมพ์ไว้"_s);
    QCOMPARE(p.pathShown(kAdd), QString());
    p.click(kAdd, u"Command3"_s);

    // A chosen file is shown again with its path.
    const QString outside = p.rtfFile(p.app.store.path(u"outside.rtf"_s), u"จากแฟ้ม"_s);
    QVERIFY(p.reopenFromAddScreen());
    p.app.dialogs.answerOpenFile(outside);
    p.click(kAdd, u"Command1"_s);
    p.click(kAdd, u"Command2"_s);
    p.click(kAdd, u"Command3"_s);
    QVERIFY(p.reopenFromAddScreen());
    QCOMPARE(p.box(kAdd)->text(), u"จากแฟ้ม"_s);
    QCOMPARE(p.pathShown(kAdd), outside);
    QCOMPARE(p.app.dialogs.messages(), QStringList{u"เก็บข้อมูลแล้ว"_s});
    VELLOQ_VERIFY_DIALOGS(p.app.dialogs);
}

void TestPassageWindows::editorSavesOverTheItemsPassage() {
    Passages p;
    const QString passage = p.rtfFile(p.contentFolder() + u"/mass12007.rtf"_s, u"เนื้อเรื่องเดิม"_s);
    QVERIFY(p.openEditor(passage));
    QCOMPARE(p.box(kEdit)->text(), u"เนื้อเรื่องเดิม"_s);
    QCOMPARE(p.pathShown(kEdit), passage);
    // Appends after the old text so the saved file must hold both, including a non-Thai symbol.
    p.box(kEdit)->moveCursor(QTextCursor::End);
    p.box(kEdit)->setSelText(u" แก้ไขแล้ว ∫"_s);
    p.click(kEdit, u"Command2"_s);
    QCOMPARE(p.app.dialogs.messages(), QStringList{u"แก้ไขข้อมูลแล้ว"_s});
    QCOMPARE(p.read(passage), p.box(kEdit)->textRtf());  // plain RTF, not enciphered
    QCOMPARE(rtf::plainText(p.read(passage)), u"เนื้อเรื่องเดิม แก้ไขแล้ว ∫"_s);
    QCOMPARE(p.app.state.edited_passage_path, passage);
    // Hidden files are listed too, so a temporary file left by the save would make this fail.
    QVERIFY(QDir(p.contentFolder()).entryList({u"*"_s}, QDir::Files | QDir::Hidden) ==
            QStringList{u"mass12007.rtf"_s});  // no temporary file left behind
    p.click(kEdit, u"Command3"_s);
    QCOMPARE(p.app.host->find(kEdit), nullptr);
    VELLOQ_VERIFY_DIALOGS(p.app.dialogs);
}

void TestPassageWindows::editorChosenFileSuppliesNewContent() {
    Passages p;
    const QString passage = p.rtfFile(p.contentFolder() + u"/mass12007.rtf"_s, u"เดิม"_s);
    // The chosen file only supplies content: saving writes it into the item's passage file, and
    // the chosen file's bytes stay as they were.
    const QString chosen = p.rtfFile(p.app.store.path(u"replacement.rtf"_s), u"เนื้อเรื่องใหม่จากแฟ้ม"_s);
    const QByteArray chosenBytes = p.read(chosen);
    QVERIFY(p.openEditor(passage));
    p.app.dialogs.answerOpenFile(chosen);
    p.click(kEdit, u"Command1"_s);
    QCOMPARE(p.pathShown(kEdit), chosen);
    p.click(kEdit, u"Command2"_s);
    QCOMPARE(rtf::plainText(p.read(passage)), u"เนื้อเรื่องใหม่จากแฟ้ม"_s);
    QCOMPARE(p.read(chosen), chosenBytes);
    // edited_passage_path records the chosen file, while current_passage_path still names the
    // item's passage.
    QCOMPARE(p.app.state.edited_passage_path, chosen);
    QCOMPARE(p.app.state.current_passage_path, passage);
    VELLOQ_VERIFY_DIALOGS(p.app.dialogs);
}

void TestPassageWindows::editorFromAnotherMachinesPath() {
    Passages p;
    const QString local = p.rtfFile(p.contentFolder() + u"/mass12007.rtf"_s, u"ของเครื่องนี้"_s);
    // A Windows path from another machine. Only its file name matters: the editor loads and saves
    // the file of that name in this machine's content folder, while Text1 keeps showing the stored
    // path.
    const QString stored = u"C:\\Program Files\\Velloq\\emathpic\\mass12007.rtf"_s;
    QVERIFY(p.openEditor(stored));
    QCOMPARE(p.box(kEdit)->text(), u"ของเครื่องนี้"_s);
    QCOMPARE(p.pathShown(kEdit), stored);
    p.box(kEdit)->setText(u"แก้ที่เครื่องนี้"_s);
    p.click(kEdit, u"Command2"_s);
    QCOMPARE(rtf::plainText(p.read(local)), u"แก้ที่เครื่องนี้"_s);
    VELLOQ_VERIFY_DIALOGS(p.app.dialogs);
}

void TestPassageWindows::editorWithoutPassage() {
    Passages p;
    // No passage path: the box opens empty, and saving shows a message and writes nothing.
    QVERIFY(p.openEditor(QString()));
    QCOMPARE(p.box(kEdit)->text(), QString());
    QCOMPARE(p.pathShown(kEdit), QString());
    p.box(kEdit)->setText(u"พิมพ์ใหม่"_s);
    p.click(kEdit, u"Command2"_s);
    QCOMPARE(p.app.dialogs.messages(), QStringList{u"ข้อสอบข้อนี้ไม่มีเนื้อเรื่อง จึงไม่มีแฟ้มเนื้อเรื่องให้บันทึก"_s});
    QVERIFY(p.app.state.edited_passage_path.isEmpty());
    QVERIFY(QDir(p.contentFolder()).entryList(QDir::Files).isEmpty());
    p.click(kEdit, u"Command3"_s);

    // Not opened by the edit screen: nothing is loaded and nothing saved.
    const QString passage = p.rtfFile(p.contentFolder() + u"/mass12001.rtf"_s, u"ไม่แตะ"_s);
    const QByteArray before = p.read(passage);
    p.app.state.current_passage_path = passage;
    // passage_edit_open is false, so the window loads nothing and Command2 leaves the file's bytes
    // as they were.
    p.app.state.passage_edit_open = false;
    p.app.show(kEdit);
    QCOMPARE(p.box(kEdit)->text(), QString());
    p.box(kEdit)->setText(u"x"_s);
    p.click(kEdit, u"Command2"_s);
    QCOMPARE(p.read(passage), before);
    QCOMPARE(p.app.dialogs.messages().size(), 1);
    VELLOQ_VERIFY_DIALOGS(p.app.dialogs);
}

void TestPassageWindows::editorMissingOrUnwritableFile() {
    Passages p;
    const QString missing = p.contentFolder() + u"/mass12009.rtf"_s;
    QVERIFY(p.openEditor(missing));
    // The message names the missing file with native separators, and the box stays empty.
    QCOMPARE(p.app.dialogs.lastMessage(), u"ไม่พบแฟ้มเนื้อเรื่อง %1"_s.arg(QDir::toNativeSeparators(missing)));
    QCOMPARE(p.box(kEdit)->text(), QString());
    p.click(kEdit, u"Command3"_s);

    // A passage path that names a folder cannot be written over: the message says so, nothing changes.
    const QString folder = p.contentFolder() + u"/mass12010.rtf"_s;
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(p.openEditor(folder));
    p.box(kEdit)->setText(u"ข้อความ"_s);
    p.click(kEdit, u"Command2"_s);
    QVERIFY2(p.app.dialogs.lastMessage().startsWith(u"บันทึกแฟ้ม mass12010.rtf ไม่ได้"_s),
             qPrintable(p.app.dialogs.lastMessage()));
    QVERIFY(QFileInfo(folder).isDir());
    QVERIFY(p.app.state.edited_passage_path.isEmpty());
    QVERIFY(!p.app.dialogs.messages().contains(u"แก้ไขข้อมูลแล้ว"_s));
    VELLOQ_VERIFY_DIALOGS(p.app.dialogs);
}

void TestPassageWindows::screenshots() {
    Passages p;
    QVERIFY(p.openFromAddScreen(12, u"007"_s));
    p.box(kAdd)->setTextRtf(test::controlDocument(
        "\\fs28 {\\b \\'e0\\'c3\\'d7\\'e8\\'cd\\'a7\\'cb\\'b9\\'e9\\'d2\\'b9}\\par "
        "\\'c3\\'d9\\'bb\\'CA\\'D2\\'C1\\'E0\\'CB\\'C5\\'D5\\'E8\\'C2\\'C1 {\\f1 D}ABC {\\i a}{\\super 2} + "
        "{\\i b}{\\super 2} = {\\i c}{\\super 2}"));
    // The passage mixes bold, a symbol font, italics and superscripts. The screenshot is saved for
    // viewing, and the checks only require the text and enough drawn pixels.
    test::saveScreenshot(p.app.host->find(kAdd), u"passage_window_form21"_s);
    QVERIFY(p.box(kAdd)->text().startsWith(u"เรื่องหน้าน"_s));
    // More than 100 ink pixels shows the box actually drew the passage, not just an empty frame.
    QVERIFY(test::inkPixels(p.box(kAdd)) > 100);
    p.click(kAdd, u"Command3"_s);
    const QString passage = p.rtfFile(p.contentFolder() + u"/mass12007.rtf"_s, u"เนื้อเรื่องของข้อ 007 ∑ π"_s);
    QVERIFY(p.openEditor(passage));
    // Lets the editor finish loading and laying out before the screenshot is taken.
    AppFixture::settle();
    test::saveScreenshot(p.app.host->find(kEdit), u"passage_window_form23"_s);
    QCOMPARE(p.box(kEdit)->text(), u"เนื้อเรื่องของข้อ 007 ∑ π"_s);
    // The edit window's passage is shorter, so a lower ink threshold of 20 pixels is used.
    QVERIFY(test::inkPixels(p.box(kEdit)) > 20);
}

QTEST_MAIN(TestPassageWindows)
#include "tst_passage_windows.moc"
