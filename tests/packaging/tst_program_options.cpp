// The program's command line: its options, --version and --help as the program prints them, and the version in
// the about box.
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

#include "app/app_main.h"
#include "app_fixture.h"
#include "platform/version.h"
#include "ui/screen_names.h"

using namespace velloq;
using namespace Qt::StringLiterals;
using velloq::test::AppFixture;

namespace {

// Same shape as in the packaging test: an exit code of -1 means the program did not finish in time
// or ended abnormally.
struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the built program without a display, as from a terminal.
Run runBuiltProgram(const QStringList& arguments) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // With DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM removed there is no display to open, so
    // options that only print text must succeed on their own.
    env.remove(u"DISPLAY"_s);
    env.remove(u"WAYLAND_DISPLAY"_s);
    env.remove(u"QT_QPA_PLATFORM"_s);
    p.setProcessEnvironment(env);
    // VELLOQ_PROGRAM is the path of the built program, passed in by the build.
    p.start(QStringLiteral(VELLOQ_PROGRAM), arguments);
    // On a timeout the default Run is returned, and its exit code of -1 fails every check that
    // expects a status.
    if (!p.waitForFinished(60000)) return {};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

}  // namespace

class TestProgramOptions : public QObject {
    Q_OBJECT

  private slots:
    // Each row gives the arguments after the program name and every field parseCommandLine must
    // set; error holds the Thai message for rejected input and is empty otherwise.
    void parse_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("dataDir");
        QTest::addColumn<bool>("demo");
        QTest::addColumn<bool>("version");
        QTest::addColumn<bool>("help");
        QTest::addColumn<QString>("error");
        QTest::newRow("nothing") << QStringList{} << QString() << false << false << false << QString();
        QTest::newRow("data dir") << QStringList{u"--data-dir"_s, u"/tmp/ครู"_s} << u"/tmp/ครู"_s << false << false
                                  << false << QString();
        QTest::newRow("data dir joined") << QStringList{u"--data-dir=/srv/bank"_s} << u"/srv/bank"_s << false << false
                                         << false << QString();
        QTest::newRow("demo") << QStringList{u"--demo"_s} << QString() << true << false << false << QString();
        QTest::newRow("version") << QStringList{u"--version"_s} << QString() << false << true << false << QString();
        QTest::newRow("help") << QStringList{u"--help"_s} << QString() << false << false << true << QString();
        // The word after --data-dir is taken as the folder even when it looks like an option, so
        // here "--help" is a folder name and help stays false.
        QTest::newRow("folder named like an option")
            << QStringList{u"--data-dir"_s, u"--help"_s} << u"--help"_s << false << false << false << QString();
        QTest::newRow("short help") << QStringList{u"-h"_s} << QString() << false << false << true << QString();
        // --data-dir as the last argument has no folder to take, so parsing reports an error
        // instead of setting an empty folder.
        QTest::newRow("data dir without folder") << QStringList{u"--data-dir"_s} << QString() << false << false << false
                                                 << u"--data-dir ต้องตามด้วยชื่อโฟลเดอร์"_s;
        QTest::newRow("unknown") << QStringList{u"--verbose"_s} << QString() << false << false << false
                                 << u"ไม่รู้จักตัวเลือก --verbose"_s;
    }

    void parse() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, dataDir);
        QFETCH(bool, demo);
        QFETCH(bool, version);
        QFETCH(bool, help);
        QFETCH(QString, error);
        // parseCommandLine receives the program name first, as in the program's real arguments, so
        // it is put in front of each row's arguments.
        const CommandLine line = parseCommandLine(QStringList{u"velloq"_s} + arguments);
        QCOMPARE(line.dataDir, dataDir);
        QCOMPARE(line.demo, demo);
        QCOMPARE(line.version, version);
        QCOMPARE(line.help, help);
        QCOMPARE(line.error, error);
    }

    // The version is the project's, and the build date a real day.
    void versionAndDate() {
        QCOMPARE(programVersion(), QStringLiteral(VELLOQ_VERSION));
        // The version must be three dot-separated numbers, as in 1.2.3.
        QVERIFY(QRegularExpression(u"^\\d+\\.\\d+\\.\\d+$"_s).match(programVersion()).hasMatch());
        // buildDate() must parse as an ISO date (yyyy-MM-dd); a malformed string or a day that
        // does not exist gives an invalid QDate.
        const QDate built = QDate::fromString(buildDate(), Qt::ISODate);
        QVERIFY2(built.isValid(), qPrintable(buildDate()));
        QVERIFY(built.year() >= 2024);
        // versionText() is the whole --version output, ending in one newline, and
        // versionFromProgram compares against it exactly.
        QCOMPARE(versionText(), u"Velloq %1 (%2)\n"_s.arg(programVersion(), buildDate()));
    }

    // --version prints the version and the date and ends, without a display.
    void versionFromProgram() {
        const Run run = runBuiltProgram({u"--version"_s});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, versionText());
        QVERIFY2(run.err.isEmpty(), qPrintable(run.err));
    }

    // --help lists every option in Thai and in English.
    void helpFromProgram() {
        const Run run = runBuiltProgram({u"--help"_s});
        QCOMPARE(run.exitCode, 0);
        // The exact comparison ties the printed text to helpText(); the list then checks that this
        // text names each option in both languages.
        QCOMPARE(run.out, helpText());
        for (const QString& expected :
             {u"วิธีใช้: velloq [ตัวเลือก]"_s, u"Usage: velloq [options]"_s, u"--data-dir DIR"_s,
              u"เก็บค่าตั้ง คลังข้อสอบ และโฟลเดอร์เนื้อหาข้อสอบไว้ในโฟลเดอร์ DIR"_s,
              u"keep the settings, the store and the content folder in DIR for this run"_s, u"--demo"_s,
              u"ใช้คลังข้อสอบตัวอย่าง"_s, u"work on the demo bank"_s, u"--version"_s, u"แสดงรุ่นของโปรแกรมและวันที่สร้าง"_s,
              u"print the version and the build date"_s, u"-h, --help"_s, u"แสดงวิธีใช้นี้"_s, u"print this help"_s})
            QVERIFY2(run.out.contains(expected), qPrintable(expected));
    }

    // A wrong option ends the program with its Thai message and status 2, before any window opens.
    void wrongOptionFromProgram() {
        // --help comes first, yet the unknown option still decides the outcome: status 2, no help
        // on standard output.
        const Run run = runBuiltProgram({u"--help"_s, u"--colour"_s});
        QCOMPARE(run.exitCode, 2);
        QVERIFY(run.out.isEmpty());
        // The same Thai message that parseCommandLine gives, written to standard error with a
        // newline.
        QCOMPARE(run.err, u"ไม่รู้จักตัวเลือก --colour\n"_s);
    }

    // The about box names the version and the day of the build.
    void aboutBox() {
        AppFixture app;
        Screen* about = app.show(screens::about);
        QVERIFY(about);
        // Looks up the label named Label3 on the about screen.
        auto* label = app.control<QLabel>(screens::about, u"Label3"_s);
        QVERIFY(label);
        QCOMPARE(label->text(), u"รุ่น %1 สร้างเมื่อ %2"_s.arg(programVersion(), buildDate()));
        QVERIFY(label->isVisible());
        // Keeps an image of the about box as a screenshot named about_box.
        test::saveScreenshot(about, u"about_box"_s);
        VELLOQ_VERIFY_DIALOGS(app.dialogs);
    }
};

QTEST_MAIN(TestProgramOptions)
#include "tst_program_options.moc"
