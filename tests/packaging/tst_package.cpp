// The Debian package, built by CPack from this build folder and unpacked into a temporary root: its files, its
// control fields and dependencies, the desktop entry, the icon, the man pages, the manual with its screenshots, and
// the installed program answering --version.
#include <QDir>
#include <QDirIterator>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QtTest>

#include "platform/safe_file.h"

using namespace velloq;
using namespace Qt::StringLiterals;

namespace {

// Outcome of one child process: the exit code, or -1 when it did not start, did not finish in time
// or ended abnormally, and its standard output and error decoded as UTF-8.
struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs a program to its end and collects its output. An empty folder keeps the test's own working
// directory, and the environment defaults to the test's, so callers pass one only when they change
// a variable.
Run run(const QString& program, const QStringList& arguments, const QString& folder = QString(),
        const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
    QProcess p;
    p.setProcessEnvironment(env);
    if (!folder.isEmpty()) p.setWorkingDirectory(folder);
    p.start(program, arguments);
    // Allows 30 seconds to start and nine minutes to finish, which is room for CPack to build the
    // whole package. On either timeout the exit code is -1 and the error text is QProcess's own
    // description, so the QVERIFY2 messages still say what happened.
    if (!p.waitForStarted(30000) || !p.waitForFinished(540000)) return {-1, QString(), p.errorString()};
    // A program that ends abnormally does not report NormalExit, so its code becomes -1 and can
    // never pass a check for status 0.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

// Reads the whole file through readWholeFile and decodes it as UTF-8. A failed read gives an empty
// string, so a missing file shows up as absent lines in the checks that follow.
QString readText(const QString& path) {
    const Result<QByteArray> bytes = readWholeFile(path);
    return bytes ? QString::fromUtf8(bytes.value()) : QString();
}

}  // namespace

// initTestCase fills in the package path and the unpacked root, and every later slot reads them;
// Qt Test runs the slots in the order they are declared.
class TestPackage : public QObject {
    Q_OBJECT

    QTemporaryDir m_tmp;
    // Full path of the single .deb that CPack wrote into the temporary folder.
    QString m_deb;
    // Folder that dpkg -x unpacked the package into; the paths below it mirror the installed
    // system.
    QString m_root;

    // Maps a path under /usr to its place in the unpacked root, e.g. "bin/velloq" becomes m_root +
    // "/usr/bin/velloq".
    QString installed(const QString& path) const { return m_root + u"/usr/"_s + path; }

  private slots:
    // Builds the package and unpacks it. Every tool the checks need must be there: a missing one fails the test.
    void initTestCase() {
        // Checks every tool before doing any work, so a missing one gives a single message naming
        // the packages to install rather than a later check failing on empty output.
        for (const QString& tool :
             {u"dpkg-shlibdeps"_s, u"dpkg-deb"_s, u"desktop-file-validate"_s, u"man"_s, u"file"_s}) {
            QVERIFY2(!QStandardPaths::findExecutable(tool).isEmpty(),
                     qPrintable(tool + u" is missing: install the Debian packages of scripts/packages.txt "
                                       "(dpkg-dev, desktop-file-utils, man-db, file)"_s));
        }
        // m_tmp lives as long as the test object, so the package and the unpacked root stay on
        // disk for every slot.
        QVERIFY(m_tmp.isValid());
        const QString out = m_tmp.filePath(u"out"_s);
        // VELLOQ_CPACK and VELLOQ_BINARY_DIR come from the build as preprocessor definitions.
        // CPack runs in the build folder, and -B sends the package into the temporary "out"
        // folder.
        const Run cpack =
            run(QStringLiteral(VELLOQ_CPACK), {u"-G"_s, u"DEB"_s, u"-B"_s, out}, QStringLiteral(VELLOQ_BINARY_DIR));
        QVERIFY2(cpack.exitCode == 0, qPrintable(cpack.out + cpack.err));
        // The pattern must match exactly one file: none means CPack wrote no package, and two or
        // more would leave it unclear which one to check.
        const QStringList debs = QDir(out).entryList({u"velloq_*.deb"_s}, QDir::Files);
        QCOMPARE(debs.size(), 1);
        m_deb = out + u'/' + debs.first();
        m_root = m_tmp.filePath(u"root"_s);
        // dpkg -x extracts only the files of the package, without installing it or running its
        // scripts.
        const Run unpack = run(u"dpkg"_s, {u"-x"_s, m_deb, m_root});
        QVERIFY2(unpack.exitCode == 0, qPrintable(unpack.err));
    }

    // The package's name, version, section and dependencies; the libraries come from what the programs link.
    void controlFields() {
        // dpkg-deb -f prints only the named control fields, each as "Field: value" on its own
        // line, which is the form the contains() checks below look for.
        const Run info = run(u"dpkg-deb"_s, {u"-f"_s, m_deb, u"Package"_s, u"Version"_s, u"Section"_s,
                                             u"Architecture"_s, u"Depends"_s, u"Recommends"_s});
        QCOMPARE(info.exitCode, 0);
        QVERIFY(info.out.contains(u"Package: velloq\n"_s));
        QVERIFY(info.out.contains(u"Version: %1\n"_s.arg(QStringLiteral(VELLOQ_VERSION))));
        QVERIFY(info.out.contains(u"Section: education\n"_s));
        // Debian package file names have the form name_version_architecture.deb, so this prefix
        // ties the file name to the same version as the control field.
        QVERIFY(QFileInfo(m_deb).fileName().startsWith(u"velloq_%1_"_s.arg(QStringLiteral(VELLOQ_VERSION))));
        // Takes the text after "Depends: " up to the end of that line, so a name that appears only
        // in another field does not count.
        const QString depends = info.out.section(u"Depends: "_s, 1).section(u'\n', 0, 0);
        // contains() matches each name anywhere in the Depends line, so version constraints
        // written after a name do not affect the check.
        for (const QString& library :
             {u"libc6"_s, u"libqt6core6"_s, u"libqt6widgets6"_s, u"libqt6printsupport6"_s, u"libsqlcipher0"_s,
              u"libsodium23"_s, u"libzip4"_s, u"libfreexl1"_s, u"qt6-qpa-plugins"_s, u"fonts-thai-tlwg"_s})
            QVERIFY2(depends.contains(library), qPrintable(library + u" not in: "_s + depends));
        QVERIFY(info.out.contains(u"Recommends: xdg-utils"_s));
    }

    // One row per installed path, with the path as the row name, so a failure shows which file is
    // at fault.
    void files_data() {
        QTest::addColumn<QString>("path");
        for (const char* path :
             {"bin/velloq", "bin/velloq-content", "bin/velloq-admin", "share/applications/velloq.desktop",
              "share/icons/hicolor/scalable/apps/velloq.svg", "share/man/man1/velloq.1.gz",
              "share/man/man1/velloq-content.1.gz", "share/man/man1/velloq-admin.1.gz", "share/velloq/manual/index.html", "share/velloq/manual/style.css",
              "share/velloq/manual/install.html", "share/velloq/manual/bank.html", "share/velloq/manual/exam.html",
              "share/velloq/manual/results.html", "share/velloq/manual/data.html"})
            QTest::newRow(path) << QString::fromLatin1(path);
    }

    void files() {
        QFETCH(QString, path);
        const QFileInfo info(installed(path));
        // Each path must be a regular file holding at least one byte; a folder or an empty file
        // fails.
        QVERIFY2(info.isFile() && info.size() > 0, qPrintable(path));
        // Only the programs under bin/ get the executable and strip checks.
        if (path.startsWith(u"bin/"_s)) {
            QVERIFY(info.isExecutable());
            const Run kind = run(u"file"_s, {u"-b"_s, info.filePath()});
            // file -b prints the description without the file name. "stripped" on its own would
            // also match "not stripped", which the third condition rules out.
            QVERIFY2(kind.out.contains(u"ELF"_s) && kind.out.contains(u"stripped"_s) &&
                         !kind.out.contains(u"not stripped"_s),
                     qPrintable(kind.out));
        }
    }

    // The entry of the desktop's menu: valid, Thai and English, in Education, starting the installed program.
    void desktopEntry() {
        const QString path = installed(u"share/applications/velloq.desktop"_s);
        const Run check = run(u"desktop-file-validate"_s, {path});
        // Requiring empty output as well as status 0 means any hint or warning from the validator
        // fails the test, not only an error.
        QVERIFY2(check.exitCode == 0 && check.out.isEmpty() && check.err.isEmpty(), qPrintable(check.out + check.err));
        // Compares whole lines, so "Exec=velloq" must be the entire line; an Exec line with extra
        // arguments would not match.
        const QStringList lines = readText(path).split(u'\n');
        for (const QString& line :
             {u"[Desktop Entry]"_s, u"Type=Application"_s, u"Name=Velloq"_s, u"Name[th]=โปรแกรมคลังข้อสอบ Velloq"_s,
              u"Comment=Keep a bank of test items, assemble exams and take them on screen"_s,
              u"Comment[th]=เก็บข้อสอบเป็นคลัง จัดชุดข้อสอบ และสอบด้วยคอมพิวเตอร์"_s, u"Categories=Education;"_s,
              u"Icon=velloq"_s, u"Exec=velloq"_s, u"Terminal=false"_s})
            QVERIFY2(lines.contains(line), qPrintable(line));
        // Exec names the program without a path, so the menu entry only works if bin/velloq is
        // installed and executable.
        QVERIFY(QFileInfo(installed(u"bin/velloq"_s)).isExecutable());
    }

    // The icon is an SVG Qt draws: a white exam sheet with a green check mark.
    void icon() {
        QSvgRenderer svg(installed(u"share/icons/hicolor/scalable/apps/velloq.svg"_s));
        QVERIFY(svg.isValid());
        // The pixel coordinates below assume the icon is drawn at its 128 by 128 default size.
        QCOMPARE(svg.defaultSize(), QSize(128, 128));
        QImage image(128, 128, QImage::Format_ARGB32);
        // A new QImage's pixels are uninitialised; filling it with transparent first makes the
        // corner check test the SVG rather than leftover memory.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        svg.render(&painter);
        // Ends painting before the pixels are read and the image is saved.
        painter.end();
        QCOMPARE(QColor(image.pixel(92, 108)), QColor(u"#2e9d57"_s));  // inside the check mark's disc
        QCOMPARE(QColor(image.pixel(60, 104)), QColor(Qt::white));     // the top sheet
        QCOMPARE(qAlpha(image.pixel(2, 2)), 0);                        // a transparent corner
        // Keeps the rendered icon in the build folder's screenshots folder; mkpath also succeeds
        // when the folder already exists.
        QDir().mkpath(QStringLiteral(VELLOQ_BINARY_DIR) + u"/screenshots"_s);
        QVERIFY(image.save(QStringLiteral(VELLOQ_BINARY_DIR) + u"/screenshots/velloq_icon.png"_s));
    }

    // Each row names a page and the phrases its formatted text must contain. They are compared
    // after formatting marks are removed and whitespace is collapsed, so each phrase is written
    // with single spaces.
    void manPages_data() {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("velloq") << u"velloq"_s
                                << QStringList{u"velloq - exam item bank for Thai schools"_s,
                                               u"--data-dir DIR"_s,
                                               u"--demo"_s,
                                               u"--version"_s,
                                               u"--help"_s,
                                               u"EXIT STATUS"_s};
        QTest::newRow("velloq-content") << u"velloq-content"_s
                                        << QStringList{u"velloq-content - decipher, encipher"_s,
                                                       u"decipher IN OUT"_s,
                                                       u"encipher IN OUT"_s,
                                                       u"text FILE"_s,
                                                       u"canonical IN OUT"_s,
                                                       u"--key KEY"_s,
                                                       u"--data-dir DIR"_s};
        QTest::newRow("velloq-admin") << u"velloq-admin"_s
                                      << QStringList{u"velloq-admin - administer a Velloq bank"_s,
                                                     u"import-legacy"_s, u"--mdb FILE"_s, u"--replace"_s,
                                                     u"EXIT STATUS"_s};
    }

    // Each man page formats without a warning and names the version, the commands and the options.
    void manPages() {
        QFETCH(QString, page);
        QFETCH(QStringList, expected);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // A fixed width of 100 columns makes the line breaks the same on every machine.
        env.insert(u"MANWIDTH"_s, u"100"_s);
        // Makes man keep its bold and underline marks even though the output goes to a pipe; the
        // marks are stripped after the run.
        env.insert(u"MAN_KEEP_FORMATTING"_s, QString());
        // A fixed UTF-8 locale lets man format the page's non-ASCII text the same way whatever the
        // machine's language is.
        env.insert(u"LC_ALL"_s, u"C.UTF-8"_s);
        // --warnings reports formatting problems on standard error, -P cat prints the page without
        // a pager, and -l reads the given file instead of looking the page up by name.
        const Run man = run(
            u"man"_s, {u"--warnings"_s, u"-P"_s, u"cat"_s, u"-l"_s, installed(u"share/man/man1/%1.1.gz"_s.arg(page))},
            QString(), env);
        QCOMPARE(man.exitCode, 0);
        // Any warning fails the page, not only a failing exit status.
        QVERIFY2(man.err.isEmpty(), qPrintable(man.err));
        // man marks bold and underline with backspaces when it writes to a pipe.
        QString text = man.out;
        // Each mark is a character, a backspace, then the character shown; removing every
        // character that comes before a backspace leaves plain text, e.g. "D\bD" becomes "D" and
        // "_\bx" becomes "x".
        text.remove(QRegularExpression(u".\b"_s));
        // simplified() trims the text and turns every run of whitespace, newlines included, into
        // one space, so a phrase that was broken across lines or widened by justification still
        // matches.
        text = text.simplified();  // justified lines spread their blanks
        QVERIFY2(text.contains(u"Velloq %1"_s.arg(QStringLiteral(VELLOQ_VERSION))), qPrintable(text));
        for (const QString& e : expected) QVERIFY2(text.contains(e), qPrintable(e + u" not in:\n"_s + text));
    }

    // The manual's pages are there with every screenshot they show.
    void manualScreenshots() {
        const QString manual = installed(u"share/velloq/manual"_s);
        int shown = 0;
        // Without the Subdirectories flag the iterator looks only at the .html files directly in
        // the manual folder.
        QDirIterator it(manual, {u"*.html"_s}, QDir::Files);
        while (it.hasNext()) {
            const QString html = readText(it.next());
            // Counts only img tags whose src is exactly "screenshots/" followed by lowercase
            // letters, digits or underscores and ".png"; an image written any other way is neither
            // checked nor counted.
            for (const QRegularExpressionMatch& m :
                 QRegularExpression(u"<img src=\"(screenshots/[a-z0-9_]+\\.png)\""_s).globalMatch(html)) {
                // The captured path is relative to the manual folder.
                const QFileInfo shot(manual + u'/' + m.captured(1));
                QVERIFY2(shot.isFile() && shot.size() > 0, qPrintable(m.captured(1) + u" is not in the package"_s));
                ++shown;
            }
        }
        // Each matching tag counts, so a screenshot shown on two pages counts twice; the lower
        // bound makes a manual in which no tag matches fail instead of passing with nothing
        // checked.
        QVERIFY(shown >= 15);
    }

    // The installed programs start from the unpacked root without a display.
    void installedProgramsStart() {
        // Removing DISPLAY and QT_QPA_PLATFORM runs the programs as from a console; these options
        // must print their text and exit without a display.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(u"DISPLAY"_s);
        env.remove(u"QT_QPA_PLATFORM"_s);
        // Runs the program from the unpacked root, not from the build tree.
        const Run version = run(installed(u"bin/velloq"_s), {u"--version"_s}, QString(), env);
        QCOMPARE(version.exitCode, 0);
        // The version is escaped because its dots would otherwise match any character. The whole
        // output must be the name, the version, a year-month-day date in brackets, and exactly one
        // newline.
        QVERIFY2(QRegularExpression(u"^Velloq %1 \\(\\d{4}-\\d{2}-\\d{2}\\)\n$"_s.arg(
                                        QRegularExpression::escape(QStringLiteral(VELLOQ_VERSION))))
                     .match(version.out)
                     .hasMatch(),
                 qPrintable(version.out + version.err));
        const Run content = run(installed(u"bin/velloq-content"_s), {u"--help"_s}, QString(), env);
        QCOMPARE(content.exitCode, 0);
        // The help text begins with its Thai usage line, so startsWith checks both that the help
        // went to standard output and which program answered.
        QVERIFY(content.out.startsWith(u"วิธีใช้: velloq-content"_s));
        const Run admin = run(installed(u"bin/velloq-admin"_s), {u"--help"_s}, QString(), env);
        QCOMPARE(admin.exitCode, 0);
        QVERIFY2(admin.out.startsWith(u"วิธีใช้: velloq-admin"_s), qPrintable(admin.out + admin.err));
    }
};

QTEST_MAIN(TestPackage)
#include "tst_package.moc"
