// The built velloq-admin program: its usage, its version, and import-legacy into a fresh data folder, refused over
// a bank that holds data unless --replace is given.
#include <QTemporaryDir>
#include <QtTest>

#include "admin_process.h"
#include "legacy_fixture.h"
#include "store/database.h"
#include "temp_store.h"

using namespace velloq;
using namespace Qt::StringLiterals;

namespace {

using Run = test::AdminProcess;

// Runs the built program with exactly these arguments through the shared helper; each test then
// reads the exit code and both output streams from the returned record.
Run admin(const QStringList& arguments) { return test::runAdmin(arguments); }

}  // namespace

class TestVelloqAdmin : public QObject {
    Q_OBJECT

  private slots:
    // Both options exit with 0 and write to standard output. The version line is checked only up
    // to the program name, the build's VELLOQ_VERSION and an opening parenthesis, so whatever
    // follows is left free.
    void helpAndVersion() {
        const Run help = admin({u"--help"_s});
        QCOMPARE(help.exitCode, 0);
        QVERIFY(help.out.startsWith(u"วิธีใช้: velloq-admin"_s));
        QVERIFY(help.out.contains(u"import-legacy --mdb แฟ้ม.mdb --content โฟลเดอร์ [--replace]"_s));
        const Run version = admin({u"--version"_s});
        QCOMPARE(version.exitCode, 0);
        QVERIFY2(version.out.startsWith(u"velloq-admin " VELLOQ_VERSION " ("_s), qPrintable(version.out));
    }

    // Each row pairs a bad command line with the message that standard error must start with: no
    // command at all, an unknown command, an import without --content, an option with no value
    // after it, and an option the command does not take.
    void wrongCommandLines_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("problem");
        QTest::newRow("nothing") << QStringList{} << u"ต้องระบุคำสั่ง"_s;
        QTest::newRow("unknown command") << QStringList{u"import"_s} << u"ไม่รู้จักคำสั่ง import"_s;
        QTest::newRow("no content folder")
            << QStringList{u"import-legacy"_s, u"--mdb"_s, u"a.mdb"_s} << u"คำสั่ง import-legacy ต้องมี --content"_s;
        QTest::newRow("option without value")
            << QStringList{u"import-legacy"_s, u"--mdb"_s} << u"ตัวเลือก --mdb ต้องมีค่าตามหลัง"_s;
        QTest::newRow("unknown option") << QStringList{u"import-legacy"_s, u"--force"_s} << u"ไม่รู้จักตัวเลือก --force"_s;
    }

    // Every usage error exits with 2, unlike the refused import below, which exits with 1. The
    // usage text is repeated after the message.
    void wrongCommandLines() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, problem);
        const Run run = admin(arguments);
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.err.startsWith(problem), qPrintable(run.err));
        QVERIFY(run.err.contains(u"วิธีใช้: velloq-admin"_s));
    }

    void importsIntoTheDataFolder() {
        const QString mdb = test::legacyFixtureFile(QStringLiteral(VELLOQ_SOURCE_DIR));
        // Skipped rather than failed when the legacy .mdb fixture cannot be found from the source
        // directory.
        if (mdb.isEmpty()) QSKIP("book5-legacy.mdb is not in shared/fixtures beside the checkout");
        QTemporaryDir dir;
        const QString data = dir.filePath(u"data"_s);
        QDir().mkpath(data);
        test::useCheapPasswordHashes(data + u"/velloq.ini"_s);
        const QString content = dir.filePath(u"emathpic"_s);
        test::writeLegacyContent(content, u"Lanterns"_s, {u"n1004.rtf"_s});
        // --data-dir comes before the command name; the same argument list is reused for all three
        // runs below.
        const QStringList import{u"--data-dir"_s, data, u"import-legacy"_s, u"--mdb"_s, mdb, u"--content"_s, content};

        const Run first = admin(import);
        QCOMPARE(first.exitCode, 0);
        QVERIFY2(first.out.contains(u"  answer11: 3 / 3\n"_s), qPrintable(first.out));
        QVERIFY(first.out.contains(u"วิชาที่ 1 ข้อ 004: ไม่พบแฟ้ม n1004.rtf"_s));
        QVERIFY(first.out.contains(u"คัดลอกแฟ้มเนื้อหาข้อสอบ 39 แฟ้ม"_s));
        // Opening the store as Existing, outside the program, shows that the first run created
        // book5.db in the data folder. The five answer rows and the copied n1001.rtf come from the
        // fixture .mdb and the content folder.
        auto db = Database::open(data + u"/book5.db"_s, u"wexa738"_s, Database::OpenMode::Existing);
        QVERIFY2(db.isOk(), qPrintable(db.message()));
        QCOMPARE(db.value()->countRows(u"answer"_s), 5);
        QVERIFY(QFileInfo::exists(data + u"/emathpic/n1001.rtf"_s));
        // Resetting the held pointer releases the store before the program runs again against the
        // same file.
        db.value().reset();

        // The bank holds data now: refused without --replace, nothing changed; with it, a backup first.
        const Run refused = admin(import);
        QCOMPARE(refused.exitCode, 1);
        QVERIFY2(refused.err.contains(u"--replace"_s), qPrintable(refused.err));
        // The refusal writes nothing to standard output, so no import report was started.
        QVERIFY(refused.out.isEmpty());
        const Run replaced = admin(import + QStringList{u"--replace"_s});
        QCOMPARE(replaced.exitCode, 0);
        // With --replace, the report names the backup, which is taken under the data folder's
        // backups folder with a book5-before-import- prefix.
        QVERIFY2(replaced.out.contains(u"สำรองคลังข้อสอบก่อนแทนที่ไว้ที่ "_s + data + u"/backups/book5-before-import-"_s),
                 qPrintable(replaced.out));
    }
};

QTEST_GUILESS_MAIN(TestVelloqAdmin)
#include "tst_velloq_admin.moc"
