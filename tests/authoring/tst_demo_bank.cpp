// The demo bank: filled once into a fresh folder through the same writers as the screens, and shown by the edit
// screen.
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "app_fixture.h"
#include "screenshot_check.h"
#include "bank/demo_bank.h"
#include "authoring/edit_item_screen.h"
#include "authoring/item_form.h"
#include "content/content_file.h"
#include "content/content_paths.h"
#include "richtext/rich_text_box.h"
#include "store/database.h"
#include "store/record_set.h"

using namespace velloq;
using namespace Qt::StringLiterals;
using velloq::test::AppFixture;

namespace {
// The file is read and deciphered with the key, and the RTF is turned into plain text through a
// RichTextBox. On failure the error message is returned, so a failing comparison shows the reason.
QString textOfContent(const QString& path, const QString& key) {
    auto rtf = readContentFile(path, key);
    if (!rtf) return rtf.message();
    RichTextBox box;
    box.setTextRtf(rtf.value());
    return box.text();
}
}  // namespace

class TestDemoBank : public QObject {
    Q_OBJECT

private slots:
    // With a data folder the demo goes in its "demo" subfolder. With an empty one the path ends in
    // "velloq-demo".
    void demoFolderBesideTheProgramFolder() {
        QCOMPARE(demoFolder(u"/tmp/velloq-data"_s), u"/tmp/velloq-data/demo"_s);
        QVERIFY(demoFolder(QString()).endsWith(u"/velloq-demo"_s));
        QVERIFY(demoFolder(QString()) != QDir(demoFolder(QString())).filePath(u"../velloq"_s));
    }

    void fillsAFreshFolderOnce() {
        test::TempStore store;
        QVERIFY2(store.isValid(), qPrintable(store.error()));
        const Settings& settings = store.settings();
        Database& db = store.db();
        // The counts below are 2 books, 2 levels, 4 Osubject rows, 3 students, 5 choice items and
        // 3 true-false items.
        const Status filled = prepareDemoBank(db, settings);
        QVERIFY2(filled.isOk(), qPrintable(filled.message()));

        QCOMPARE(db.countRows(u"book"_s), 2);
        QCOMPARE(db.countRows(u"level1"_s), 2);
        QCOMPARE(db.countRows(u"Osubject"_s), 4);
        QCOMPARE(db.countRows(u"allstu1"_s), 3);
        QCOMPARE(db.countRows(itemTableName(kDemoChoiceSubject)), 5);
        QCOMPARE(db.countRows(itemTableName(kDemoTrueFalseSubject)), 3);

        auto book = db.openTable(u"book"_s, {}, {u"code"_s});
        QCOMPARE(book.value()->text(book::tag1), u"O"_s);
        book.value()->moveNext();
        QCOMPARE(book.value()->text(book::tag1), u"T"_s);

        // Items as the add screen stores them: enciphered files named by subject and number, the answer the path of
        // the correct choice, a picture and a passage.
        const ContentPaths paths(settings.contentFolder());
        auto items = db.openTable(itemTableName(kDemoChoiceSubject));
        RecordSet& r = *items.value();
        QCOMPARE(r.text(item::no1), u"001"_s);
        QCOMPARE(r.text(item::stem), paths.stem(1, u"001"_s));
        QCOMPARE(textOfContent(r.text(item::stem), settings.contentKey), u"ข้อใดมีค่าเท่ากับ 23 × 22"_s);
        // In item 001 the correct answer is the path of the first choice.
        QCOMPARE(r.text(item::correct), r.text(item::ans0));
        QFile raw(r.text(item::stem));
        QVERIFY(raw.open(QIODevice::ReadOnly));
        QVERIFY(!raw.readAll().startsWith("{\\rtf"));  // enciphered on disk
        int pictures = 0;
        int passages = 0;
        // The loop walks all five choice items. Every content file must decipher with the key, and
        // exactly one item carries a picture and exactly one a passage.
        for (; !r.eof(); r.moveNext()) {
            for (int field : {int(item::stem), int(item::ans0), int(item::ans1), int(item::ans2), int(item::ans3),
                              int(item::ans4)})
                QVERIFY2(readContentFile(r.text(field), settings.contentKey).isOk(), qPrintable(r.text(field)));
            if (r.field(item::pic1).isValid()) {
                ++pictures;
                QVERIFY(QFile::exists(r.text(item::pic1)));
            }
            if (r.field(item::richt).isValid()) {
                ++passages;
                QFile passage(r.text(item::richt));
                QVERIFY(passage.open(QIODevice::ReadOnly));
                QVERIFY(passage.readAll().startsWith("{\\rtf"));  // passages are plain RTF
            }
            QVERIFY(!r.text(item::p1).isEmpty() && !r.text(item::pbi6).isEmpty() && !r.text(item::objtext).isEmpty());
        }
        QCOMPARE(pictures, 1);
        QCOMPARE(passages, 1);
        auto tf = db.openTable(itemTableName(kDemoTrueFalseSubject));
        QCOMPARE(textOfContent(tf.value()->text(item::ans0), settings.contentKey), u"ถูก"_s);
        QCOMPARE(textOfContent(tf.value()->text(item::ans1), settings.contentKey), u"ผิด"_s);

        // A second start leaves the bank as the user left it.
        QVERIFY(db.deleteRows(u"allstu1"_s, {equals(u"stud_code"_s, u"10003"_s)}).isOk());
        // The student count stays at 2, so the second call does not insert the bank again, and the
        // items stay at 5.
        QVERIFY(prepareDemoBank(db, settings).isOk());
        QCOMPARE(db.countRows(u"allstu1"_s), 2);
        QCOMPARE(db.countRows(itemTableName(kDemoChoiceSubject)), 5);
    }

    // Without the demo-filled marker and with the true-false items deleted, the next prepare fills
    // again. Every table returns to its full count, and book does not double.
    void anInterruptedFillIsDoneAgain() {
        test::TempStore store;
        QVERIFY(fillDemoBank(store.db(), store.settings()).isOk());
        // As if the first fill had stopped before it finished: no marker, part of the items.
        QVERIFY(QFile::remove(QDir(store.settings().programFolder).filePath(u"demo-filled"_s)));
        QVERIFY(store.db().deleteRows(itemTableName(kDemoTrueFalseSubject)).isOk());
        QVERIFY(prepareDemoBank(store.db(), store.settings()).isOk());
        QCOMPARE(store.db().countRows(itemTableName(kDemoChoiceSubject)), 5);
        QCOMPARE(store.db().countRows(itemTableName(kDemoTrueFalseSubject)), 3);
        QCOMPARE(store.db().countRows(u"book"_s), 2);
    }

    // Each Command3 click steps to the next item. The checks follow items 002, 003 (with a
    // picture) and 004 (with a passage) in turn.
    void itsItemsShowOnTheEditScreen() {
        AppFixture app;
        QVERIFY(prepareDemoBank(app.db(), app.store.settings()).isOk());
        app.state.subject_no = kDemoChoiceSubject;
        app.state.subject_code = u"ค21101"_s;
        auto* screen = qobject_cast<EditItemScreen*>(app.show(u"Form14"_s));
        QVERIFY(screen);
        screen->resize(1100, 820);
        QVERIFY(app.dialogs.messages().isEmpty());
        QCOMPARE(screen->form()->stem()->text(), u"ข้อใดมีค่าเท่ากับ 23 × 22"_s);
        QCOMPARE(screen->form()->choice(1)->text(), u"25"_s);
        app.control<QPushButton>(u"Form14"_s, u"Command3"_s)->click();
        QCOMPARE(screen->form()->stem()->text(), u"ถ้า x2 − 5x + 6 = 0 แล้ว x มีค่าเท่าใด"_s);
        test::saveScreenshot(screen, u"edit_item_screen"_s);
        QCOMPARE(app.control<QLineEdit>(u"Form14"_s, u"Text1"_s)->text(), u"002"_s);
        QVERIFY(test::inkPixels(screen->form()->stem()) > 20);
        QVERIFY(test::inkPixels(screen->form()->choice(1)) > 0);
        app.control<QPushButton>(u"Form14"_s, u"Command3"_s)->click();
        // The picture item: the stem holds the picture, and the screen says the item has a picture file.
        QCOMPARE(app.dialogs.messages(), QStringList{u"มีรูปภาพ"_s});
        // The picture sits in the stem as an embedded object, shown as an object replacement
        // character in the plain text.
        QVERIFY(screen->form()->stem()->toPlainText().contains(QChar::ObjectReplacementCharacter));
        QVERIFY(!app.state.picture_paths[1].isEmpty());
        test::saveScreenshot(screen, u"edit_item_screen_picture"_s);
        QCOMPARE(app.control<QLineEdit>(u"Form14"_s, u"Text1"_s)->text(), u"003"_s);
        QVERIFY(test::inkPixels(screen->form()->stem()) > 100);  // the picture is drawn
        app.control<QPushButton>(u"Form14"_s, u"Command3"_s)->click();
        // Item 004's passage path is kept in the state, and the objective text box Text4 is filled
        // from the record.
        QVERIFY(app.state.current_passage_path.endsWith(u"mass1004.rtf"_s));
        QCOMPARE(screen->form()->choice(2)->text(), u"16"_s);
        QCOMPARE(app.control<QLineEdit>(u"Form14"_s, u"Text4"_s)->text(), u"สถิติเบื้องต้น"_s);
        VELLOQ_VERIFY_DIALOGS(app.dialogs);
    }
};

QTEST_MAIN(TestDemoBank)
#include "tst_demo_bank.moc"
