// The subject-delete window on a real store and its content (the content folder, or the content table of a bank on a
// server): emptying a subject, deleting one item by its number with the renumbering of the later items, and the cases
// where nothing may be deleted.
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

#include "bank/item_edit_rules.h"
#include "edit_bank.h"
#include "screenshot_check.h"
#include "store/database.h"

using namespace velloq;
using namespace Qt::StringLiterals;
using velloq::test::EditBank;

namespace {
// This is the screen name of the delete window, used by every test here.
const QString kForm = u"Form40"_s;

// Expected rows are built as a three-digit zero-padded position, then "=", then the tag. For
// example, {"2", "3"} gives "001=2" and "002=3".
QStringList numbered(const QStringList& tags) {
    QStringList out;
    for (int i = 0; i < tags.size(); ++i) out << u"%1=%2"_s.arg(i + 1, 3, 10, QChar(u'0')).arg(tags[i]);
    return out;
}
}  // namespace

// EditBank(true) keeps items in content files; EditBank(false) is the plain mode in which items
// are stored as text.
class TestDeleteSubjectWindow : public QObject {
    Q_OBJECT

private slots:
    // The code box shows the subject code read-only. msubject12 empties the subject, and
    // msubject13 deletes one item by its number.
    void opensWithTheSubjectCode() {
        EditBank bank(true);
        Screen* window = bank.app.show(kForm);
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), u"โปรแกรมคลังข้อสอบ"_s);
        auto* code = bank.control<QLineEdit>(kForm, u"Text1"_s);
        QCOMPARE(code->text(), u"ค21101"_s);
        QVERIFY(code->isReadOnly());
        QCOMPARE(bank.control<QLabel>(kForm, u"Label14"_s)->text(), u"ชื่อวิชา"_s);
        QCOMPARE(window->findChild<QAction*>(u"msubject12"_s)->text(), u"ลบรายวิชาที่เลือก"_s);
        QCOMPARE(window->findChild<QAction*>(u"msubject13"_s)->text(), u"ลบรายวิชาเป็นรายข้อ"_s);
        test::saveScreenshot(window, u"delete_subject_window"_s);
        // The screenshot shows the label and the subject code drawn.
        QVERIFY(test::inkPixels(bank.control<QLabel>(kForm, u"Label14"_s)) > 20);
        QVERIFY(code->isVisible());
    }

    // A second subject, 13, gets one item of its own, so the test can show that emptying subject
    // 12 touches neither that subject's table nor the two rows of book.
    void deleteAllEmptiesTheSubject() {
        EditBank bank(true);
        bank.addItems(4);
        bank.app.store.addSubject(13, u"ว21101"_s, u"ม.1"_s);
        test::ItemFixture other(bank.app.db(), bank.items.paths.folder(), bank.items.key,
                                Subject{13, u"ว21101"_s, u"O"_s, u"4"_s});
        QVERIFY(other.add(u"001"_s, u"X"_s));
        bank.app.show(kForm);
        bank.app.dialogs.answerQuestion(true);
        bank.trigger(kForm, u"msubject12"_s);
        const auto& question = bank.app.dialogs.shown().front();
        QCOMPARE(question.kind, test::ScriptedDialogs::Kind::Question);
        QCOMPARE(question.text, u"ต้องการลบข้อสอบทั้งหมดของวิชา ค21101 ใช่หรือไม่"_s);
        QCOMPARE(question.title, u"ลบข้อมูล"_s);
        QCOMPARE(bank.app.dialogs.messages(), QStringList{u"ลบเรียบร้อยแล้ว"_s});
        // After the question is answered OK and the message is shown, the table of subject 12 has
        // no rows.
        QCOMPARE(bank.app.db().countRows(bank.subject.table()), 0);
        QCOMPARE(other.itemsInTableOrder(), QStringList{u"001=X"_s});  // another subject keeps its items
        QCOMPARE(bank.app.db().countRows(u"book"_s), 2);               // and the subject itself stays
        // An emptied subject proposes "001" on the add screen.
        bank.app.host->hide(kForm);
        bank.app.show(u"Form13"_s);
        test::AppFixture::settle();
        QCOMPARE(bank.control<QLineEdit>(u"Form13"_s, u"Text1"_s)->text(), u"001"_s);
        VELLOQ_VERIFY_DIALOGS(bank.app.dialogs);
    }

    void cancelledDeleteAllKeepsEverything() {
        EditBank bank(true);
        bank.addItems(3);
        bank.app.show(kForm);
        bank.app.dialogs.answerQuestion(false);
        bank.trigger(kForm, u"msubject12"_s);
        QVERIFY(bank.app.dialogs.messages().isEmpty());
        QCOMPARE(bank.itemsInTableOrder(), numbered({u"1"_s, u"2"_s, u"3"_s}));
        VELLOQ_VERIFY_DIALOGS(bank.app.dialogs);
    }

    // One, two and three digits all find item 002. A four-digit "0002" is not found, as the rows
    // of nothingIsDeleted show.
    void deleteOneByNumber_data() {
        QTest::addColumn<QString>("typed");
        QTest::newRow("2") << u"2"_s;
        QTest::newRow("02") << u"02"_s;
        QTest::newRow("002") << u"002"_s;
    }
    // The input answer is used first and the question answer second, matching the order of the two
    // dialogs. Item 2 goes away, and items 3 and 4 become 002 and 003, so the tags read 1, 3, 4.
    void deleteOneByNumber() {
        QFETCH(QString, typed);
        EditBank bank(true);
        bank.addItems(4);
        bank.app.show(kForm);
        bank.app.dialogs.answerInput(typed);
        bank.app.dialogs.answerQuestion(true);
        bank.trigger(kForm, u"msubject13"_s);
        const auto& shown = bank.app.dialogs.shown();
        QCOMPARE(shown[0].text, u"ป้อนหมายเลขข้อที่ต้องการค้นหา"_s);
        QCOMPARE(shown[0].title, u"ค้นหาข้อที่"_s);
        QCOMPARE(shown[1].text, u"ต้องการลบข้อมูลใช่หรือไม่"_s);
        QCOMPARE(shown[1].title, u"ลบข้อมูล"_s);
        QCOMPARE(bank.app.dialogs.messages(), QStringList{u"ลบข้อมูลแล้ว"_s});
        QCOMPARE(bank.itemsInTableOrder(), numbered({u"1"_s, u"3"_s, u"4"_s}));
        // The old item 004 now carries the number 003 in its file names and its content.
        QCOMPARE(bank.items.contentOf(u"003"_s),
                 u"stem of 4|choice 1 of 4|choice 2 of 4|choice 3 of 4|choice 4 of 4|choice 5 of 4"_s);
        // The answer path of the new 003 points at a file named after 003, not after its old
        // number.
        QVERIFY(bank.field(u"003"_s, item::ans0).toString().endsWith(u"m120031.rtf"_s));
        // The files under the old number 004 are gone and those under 003 exist, so the files were
        // renamed, not copied.
        QVERIFY(!bank.items.holds(bank.items.paths.choice(12, u"004"_s, 1)));
        QVERIFY(bank.items.holds(bank.items.paths.choice(12, u"003"_s, 1)));
        VELLOQ_VERIFY_DIALOGS(bank.app.dialogs);
    }

    // Deleting 1 from tags 1 to 4 leaves 2, 3, 4 numbered 001 to 003. Typing 3 then hits tag 4,
    // which leaves tags 2 and 3.
    void deleteOneTwiceInARow() {
        EditBank bank(true);
        bank.addItems(4);
        bank.app.show(kForm);
        for (const QString& typed : {u"1"_s, u"3"_s}) {
            bank.app.dialogs.answerInput(typed);
            bank.app.dialogs.answerQuestion(true);
            bank.trigger(kForm, u"msubject13"_s);
        }
        QCOMPARE(bank.itemsInTableOrder(), numbered({u"2"_s, u"3"_s}));
        QCOMPARE(bank.app.dialogs.messages(), (QStringList{u"ลบข้อมูลแล้ว"_s, u"ลบข้อมูลแล้ว"_s}));
        VELLOQ_VERIFY_DIALOGS(bank.app.dialogs);
    }

    void nothingIsDeleted_data() {
        QTest::addColumn<bool>("fileMode");
        QTest::addColumn<QString>("typed");     // empty: the input box is cancelled (or not shown)
        QTest::addColumn<bool>("question");     // the question is shown and answered Cancel
        QTest::addColumn<QString>("message");
        QTest::newRow("cancel on the question") << true << u"2"_s << true << QString();
        QTest::newRow("cancel on the input") << true << QString() << false << QString();
        QTest::newRow("unknown number")
            << true << u"9"_s << false << unknownItemNumberMessage(u"9"_s, u"ค21101"_s);
        QTest::newRow("four digits") << true << u"0002"_s << false << unknownItemNumberMessage(u"0002"_s, u"ค21101"_s);
        QTest::newRow("plain mode") << false << QString() << false
                                    << u"วิชา ค21101 เก็บข้อสอบเป็นข้อความ จึงลบเป็นรายข้อจากหน้าต่างนี้ไม่ได้ "
                                       u"กรุณาลบจากหน้าจอแก้ไขข้อสอบ"_s;
    }
    // Answers are scripted only for the dialogs that each row expects. In plain mode no input box
    // is shown; only the message is, and it points to the edit screen instead.
    void nothingIsDeleted() {
        QFETCH(bool, fileMode);
        QFETCH(QString, typed);
        QFETCH(bool, question);
        QFETCH(QString, message);
        EditBank bank(fileMode);
        bank.addItems(4);
        bank.app.show(kForm);
        if (!typed.isEmpty())
            bank.app.dialogs.answerInput(typed);
        else if (fileMode)
            bank.app.dialogs.cancelInput();
        if (question) bank.app.dialogs.answerQuestion(false);
        bank.trigger(kForm, u"msubject13"_s);
        QCOMPARE(bank.app.dialogs.messages(), message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(bank.itemsInTableOrder(), numbered({u"1"_s, u"2"_s, u"3"_s, u"4"_s}));
        // Only file mode has content files whose stem can be checked.
        if (fileMode)
            QCOMPARE(bank.items.contentOf(u"004"_s).section(u'|', 0, 0), u"stem of 4"_s);
        VELLOQ_VERIFY_DIALOGS(bank.app.dialogs);
    }
};

QTEST_MAIN(TestDeleteSubjectWindow)
#include "tst_delete_subject_window.moc"
