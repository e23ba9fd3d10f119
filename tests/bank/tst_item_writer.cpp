// Adding and saving an item with its content files: all or nothing, duplicates refused, kills survived.
#include <QProcess>
#include <QtTest>

#include "bank/item_writer.h"
#include "item_fixture.h"
#include "store/database.h"
#include "store/record_set.h"
#include "temp_store.h"

using namespace velloq;

namespace {
// Checks addItem, saveItem and recoverBankChanges against a temporary store and an ItemFixture
// holding a subject's content files. newItem builds an ItemWrite whose record fields name the stem
// and five choice paths from ContentPaths and whose files carry RTF text, with choice 2 as
// correct, so contentOf can compare the result with kNew and a fixture item's own content with
// kOld. The cases cover a plain add, outside files kept with the item when the bank is on a
// server, a duplicate number refused, a save replacing files and record together or refused on a
// stale record, and a child process killed at set points, after which recovery leaves either the
// old item or the new one and no hidden .velloq- files.
Subject fileSubject() { return Subject{7, QStringLiteral("ค21101"), QStringLiteral("O"), QStringLiteral("5")}; }
const QString kNew = QStringLiteral(
    "stem of new|choice 1 of new|choice 2 of new|choice 3 of new|choice 4 of new|choice 5 of new");
// The content items.add gives item 002 when added with 2; contentOf joins stem and choices with |.
const QString kOld = QStringLiteral("stem of 2|choice 1 of 2|choice 2 of 2|choice 3 of 2|choice 4 of 2|choice 5 of 2");

ItemWrite newItem(const ContentPaths& paths, const QString& n) {
    ItemWrite w;
    w.number = n;
    w.fields[item::no1] = n;
    w.fields[item::stem] = paths.stem(7, n);
    w.fields[item::objtext] = QStringLiteral("อ่านจับใจความ");
    w.files.push_back({paths.stem(7, n), test::ItemFixture::rtfOf(QStringLiteral("stem of new")).toUtf8(), true});
    const int fields[] = {item::ans0, item::ans1, item::ans2, item::ans3, item::ans4};
    for (int k = 1; k <= 5; ++k) {
        w.fields[fields[k - 1]] = paths.choice(7, n, k);
        w.files.push_back({paths.choice(7, n, k),
                           test::ItemFixture::rtfOf(QStringLiteral("choice %1 of new").arg(k)).toUtf8(), true});
    }
    // Correct names choice 2 by its path, the same path ans1 holds.
    w.fields[item::correct] = paths.choice(7, n, 2);
    return w;
}
}  // namespace

class TestItemWriter : public QObject {
    Q_OBJECT

private slots:
    void addWritesFilesAndRecord() {
        test::TempStore store;
        test::ItemFixture items(store.db(), store.settings().contentFolder(), store.settings().contentKey, fileSubject());
        // An existing 001 makes the add happen beside another item.
        QVERIFY(items.add(QStringLiteral("001"), QStringLiteral("1")));
        Status s =
            addItem(store.db(), items.subject, items.content(), items.key, newItem(items.paths, QStringLiteral("002")));
        QVERIFY2(s.isOk(), qPrintable(s.message()));
        QCOMPARE(items.contentOf(QStringLiteral("002")), kNew);
        // The new record is found by its no1 field.
        auto rs = store.db().openTable(items.subject.table(), {equals(QStringLiteral("no1"), QStringLiteral("002"))});
        QCOMPARE(rs.value()->text(item::objtext), QStringLiteral("อ่านจับใจความ"));
        // ans1 is choice 2's field, so it and correct hold the same path.
        QCOMPARE(rs.value()->text(item::correct), rs.value()->text(item::ans1));
        // The file has exactly the RTF's length.
        QCOMPARE(items.bytesOf(items.paths.stem(7, QStringLiteral("002"))).size(),
                 test::ItemFixture::rtfOf(QStringLiteral("stem of new")).toUtf8().size());
    }

    // A picture and a passage chosen from outside the content folder while writing the item: a bank on a server takes
    // their bytes into its content table with the item, under their file names, so that every station finds them; a
    // store file's bank leaves them where they are.
    void outsideFilesGoIntoTheServersTableWithTheItem() {
        test::TempStore store;
        test::ItemFixture items(store.db(), store.settings().contentFolder(), store.settings().contentKey,
                                fileSubject());
        QTemporaryDir outside;
        // Fixed bytes written outside the content folder and compared byte for byte later.
        const QByteArray picture = QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(40, '\x03');
        const QByteArray passage = test::ItemFixture::rtfOf(QStringLiteral("เรื่องเล่า")).toUtf8();
        // Both files go into the temporary folder; one name uses non-ASCII characters.
        for (const auto& [name, bytes] :
             {std::pair{QStringLiteral("รูปแมว.png"), picture}, std::pair{QStringLiteral("story.rtf"), passage}}) {
            QFile f(outside.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        ItemWrite w = newItem(items.paths, QStringLiteral("001"));
        w.fields[item::pic1] = outside.filePath(QStringLiteral("รูปแมว.png"));
        w.fields[item::richt] = outside.filePath(QStringLiteral("story.rtf"));
        QVERIFY(addItem(store.db(), items.subject, items.content(), items.key, w).isOk());
        QCOMPARE(items.contentOf(QStringLiteral("001")), kNew);
        QStringList expected;
        // Item files are named from subject 7 and number 001: n7001.rtf for the stem and
        // m7001k.rtf for choice k; on a server the two outside files join them under their bare
        // names.
        if (test::onServer())
            expected << QStringLiteral("m70011.rtf") << QStringLiteral("m70012.rtf") << QStringLiteral("m70013.rtf")
                     << QStringLiteral("m70014.rtf") << QStringLiteral("m70015.rtf") << QStringLiteral("n7001.rtf")
                     << QStringLiteral("story.rtf") << QStringLiteral("รูปแมว.png");
        else
            expected << QStringLiteral("m70011.rtf") << QStringLiteral("m70012.rtf") << QStringLiteral("m70013.rtf")
                     << QStringLiteral("m70014.rtf") << QStringLiteral("m70015.rtf") << QStringLiteral("n7001.rtf");
        expected.sort();
        QCOMPARE(items.contentNames(), expected);
        // Read by the stored paths, as another station reads them: the same bytes.
        QCOMPARE(items.bytesOf(outside.filePath(QStringLiteral("รูปแมว.png"))), picture);
        QCOMPARE(items.bytesOf(outside.filePath(QStringLiteral("story.rtf"))), passage);
        if (test::onServer()) {
            // With the outside folder gone, the bytes still come back by file name alone, even
            // under paths from other machines.
            outside.remove();
            QCOMPARE(items.bytesOf(u"C:\\Pictures\\รูปแมว.png"_qs), picture);
            QCOMPARE(items.bytesOf(u"/home/other/story.rtf"_qs), passage);
        }
    }

    void anExistingNumberIsRefusedAndItsFilesKept() {
        test::TempStore store;
        test::ItemFixture items(store.db(), store.settings().contentFolder(), store.settings().contentKey, fileSubject());
        QVERIFY(items.add(QStringLiteral("002"), QStringLiteral("2")));
        Status s =
            addItem(store.db(), items.subject, items.content(), items.key, newItem(items.paths, QStringLiteral("002")));
        QVERIFY(!s.isOk());
        QCOMPARE(s.message(), duplicateItemMessage(QStringLiteral("002")));
        // A refused add leaves 002's old content, one record, and no hidden .velloq- files in the
        // content folder.
        QCOMPARE(items.contentOf(QStringLiteral("002")), kOld);
        QCOMPARE(store.db().countRows(items.subject.table()), 1);
        QVERIFY(QDir(items.paths.folder()).entryList({QStringLiteral(".velloq-*")}, QDir::Files | QDir::Hidden).isEmpty());
    }

    void saveReplacesFilesAndRecordTogether() {
        test::TempStore store;
        test::ItemFixture items(store.db(), store.settings().contentFolder(), store.settings().contentKey, fileSubject());
        QVERIFY(items.add(QStringLiteral("001"), QStringLiteral("1")));
        QVERIFY(items.add(QStringLiteral("002"), QStringLiteral("2")));
        QVERIFY(saveItem(store.db(), items.subject, items.content(), items.key, items.idOf(QStringLiteral("002")),
                         newItem(items.paths, QStringLiteral("002")))
                    .isOk());
        QCOMPARE(items.contentOf(QStringLiteral("002")), kNew);
        // Item 001 is untouched by saving 002.
        QCOMPARE(items.contentOf(QStringLiteral("001")).section(u'|', 0, 0), QStringLiteral("stem of 1"));
        // The record of 001 shown as 002 (a stale screen) changes nothing.
        Status stale = saveItem(store.db(), items.subject, items.content(), items.key,
                                items.idOf(QStringLiteral("001")), newItem(items.paths, QStringLiteral("002")));
        QVERIFY(!stale.isOk());
        QCOMPARE(stale.message(), itemRenumberedElsewhereMessage(QStringLiteral("002"), QStringLiteral("001")));
        QCOMPARE(items.contentOf(QStringLiteral("001")).section(u'|', 0, 0), QStringLiteral("stem of 1"));
        QCOMPARE(items.contentOf(QStringLiteral("002")), kNew);
    }

    void killedAddOrSaveLeavesOldOrNew_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("stage");
        QTest::addColumn<int>("step");
        QTest::addColumn<bool>("applied");
        // stage is the phase the child stops in and step how far into it; applied says whether the
        // new content must survive. Records step 0 is before the commit and step 1 after it;
        // targets step 3 is partway through placing files, and the new content must still be there
        // after recovery.
        QTest::newRow("add, before commit") << "add" << "records" << 0 << false;
        QTest::newRow("add, after commit") << "add" << "records" << 1 << true;
        QTest::newRow("add, half the files placed") << "add" << "targets" << 3 << true;
        QTest::newRow("save, before commit") << "save" << "records" << 0 << false;
        QTest::newRow("save, files half placed") << "save" << "targets" << 3 << true;
    }
    void killedAddOrSaveLeavesOldOrNew() {
        QFETCH(QString, operation);
        QFETCH(QString, stage);
        QFETCH(int, step);
        QFETCH(bool, applied);
        // A bank on a server changes its content inside the transaction of the records: a kill before that commit
        // leaves everything as it was.
        if (test::onServer()) applied = stage == QLatin1String("records") && step == 1;
        test::TempStore store;
        store.addSubject(7, QStringLiteral("ค21101"), QStringLiteral("ม.1"), QStringLiteral("O"));
        test::ItemFixture items(store.db(), store.settings().contentFolder(), store.settings().contentKey, fileSubject());
        QVERIFY(items.add(QStringLiteral("001"), QStringLiteral("1")));
        const bool save = operation == QLatin1String("save");
        if (save) QVERIFY(items.add(QStringLiteral("002"), QStringLiteral("2")));
        QProcess child;
        child.start(QStringLiteral(VELLOQ_BINARY_DIR "/tests/bank/bank_change_child"),
                    {store.settings().storeFile, store.settings().storePassword, items.paths.folder(), operation, stage,
                     QString::number(step)});
        // The child gets up to sixty seconds.
        QVERIFY(child.waitForFinished(60000));
        QCOMPARE(child.exitCode(), 3);
        auto reopened = Database::open(store.settings().storeFile, store.settings().storePassword,
                                       Database::OpenMode::Existing);
        // Recovery runs on a fresh connection before anything is read back.
        QVERIFY(recoverBankChanges(*reopened.value(), items.paths.folder()).isOk());
        // A new fixture on the reopened database reads the content as it is now.
        test::ItemFixture after(*reopened.value(), items.paths.folder(), items.key, items.subject);
        if (applied)
            QCOMPARE(after.contentOf(QStringLiteral("002")), kNew);
        else if (save)
            QCOMPARE(after.contentOf(QStringLiteral("002")), kOld);
        else
            QCOMPARE(reopened.value()->countRows(items.subject.table()), 1);
        // Whatever the outcome, recovery leaves no hidden .velloq- files in the content folder.
        QVERIFY(QDir(items.paths.folder()).entryList({QStringLiteral(".velloq-*")}, QDir::Files | QDir::Hidden).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestItemWriter)
#include "tst_item_writer.moc"
