// The built velloq-admin program moving a bank: copy-bank between store files and through the test run's
// PostgreSQL server and back, with identical tables; a target that holds a bank refused unless --replace; passwords
// refused on the command line; a copy with its own content folder beside it copied back; check-bank finding a missing
// content file and a result row in the wrong table.
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include "admin_process.h"
#include "bank/bank.h"
#include "bank/bank_check.h"
#include "bank/bank_copy.h"
#include "bank_copy_fixture.h"
#include "platform/settings.h"
#include "store/database.h"
#include "temp_store.h"

using namespace velloq;
using namespace Qt::StringLiterals;

namespace {

using Run = test::AdminProcess;

// Runs the built velloq-admin with these arguments and returns its exit code, standard output and
// standard error.
Run admin(const QStringList& arguments) { return test::runAdmin(arguments); }

// A data folder with its settings, a store file holding the copy bank, and its content folder.
struct DataFolder {
    // Owns everything the fixture makes, so each test starts from its own empty folder, which is
    // removed with the fixture.
    QTemporaryDir dir;
    QString data;
    // Read back from the data folder after the ini is written, so the store file, store password,
    // content folder and content key are the ones the program itself will load from --data-dir.
    Settings settings;

    // The order of steps is required: the ini must exist before loadSettings reads it, the folders
    // must exist before the store is created, and the bank is filled only once the store is open.
    DataFolder() {
        data = dir.filePath(u"data"_s);
        QDir().mkpath(data);
        test::useCheapPasswordHashes(data + u"/velloq.ini"_s);
        settings = loadSettings(data).settings;
        QString error;
        QVERIFY2(ensureFolders(settings, &error), qPrintable(error));
        auto db = Database::open(settings, Database::OpenMode::CreateIfMissing);
        QVERIFY2(db.isOk(), qPrintable(db.message()));
        // The store handle is released when the constructor ends, before any test runs the
        // program. The tests below rely on what this fills: 11 content files, two answer rows, one
        // exam_run_answer row and one row in book.
        test::fillCopyBank(**db, settings.contentFolder(), settings.contentKey);
    }
    // Opens an existing store file with the fixture's store password. On failure it logs the
    // message and returns null, so callers check the pointer before using it.
    std::unique_ptr<Database> open(const QString& file) const {
        auto db = Database::open(file, settings.storePassword, Database::OpenMode::Existing);
        if (!db) qWarning("%s", qPrintable(db.message()));
        return db ? std::move(db).value() : nullptr;
    }
    // Puts --data-dir and the fixture's data folder ahead of the command.
    QStringList with(const QStringList& arguments) const { return QStringList{u"--data-dir"_s, data} + arguments; }
};

}  // namespace

class TestVelloqAdminCopy : public QObject {
    Q_OBJECT

  private slots:
    void fileToFileGivesIdenticalTables() {
        DataFolder f;
        const QString copy = f.dir.filePath(u"copy.db"_s);
        // Each side of the copy is written as a "sqlcipher:" prefix followed by a store file path.
        // The report prints one "table: copied / total" line per table.
        const Run run = admin(f.with(
            {u"copy-bank"_s, u"--from"_s, u"sqlcipher:"_s + f.settings.storeFile, u"--to"_s, u"sqlcipher:"_s + copy}));
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QVERIFY2(run.out.contains(u"  answer: 2 / 2\n"_s), qPrintable(run.out));
        QVERIFY2(run.out.contains(u"  exam_run_answer: 1 / 1\n"_s), qPrintable(run.out));
        // Two stems, eight choices and the picture, counted from the folder itself, copied into the content folder
        // beside the new store file.
        const int files = QDir(f.settings.contentFolder()).entryList(QDir::Files).size();
        QCOMPARE(files, 11);
        QVERIFY2(run.out.contains(u"  content_file: 11 / 11\n"_s), qPrintable(run.out));
        const QString copiedFolder = f.dir.filePath(u"emathpic"_s);
        // The new content folder is emathpic beside copy.db, in the temporary directory and not in
        // data, and the report names it.
        QVERIFY2(run.out.contains(copiedFolder), qPrintable(run.out));
        auto source = f.open(f.settings.storeFile);
        auto target = f.open(copy);
        QVERIFY(source && target);
        // An empty string from firstDifference means no table differs between the two stores.
        QCOMPARE(test::firstDifference(*source, *target), QString());
        QCOMPARE(target->countRows(u"book"_s), 1);
        const QStringList sourceContent = test::contentOf(*source, f.settings.contentFolder());
        QCOMPARE(sourceContent.size(), 11);
        // The target's content is read from the copied folder, and the source's from its own
        // folder; both must be identical.
        QCOMPARE(test::contentOf(*target, copiedFolder), sourceContent);
        // The copied folder is the only thing that came: no temporary folder is left beside it.
        QCOMPARE(QDir(f.dir.path()).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot),
                 (QStringList{u"data"_s, u"emathpic"_s}));
    }

    void filledTargetRefusedUnlessReplace() {
        DataFolder f;
        const QString copy = f.dir.filePath(u"copy.db"_s);
        const QStringList arguments = f.with(
            {u"copy-bank"_s, u"--from"_s, u"sqlcipher:"_s + f.settings.storeFile, u"--to"_s, u"sqlcipher:"_s + copy});
        // The first copy goes into an empty target and succeeds. The row added to allstu1
        // afterwards makes the target hold data.
        QCOMPARE(admin(arguments).exitCode, 0);
        {
            auto target = f.open(copy);
            QVERIFY(target);
            QVERIFY(target->insertRow(u"allstu1"_s, {u"stud_code"_s, u"stud_name"_s}, {u"20002"_s, u"มานะ อดทน"_s}));
        }
        // A content folder that holds files of its own beside the target is refused just as well.
        {
            // This second target lies in another temporary directory, whose emathpic already holds
            // a file. The copy exits with 1 before new.db is created, and the existing file is
            // left as the only one there.
            QTemporaryDir other;
            QVERIFY(QDir().mkpath(other.filePath(u"emathpic"_s)));
            QFile kept(other.filePath(u"emathpic/n9001.rtf"_s));
            QVERIFY(kept.open(QIODevice::WriteOnly));
            kept.write("kept");
            kept.close();
            const Run folderRefused = admin(f.with({u"copy-bank"_s, u"--from"_s, u"sqlcipher:"_s + f.settings.storeFile,
                                                    u"--to"_s, u"sqlcipher:"_s + other.filePath(u"new.db"_s)}));
            QCOMPARE(folderRefused.exitCode, 1);
            QVERIFY2(folderRefused.err.contains(u"มีแฟ้มอยู่แล้ว"_s), qPrintable(folderRefused.err));
            QVERIFY(!QFileInfo::exists(other.filePath(u"new.db"_s)));
            QCOMPARE(QDir(other.filePath(u"emathpic"_s)).entryList(QDir::Files), QStringList{u"n9001.rtf"_s});
        }
        // Back at the filled target, the refusal exits with 1, names the data already there and
        // --replace, and prints no report. allstu1 still has the copied row plus the one added, 2
        // rows in total.
        const Run refused = admin(arguments);
        QCOMPARE(refused.exitCode, 1);
        QVERIFY2(refused.err.contains(u"มีข้อมูลอยู่แล้ว"_s) && refused.err.contains(u"--replace"_s),
                 qPrintable(refused.err));
        QVERIFY(refused.out.isEmpty());
        QCOMPARE(f.open(copy)->countRows(u"allstu1"_s), 2);

        // With --replace, the target matches the source table for table again, so the added
        // allstu1 row is gone, and its content folder matches the source's.
        const Run replaced = admin(arguments + QStringList{u"--replace"_s});
        QVERIFY2(replaced.exitCode == 0, qPrintable(replaced.err));
        auto source = f.open(f.settings.storeFile);
        auto target = f.open(copy);
        QCOMPARE(test::firstDifference(*source, *target), QString());
        QCOMPARE(test::contentOf(*target, f.dir.filePath(u"emathpic"_s)),
                 test::contentOf(*source, f.settings.contentFolder()));
    }

    // A copy kept with others in one folder (the backup before an import) has its content in the folder named after
    // it; copying it back takes that folder, not the shared "emathpic" beside it.
    void aCopyWithItsOwnContentFolderCopiesBack() {
        // The first copy puts the content into backups/emathpic. That folder is then renamed to
        // the name contentFolderBeside gives for the kept file. A fresh backups/emathpic is then
        // filled with n9001.rtf, which belongs to no item of this bank.
        DataFolder f;
        const QString kept = f.dir.filePath(u"backups/velloq-before-import-20261213-093000.db"_s);
        QVERIFY(QDir().mkpath(f.dir.filePath(u"backups"_s)));
        QCOMPARE(admin(f.with({u"copy-bank"_s, u"--from"_s, u"sqlcipher:"_s + f.settings.storeFile, u"--to"_s,
                               u"sqlcipher:"_s + kept}))
                     .exitCode,
                 0);
        QVERIFY(QDir().rename(f.dir.filePath(u"backups/emathpic"_s), contentFolderBeside(kept)));
        QVERIFY(QDir().mkpath(f.dir.filePath(u"backups/emathpic"_s)));
        QFile other(f.dir.filePath(u"backups/emathpic/n9001.rtf"_s));
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.write("another bank's");
        other.close();

        QTemporaryDir back;
        // The copy back reports 11 of 11 content files, and the target's folder equals the
        // source's. This shows the content was taken from the folder named after the kept file.
        const Run run = admin(f.with({u"copy-bank"_s, u"--from"_s, u"sqlcipher:"_s + kept, u"--to"_s,
                                      u"sqlcipher:"_s + back.filePath(u"book5.db"_s)}));
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QVERIFY2(run.out.contains(u"  content_file: 11 / 11\n"_s), qPrintable(run.out));
        auto source = f.open(f.settings.storeFile);
        auto target = f.open(back.filePath(u"book5.db"_s));
        QVERIFY(source && target);
        QCOMPARE(test::firstDifference(*source, *target), QString());
        QCOMPARE(test::contentOf(*target, back.filePath(u"emathpic"_s)),
                 test::contentOf(*source, f.settings.contentFolder()));
    }

    // Three ways a password can reach the command line: inside a postgresql location's key=value
    // text, as a separate --password option, and as --password=value on create-database.
    void passwordOnTheCommandLineRefused_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("in the server location")
            << QStringList{u"copy-bank"_s, u"--from"_s, u"sqlcipher:a.db"_s, u"--to"_s,
                           u"postgresql:host=localhost dbname=velloq user=crew password=ลับมาก"_s};
        QTest::newRow("as an option") << QStringList{u"copy-bank"_s, u"--from"_s,         u"sqlcipher:a.db"_s,
                                                     u"--to"_s,      u"sqlcipher:b.db"_s, u"--password"_s,
                                                     u"wexa738"_s};
        QTest::newRow("create-database") << QStringList{u"create-database"_s, u"--password=secret"_s};
    }

    // Each form is a usage error with exit code 2, and standard error starts with the refusal. No
    // b.db appears in the temporary data folder.
    void passwordOnTheCommandLineRefused() {
        QFETCH(QStringList, arguments);
        QTemporaryDir dir;
        const Run run = admin(QStringList{u"--data-dir"_s, dir.path()} + arguments);
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.err.startsWith(u"ห้ามใส่รหัสผ่านในบรรทัดคำสั่ง"_s), qPrintable(run.err));
        QVERIFY(!QFileInfo::exists(dir.filePath(u"b.db"_s)));
    }

    void roundTripThroughTheServer() {
        // Runs only when test::onServer() is true. freshServerDatabase supplies the server
        // settings, and serverLocation turns them into the location string that --from and --to
        // take.
        if (!test::onServer())
            QSKIP("runs against the test run's PostgreSQL server (tst_velloq_admin_copy_postgresql)");
        DataFolder f;
        const ServerSettings server = test::freshServerDatabase();
        const QString location = Database::serverLocation(server);
        // The destructor drops the server database on every way out of the test, including an
        // early return from a failed QVERIFY. It is declared before the database is created, so
        // the drop is attempted even if creation fails.
        struct Dropped {
            ServerSettings server;
            ~Dropped() { Database::dropServerDatabase(server); }
        } dropped{server};
        QVERIFY(Database::createServerDatabase(server));

        // The first run copies from the store file up to the server, and the second copies from
        // the server down into back.db.
        const Run up =
            admin(f.with({u"copy-bank"_s, u"--from"_s, u"sqlcipher:"_s + f.settings.storeFile, u"--to"_s, location}));
        QVERIFY2(up.exitCode == 0, qPrintable(up.err));
        const QString back = f.dir.filePath(u"back.db"_s);
        const Run down = admin(f.with({u"copy-bank"_s, u"--from"_s, location, u"--to"_s, u"sqlcipher:"_s + back}));
        QVERIFY2(down.exitCode == 0, qPrintable(down.err));
        QVERIFY2(down.out.contains(u"  class1: 1 / 1\n"_s), qPrintable(down.out));

        auto source = f.open(f.settings.storeFile);
        auto returned = f.open(back);
        QVERIFY(source && returned);
        QCOMPARE(test::firstDifference(*source, *returned), QString());
        // The store file that came back and the server's copy are both compared with the source,
        // so each step of the trip is checked on its own.
        auto onServer = Database::openServer(server, Database::OpenMode::Existing);
        QVERIFY2(onServer.isOk(), qPrintable(onServer.message()));
        QCOMPARE(test::firstDifference(*source, **onServer), QString());
        // Every content file went into the server's table and came back into the folder beside the new store file,
        // byte for byte: the Thai stems and choices enciphered as they were, and the picture.
        QVERIFY2(up.out.contains(u"  content_file: 11 / 11\n"_s), qPrintable(up.out));
        QVERIFY2(down.out.contains(u"  content_file: 11 / 11\n"_s), qPrintable(down.out));
        const QStringList sourceContent = test::contentOf(*source, f.settings.contentFolder());
        QCOMPARE(sourceContent.size(), 11);
        QCOMPARE((*onServer)->countRows(u"content_file"_s), 11);
        // With an empty folder, contentOf reads the server store, whose content_file table holds
        // all 11 files.
        QCOMPARE(test::contentOf(**onServer, QString()), sourceContent);
        QCOMPARE(test::contentOf(*returned, f.dir.filePath(u"emathpic"_s)), sourceContent);
        // The joined listing must contain the picture's bytes in hex, which shows the picture is
        // among the 11 entries.
        QVERIFY(sourceContent.join(u'\n').contains(QString::fromLatin1(test::pictureBytes().toHex())));
        // The copy back is a bank like any other: its check finds every item's content there and decipherable.
        {
            // A Bank is built over the returned store, its copied folder and the settings' content
            // key. checkBank must report no problem and count 11 content files.
            Bank back(*returned, f.dir.filePath(u"emathpic"_s), f.settings.contentKey);
            Result<BankCheckReport> checked = checkBank(back);
            QVERIFY2(checked.isOk(), qPrintable(checked.message()));
            QVERIFY2(checked->ok(), qPrintable(checked->text()));
            QCOMPARE(checked->contentFiles, 11);
        }
        // The server numbers new rows after the copied ones.
        QVERIFY((*onServer)->insertRow(u"exam_run"_s, {u"stud_code"_s}, {u"20002"_s}));
        QCOMPARE((*onServer)->lastInsertRowId(), 3);
        onServer->reset();

        // The bank on the server is not empty now: refused, and left as it was.
        const Run again = admin(f.with({u"copy-bank"_s, u"--from"_s, u"sqlcipher:"_s + back, u"--to"_s, location}));
        QCOMPARE(again.exitCode, 1);
        QVERIFY2(again.err.contains(u"--replace"_s), qPrintable(again.err));
        auto still = Database::openServer(server, Database::OpenMode::Existing);
        QVERIFY(still.isOk());
        QCOMPARE((*still)->countRows(u"exam_run"_s), 2);
    }

    void createDatabaseMakesTheSettingsBank() {
        if (!test::onServer())
            QSKIP("runs against the test run's PostgreSQL server (tst_velloq_admin_copy_postgresql)");
        QTemporaryDir dir;
        const ServerSettings server = test::freshServerDatabase();
        struct Dropped {
            ServerSettings server;
            ~Dropped() { Database::dropServerDatabase(server); }
        } dropped{server};
        // The ini names the postgresql backend and the server's host, port, database, user and
        // sslmode. No password is written to it.
        const QString ini = dir.filePath(u"velloq.ini"_s);
        test::useCheapPasswordHashes(ini);
        {
            // QSettings writes its values to the file when it is destroyed. The scope ends before
            // the program reads the ini.
            QSettings settings(ini, QSettings::IniFormat);
            settings.setValue(u"velloq/StoreBackend"_s, u"postgresql"_s);
            settings.setValue(u"postgresql/host"_s, server.host);
            settings.setValue(u"postgresql/port"_s, server.port);
            settings.setValue(u"postgresql/database"_s, server.database);
            settings.setValue(u"postgresql/user"_s, server.user);
            settings.setValue(u"postgresql/sslmode"_s, server.sslmode);
        }
        // create-database builds the bank's tables on the server: answer218 is empty and password1
        // has one row.
        const Run created = admin({u"--data-dir"_s, dir.path(), u"create-database"_s});
        QVERIFY2(created.exitCode == 0, qPrintable(created.err));
        QVERIFY2(created.out.contains(u"พร้อมตารางทั้งหมดของคลังข้อสอบแล้ว"_s), qPrintable(created.out));
        auto db = Database::openServer(server, Database::OpenMode::Existing);
        QVERIFY2(db.isOk(), qPrintable(db.message()));
        QCOMPARE((*db)->countRows(u"answer218"_s), 0);
        QCOMPARE((*db)->countRows(u"password1"_s), 1);
        db->reset();
        // The database is there now: a second one is not made over it.
        const Run again = admin({u"--data-dir"_s, dir.path(), u"create-database"_s});
        QCOMPARE(again.exitCode, 1);
        QVERIFY(!again.err.isEmpty());
        // And check-bank reads the bank the settings name on the server.
        const Run checked = admin({u"--data-dir"_s, dir.path(), u"check-bank"_s});
        QVERIFY2(checked.exitCode == 0, qPrintable(checked.err));
        QVERIFY2(checked.out.contains(u"ไม่พบปัญหา"_s), qPrintable(checked.out));
    }

    void checkBankFindsProblems() {
        DataFolder f;
        // A fresh fixture passes the check with exit code 0. The report counts one subject, two
        // items, 11 content files and one result row.
        const Run clean = admin(f.with({u"check-bank"_s}));
        QVERIFY2(clean.exitCode == 0, qPrintable(clean.out + clean.err));
        QVERIFY2(clean.out.contains(u"วิชาที่มีข้อสอบ 1 วิชา ข้อสอบ 2 ข้อ แฟ้มเนื้อหาที่ตรวจ 11 แฟ้ม ผลสอบ 1 แถว\n"
                                    u"ไม่พบปัญหา\n"_s),
                 qPrintable(clean.out));

        // Two problems are planted. The first is the removal of the file for choice 3 of item 002
        // in subject 1, at the path that ContentPaths builds from the content folder.
        QVERIFY(QFile::remove(ContentPaths(f.settings.contentFolder()).choice(1, u"002"_s, 3)));
        {
            auto db = f.open(f.settings.storeFile);
            QVERIFY(db);
            // The second is a class2 result row whose std_class "ม.1" belongs to class1. Its tota
            // value 2 appears in the report as the attempt number.
            QVERIFY(db->insertRow(u"class2"_s,
                                  {u"std_code"_s, u"std_name"_s, u"std_class"_s, u"std_subject"_s, u"tota"_s},
                                  {u"10001"_s, u"สมศรี ใจดี"_s, u"ม.1"_s, u"คณิตศาสตร์ ม.1"_s, 2}));
        }
        // With problems found, check-bank exits with 1, lists each problem under a count on
        // standard output, and repeats the count on standard error.
        const Run found = admin(f.with({u"check-bank"_s}));
        QCOMPARE(found.exitCode, 1);
        QVERIFY2(found.out.contains(u"พบปัญหา 2 รายการ:\n"_s), qPrintable(found.out));
        QVERIFY2(found.out.contains(u"  - อ่านตัวเลือกที่ 3 ของข้อ 002 วิชาที่ 1ไม่ได้"_s), qPrintable(found.out));
        QVERIFY2(found.out.contains(u"  - ตาราง class2: ผลสอบของ 10001 สมศรี ใจดี วิชา คณิตศาสตร์ ม.1 ครั้งที่ 2 "
                                    u"มีระดับชั้น \"ม.1\" ซึ่งเป็นของตาราง class1 ไม่ใช่ตารางนี้\n"_s),
                 qPrintable(found.out));
        QVERIFY2(found.err.contains(u"พบปัญหาในคลังข้อสอบ 2 รายการ"_s), qPrintable(found.err));
    }
};

QTEST_GUILESS_MAIN(TestVelloqAdminCopy)
#include "tst_velloq_admin_copy.moc"
