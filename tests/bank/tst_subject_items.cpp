// The typed item API of a subject: number order everywhere, the next free number, and changes that refuse to write
// over an item another station deleted or renumbered.
#include <QDir>
#include <QtTest>

#include "bank/bank.h"
#include "bank/items.h"
#include "item_fixture.h"
#include "store/database.h"
#include "store/record_set.h"
#include "temp_store.h"

using namespace velloq;

namespace {
const Subject kSubject{7, QStringLiteral("ค21101"), QStringLiteral("O"), QStringLiteral("5")};
QStringList words(const char* text) { return QString::fromUtf8(text).split(u' ', Qt::SkipEmptyParts); }
QString contentFor(const QString& tag) {
    return QStringLiteral("stem of %1|choice 1 of %1|choice 2 of %1|choice 3 of %1|choice 4 of %1|choice 5 of %1")
        .arg(tag);
}

// A store with subject 7 and its bank.
struct Fixture {
    test::TempStore store;
    test::ItemFixture items{store.db(), store.settings().contentFolder(), store.settings().contentKey, kSubject};
    Bank bank{store.db(), store.settings().contentFolder(), store.settings().contentKey};
    SubjectItems subject{bank, kSubject};
    Fixture() { store.addSubject(7, QStringLiteral("ค21101"), QStringLiteral("ม.1"), QStringLiteral("O")); }

    QStringList numbers() {
        QStringList out;
        const auto list = subject.list();
        for (const Item& it : list.value()) out << it.number;
        return out;
    }
    Item shown(const QString& number) { return subject.find(number).value().value(); }
    // The changes a save of the edit screen writes: the item's own files with new texts.
    ItemWrite edited(const Item& it, const QString& tag) {
        ItemWrite w;
        w.number = it.number;
        w.fields[item::objtext] = tag;
        w.files.push_back({it.stem.toString(), test::ItemFixture::rtfOf(QStringLiteral("stem of ") + tag).toUtf8(), true});
        return w;
    }
    // Every content file of the bank: the six content files of each item and nothing else (in a content folder,
    // no temporary either).
    QStringList contentFiles() {
        if (items.content().inTable()) return items.contentNames();
        return QDir(items.paths.folder()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    QStringList expectedFiles(int count) {
        QStringList out;
        for (int i = 1; i <= count; ++i) {
            const QString n = QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0'));
            out << items.paths.stem(7, n);
            for (int k = 1; k <= 5; ++k) out << items.paths.choice(7, n, k);
        }
        for (QString& f : out) f = QFileInfo(f).fileName();
        out.sort();
        return out;
    }
};
}  // namespace

class TestSubjectItems : public QObject {
    Q_OBJECT

private slots:
    void listIsInNumberOrderWithEveryField() {
        Fixture f;
        // Stored in another order than their numbers, as an ordering by objective leaves them.
        QVERIFY(f.items.add(QStringLiteral("003"), QStringLiteral("C"), 5));
        QVERIFY(f.items.add(QStringLiteral("001"), QStringLiteral("A"), 4, true));
        QVERIFY(f.items.add(QStringLiteral("002"), QStringLiteral("B"), 6));
        const std::vector<Item> list = f.subject.list().value();
        QCOMPARE(f.numbers(), words("001 002 003"));
        const Item& a = list[0];
        QVERIFY(a.id != 0 && a.id != list[1].id && a.id != list[2].id);
        QCOMPARE(a.no1.toString(), QStringLiteral("001"));
        QCOMPARE(a.nonum.toInt(), 4);
        QCOMPARE(a.stem.toString(), f.items.paths.stem(7, QStringLiteral("001")));
        QCOMPARE(a.ans4.toString(), f.items.paths.choice(7, QStringLiteral("001"), 5));
        QCOMPARE(a.richt.toString(), f.items.paths.passage(7, QStringLiteral("001")));
        QVERIFY(!a.pic1.isValid());  // Null stays Null
        QVERIFY(!list[1].richt.isValid());
        for (int ordinal : {int(item::ans0), int(item::no1), int(item::stem), int(item::correct), int(item::nonum),
                            int(item::objtext), int(item::ans4), int(item::ana_detail1)})
            QCOMPARE(a.field(ordinal), f.store.db().openTable(kSubject.table(), {equals(QStringLiteral("no1"), a.number)})
                                           .value()
                                           ->field(ordinal));
        QCOMPARE(Item::fieldCount(), item::ana_detail1 + 1);
        QVERIFY(!a.field(Item::fieldCount()).isValid());
        QCOMPARE(f.subject.count().value(), 3);
    }

    void findByTheStoredNumber() {
        Fixture f;
        QVERIFY(f.items.add(QStringLiteral("002"), QStringLiteral("B")));
        const auto found = f.subject.find(QStringLiteral("002"));
        QVERIFY(found.isOk() && found.value().has_value());
        QCOMPARE(found.value()->objtext.toString(), QStringLiteral("-"));
        QVERIFY(!f.subject.find(QStringLiteral("2")).value().has_value());
        QVERIFY(!f.subject.find(QStringLiteral("003")).value().has_value());
    }

    void nextFreeNumber_data() {
        QTest::addColumn<QStringList>("stored");  // in table order
        QTest::addColumn<QString>("next");
        QTest::newRow("no item") << QStringList() << QStringLiteral("001");
        QTest::newRow("001 … 003") << words("001 002 003") << QStringLiteral("004");
        QTest::newRow("highest not last in the table") << words("005 001 002") << QStringLiteral("006");
        QTest::newRow("a gap") << words("001 007") << QStringLiteral("008");
        QTest::newRow("099") << words("099") << QStringLiteral("100");
        QTest::newRow("999: no number left") << words("998 999") << QString();
    }
    void nextFreeNumber() {
        QFETCH(QStringList, stored);
        QFETCH(QString, next);
        Fixture f;
        for (const QString& n : stored)
            QVERIFY(f.store.db().insertRow(kSubject.table(), {QStringLiteral("no1")}, {n}).isOk());
        QCOMPARE(f.subject.nextFreeNumber().value(), next);
    }

    // The proposal after ordering by objective (which leaves the table out of number order) and after the bank is
    // opened again, and an item added under it is stored without touching another's.
    void proposalAfterOrderingAndReopening() {
        Fixture f;
        QVERIFY(f.items.add(QStringLiteral("001"), QStringLiteral("A"), 3));
        QVERIFY(f.items.add(QStringLiteral("002"), QStringLiteral("B"), 1));
        QVERIFY(f.items.add(QStringLiteral("003"), QStringLiteral("C"), 2));
        QCOMPARE(f.subject.orderByObjective().value(), 3);
        QCOMPARE(f.items.itemsInTableOrder(), words("003=A 001=B 002=C"));
        QCOMPARE(f.subject.nextFreeNumber().value(), QStringLiteral("004"));
        auto reopened = Database::open(f.store.settings().storeFile, f.store.settings().storePassword,
                                       Database::OpenMode::Existing);
        QVERIFY(reopened.isOk());
        Bank again(*reopened.value(), f.store.settings().contentFolder(), f.store.settings().contentKey);
        SubjectItems items(again, kSubject);
        const QString next = items.nextFreeNumber().value();
        QCOMPARE(next, QStringLiteral("004"));
        ItemWrite w;
        w.number = next;
        w.fields[item::no1] = next;
        w.fields[item::stem] = f.items.paths.stem(7, next);
        w.files.push_back({f.items.paths.stem(7, next), test::ItemFixture::rtfOf(QStringLiteral("stem of D")).toUtf8(), true});
        QVERIFY(items.add(w).isOk());
        test::ItemFixture after(*reopened.value(), f.items.paths.folder(), f.items.key, kSubject);
        QCOMPARE(after.itemsInNumberOrder(), words("001=B 002=C 003=A 004=D"));
        QCOMPARE(items.nextFreeNumber().value(), QStringLiteral("005"));
    }

    // Items 001 … 004 with objectives 3, 1, 2, 1 are ordered (table order is then A, B, C, D holding numbers 004,
    // 001, 003, 002) and one item is deleted: every remaining item keeps its own stem and choices.
    void deleteAfterOrdering_data() {
        QTest::addColumn<QString>("deleted");
        QTest::addColumn<QStringList>("after");  // number=tag in number order
        QTest::newRow("the first") << QStringLiteral("001") << words("001=D 002=C 003=A");
        QTest::newRow("the middle") << QStringLiteral("002") << words("001=B 002=C 003=A");
        QTest::newRow("the last") << QStringLiteral("004") << words("001=B 002=D 003=C");
    }
    void deleteAfterOrdering() {
        QFETCH(QString, deleted);
        QFETCH(QStringList, after);
        Fixture f;
        const QStringList tags = words("A B C D");
        const QList<int> objectives{3, 1, 2, 1};
        for (int i = 0; i < 4; ++i)
            QVERIFY(f.items.add(QStringLiteral("00%1").arg(i + 1), tags[i], objectives[i], false, i + 1));
        QVERIFY(f.subject.orderByObjective().isOk());
        QCOMPARE(f.items.itemsInNumberOrder(), words("001=B 002=D 003=C 004=A"));
        QVERIFY(f.items.itemsInTableOrder() != f.items.itemsInNumberOrder());
        auto outcome = f.subject.remove(f.shown(deleted));
        QVERIFY2(outcome.isOk(), qPrintable(outcome.message()));
        QCOMPARE(outcome.value().remaining, 3);
        QCOMPARE(f.items.itemsInNumberOrder(), after);
        for (const QString& e : after) {
            const QString number = e.section(u'=', 0, 0);
            const QString tag = e.section(u'=', 1, 1);
            QCOMPARE(f.items.contentOf(number), contentFor(tag));
            // The answer still names the choice that was correct (choice k for the k-th item added).
            const Item it = f.shown(number);
            QCOMPARE(it.correct.toString(), it.field(tags.indexOf(tag)).toString());
        }
        // The deleted item's files went with it: the folder holds the remaining items' files and nothing else.
        QCOMPARE(f.contentFiles(), f.expectedFiles(3));
        QCOMPARE(f.subject.nextFreeNumber().value(), QStringLiteral("004"));
    }

    // Station A shows an item; station B deletes or renumbers it; A's save and delete are refused and change nothing.
    void changesOfAnItemChangedElsewhereAreRefused_data() {
        QTest::addColumn<QString>("elsewhere");
        QTest::addColumn<QString>("expected");  // the message for item 003 shown on station A
        QTest::newRow("deleted") << QStringLiteral("delete 003") << itemDeletedElsewhereMessage(QStringLiteral("003"));
        QTest::newRow("renumbered by a delete")
            << QStringLiteral("delete 001") << itemRenumberedElsewhereMessage(QStringLiteral("003"), QStringLiteral("002"));
        QTest::newRow("renumbered by ordering")
            << QStringLiteral("order") << itemRenumberedElsewhereMessage(QStringLiteral("003"), QStringLiteral("001"));
    }
    void changesOfAnItemChangedElsewhereAreRefused() {
        QFETCH(QString, elsewhere);
        QFETCH(QString, expected);
        Fixture f;
        QVERIFY(f.items.add(QStringLiteral("001"), QStringLiteral("A"), 2));
        QVERIFY(f.items.add(QStringLiteral("002"), QStringLiteral("B"), 2));
        QVERIFY(f.items.add(QStringLiteral("003"), QStringLiteral("C"), 1));
        const Item shownOnA = f.shown(QStringLiteral("003"));

        auto stationB = Database::open(f.store.settings().storeFile, f.store.settings().storePassword,
                                       Database::OpenMode::Existing);
        QVERIFY(stationB.isOk());
        Bank bankB(*stationB.value(), f.store.settings().contentFolder(), f.store.settings().contentKey);
        SubjectItems itemsB(bankB, kSubject);
        if (elsewhere == QLatin1String("order")) {
            QVERIFY(itemsB.orderByObjective().isOk());
        } else {
            const QString number = elsewhere.section(u' ', 1);
            QVERIFY(itemsB.remove(itemsB.find(number).value().value()).isOk());
        }
        const QStringList before = f.items.itemsInNumberOrder();
        QStringList contents;
        for (const QString& e : before) contents << f.items.contentOf(e.section(u'=', 0, 0));

        const Status saved = f.subject.save(shownOnA, f.edited(shownOnA, QStringLiteral("X")));
        QVERIFY(!saved.isOk());
        QCOMPARE(saved.message(), expected);
        const auto removed = f.subject.remove(shownOnA);
        QVERIFY(!removed.isOk());
        QCOMPARE(removed.message(), expected);
        // Nothing was written over any item, and no file of the old number came back.
        QCOMPARE(f.items.itemsInNumberOrder(), before);
        for (int i = 0; i < before.size(); ++i)
            QCOMPARE(f.items.contentOf(before[i].section(u'=', 0, 0)), contents[i]);
        QCOMPARE(f.contentFiles(), f.expectedFiles(static_cast<int>(before.size())));
    }

    void saveOfTheShownItem() {
        Fixture f;
        QVERIFY(f.items.add(QStringLiteral("001"), QStringLiteral("A")));
        QVERIFY(f.items.add(QStringLiteral("002"), QStringLiteral("B")));
        const Item shown = f.shown(QStringLiteral("002"));
        QVERIFY(f.subject.save(shown, f.edited(shown, QStringLiteral("X"))).isOk());
        QCOMPARE(f.items.contentOf(QStringLiteral("002")).section(u'|', 0, 0), QStringLiteral("stem of X"));
        QCOMPARE(f.shown(QStringLiteral("002")).objtext.toString(), QStringLiteral("X"));
        QCOMPARE(f.items.contentOf(QStringLiteral("001")), contentFor(QStringLiteral("A")));
    }
};

QTEST_GUILESS_MAIN(TestSubjectItems)
#include "tst_subject_items.moc"
