// All-or-nothing bank changes with several programs on one bank: a committed change is never reported as failed,
// a program's start never takes the files of another program's running change, a file that cannot be staged says
// why, and a copied bank works on its own content folder only.
#include <QCryptographicHash>
#include <QDirIterator>
#include <QProcess>
#include <QtTest>

#include <cerrno>

#include "bank/bank.h"
#include "bank/bank_change.h"
#include "bank/items.h"
#include "item_fixture.h"
#include "store/database.h"
#include "temp_store.h"
#include "test_files.h"

using namespace velloq;

namespace {
const Subject kSubject{7, QStringLiteral("ค21101"), QStringLiteral("O"), QStringLiteral("5")};
QString num(int i) { return QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')); }
QString contentFor(const QString& tag) {
    return QStringLiteral("stem of %1|choice 1 of %1|choice 2 of %1|choice 3 of %1|choice 4 of %1|choice 5 of %1")
        .arg(tag);
}
int journalRows(Database& db) {
    int n = -1;
    db.query(QStringLiteral("SELECT count(*) FROM \"MSysVelloqJournal\""), {},
             [&n](const QVariantList& row) { n = row[0].toInt(); });
    return n;
}
// The files of a change (state files and temporaries) left in a folder.
QStringList changeFiles(const QString& folder) {
    return QDir(folder).entryList({QStringLiteral(".velloq-*")}, QDir::Files | QDir::Hidden);
}
// Every file of a folder with a digest of its bytes.
QMap<QString, QByteArray> digests(const QString& folder) {
    QMap<QString, QByteArray> out;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        out[name] = QCryptographicHash::hash(test::fileBytes(QDir(folder).filePath(name)), QCryptographicHash::Sha256);
    return out;
}
}  // namespace

class TestBankChange : public QObject {
    Q_OBJECT

private slots:
    // Another station reads the store while the ordering finishes its file work, so the store cannot take the
    // change's last bookkeeping. The ordering was made: it is reported as made, and the next start tidies up.
    void aCommittedChangeIsNeverReportedFailed() {
        if (test::onServer())
            QSKIP("the content folder's file work: a bank on a server changes its content inside the records' "
                  "transaction (tst_content_store_postgresql)");
        test::TempStore store;
        store.addSubject(7, kSubject.nameCode, QStringLiteral("ม.1"), QStringLiteral("O"));
        test::ItemFixture items(store.db(), store.settings().contentFolder(), store.settings().contentKey, kSubject);
        for (int i = 1; i <= 3; ++i) QVERIFY(items.add(num(i), num(i), 4 - i));
        auto reader = Database::open(store.settings().storeFile, store.settings().storePassword,
                                     Database::OpenMode::Existing);
        QVERIFY(reader.isOk());
        bool reading = false;
        auto readMeanwhile = [&](BankChange::Stage stage, int done, int) {
            if (stage != BankChange::Stage::Records || done != 1 || reading) return;
            // A read transaction of another connection holds the store file until it ends. A server's readers hold
            // back no writer: there the other connection locks the journal table itself.
            reading = reader.value()->exec(QStringLiteral("BEGIN")).isOk() &&
                      reader.value()->countRows(kSubject.table()) == 3;
            if (reading && test::onServer())
                reading = reader.value()
                              ->exec(QStringLiteral("LOCK TABLE \"MSysVelloqJournal\" IN ACCESS EXCLUSIVE MODE"))
                              .isOk();
        };
        Bank bank(store.db(), items.paths.folder(), items.key);
        auto ordered = SubjectItems(bank, kSubject).orderByObjective(readMeanwhile);
        QVERIFY(reading);
        QVERIFY2(ordered.isOk(), qPrintable(ordered.message()));
        QCOMPARE(ordered.value(), 3);
        for (int i = 1; i <= 3; ++i) QCOMPARE(items.contentOf(num(i)), contentFor(num(4 - i)));
        QVERIFY(reader.value()->exec(QStringLiteral("COMMIT")).isOk());
        QCOMPARE(journalRows(store.db()), 1);  // the bookkeeping that had to wait
        QVERIFY(recoverBankChanges(store.db(), items.paths.folder()).isOk());
        QCOMPARE(journalRows(store.db()), 0);
        QCOMPARE(changeFiles(items.paths.folder()), QStringList());
        for (int i = 1; i <= 3; ++i) QCOMPARE(items.contentOf(num(i)), contentFor(num(4 - i)));
    }

    // A second program adds items one by one while this program starts again and again on the same bank: no
    // start takes the files of a change that is still being made, so every stored item has all its files.
    void aStartWhileAnotherProgramAddsItems() {
        if (test::onServer())
            QSKIP("the content folder's file work: a bank on a server changes its content inside the records' "
                  "transaction (tst_content_store_postgresql)");
        test::TempStore store;
        store.addSubject(7, kSubject.nameCode, QStringLiteral("ม.1"), QStringLiteral("O"));
        test::ItemFixture items(store.db(), store.settings().contentFolder(), store.settings().contentKey, kSubject);
        store.db().setBusyTimeout(20000);
        constexpr int kItems = 40;
        QProcess child;
        child.start(QStringLiteral(VELLOQ_BINARY_DIR "/tests/bank/bank_change_child"),
                    {store.settings().storeFile, store.settings().storePassword, items.paths.folder(),
                     QStringLiteral("add-many"), QStringLiteral("slow"), QString::number(kItems)});
        QVERIFY(child.waitForStarted());
        int starts = 0;
        int withStagedFiles = 0;  // starts that found another program's staged files in the folder
        while (!child.waitForFinished(5)) {
            if (!changeFiles(items.paths.folder()).isEmpty()) ++withStagedFiles;
            QVERIFY(recoverBankChanges(store.db(), items.paths.folder()).isOk());
            ++starts;
        }
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        const QString refused = QString::fromUtf8(child.readAllStandardError());
        QVERIFY2(refused.isEmpty(), qPrintable(refused));
        QCOMPARE(QString::fromUtf8(child.readAllStandardOutput()).trimmed(), QStringLiteral("added %1").arg(kItems));
        QVERIFY2(withStagedFiles > 0, qPrintable(QStringLiteral("%1 starts").arg(starts)));
        QCOMPARE(store.db().countRows(kSubject.table()), kItems);
        for (int i = 1; i <= kItems; ++i) QCOMPARE(items.contentOf(num(i)), contentFor(QStringLiteral("c") + num(i)));
        QCOMPARE(changeFiles(items.paths.folder()), QStringList());
    }

    void fileErrorReasons_data() {
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("reason");
        QTest::newRow("disk full") << ENOSPC << QStringLiteral("ที่ว่างในดิสก์เต็ม");
        QTest::newRow("quota") << EDQUOT << QStringLiteral("ใช้พื้นที่ดิสก์เกินโควตาของผู้ใช้");
        QTest::newRow("no permission") << EACCES << QStringLiteral("ไม่มีสิทธิ์เขียนในโฟลเดอร์นี้");
        QTest::newRow("not permitted") << EPERM << QStringLiteral("ไม่มีสิทธิ์เขียนในโฟลเดอร์นี้");
        QTest::newRow("read-only disk") << EROFS << QStringLiteral("ดิสก์นี้อ่านได้อย่างเดียว");
        QTest::newRow("no folder") << ENOENT << QStringLiteral("ไม่มีโฟลเดอร์ที่เก็บแฟ้ม");
    }
    void fileErrorReasons() {
        QFETCH(int, error);
        QFETCH(QString, reason);
        QCOMPARE(fileErrorReason(error), reason);
    }

    void aMissingContentFolderIsNamed() {
        test::TempStore store;
        const QString folder = store.path(QStringLiteral("gone"));
        BankChange change(store.db(), folder);
        const Status s = change.stage(QDir(folder).filePath(QStringLiteral("n7001.rtf")), "{\\rtf1 x}", QString());
        QVERIFY(!s.isOk());
        QVERIFY2(s.message().contains(QStringLiteral("ไม่มีโฟลเดอร์ที่เก็บแฟ้ม")), qPrintable(s.message()));
        QVERIFY(s.message().startsWith(QStringLiteral("เขียนแฟ้ม ") + QDir(folder).filePath(QStringLiteral("n7001.rtf"))));
    }

    // A content folder on a disk that is full: the stage fails, names the reason and the file, and leaves nothing.
    void aFullDiskIsNamed() {
        test::TempStore store;
        const QString folder = store.path(QStringLiteral("small"));
        QVERIFY(QDir().mkpath(folder));
        if (QProcess::execute(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                                        QStringLiteral("size=64k"), QStringLiteral("tmpfs"), folder}) != 0)
            QSKIP("a small disk cannot be mounted here");
        struct Unmount {
            QString folder;
            ~Unmount() { QProcess::execute(QStringLiteral("umount"), {folder}); }
        } unmount{folder};
        const QString target = QDir(folder).filePath(QStringLiteral("n7001.rtf"));
        {
            BankChange change(store.db(), folder);
            const Status s = change.stage(target, QByteArray(256 * 1024, 'x'), QString());
            QVERIFY(!s.isOk());
            QVERIFY2(s.message().contains(QStringLiteral("ที่ว่างในดิสก์เต็ม")), qPrintable(s.message()));
            QVERIFY(s.message().contains(target));
        }
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    // A bank copied with its content folder: the records still name the original folder, which exists. Deleting
    // and ordering in the copy work on the copy's files; the original's stay byte for byte.
    void aCopiedBankWorksOnItsOwnFolder() {
        if (test::onServer())
            QSKIP("the content folder's file work: a bank on a server changes its content inside the records' "
                  "transaction (tst_content_store_postgresql)");
        test::TempStore store;
        store.addSubject(7, kSubject.nameCode, QStringLiteral("ม.1"), QStringLiteral("O"));
        test::ItemFixture original(store.db(), store.settings().contentFolder(), store.settings().contentKey, kSubject);
        for (int i = 1; i <= 4; ++i) QVERIFY(original.add(num(i), num(i), 5 - i, i == 3));
        const QString copyFolder = store.path(QStringLiteral("copy/emathpic"));
        QVERIFY(QDir().mkpath(copyFolder));
        for (const QString& name : QDir(original.paths.folder()).entryList(QDir::Files | QDir::Hidden))
            QVERIFY(QFile::copy(QDir(original.paths.folder()).filePath(name), QDir(copyFolder).filePath(name)));
        const QMap<QString, QByteArray> before = digests(original.paths.folder());

        Bank copy(store.db(), copyFolder, original.key);
        SubjectItems items(copy, kSubject);
        QVERIFY(items.remove(items.find(num(1)).value().value()).isOk());
        QVERIFY(items.orderByObjective().isOk());
        Item shown = items.find(num(1)).value().value();
        ItemWrite w;
        w.number = shown.number;
        w.files.push_back({shown.stem.toString(), test::ItemFixture::rtfOf(QStringLiteral("stem of X")).toUtf8(), true});
        QVERIFY(items.save(shown, w).isOk());

        QCOMPARE(digests(original.paths.folder()), before);
        test::ItemFixture inCopy(store.db(), copyFolder, original.key, kSubject);
        QCOMPARE(inCopy.itemsInNumberOrder(), (QStringList{QStringLiteral("001=X"), QStringLiteral("002=003"),
                                                           QStringLiteral("003=002")}));
        QCOMPARE(inCopy.contentOf(num(2)), contentFor(num(3)));
        QCOMPARE(inCopy.contentOf(num(3)), contentFor(num(2)));
        QVERIFY(QFile::exists(QDir(copyFolder).filePath(QStringLiteral("mass7002.rtf"))));  // old 003's passage
    }
};

QTEST_GUILESS_MAIN(TestBankChange)
#include "tst_bank_change.moc"
