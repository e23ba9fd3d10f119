// The content store of a bank on a fresh store: the content folder for a store file, the content table for a bank
// on a server (the same tests run on both). Content written through a bank change reads back byte for byte and
// deciphers in memory; stored paths of another machine are found by their file name; a missing name is a clear
// message; moves that permute names, removals and new content are committed together with the records, and a failed
// record change leaves the content as it was.
#include <QDir>
#include <QtTest>

#include "bank/bank.h"
#include "bank/bank_change.h"
#include "bank/content_store.h"
#include "content/item_cipher.h"
#include "store/database.h"
#include "temp_store.h"

using namespace velloq;
using namespace Qt::StringLiterals;

namespace {

// Used both by the bank and by every stage and readContent call. Content is deciphered only with
// the same key.
const QString kKey = u"Lanterns"_s;

// The expected values are built with this same wrapper, so the text inside is compared byte for
// byte as UTF-8.
QByteArray rtfOf(const QString& text) { return u"{\\rtf1\\ansi %1\\par}"_s.arg(text).toUtf8(); }

// Enciphers a copy in place. The result is the stored form that bytes() returns undeciphered.
QByteArray enciphered(const QByteArray& plain) {
    QByteArray bytes = plain;
    itemCipher(bytes, kKey);
    return bytes;
}

// The bank of a fresh store and the names its content store holds.
struct Fixture {
    test::TempStore store;
    // Built from store, so store must be declared first.
    Bank bank{store.db(), store.settings().contentFolder(), kKey};

    const ContentStore& content() const { return bank.content(); }
    // Tests name files only by their bare name. The name is joined to the bank's folder and passed
    // through locate, which gives a location in whichever store the bank uses.
    QString at(const QString& name) const { return content().locate(bank.paths().folder() + u'/' + name); }
    // Sorted, so comparisons ignore the order of the locations. If listing fails the list is
    // empty.
    QStringList names() const {
        QStringList out;
        const Result<QStringList> locations = content().locations();
        if (locations)
            for (const QString& l : locations.value()) out << ContentStore::nameOf(l);
        out.sort();
        return out;
    }
    // Raw stored bytes. A failed read returns the "<missing>" marker, so a failing QCOMPARE shows
    // that marker rather than an empty array.
    QByteArray bytes(const QString& name) const {
        const Result<QByteArray> b = content().read(at(name));
        return b ? b.value() : QByteArray("<missing>");
    }
    // Writes plain texts enciphered under their names, through one bank change.
    Status put(const QList<std::pair<QString, QString>>& files) {
        BankChange change(store.db(), content());
        for (const auto& [name, text] : files)
            if (Status s = change.stage(at(name), rtfOf(text), kKey); !s) return s;
        return change.commit({});
    }
    // Counts book rows, which tells whether a commit callback's added subject survived.
    int subjects() { return store.db().countRows(u"book"_s); }
};

}  // namespace

class TestContentStore : public QObject {
    Q_OBJECT

  private slots:
    void aServerBankKeepsItsContentInTheTable() {
        Fixture f;
        // On a server, content goes into the table with no files written. A store file puts the
        // file in the folder and leaves the table empty.
        QCOMPARE(f.content().inTable(), test::onServer());
        QVERIFY(f.put({{u"n1001.rtf"_s, u"โจทย์ข้อแรก"_s}}));
        QCOMPARE(f.names(), QStringList{u"n1001.rtf"_s});
        // The table of a store file stays empty, and a server bank writes nothing into the content folder.
        const int rows = f.store.db().countRows(QString::fromLatin1(kContentTable));
        QCOMPARE(rows, test::onServer() ? 1 : 0);
        const QStringList files = QDir(f.bank.contentFolder()).entryList(QDir::Files | QDir::Hidden);
        QCOMPARE(files, test::onServer() ? QStringList() : QStringList{u"n1001.rtf"_s});
    }

    void readsTheBytesAsWrittenAndDeciphersInMemory() {
        Fixture f;
        QVERIFY(f.put({{u"n1001.rtf"_s, u"โจทย์ข้อแรก"_s}, {u"m10011.rtf"_s, u"ตัวเลือก ก"_s}}));
        QCOMPARE(f.bytes(u"n1001.rtf"_s), enciphered(rtfOf(u"โจทย์ข้อแรก"_s)));
        // The path for choice 1 of item 001 in subject 1 has to resolve to the m10011.rtf staged
        // above. readContent then deciphers it with the key.
        const Result<QByteArray> rtf = f.content().readContent(f.bank.paths().choice(1, u"001"_s, 1), kKey);
        QVERIFY2(rtf.isOk(), qPrintable(rtf.message()));
        QCOMPARE(rtf.value(), rtfOf(u"ตัวเลือก ก"_s));
    }

    // All three forms end in n1001.rtf, and only that file name decides where the content is
    // found.
    void storedPathsOfAnotherMachineAreFoundByName_data() {
        QTest::addColumn<QString>("stored");
        QTest::newRow("windows path") << u"C:\\Program Files\\Velloq\\emathpic\\n1001.rtf"_s;
        QTest::newRow("folder of another machine") << u"/home/someone/.local/share/velloq/emathpic/n1001.rtf"_s;
        QTest::newRow("bare name") << u"n1001.rtf"_s;
    }
    void storedPathsOfAnotherMachineAreFoundByName() {
        QFETCH(QString, stored);
        Fixture f;
        QVERIFY(f.put({{u"n1001.rtf"_s, u"ข้อหนึ่ง"_s}}));
        const Result<QByteArray> rtf = f.content().readContent(stored, kKey);
        QVERIFY2(rtf.isOk(), qPrintable(rtf.message()));
        QCOMPARE(rtf.value(), rtfOf(u"ข้อหนึ่ง"_s));
    }

    void aMissingNameIsAClearMessage() {
        Fixture f;
        // Names n3007.rtf, which was never written. contains answers false without an error, and
        // readContent fails with a message naming the file.
        const QString stored = f.bank.paths().stem(3, u"007"_s);
        const Result<bool> there = f.content().contains(f.content().locate(stored));
        QVERIFY(there.isOk());
        QVERIFY(!there.value());
        const Result<QByteArray> rtf = f.content().readContent(stored, kKey);
        QVERIFY(!rtf.isOk());
        QVERIFY2(rtf.message().startsWith(u"อ่านโจทย์ข้อ 007 วิชาที่ 3ไม่ได้"_s), qPrintable(rtf.message()));
        QVERIFY2(rtf.message().contains(u"n3007.rtf"_s), qPrintable(rtf.message()));
    }

    void movesPermuteNamesRemovalsAndNewContentTogether() {
        Fixture f;
        QVERIFY(f.put(
            {{u"n1001.rtf"_s, u"A"_s}, {u"n1002.rtf"_s, u"B"_s}, {u"n1003.rtf"_s, u"C"_s}, {u"n1004.rtf"_s, u"D"_s}}));
        BankChange change(f.store.db(), f.content());
        // 001 → 002 → 003 → 001, 004 goes, 005 is new.
        change.move(f.at(u"n1001.rtf"_s), f.at(u"n1002.rtf"_s));
        change.move(f.at(u"n1002.rtf"_s), f.at(u"n1003.rtf"_s));
        change.move(f.at(u"n1003.rtf"_s), f.at(u"n1001.rtf"_s));
        change.remove(f.at(u"n1004.rtf"_s));
        QVERIFY(change.stage(f.at(u"n1005.rtf"_s), rtfOf(u"E"_s), kKey));
        // The record change runs inside the same commit, and the added subject is counted
        // afterwards.
        const Status s = change.commit([&]() -> Status {
            f.store.addSubject(1, u"ค21101"_s, u"ม.1"_s);
            return Status::ok();
        });
        QVERIFY2(s.isOk(), qPrintable(s.message()));
        QCOMPARE(f.names(), (QStringList{u"n1001.rtf"_s, u"n1002.rtf"_s, u"n1003.rtf"_s, u"n1005.rtf"_s}));
        QCOMPARE(f.bytes(u"n1001.rtf"_s), enciphered(rtfOf(u"C"_s)));
        QCOMPARE(f.bytes(u"n1002.rtf"_s), enciphered(rtfOf(u"A"_s)));
        QCOMPARE(f.bytes(u"n1003.rtf"_s), enciphered(rtfOf(u"B"_s)));
        QCOMPARE(f.bytes(u"n1005.rtf"_s), enciphered(rtfOf(u"E"_s)));
        QCOMPARE(f.subjects(), 1);
    }

    void aFailedRecordChangeLeavesTheContentAsItWas() {
        Fixture f;
        QVERIFY(f.put({{u"n1001.rtf"_s, u"A"_s}, {u"n1002.rtf"_s, u"B"_s}}));
        const QStringList before = f.names();
        BankChange change(f.store.db(), f.content());
        QVERIFY(change.stage(f.at(u"n1001.rtf"_s), rtfOf(u"new"_s), kKey));
        change.move(f.at(u"n1002.rtf"_s), f.at(u"n1009.rtf"_s));
        // The callback adds a subject and then fails. The staged overwrite, the move to n1009 and
        // the subject are all undone.
        const Status s = change.commit([&]() -> Status {
            f.store.addSubject(1, u"ค21101"_s, u"ม.1"_s);
            return Status::error(u"ล้มเหลวตามที่ทดสอบ"_s);
        });
        QCOMPARE(s.message(), u"ล้มเหลวตามที่ทดสอบ"_s);
        QCOMPARE(f.names(), before);
        QCOMPARE(f.bytes(u"n1001.rtf"_s), enciphered(rtfOf(u"A"_s)));
        QCOMPARE(f.bytes(u"n1002.rtf"_s), enciphered(rtfOf(u"B"_s)));
        QCOMPARE(f.subjects(), 0);
    }

    void aMissingSourceStopsTheChange() {
        Fixture f;
        QVERIFY(f.put({{u"n1001.rtf"_s, u"A"_s}}));
        BankChange change(f.store.db(), f.content());
        change.move(f.at(u"n1001.rtf"_s), f.at(u"n1002.rtf"_s));
        // m10013.rtf was never written. The commit fails with a message about that file, the move
        // of n1001 is not applied and no subject remains.
        change.remove(f.at(u"m10013.rtf"_s));
        const Status s = change.commit([&]() -> Status {
            f.store.addSubject(1, u"ค21101"_s, u"ม.1"_s);
            return Status::ok();
        });
        QVERIFY(!s.isOk());
        QVERIFY2(s.message().contains(u"ตัวเลือกที่ 3 ของข้อ 001 วิชาที่ 1"_s), qPrintable(s.message()));
        QCOMPARE(f.names(), QStringList{u"n1001.rtf"_s});
        QCOMPARE(f.subjects(), 0);
    }

    void twoFilesTakingOneNameAreRefused() {
        Fixture f;
        QVERIFY(f.put({{u"n1001.rtf"_s, u"A"_s}, {u"n1002.rtf"_s, u"B"_s}}));
        BankChange change(f.store.db(), f.content());
        change.move(f.at(u"n1001.rtf"_s), f.at(u"n1003.rtf"_s));
        // Two moves onto n1003 are refused at commit. Both sources keep their names and bytes.
        change.move(f.at(u"n1002.rtf"_s), f.at(u"n1003.rtf"_s));
        QVERIFY(!change.commit({}).isOk());
        QCOMPARE(f.names(), (QStringList{u"n1001.rtf"_s, u"n1002.rtf"_s}));
        QCOMPARE(f.bytes(u"n1002.rtf"_s), enciphered(rtfOf(u"B"_s)));
    }
};

QTEST_GUILESS_MAIN(TestContentStore)
#include "tst_content_store.moc"
