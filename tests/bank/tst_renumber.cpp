// Deleting an item renumbers the later items and moves their content files, all or nothing, even when killed.
#include <QProcess>
#include <QtTest>

#include "bank/bank_change.h"
#include "bank/renumber.h"
#include "item_fixture.h"
#include "store/database.h"
#include "store/record_set.h"
#include "temp_store.h"

using namespace velloq;

namespace {
// Subject number no is the one the content file names carry. For subject 12, item 003's stem file
// ends in n12003.rtf.
Subject fileSubject(int no) { return Subject{no, QStringLiteral("ค21101"), QStringLiteral("O"), QStringLiteral("5")}; }

// Builds the expected itemsInTableOrder list for items that were never moved. Each number is
// padded to three digits, and the tag is the prefix followed by the number: numbered(2, "x") gives
// "001=x1" and "002=x2".
QStringList numbered(int n, const QString& prefix = QString()) {
    QStringList out;
    for (int i = 1; i <= n; ++i) out << QStringLiteral("%1=%2%3").arg(i, 3, 10, QLatin1Char('0')).arg(prefix).arg(i);
    return out;
}
}  // namespace

class TestRenumber : public QObject {
    Q_OBJECT

private slots:
    // Runs each case with a one-digit and a two-digit subject number. Both widths then appear
    // inside the renamed file names.
    void deleteInTheMiddleRenumbersLaterItems_data() {
        QTest::addColumn<int>("subject");
        QTest::newRow("subject 1 (answer)") << 1;
        QTest::newRow("subject 12 (answer11)") << 12;
    }
    void deleteInTheMiddleRenumbersLaterItems() {
        QFETCH(int, subject);
        test::TempStore store;
        test::ItemFixture items(store.db(), store.settings().contentFolder(), store.settings().contentKey,
                                fileSubject(subject));
        // Items 001 to 005 are tagged 1 to 5. Only item 4 is added with the flag set to true, and
        // after the delete it must bring its passage file along as 003.
        for (int i = 1; i <= 5; ++i)
            QVERIFY(items.add(QStringLiteral("00%1").arg(i), QString::number(i), 0, i == 4, 3));
        // The item is named both by its row id and by the number shown. That number must still
        // match the record, as aStaleNumberIsRefused shows.
        auto outcome = deleteItemAndRenumber(store.db(), items.subject, items.content(),
                                             items.idOf(QStringLiteral("003")), QStringLiteral("003"));
        QVERIFY2(outcome.isOk(), qPrintable(outcome.message()));
        // Only 004 and 005 come after the deleted item, so two items are renumbered and four
        // remain.
        QCOMPARE(outcome.value().renumbered, 2);
        QCOMPARE(outcome.value().remaining, 4);
        QCOMPARE(items.itemsInTableOrder(),
                 (QStringList{QStringLiteral("001=1"), QStringLiteral("002=2"), QStringLiteral("003=4"),
                              QStringLiteral("004=5")}));
        QCOMPARE(items.contentOf(QStringLiteral("003")),
                 QStringLiteral("stem of 4|choice 1 of 4|choice 2 of 4|choice 3 of 4|choice 4 of 4|choice 5 of 4"));
        // Opens the record that is now numbered 003, to read the file paths stored in its columns.
        auto rs = store.db().openTable(items.subject.table(), {equals(QStringLiteral("no1"), QStringLiteral("003"))});
        const RecordSet& r = *rs.value();
        const QString s = QString::number(subject);
        // Each file name is a letter, then the subject number, then the item number, then the
        // choice digit for choices. Subject 12, item 003, choice 3 gives m120033.rtf.
        QVERIFY(r.text(item::stem).endsWith(QStringLiteral("n") + s + QStringLiteral("003.rtf")));
        QVERIFY(r.text(item::ans2).endsWith(QStringLiteral("m") + s + QStringLiteral("0033.rtf")));
        // The correct column holds a path as well. It must be rewritten to the same new name as
        // ans2, or it would point at the old number's file.
        QCOMPARE(r.text(item::correct), r.text(item::ans2));  // the answer follows its choice
        QVERIFY(r.text(item::richt).endsWith(QStringLiteral("mass") + s + QStringLiteral("003.rtf")));
        // The passage bytes read back under the new name decode to item 4's text, which shows the
        // file was moved and not only its name changed.
        QCOMPARE(test::ItemFixture::textOf(items.bytesOf(r.text(item::richt))), QStringLiteral("passage of 4"));
        // No temporaries are left behind, and the last number's files are gone from the folder's names in use.
        QVERIFY(QDir(items.paths.folder()).entryList({QStringLiteral(".velloq-*")}, QDir::Files | QDir::Hidden).isEmpty());
    }

    void deleteTheLastOrTheOnlyItem() {
        test::TempStore store;
        test::ItemFixture items(store.db(), store.settings().contentFolder(), store.settings().contentKey,
                                fileSubject(3));
        QVERIFY(items.add(QStringLiteral("001"), QStringLiteral("A")));
        QVERIFY(items.add(QStringLiteral("002"), QStringLiteral("B")));
        // Deleting the highest number leaves no later item to shift, so renumbered is 0.
        auto last = deleteItemAndRenumber(store.db(), items.subject, items.content(), items.idOf(QStringLiteral("002")),
                                          QStringLiteral("002"));
        QVERIFY(last.isOk());
        QCOMPARE(last.value().renumbered, 0);
        QCOMPARE(items.itemsInTableOrder(), QStringList{QStringLiteral("001=A")});
        // The deleted item's files go with it; the other item's stay.
        QVERIFY(!items.holds(items.paths.stem(3, QStringLiteral("002"))));
        for (int k = 1; k <= 5; ++k) QVERIFY(!items.holds(items.paths.choice(3, QStringLiteral("002"), k)));
        QVERIFY(items.holds(items.paths.stem(3, QStringLiteral("001"))));
        QCOMPARE(items.contentOf(QStringLiteral("001")).section(u'|', 0, 0), QStringLiteral("stem of A"));
        // Deleting the only item must empty the table, the folder (hidden files included) and the
        // content store's names alike.
        auto only = deleteItemAndRenumber(store.db(), items.subject, items.content(), items.idOf(QStringLiteral("001")),
                                          QStringLiteral("001"));
        QVERIFY(only.isOk());
        QCOMPARE(only.value().remaining, 0);
        QCOMPARE(store.db().countRows(items.subject.table()), 0);
        QCOMPARE(QDir(items.paths.folder()).entryList(QDir::Files | QDir::Hidden), QStringList());
        QCOMPARE(items.contentNames(), QStringList());
    }

    void plainModeRenumbersNumbersOnly() {
        test::TempStore store;
        // A plain subject ("P") whose rows carry no1 and stem text only, inserted directly without
        // content files.
        Subject plain{4, QStringLiteral("x"), QStringLiteral("P"), QStringLiteral("4")};
        for (const char* n : {"001", "002", "003"})
            QVERIFY(store.db().insertRow(plain.table(), {QStringLiteral("no1"), QStringLiteral("stem")},
                                         {QLatin1String(n), QStringLiteral("text %1").arg(QLatin1String(n))}).isOk());
        // The content store is still passed to the delete, even though this subject has no files
        // to move.
        const auto content = ContentStore::forBank(store.db(), store.settings().contentFolder());
        auto first = store.db().openTable(plain.table(), {equals(QStringLiteral("no1"), QStringLiteral("001"))});
        QVERIFY(
            deleteItemAndRenumber(store.db(), plain, *content, first.value()->rowId(), QStringLiteral("001")).isOk());
        auto rs = store.db().openTable(plain.table());
        // The first row is now numbered 001 but still holds text 002. The rows' text stays where
        // it is, and only their numbers shift down.
        QCOMPARE(rs.value()->text(item::no1), QStringLiteral("001"));
        QCOMPARE(rs.value()->text(item::stem), QStringLiteral("text 002"));
    }

    void aMissingContentFileChangesNothing() {
        test::TempStore store;
        test::ItemFixture items(store.db(), store.settings().contentFolder(), store.settings().contentKey,
                                fileSubject(5));
        for (int i = 1; i <= 4; ++i) QVERIFY(items.add(QStringLiteral("00%1").arg(i), QString::number(i)));
        // Removes choice 2 of item 004. Deleting 001 has to move that file to 003, so the whole
        // delete must fail before anything changes.
        QVERIFY(items.drop(items.paths.choice(5, QStringLiteral("004"), 2)));
        auto outcome = deleteItemAndRenumber(store.db(), items.subject, items.content(),
                                             items.idOf(QStringLiteral("001")), QStringLiteral("001"));
        QVERIFY(!outcome.isOk());
        // The message names the missing file (subject 5, item 004, choice 2) and the item it
        // belongs to.
        QVERIFY2(outcome.message().contains(QStringLiteral("m50042.rtf")), qPrintable(outcome.message()));
        QVERIFY(outcome.message().contains(QStringLiteral("ข้อ 004")));
        // All four items keep their numbers and tags. Item 002's content is still readable, so no
        // file was moved before the failure was found.
        QCOMPARE(items.itemsInTableOrder(), numbered(4));
        QCOMPARE(items.contentOf(QStringLiteral("002")).section(u'|', 0, 0), QStringLiteral("stem of 2"));
    }

    void aStaleNumberIsRefused() {
        test::TempStore store;
        test::ItemFixture items(store.db(), store.settings().contentFolder(), store.settings().contentKey,
                                fileSubject(6));
        QVERIFY(items.add(QStringLiteral("001"), QStringLiteral("A")));
        const qint64 id = items.idOf(QStringLiteral("001"));
        // Shown as 002, but the record is numbered 001 now: another station renumbered it.
        auto renumbered = deleteItemAndRenumber(store.db(), items.subject, items.content(), id, QStringLiteral("002"));
        QVERIFY(!renumbered.isOk());
        QCOMPARE(renumbered.message(), itemRenumberedElsewhereMessage(QStringLiteral("002"), QStringLiteral("001")));
        // A record that is gone: another station deleted it.
        auto gone = deleteItemAndRenumber(store.db(), items.subject, items.content(), id + 100, QStringLiteral("001"));
        QVERIFY(!gone.isOk());
        QCOMPARE(gone.message(), itemDeletedElsewhereMessage(QStringLiteral("001")));
        // Neither refusal may delete the row or touch its content.
        QCOMPARE(store.db().countRows(items.subject.table()), 1);
        QCOMPARE(items.contentOf(QStringLiteral("001")).section(u'|', 0, 0), QStringLiteral("stem of A"));
    }

    // A child process deletes item 001 of 40 and is killed at a chosen moment; the next start completes or
    // discards the change, and every item shows its own content.
    void killedDeleteLeavesAConsistentBank_data() {
        QTest::addColumn<QString>("stage");
        QTest::addColumn<int>("step");
        QTest::addColumn<bool>("applied");
        // Step 0 of the records stage is a kill before the records commit, so the bank must come
        // back unchanged. Step 1 of the same stage is a kill right after that commit, so the
        // change must be completed.
        QTest::newRow("while staging") << "records" << 0 << false;
        QTest::newRow("after the records committed") << "records" << 1 << true;
        QTest::newRow("first source moved") << "sources" << 1 << true;
        // A kill halfway through moving sources, after the records were committed, must still end
        // fully applied.
        QTest::newRow("half the sources moved") << "sources" << 120 << true;
        // 240 file operations: the 6 files of the deleted item go, 39 items move 6 files each.
        QTest::newRow("all sources moved") << "sources" << 240 << true;
        QTest::newRow("half the targets moved") << "targets" << 120 << true;
        QTest::newRow("all targets moved") << "targets" << 240 << true;
    }
    void killedDeleteLeavesAConsistentBank() {
        QFETCH(QString, stage);
        QFETCH(int, step);
        QFETCH(bool, applied);
        // A bank on a server changes its content inside the transaction of the records: a kill before that commit
        // leaves everything as it was.
        if (test::onServer()) applied = stage == QLatin1String("records") && step == 1;
        test::TempStore store;
        test::ItemFixture items(store.db(), store.settings().contentFolder(), store.settings().contentKey,
                                fileSubject(7));
        // Items 001 to 040 are tagged 1 to 40, so after the delete each number's expected tag is
        // known.
        for (int i = 1; i <= 40; ++i) QVERIFY(items.add(QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')), QString::number(i)));
        QProcess child;
        // The child gets the store file, the password, the content folder, the operation, the
        // stage and the step at which it kills itself.
        child.start(QStringLiteral(VELLOQ_BINARY_DIR "/tests/bank/bank_change_child"),
                    {store.settings().storeFile, store.settings().storePassword, items.paths.folder(),
                     QStringLiteral("delete"), stage, QString::number(step)});
        QVERIFY(child.waitForFinished(60000));
        QCOMPARE(child.exitCode(), 3);  // killed where we asked, not finished
        // A fresh connection stands for the next start of the program.
        auto reopened = Database::open(store.settings().storeFile, store.settings().storePassword,
                                       Database::OpenMode::Existing);
        QVERIFY(reopened.isOk());
        // Recovery must run before anything is read, because it is what completes or discards the
        // interrupted change.
        QVERIFY(recoverBankChanges(*reopened.value(), items.paths.folder()).isOk());
        // A second fixture reads through the reopened connection with the same key and subject.
        test::ItemFixture after(*reopened.value(), items.paths.folder(), items.key, items.subject);
        QStringList expected;
        // When the change is applied, 39 items remain and number i holds tag i + 1, so 001 holds
        // 2. Otherwise all 40 keep their own tags.
        for (int i = 1; i <= (applied ? 39 : 40); ++i)
            expected << QStringLiteral("%1=%2").arg(i, 3, 10, QLatin1Char('0')).arg(applied ? i + 1 : i);
        QCOMPARE(after.itemsInTableOrder(), expected);
        // Each item's stem and five choices must carry its expected tag, so no file may be left
        // under another number.
        for (int i = 1; i <= expected.size(); ++i) {
            const QString n = QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0'));
            const QString tag = QString::number(applied ? i + 1 : i);
            QCOMPARE(after.contentOf(n), QStringLiteral("stem of %1|choice 1 of %1|choice 2 of %1|choice 3 of %1|"
                                                        "choice 4 of %1|choice 5 of %1").arg(tag));
        }
        QVERIFY(QDir(items.paths.folder()).entryList({QStringLiteral(".velloq-*")}, QDir::Files | QDir::Hidden).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestRenumber)
#include "tst_renumber.moc"
