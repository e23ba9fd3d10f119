// The exam document editor driven as a controller drives it from the question paper: the heading, the two-row and
// five-row imports, importing all items, the answer key, files, printing and the toolbar.
#include <QAction>
#include <QFile>
#include <QLabel>
#include <QRadioButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QtTest>

#include "../authoring/screenshot_check.h"
#include "document_fixture.h"
#include "documents/exam_document.h"
#include "richtext/rtf.h"

using namespace velloq;
using namespace Qt::StringLiterals;
using velloq::test::AppFixture;
using velloq::test::DocumentTest;

namespace {

test::TestItem makeItem(int n, const QStringList& choices, int correct = 1) {
    return {test::itemNumber(n), test::stemText(n), choices, correct, {}, {}, {}};
}

}  // namespace

class TestDocumentEditor : public QObject {
    Q_OBJECT

  private slots:
    // A new editor shows the heading with the exam's subject code and time, then the line of asterisks; the print
    // command of the question paper opened it, and the status line counts one A4 page.
    void heading() {
        DocumentTest t;
        t.addNamed(2);
        auto* editor = t.openEditor(2);
        QVERIFY(editor && editor->isVisible());
        QCOMPARE(editor->windowTitle(), u"โปรแกรมคลังข้อสอบ"_s);
        const QStringList lines = t.lines();
        QCOMPARE(lines[0], u"แบบทดสอบ   ค21101"_s + QString(41, u' ') + u"เวลา  ชั่วโมง   1 นาที  30"_s);
        QCOMPARE(lines[1], QString(87, u'*'));
        // The heading and the asterisks each stay on one line of the page the editor wraps to.
        const QTextDocument* document = t.box()->document();
        QCOMPARE(document->findBlockByNumber(0).layout()->lineCount(), 1);
        QCOMPARE(document->findBlockByNumber(1).layout()->lineCount(), 1);
        QVERIFY(t.w<QRadioButton>(screens::documentEditor, u"Option1"_s)->isChecked());
        QCOMPARE(t.w<QRadioButton>(screens::documentEditor, u"Option1"_s)->text(), u"2 แถว"_s);
        QVERIFY(t.w<QLabel>(screens::documentEditor, u"lblStatus"_s)->text().startsWith(u"1 หน้า"_s));
        QVERIFY(t.w<QLabel>(screens::documentEditor, u"lblStatus"_s)->text().contains(u"A4"_s));
        QCOMPARE(editor->lineWidthTwips(), 11906 - 2880);
        VELLOQ_VERIFY_DIALOGS(t.app.dialogs);
    }

    // "2 แถว": choices 1 and 2 share a line, 3 to 5 the next; pads A and B bring choices 2 and 4 to one column.
    void twoRows_data() {
        QTest::addColumn<QString>("choice1");
        QTest::addColumn<QString>("choice3");
        QTest::addColumn<int>("padA");
        QTest::addColumn<int>("padB");
        QTest::newRow("choice 1 of 12, choice 3 of 5") << u"ABCDEFGHIJKL"_s << u"CDEFG"_s << 10 << 17;
        QTest::newRow("equal lengths") << u"ABCDEFG"_s << u"CDEFGHI"_s << 10 << 10;
    }
    void twoRows() {
        QFETCH(QString, choice1);
        QFETCH(QString, choice3);
        QFETCH(int, padA);
        QFETCH(int, padB);
        DocumentTest t;
        t.addItems({makeItem(1, {choice1, u"b"_s, choice3, u"d"_s, u"e"_s})});
        t.openEditor(1);
        t.click(u"Command1"_s);
        const QStringList lines = t.lines();
        QCOMPARE(lines[2], u"1."_s + test::stemText(1) + u' ');
        QCOMPARE(lines[3], u"ก."_s + choice1 + QString(padA, u' ') + u"ข.b "_s);
        QCOMPARE(lines[4], u"ค."_s + choice3 + QString(padB, u' ') + u"ง.d"_s + QString(padB, u' ') + u"จ.e "_s);
        QCOMPARE(lines[5], u" "_s);
        test::saveScreenshot(t.app.host->find(screens::documentEditor), u"document_editor_two_rows"_s);
        QVERIFY(test::inkPixels(t.box()) > 500);
        VELLOQ_VERIFY_DIALOGS(t.app.dialogs);
    }

    // "5 แถว": every choice on its own line under the stem, with its label in front.
    void fiveRows() {
        DocumentTest t;
        t.addNamed(2);
        t.openEditor(2);
        t.w<QRadioButton>(screens::documentEditor, u"Option2"_s)->click();
        t.click(u"Command1"_s);
        const QStringList lines = t.lines();
        QCOMPARE(lines[2], u"1."_s + test::stemText(1) + u' ');
        const QStringList labels{u"ก."_s, u"ข."_s, u"ค."_s, u"ง."_s, u"จ."_s};
        for (int k = 1; k <= 5; ++k) QCOMPARE(lines[2 + k], labels[k - 1] + test::choiceText(k, 1) + u' ');
        test::saveScreenshot(t.app.host->find(screens::documentEditor), u"document_editor_five_rows"_s);
        QVERIFY(test::inkPixels(t.box()) > 500);
        VELLOQ_VERIFY_DIALOGS(t.app.dialogs);
    }

    // Importing all items of a 3-item exam from item 1 inserts items 1, 2 and 3 and leaves the paper on item 3.
    void importAll() {
        DocumentTest t;
        t.addNamed(3);
        t.openEditor(3);
        t.trigger(u"mnuImportAll"_s);
        const QString text = t.box()->text();
        int from = 0;
        for (int n = 1; n <= 3; ++n) {
            const int at = text.indexOf(QString::number(n) + u'.' + test::stemText(n), from);
            QVERIFY2(at > from, qPrintable(QString::number(n)));
            QVERIFY(text.indexOf(u"ก."_s + test::choiceText(1, n), at) > at);
            from = at;
        }
        QCOMPARE(t.w<QLabel>(screens::questionPaper, u"Label3"_s)->text(), u"3"_s);
        VELLOQ_VERIFY_DIALOGS(t.app.dialogs);
    }

    // The answer key of a 2-item exam keyed on choices 2 and 4 replaces the document with two signed lines.
    void answerKey() {
        DocumentTest t;
        t.addItems({makeItem(1, {u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s}, 2),
                    makeItem(2, {u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s}, 4)});
        t.openEditor(2);
        QCOMPARE(t.app.state.answer_key, (QStringList{u"1"_s, u"3"_s}));
        t.click(u"Command7"_s);
        QCOMPARE(t.box()->text(), u" 1.    2\n 2.    4\n"_s);
        // The answer-key page of the menu goes on a page of its own after the items.
        t.click(u"Command2"_s);
        QCOMPARE(t.box()->text(), u" "_s);
        t.trigger(u"mnuKeyPage"_s);
        QVERIFY(t.box()->text().endsWith(u"เฉลย\n 1.    2\n 2.    4\n"_s));
        QCOMPARE(t.app.host->findAs<DocumentEditorScreen>(screens::documentEditor)->pageCount(), 2);
        VELLOQ_VERIFY_DIALOGS(t.app.dialogs);
    }

    // A document saved under .doc opens again with the same RTF; cancelling the save writes nothing; a file that
    // cannot be read or written is named in a message and the document stays as it was.
    void saveAndOpen() {
        DocumentTest t;
        t.addNamed(2);
        t.openEditor(2);
        t.click(u"Command1"_s);
        auto* editor = t.app.host->findAs<DocumentEditorScreen>(screens::documentEditor);
        const QByteArray saved = t.box()->textRtf();
        const QString path = t.app.store.path(u"ข้อสอบ.doc"_s);
        t.app.dialogs.answerSaveFile(QString());
        editor->runKey(u"Save"_s);
        QVERIFY(!QFile::exists(path));
        t.app.dialogs.answerSaveFile(path);
        editor->runKey(u"Save"_s);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), saved);
        editor->runKey(u"New"_s);
        QCOMPARE(t.box()->text(), QString());
        t.app.dialogs.answerOpenFile(path);
        editor->runKey(u"Open"_s);
        QCOMPARE(t.box()->textRtf(), saved);

        t.app.dialogs.answerOpenFile(t.app.store.path(u"ไม่มี.doc"_s));
        editor->runKey(u"Open"_s);
        QVERIFY(t.app.dialogs.lastMessage().contains(u"ไม่มี.doc"_s));
        QCOMPARE(t.box()->textRtf(), saved);
        const QString notRtf = t.app.store.path(u"ภาพ.doc"_s);
        QFile junk(notRtf);
        QVERIFY(junk.open(QIODevice::WriteOnly) && junk.write("\x89PNG not a document") > 0);
        junk.close();
        t.app.dialogs.answerOpenFile(notRtf);
        editor->runKey(u"Open"_s);
        QVERIFY(t.app.dialogs.lastMessage().contains(u"ภาพ.doc"_s));
        QCOMPARE(t.box()->textRtf(), saved);
        t.app.dialogs.answerSaveFile(t.app.store.path(u"ไม่มีโฟลเดอร์/ก.doc"_s));
        t.trigger(u"mnuSave"_s);
        QVERIFY(t.app.dialogs.lastMessage().contains(u"ก.doc"_s));
        VELLOQ_VERIFY_DIALOGS(t.app.dialogs);
    }

    // Printing with nothing selected prints the whole document; with a selection, the selection; a cancelled print
    // dialog prints nothing.
    void printing() {
        DocumentTest t;
        t.addNamed(2);
        t.openEditor(2);
        t.click(u"Command1"_s);
        t.click(u"Command3"_s);
        QCOMPARE(t.app.printing.jobs().size(), size_t(1));
        const auto& whole = t.app.printing.jobs().back();
        QCOMPARE(whole.output, PrintOutput::Printer);
        QVERIFY(whole.surface.lines().first().startsWith(u"แบบทดสอบ"_s));
        QVERIFY(whole.surface.find(test::stemText(1)));
        QVERIFY(whole.surface.find(u"ก."_s + test::choiceText(1, 1)));

        QTextCursor c = t.box()->textCursor();
        const int at = t.box()->text().indexOf(test::stemText(1));
        c.setPosition(at);
        c.setPosition(at + int(test::stemText(1).size()), QTextCursor::KeepAnchor);
        t.box()->setTextCursor(c);
        t.trigger(u"mnuPrint"_s);
        QCOMPARE(t.app.printing.jobs().size(), size_t(2));
        QCOMPARE(t.app.printing.jobs().back().surface.lines(), QStringList{test::stemText(1)});

        t.app.printing.cancelNext();
        t.click(u"Command3"_s);
        QCOMPARE(t.app.printing.jobs().size(), size_t(2));
        VELLOQ_VERIFY_DIALOGS(t.app.dialogs);
    }

    // The toolbar keys format the selection and show bold pressed; undo takes an import back.
    void toolbar() {
        DocumentTest t;
        t.addNamed(1);
        t.openEditor(1);
        auto* editor = t.app.host->findAs<DocumentEditorScreen>(screens::documentEditor);
        QTextCursor c = t.box()->textCursor();
        c.setPosition(0);
        c.setPosition(8, QTextCursor::KeepAnchor);
        t.box()->setTextCursor(c);
        t.w<QAction>(screens::documentEditor, u"Bold"_s)->trigger();
        QCOMPARE(t.box()->selBold(), std::optional<bool>(true));
        QVERIFY(t.w<QAction>(screens::documentEditor, u"Bold"_s)->isChecked());
        editor->runKey(u"Center"_s);
        QCOMPARE(t.box()->selAlignment(), std::optional<Qt::Alignment>(Qt::AlignHCenter));
        t.app.dialogs.answerColor(QColor(Qt::red));
        editor->runKey(u"FontColor"_s);
        QCOMPARE(t.box()->selColor(), std::optional<QColor>(QColor(Qt::red)));
        QFont font(u"Loma"_s, 20);
        t.app.dialogs.answerFont(font);
        t.trigger(u"mnuFont"_s);
        QCOMPARE(t.box()->selFontSize(), std::optional<double>(20));

        c.movePosition(QTextCursor::End);
        t.box()->setTextCursor(c);
        const QString before = t.box()->text();
        t.click(u"Command1"_s);
        QVERIFY(t.box()->text() != before);
        editor->runKey(u"Undo"_s);
        QCOMPARE(t.box()->text(), before);
        VELLOQ_VERIFY_DIALOGS(t.app.dialogs);
    }
};

QTEST_MAIN(TestDocumentEditor)
#include "tst_document_editor.moc"
