// Ordering a subject's items by objective: numbers, content that stays with its item, and kills at any moment.
#include <QProcess>
#include <QtTest>

#include "bank/bank_change.h"
#include "bank/objective_order.h"
#include "item_fixture.h"
#include "store/database.h"
#include "store/record_set.h"
#include "temp_store.h"

using namespace velloq;

namespace {
// Every test uses the same subject fields and changes only the number, which picks the content
// file names such as n12001.rtf for subject 12.
Subject fileSubject(int no) { return Subject{no, QStringLiteral("ค21101"), QStringLiteral("O"), QStringLiteral("5")}; }
QStringList words(const char* text) { return QString::fromUtf8(text).split(u' '); }
// This pads to three digits, so 7 gives "007" and 120 gives "120", matching the stored item
// numbers.
QString num(int i) { return QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')); }
// This is the text contentOf should give for an item whose files were made with this tag, with the
// stem and five choices joined by "|".
QString contentFor(const QString& tag) {
    return QStringLiteral("stem of %1|choice 1 of %1|choice 2 of %1|choice 3 of %1|choice 4 of %1|choice 5 of %1")
        .arg(tag);
}
}  // namespace

class TestObjectiveOrder : public QObject {
    Q_OBJECT

private slots:
    // Items are ordered by objective and ties keep their number order. With objectives 2, 1, 1 the
    // order becomes 002, 003, 001, so number 001 takes the content of 002.
    void orders_data() {
        QTest::addColumn<QStringList>("numbers");
        QTest::addColumn<QList<int>>("objectives");
        QTest::addColumn<QStringList>("expected");  // number=tag after ordering, in number order
        QTest::newRow("objectives 2, 1, 1") << words("001 002 003") << QList<int>{2, 1, 1}
                                            << words("001=002 002=003 003=001");
        QTest::newRow("already in order") << words("001 002 003") << QList<int>{1, 1, 2}
                                          << words("001=001 002=002 003=003");
        // All items have objective 0, so none moves ahead of another, but the numbers close up:
        // 003 becomes 002 and 004 becomes 003.
        QTest::newRow("a gap") << words("001 003 004") << QList<int>{0, 0, 0}
                               << words("001=001 002=003 003=004");
        // Objective 1 holds 002 and 004 and objective 3 holds 001 and 003, each pair in its old
        // order, which gives 002, 004, 001, 003.
        QTest::newRow("same objective keeps order") << words("001 002 003 004")
                                                    << QList<int>{3, 1, 3, 1}
                                                    << words("001=002 002=004 003=001 004=003");
    }
    void orders() {
        QFETCH(QStringList, numbers);
        QFETCH(QList<int>, objectives);
        QFETCH(QStringList, expected);
        test::TempStore store;
        test::ItemFixture items(store.db(), store.settings().contentFolder(), store.settings().contentKey,
                                fileSubject(12));
        // Each item is added with its number as the tag, so its content records where it started.
        for (int i = 0; i < numbers.size(); ++i) QVERIFY(items.add(numbers[i], numbers[i], objectives[i]));
        auto n = orderItemsByObjective(store.db(), items.subject, items.content());
        QVERIFY2(n.isOk(), qPrintable(n.message()));
        // The result is the number of items ordered, which here is every item added.
        QCOMPARE(n.value(), numbers.size());
        for (const QString& e : expected) {
            const QString number = e.section(u'=', 0, 0);
            QCOMPARE(items.contentOf(number), contentFor(e.section(u'=', 1, 1)));
        }
        // Once ordering completes, no change files are left in the content folder.
        QVERIFY(QDir(items.paths.folder()).entryList({QStringLiteral(".velloq-*")}, QDir::Files | QDir::Hidden).isEmpty());
    }

    void answerKeepsItsChoiceAndOutsidePassagesStay() {
        test::TempStore store;
        test::ItemFixture items(store.db(), store.settings().contentFolder(), store.settings().contentKey,
                                fileSubject(12));
        QVERIFY(items.add(QStringLiteral("001"), QStringLiteral("A"), 2));
        // Before ordering, 001 has objective 2 and 007 has objective 1, and the row 009 inserted
        // below has no objective, so the new order is 009, 007, 001.
        QVERIFY(items.add(QStringLiteral("007"), QStringLiteral("B"), 1, true, 3));
        QTemporaryDir outside;
        const QString outsidePassage = outside.filePath(QStringLiteral("story.rtf"));
        QFile f(outsidePassage);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(test::ItemFixture::rtfOf(QStringLiteral("outside")).toUtf8());
        f.close();
        // The row is inserted directly with only a number, a passage outside the content folder
        // and a picture path, so it has no content files of its own.
        QVERIFY(store.db().insertRow(items.subject.table(), {QStringLiteral("no1"), QStringLiteral("nonum"),
                                                             QStringLiteral("richt"), QStringLiteral("pic1")},
                                     {QStringLiteral("009"), 0, outsidePassage, QStringLiteral("/pics/a.png")}).isOk());
        QVERIFY(orderItemsByObjective(store.db(), items.subject, items.content()).isOk());
        auto rs = store.db().openTable(items.subject.table(), {}, {QStringLiteral("no1")});
        RecordSet& r = *rs.value();
        QCOMPARE(r.text(item::no1), QStringLiteral("001"));  // the item without files, objective 0
        // The outside passage and the picture keep their paths, and the outside file is neither
        // moved nor removed.
        QCOMPARE(r.text(item::richt), outsidePassage);
        QCOMPARE(r.text(item::pic1), QStringLiteral("/pics/a.png"));
        QVERIFY(QFile::exists(outsidePassage));
        r.moveNext();
        QCOMPARE(r.text(item::no1), QStringLiteral("002"));  // old 007
        // Old 007 becomes 002, and its answer field is renamed along with the choice it named, so
        // it still equals ans2 under the new number.
        QVERIFY(r.text(item::correct).endsWith(QStringLiteral("m120023.rtf")));
        QCOMPARE(r.text(item::correct), r.text(item::ans2));
        QVERIFY(r.text(item::richt).endsWith(QStringLiteral("mass12002.rtf")));
        QCOMPARE(items.contentOf(QStringLiteral("002")), contentFor(QStringLiteral("B")));
        // The passage file moves with its item, so it is renamed to the new number and keeps the
        // text of B.
        QCOMPARE(test::ItemFixture::textOf(items.bytesOf(r.text(item::richt))), QStringLiteral("passage of B"));
        r.moveNext();
        QCOMPARE(items.contentOf(QStringLiteral("003")), contentFor(QStringLiteral("A")));
    }

    void hundredTwentyItemsNumberedToThreeDigits() {
        test::TempStore store;
        test::ItemFixture items(store.db(), store.settings().contentFolder(), store.settings().contentKey,
                                fileSubject(219));
        // The objectives run from 120 down to 1, so item i becomes number 121 − i; for example,
        // 001 becomes 120 and 021 becomes 100.
        for (int i = 1; i <= 120; ++i) QVERIFY(items.add(num(i), num(i), 121 - i));
        QVERIFY(orderItemsByObjective(store.db(), items.subject, items.content()).isOk());
        QCOMPARE(items.contentOf(QStringLiteral("120")), contentFor(QStringLiteral("001")));
        QCOMPARE(items.contentOf(QStringLiteral("100")), contentFor(QStringLiteral("021")));
        QCOMPARE(items.contentOf(QStringLiteral("001")), contentFor(QStringLiteral("120")));
        // The choice file of item 120 exists under subject 219, so three-digit item numbers and
        // subject numbers build file names correctly.
        QVERIFY(items.holds(items.paths.choice(219, QStringLiteral("120"), 1)));
    }

    void emptySubject() {
        test::TempStore store;
        const auto content = ContentStore::forBank(store.db(), store.settings().contentFolder());
        // A subject with no items orders nothing, which gives a count of 0 and not an error.
        auto n = orderItemsByObjective(store.db(), fileSubject(3), *content);
        QVERIFY(n.isOk());
        QCOMPARE(n.value(), 0);
    }

    void aMissingFileStopsBeforeAnyChange() {
        test::TempStore store;
        test::ItemFixture items(store.db(), store.settings().contentFolder(), store.settings().contentKey,
                                fileSubject(12));
        // The objectives 3, 2, 1 reverse the order, so every item would move.
        for (int i = 1; i <= 3; ++i) QVERIFY(items.add(num(i), num(i), 4 - i));
        QVERIFY(items.drop(items.paths.stem(12, QStringLiteral("001"))));  // item 001 would become 003
        // Ordering checks every file before changing anything, so the missing stem stops it and
        // the message names both the file and the item.
        auto n = orderItemsByObjective(store.db(), items.subject, items.content());
        QVERIFY(!n.isOk());
        QVERIFY2(n.message().contains(QStringLiteral("n12001.rtf")), qPrintable(n.message()));
        QVERIFY(n.message().contains(QStringLiteral("ข้อ 001")));
        // Items 002 and 003 keep their own content and numbers, which shows nothing was moved; the
        // first entry is left out of the comparison because its stem is gone.
        QCOMPARE(items.contentOf(QStringLiteral("002")), contentFor(QStringLiteral("002")));
        QCOMPARE(items.contentOf(QStringLiteral("003")), contentFor(QStringLiteral("003")));
        QCOMPARE(items.itemsInTableOrder().mid(1), words("002=002 003=003"));
    }

    // 200 items in reverse objective order, so every item moves; the ordering is killed at several points.
    void killedOrderingLeavesEveryItemItsContent_data() {
        QTest::addColumn<QString>("stage");
        QTest::addColumn<int>("step");
        QTest::addColumn<bool>("applied");
        // Each row names the stage and the step where the child kills itself, and whether the new
        // order counts as applied once recovery runs.
        QTest::newRow("before the records commit") << "records" << 0 << false;
        QTest::newRow("after the records committed") << "records" << 1 << true;
        QTest::newRow("middle of the first file moves") << "sources" << 600 << true;
        QTest::newRow("middle of the second file moves") << "targets" << 500 << true;
        QTest::newRow("last file move") << "targets" << 1200 << true;
    }
    void killedOrderingLeavesEveryItemItsContent() {
        QFETCH(QString, stage);
        QFETCH(int, step);
        QFETCH(bool, applied);
        // A bank on a server changes its content inside the transaction of the records: a kill before that commit
        // leaves everything as it was.
        if (test::onServer()) applied = stage == QLatin1String("records") && step == 1;
        test::TempStore store;
        // The subject row is added before the items, so the ordering child can find subject 7 in
        // the store.
        store.addSubject(7, QStringLiteral("ค21101"), QStringLiteral("ม.1"), QStringLiteral("O"));
        test::ItemFixture items(store.db(), store.settings().contentFolder(), store.settings().contentKey,
                                fileSubject(7));
        // The objectives run from 200 down to 1, so item i ends as number 201 − i.
        for (int i = 1; i <= 200; ++i) QVERIFY(items.add(num(i), num(i), 201 - i));
        QProcess child;
        // The child reopens the store and content folder, orders subject 7, and kills itself at
        // the given stage and step.
        child.start(QStringLiteral(VELLOQ_BINARY_DIR "/tests/bank/bank_change_child"),
                    {store.settings().storeFile, store.settings().storePassword, items.paths.folder(),
                     QStringLiteral("order"), stage, QString::number(step)});
        QVERIFY(child.waitForFinished(120000));
        // Exit code 3 means the child killed itself where it was told, not at some other point.
        QCOMPARE(child.exitCode(), 3);
        auto reopened = Database::open(store.settings().storeFile, store.settings().storePassword,
                                       Database::OpenMode::Existing);
        QVERIFY(reopened.isOk());
        // Recovery either finishes the ordering or undoes it, and the fixture opened afterwards
        // reads what the store now holds.
        QVERIFY(recoverBankChanges(*reopened.value(), items.paths.folder()).isOk());
        test::ItemFixture after(*reopened.value(), items.paths.folder(), items.key, items.subject);
        // When applied, number i has the content that started at 201 − i; otherwise every item
        // still has its own content, and no item is left in between.
        for (int i = 1; i <= 200; ++i)
            QCOMPARE(after.contentOf(num(i)), contentFor(num(applied ? 201 - i : i)));
    }
};

QTEST_GUILESS_MAIN(TestObjectiveOrder)
#include "tst_objective_order.moc"
