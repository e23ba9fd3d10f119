// Creating and opening the store file: the schema of a new store, the messages for files that cannot be opened,
// stores that cannot be written, and waiting for another connection's lock.
#include <QCryptographicHash>
#include <QtTest>

#include <chrono>
#include <thread>

#include "platform/password_hash.h"
#include "store/database.h"
#include "store/delivered_passwords.h"
#include "store/record_set.h"
#include "temp_store.h"

using namespace velloq;

// Registering the enum lets badFilesGiveTheirMessageAndStayUnchanged_data use it as a QTest data
// column and QCOMPARE it.
Q_DECLARE_METATYPE(velloq::Database::OpenFailure)

namespace {
// These are the nine owner, group and other rwx bits. Masking with them drops Qt's separate User
// flags, so comparisons see only the mode bits.
const auto kModeBits = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                       QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                       QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;

// Returns a SHA-256 of the whole file, or an empty array if it cannot be opened. For a missing
// file, before and after digests are both empty, so the comparison still holds.
QByteArray digest(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}
}  // namespace

class TestStoreFile : public QObject {
    Q_OBJECT

private slots:
    // Subject 1 maps to "answer" and subject n from 2 to 219 maps to "answer" plus n−1. For
    // example, 84 gives answer83. Subjects 0 and 220 lie outside the range and give a null string.
    void itemTableNaming_data() {
        QTest::addColumn<int>("subject");
        QTest::addColumn<QString>("table");
        QTest::newRow("1") << 1 << QStringLiteral("answer");
        QTest::newRow("2") << 2 << QStringLiteral("answer1");
        QTest::newRow("84") << 84 << QStringLiteral("answer83");
        QTest::newRow("100") << 100 << QStringLiteral("answer99");
        QTest::newRow("219") << 219 << QStringLiteral("answer218");
        QTest::newRow("0") << 0 << QString();
        QTest::newRow("220") << 220 << QString();
    }
    void itemTableNaming() {
        QFETCH(int, subject);
        QFETCH(QString, table);
        QCOMPARE(itemTableName(subject), table);
        // Only names that exist are mapped back. For the null rows there is no table to ask about.
        if (!table.isEmpty()) QCOMPARE(subjectNoOfTable(table), subject);
    }

    // subjectNoOfTable answers 0 for any name itemTableName never produces. answer0 would be
    // subject 1, which has no suffix. answer219 would be subject 220. A leading zero is not a
    // produced form, and book is not an item table.
    void tableNamesThatAreNotItemTables() {
        QCOMPARE(subjectNoOfTable(QStringLiteral("answer0")), 0);
        QCOMPARE(subjectNoOfTable(QStringLiteral("answer219")), 0);
        QCOMPARE(subjectNoOfTable(QStringLiteral("answer01")), 0);
        QCOMPARE(subjectNoOfTable(QStringLiteral("book")), 0);
    }

    void newStoreHasEveryTableInFieldOrder() {
        test::TempStore store;
        QVERIFY2(store.isValid(), qPrintable(store.error()));
        // The counted groups below add up to 235 tables.
        const QStringList tables = store.db().tableNames();
        // book, the item tables, level1, allstu1, password1, DOMEN, Osubject, the result tables, the tables
        // of exams in progress and of the answers of stored attempts, and the content table (empty in a store file).
        QCOMPARE(tables.size(), 1 + 219 + 1 + 1 + 1 + 1 + 1 + 6 + 3 + 1);
        // The content table exists in a store file but holds no rows there.
        QVERIFY(tables.contains(QStringLiteral("content_file")));
        QCOMPARE(store.db().countRows(QStringLiteral("content_file")), 0);
        for (int n = 1; n <= kSubjectCount; ++n) QVERIFY(tables.contains(itemTableName(n)));
        // For every definition, the opened record set must have the same number of fields with the
        // same names in the same order. Fields are also read by position, as the ordinalOf checks
        // below rely on.
        for (const TableDef& def : storeTables()) {
            auto rs = store.db().openTable(def.name);
            QVERIFY2(rs.isOk(), qPrintable(def.name));
            QCOMPARE(rs.value()->fieldCount(), static_cast<int>(def.columns.size()));
            for (int i = 0; i < rs.value()->fieldCount(); ++i) QCOMPARE(rs.value()->fieldName(i), def.columns[i].name);
        }
        // Spot checks pin the position of chosen columns, so reordering a definition fails here.
        // The DOMEN positions are counted from kExamPositions, so they move with that constant.
        const TableDef* answer = findTable(QStringLiteral("answer83"));
        QCOMPARE(answer->ordinalOf(QStringLiteral("no1")), 8);
        QCOMPARE(answer->ordinalOf(QStringLiteral("stem")), 9);
        QCOMPARE(answer->ordinalOf(QStringLiteral("correct")), 10);
        QCOMPARE(answer->ordinalOf(QStringLiteral("richt")), 29);
        QCOMPARE(answer->ordinalOf(QStringLiteral("nonum")), 31);
        QCOMPARE(answer->ordinalOf(QStringLiteral("ans4")), 33);
        QCOMPARE(answer->ordinalOf(QStringLiteral("p6")), 36);
        QCOMPARE(answer->ordinalOf(QStringLiteral("ana_detail1")), 37);
        const TableDef* domen = findTable(QStringLiteral("DOMEN"));
        QCOMPARE(domen->ordinalOf(QStringLiteral("TIMEH100")), kExamPositions);
        QCOMPARE(domen->ordinalOf(QStringLiteral("Dsubject")), kExamPositions + 3);
        QCOMPARE(findTable(QStringLiteral("class6"))->ordinalOf(QStringLiteral("tota")), 8);
        QCOMPARE(findTable(QStringLiteral("book"))->ordinalOf(QStringLiteral("tag3")), 5);
    }

    void newStoreHoldsDeliveredPasswordsAsHashes() {
        test::TempStore store;
        auto rs = store.db().openTable(QStringLiteral("password1"));
        QVERIFY(rs.isOk());
        // A new store holds exactly one password row.
        QCOMPARE(rs.value()->recordCount(), 1);
        const QString ctl = rs.value()->text(password1::controllerPassword);
        const QString exam = rs.value()->text(password1::examineePassword);
        // The stored text is not the plain delivered password, yet verifyPassword accepts the
        // plain one against it. The controller hash must also reject the examinee password.
        QVERIFY(ctl != deliveredControllerPassword());
        QVERIFY(verifyPassword(deliveredControllerPassword(), ctl));
        QVERIFY(verifyPassword(deliveredExamineePassword(), exam));
        QVERIFY(!verifyPassword(deliveredExamineePassword(), ctl));
        QCOMPARE(rs.value()->fieldName(1), QStringLiteral("access"));
        QCOMPARE(rs.value()->fieldName(0), QStringLiteral("PASS"));
        QCOMPARE(rs.value()->text(password1::accessSwitch), QStringLiteral("PASS"));
        // The key file field is written nowhere on creation, so it reads back as an invalid
        // QVariant.
        QVERIFY(!rs.value()->field(password1::keyFile).isValid());
    }

    void reopenWithPassword() {
        test::TempStore store;
        // The one book row written here must still be there after reopening with the same
        // password.
        store.addSubject(3, QStringLiteral("ค21101"), QStringLiteral("ม.1"));
        const QString path = store.settings().storeFile;
        auto again = Database::open(path, store.settings().storePassword, Database::OpenMode::Existing);
        QVERIFY2(again.isOk(), qPrintable(again.message()));
        QCOMPARE(again.value()->countRows(QStringLiteral("book")), 1);
    }

    // A store of an earlier version lacks the tables added since: opening adds them, empty, and keeps every row;
    // an original table that is missing is not made up (reading it reports the damage).
    void openingAddsTheTablesOfLaterVersions() {
        test::TempStore store;
        store.addSubject(3, QStringLiteral("ค21101"), QStringLiteral("ม.1"));
        Database& db = store.db();
        QStringList later;
        for (const TableDef& t : storeTables())
            if (t.addedOnOpen) later << t.name;
        // This guards the loop. At least exam_run is marked addedOnOpen, so a store "of an earlier
        // version" really lacks tables.
        QVERIFY(later.contains(QStringLiteral("exam_run")));
        for (const QString& t : later) QVERIFY(db.exec(QStringLiteral("DROP TABLE \"%1\"").arg(t)).isOk());
        // Osubject must not be marked addedOnOpen. If it were also in the list, this second DROP
        // would fail.
        QVERIFY(db.exec(QStringLiteral("DROP TABLE \"Osubject\"")).isOk());
        const QString path = store.settings().storeFile;
        auto again = Database::open(path, store.settings().storePassword, Database::OpenMode::Existing);
        QVERIFY2(again.isOk(), qPrintable(again.message()));
        const QStringList tables = again.value()->tableNames();
        for (const QString& t : later) {
            QVERIFY2(tables.contains(t), qPrintable(t));
            QCOMPARE(again.value()->countRows(t), 0);
        }
        QVERIFY(!tables.contains(QStringLiteral("Osubject")));
        QCOMPARE(again.value()->countRows(QStringLiteral("book")), 1);
        // The original table that was dropped is not recreated on opening, so opening it as a
        // record set fails.
        QVERIFY(!again.value()->openTable(QStringLiteral("Osubject")).isOk());
    }

    // Each expected message keeps a %1 placeholder, which the test fills with the file's path
    // before comparing.
    void badFilesGiveTheirMessageAndStayUnchanged_data() {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("message");
        QTest::addColumn<Database::OpenFailure>("failure");
        using F = Database::OpenFailure;
        // A wrong key and a damaged first page read the same to the engine: the message names both.
        QTest::newRow("wrong password") << QStringLiteral("password")
                                        << storemsg::wrongPasswordOrDamaged(QStringLiteral("%1"))
                                        << F::WrongPasswordOrDamaged;
        QTest::newRow("damaged first page") << QStringLiteral("first page")
                                            << storemsg::wrongPasswordOrDamaged(QStringLiteral("%1"))
                                            << F::WrongPasswordOrDamaged;
        QTest::newRow("empty file") << QStringLiteral("empty") << storemsg::damagedFile(QStringLiteral("%1"))
                                    << F::Damaged;
        QTest::newRow("cut short") << QStringLiteral("truncate") << storemsg::damagedFile(QStringLiteral("%1"))
                                   << F::Damaged;
        QTest::newRow("garbage page") << QStringLiteral("garbage") << storemsg::damagedFile(QStringLiteral("%1"))
                                      << F::Damaged;
        QTest::newRow("plain database") << QStringLiteral("plain") << storemsg::notAStore(QStringLiteral("%1"))
                                        << F::NotAStore;
        QTest::newRow("missing") << QStringLiteral("missing") << storemsg::missingFile(QStringLiteral("%1"))
                                 << F::Missing;
    }
    void badFilesGiveTheirMessageAndStayUnchanged() {
        QFETCH(QString, damage);
        QFETCH(QString, message);
        QFETCH(Database::OpenFailure, failure);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("book5.db"));
        {
            // Two hundred rows with a 300-character stem make a file of several kilobytes. Cutting
            // 700 bytes and writing at 5 KiB then land in data well past the start; the check at
            // 563 requires more than 8 KiB.
            auto db = Database::create(path, QStringLiteral("wexa738"));
            QVERIFY(db.isOk());
            Transaction t(*db.value());
            for (int i = 0; i < 200; ++i)
                QVERIFY(db.value()->insertRow(QStringLiteral("answer"), {QStringLiteral("no1"), QStringLiteral("stem")},
                                              {QString::number(i), QString(300, u'x')}).isOk());
            QVERIFY(t.commit().isOk());
        }
        QFile f(path);
        QString password = QStringLiteral("wexa738");
        // The wrong password row leaves the file intact. The engine still cannot tell it from a
        // damaged first page, as the two rows' shared message shows.
        if (damage == QLatin1String("password")) {
            password = QStringLiteral("wrong");
        } else if (damage == QLatin1String("first page")) {
            // Overwrites 500 bytes starting at offset 100, inside the start of the file that the
            // key check reads.
            QVERIFY(f.open(QIODevice::ReadWrite));
            f.seek(100);
            f.write(QByteArray(500, 'q'));
            f.close();
        } else if (damage == QLatin1String("empty")) {
            QVERIFY(f.resize(0));
        } else if (damage == QLatin1String("truncate")) {
            QVERIFY(f.resize(f.size() - 700));
        } else if (damage == QLatin1String("garbage")) {
            // A kilobyte of 'z' lands well inside the file, away from its start. The key check
            // passes, and the damage is found later as a damaged file.
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.size() > 8 * 1024);
            f.seek(5 * 1024);
            f.write(QByteArray(1024, 'z'));
            f.close();
        } else if (damage == QLatin1String("plain")) {
            // Replaces the store with 4096 bytes: the standard 16-byte SQLite header string
            // followed by zeros. This is an unencrypted database the engine recognises, which is
            // reported as not a store.
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray("SQLite format 3\0", 16) + QByteArray(4080, '\0'));
            f.close();
        } else if (damage == QLatin1String("missing")) {
            QVERIFY(f.remove());
        }
        // Taken after the damage and before the open. A failed open must not write to the file,
        // for example by repairing or recreating it.
        const QByteArray before = digest(path);
        Database::OpenFailure why = Database::OpenFailure::None;
        auto opened = Database::open(path, password, Database::OpenMode::Existing, &why);
        QVERIFY(!opened.isOk());
        QCOMPARE(opened.message(), message.arg(path));
        QCOMPARE(why, failure);
        QCOMPARE(digest(path), before);
        // For the missing case this also checks that a failed Existing open does not create an
        // empty file.
        QCOMPARE(QFileInfo::exists(path), damage != QLatin1String("missing"));
    }

    // Only a store the program creates is made private; an existing store keeps the permissions it was given.
    void existingStoreKeepsItsPermissions() {
        test::TempStore store;
        const QString path = store.settings().storeFile;
        // A store created by TempStore has owner read and write only, 0600 in mode bits.
        QCOMPARE(QFile::permissions(path) & kModeBits, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // This is 0664: group may write and others may read. The store must still open for writing
        // and keep exactly these bits after a write.
        const auto shared = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                            QFileDevice::WriteGroup | QFileDevice::ReadOther;
        QVERIFY(QFile::setPermissions(path, shared));
        auto again = Database::open(path, store.settings().storePassword, Database::OpenMode::Existing);
        QVERIFY2(again.isOk(), qPrintable(again.message()));
        QVERIFY(!again.value()->isReadOnly());
        QVERIFY(again.value()->insertRow(QStringLiteral("Osubject"), {QStringLiteral("subject_obj")},
                                         {QStringLiteral("ความจำ")}).isOk());
        QCOMPARE(QFile::permissions(path) & kModeBits, shared);
    }

    // A store whose file or folder may not be written opens for reading; a change then says why it cannot be
    // saved, and nothing on disk changes.
    void unwritableStoreOpensForReading_data() {
        QTest::addColumn<bool>("folder");
        QTest::newRow("read-only file") << false;
        QTest::newRow("read-only folder") << true;
    }
    void unwritableStoreOpensForReading() {
        QFETCH(bool, folder);
        QTemporaryDir dir;
        const QString sub = dir.filePath(QStringLiteral("data"));
        QVERIFY(QDir().mkpath(sub));
        // The store sits in a subfolder, so the folder's permissions can be taken away without
        // touching the QTemporaryDir root.
        const QString path = sub + QStringLiteral("/book5.db");
        {
            // The block closes the creating connection before permissions change, so only the
            // later open sees the locked file or folder.
            auto db = Database::create(path, QStringLiteral("wexa738"));
            QVERIFY(db.isOk());
            QVERIFY(db.value()->insertRow(QStringLiteral("Osubject"), {QStringLiteral("subject_obj")},
                                          {QStringLiteral("ความเข้าใจ")}).isOk());
        }
        const QString locked = folder ? sub : path;
        const QFileDevice::Permissions was = QFile::permissions(locked);
        // The folder keeps read and execute so the file inside can still be reached and read. The
        // file keeps only read.
        const auto readOnly = folder ? QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadUser |
                                           QFileDevice::ExeUser
                                     : QFileDevice::ReadOwner | QFileDevice::ReadUser;
        QVERIFY(QFile::setPermissions(locked, readOnly));
        const QByteArray before = digest(path);
        // cannotBeWritten must detect both cases before any open is tried.
        QVERIFY(Database::cannotBeWritten(path));
        {
            // The open still succeeds, but read-only. Reading works, while both a plain insert and
            // starting a transaction fail with the readOnlyChange message.
            auto db = Database::open(path, QStringLiteral("wexa738"), Database::OpenMode::Existing);
            QVERIFY2(db.isOk(), qPrintable(db.message()));
            QVERIFY(db.value()->isReadOnly());
            QCOMPARE(db.value()->countRows(QStringLiteral("Osubject")), 1);
            const Status s = db.value()->insertRow(QStringLiteral("Osubject"), {QStringLiteral("subject_obj")},
                                                   {QStringLiteral("การนำไปใช้")});
            QVERIFY(!s.isOk());
            QVERIFY2(s.message().startsWith(storemsg::readOnlyChange()), qPrintable(s.message()));
            Transaction t(*db.value());
            QVERIFY(!t.status().isOk());
            QVERIFY2(t.status().message().startsWith(storemsg::readOnlyChange()), qPrintable(t.status().message()));
        }
        // The file's bytes and the permissions must come through the read-only open unchanged.
        QCOMPARE(digest(path), before);
        QCOMPARE(QFile::permissions(locked) & kModeBits, readOnly & kModeBits);
        // Restores the saved permissions. A read-only folder would otherwise keep its contents
        // from being removed when the temporary folder is cleaned up.
        QVERIFY(QFile::setPermissions(locked, was));
    }

    // Another connection holds the store in a write for a second: a write waits for it instead of failing.
    void writeWaitsForAnotherConnectionsLock() {
        test::TempStore store;
        auto other = Database::open(store.settings().storeFile, store.settings().storePassword,
                                    Database::OpenMode::Existing);
        QVERIFY(other.isOk());
        Database& holder = *other.value();
        // The second connection begins a write and inserts a row, taking the write lock that the
        // main connection will wait on.
        QVERIFY(holder.begin().isOk());
        QVERIFY(holder.insertRow(QStringLiteral("Osubject"), {QStringLiteral("subject_obj")}, {QStringLiteral("ก")})
                    .isOk());
        Status released;
        // After one second the thread commits, releasing the lock. The main insert must wait for
        // it instead of failing, and both rows must then be in the table.
        std::thread releaser([&holder, &released] {
            std::this_thread::sleep_for(std::chrono::seconds(1));
            released = holder.commit();
        });
        const Status s = store.db().insertRow(QStringLiteral("Osubject"), {QStringLiteral("subject_obj")},
                                              {QStringLiteral("ข")});
        // join comes before the checks, so the thread's write to released has finished before it
        // is read.
        releaser.join();
        QVERIFY2(released.isOk(), qPrintable(released.message()));
        QVERIFY2(s.isOk(), qPrintable(s.message()));
        QCOMPARE(store.db().countRows(QStringLiteral("Osubject")), 2);
    }

    // A store that stays busy past the wait gives the Thai message, with the engine's words as a detail.
    void storeThatStaysBusyIsReportedInThai() {
        test::TempStore store;
        auto other = Database::open(store.settings().storeFile, store.settings().storePassword,
                                    Database::OpenMode::Existing);
        QVERIFY(other.isOk());
        QVERIFY(other.value()->begin().isOk());
        QVERIFY(other.value()->insertRow(QStringLiteral("Osubject"), {QStringLiteral("subject_obj")},
                                         {QStringLiteral("ก")}).isOk());
        // The wait is shortened so the main insert gives up while the other connection still holds
        // its write.
        store.db().setBusyTimeout(50);
        const Status s = store.db().insertRow(QStringLiteral("Osubject"), {QStringLiteral("subject_obj")},
                                              {QStringLiteral("ข")});
        QVERIFY(!s.isOk());
        QVERIFY2(s.message().startsWith(storemsg::busy()), qPrintable(s.message()));
        // The message starts with the Thai busy text and ends with the engine's own words as the
        // detail line.
        QVERIFY2(s.message().endsWith(QStringLiteral("database is locked")), qPrintable(s.message()));
        // The rollback releases the lock. Its row is discarded and the waiting insert failed, so
        // the table ends empty.
        QVERIFY(other.value()->rollback().isOk());
        QCOMPARE(store.db().countRows(QStringLiteral("Osubject")), 0);
    }

    void engineErrorsReadInThai_data() {
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QString>("start");
        QTest::newRow("locked") << QStringLiteral("database is locked") << storemsg::busy();
        QTest::newRow("read-only") << QStringLiteral("attempt to write a readonly database")
                                   << storemsg::readOnlyChange();
        QTest::newRow("disk full") << QStringLiteral("database or disk is full")
                                   << QStringLiteral("บันทึกไม่ได้ ที่ว่างในดิสก์เต็ม");
        QTest::newRow("other") << QStringLiteral("no such column: x")
                               << QStringLiteral("ฐานข้อมูลทำงานผิดพลาด ทำรายการนี้ไม่สำเร็จ");
    }
    void engineErrorsReadInThai() {
        QFETCH(QString, detail);
        QFETCH(QString, start);
        // engineError picks the Thai first line by the engine's English text. Any unrecognised
        // detail gets the general first line. The last line always repeats the detail after the
        // Thai label.
        const QString message = storemsg::engineError(detail);
        QVERIFY2(message.startsWith(start + u'\n'), qPrintable(message));
        QCOMPARE(message.section(u'\n', -1), QStringLiteral("รายละเอียดจากระบบฐานข้อมูล: ") + detail);
        // A detail already in Thai stands as it is.
        QCOMPARE(storemsg::engineError(QStringLiteral("ไม่มีตาราง x")), QStringLiteral("ฐานข้อมูลทำงานผิดพลาด: ไม่มีตาราง x"));
    }
};

// Same GUI-less test main as the other store tests; the moc include again serves the Q_OBJECT
// class in this file.
QTEST_GUILESS_MAIN(TestStoreFile)
#include "tst_store_file.moc"
