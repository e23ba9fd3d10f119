/*
 * Tests the content command-line tool in two ways: in-process through runContentTool with QBuffer
 * streams, and as the built program started through QProcess. Argument errors must return
 * kToolUsage with usage text on the error stream and nothing on standard output. File problems
 * must return kToolFailed with a message naming the file, write nothing to standard output and
 * leave no output file. The remaining tests check encipher and decipher against itemCipher, with
 * the key taken from settings or --key. They also cover text extraction from plain and enciphered
 * files, canonical rewriting as a fixed point, files larger than a box can show, and a sweep over
 * an optional corpus of real RTF files.
 */
#include <sys/stat.h>

#include <QBuffer>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

#include "content/content_box.h"
#include "content/content_file.h"
#include "content/content_tool.h"
#include "content/item_cipher.h"
#include "platform/settings.h"
#include "richtext/rtf.h"
#include "rtf_fixtures.h"
#include "test_files.h"

using namespace Qt::StringLiterals;

namespace velloq {

namespace {

using test::fileBytes;
using test::writeRaw;

// "การบวก 1 + 2" in Thai code page 874 escapes, as the Windows rich-text control writes it.
const QByteArray kThaiRtf(
    "{\\rtf1\\ansi\\ansicpg874\\deff0{\\fonttbl{\\f0\\fnil\\fcharset222 Angsana New;}}\r\n"
    "\\viewkind4\\uc1\\pard\\lang1054\\f0\\fs28 \\'a1\\'d2\\'c3\\'ba\\'c7\\'a1 1 + 2\\par\r\n}\r\n");
// The plain text the tool must print for kThaiRtf.
const QString kThaiText = u"การบวก 1 + 2"_s;

// Outcome of one tool run. The defaults, exit code -1 and crashed, stay in place when the process
// fails to start or to finish.
struct Run {
    int exitCode = -1;
    bool crashed = true;
    QByteArray out;
    QString err;
};

// Runs the tool and waits up to 120 seconds. On a start failure or timeout it kills the process
// and returns the crashed defaults with an explanation in err. Otherwise it records the exit
// status, the exit code and both output streams.
Run runTool(const QStringList& arguments) {
    QProcess process;
    // The tool's path comes from the VELLOQ_CONTENT_TOOL macro at build time.
    process.start(QStringLiteral(VELLOQ_CONTENT_TOOL), arguments);
    Run run;
    if (!process.waitForStarted() || !process.waitForFinished(120000)) {
        process.kill();
        // Waiting again after kill lets the killed process end before QProcess is destroyed.
        process.waitForFinished();
        run.err = u"the tool did not start or did not finish"_s;
        return run;
    }
    // A crash is judged by exit status alone, so a non-zero exit code is not treated as a crash.
    run.crashed = process.exitStatus() != QProcess::NormalExit;
    run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

}  // namespace

class TestContentTool : public QObject {
    Q_OBJECT

  private slots:
    // The command line itself, in-process.
    void commandLineErrors_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::newRow("nothing") << QStringList{} << u"วิธีใช้"_s;
        QTest::newRow("unknown command") << QStringList{u"shred"_s, u"a"_s} << u"ไม่รู้จักคำสั่ง shred"_s;
        QTest::newRow("decipher without OUT") << QStringList{u"decipher"_s, u"a"_s} << u"ต้องการชื่อแฟ้ม 2 ชื่อ"_s;
        QTest::newRow("text with two files") << QStringList{u"text"_s, u"a"_s, u"b"_s} << u"ต้องการชื่อแฟ้ม 1 ชื่อ"_s;
        QTest::newRow("key without value")
            << QStringList{u"text"_s, u"a"_s, u"--key"_s} << u"ตัวเลือก --key ต้องมีค่าตามหลัง"_s;
        // The empty QString after --key counts as a value, so this row reaches the empty-key check
        // and not the missing-value one.
        QTest::newRow("empty key") << QStringList{u"--key"_s, QString(), u"text"_s, u"a"_s} << u"ต้องไม่ว่าง"_s;
        QTest::newRow("unknown option") << QStringList{u"--force"_s, u"text"_s, u"a"_s} << u"ไม่รู้จักตัวเลือก --force"_s;
    }
    // Every row must return kToolUsage and write nothing to out. err must contain both the row's
    // message and the phrase expected for an empty command line.
    void commandLineErrors() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        QBuffer out;
        QBuffer err;
        QVERIFY(out.open(QIODevice::WriteOnly));
        QVERIFY(err.open(QIODevice::WriteOnly));
        QCOMPARE(runContentTool(arguments, out, err), int(kToolUsage));
        const QString said = QString::fromUtf8(err.data());
        QVERIFY2(said.contains(message), qPrintable(said));
        QVERIFY(said.contains(u"วิธีใช้"_s));
        QVERIFY(out.data().isEmpty());
    }

    void helpGoesToStandardOutput() {
        // --help is not an error: it exits 0 and prints usage on standard output, here checked
        // through the decipher synopsis.
        const Run run = runTool({u"--help"_s});
        QVERIFY(!run.crashed);
        QCOMPARE(run.exitCode, 0);
        QVERIFY(QString::fromUtf8(run.out).contains(u"decipher IN OUT"_s));
    }

    // The real program on real files.
    void encipherThenDecipher_data() {
        // An empty setting leaves the key that loadSettings wrote as the default.
        QTest::addColumn<QString>("setting");  // the key written into the settings, empty for the default
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("expectedKey");
        QTest::newRow("default key from the settings")
            << QString() << QStringList{u"--data-dir"_s, u"%DATA%"_s} << u"Lanterns"_s;
        QTest::newRow("key configured in the settings")
            << u"Candles"_s << QStringList{u"--data-dir"_s, u"%DATA%"_s} << u"Candles"_s;
        QTest::newRow("--key overrides the settings")
            << u"Candles"_s << QStringList{u"--data-dir"_s, u"%DATA%"_s, u"--key"_s, u"Wiki"_s} << u"Wiki"_s;
    }
    // Uses --data-dir so the tool reads the settings file prepared here. The expected ciphertext
    // is itemCipher of the plain bytes under expectedKey, so it shows which key the tool used: the
    // default, the configured key or the --key override.
    void encipherThenDecipher() {
        QFETCH(QString, setting);
        QFETCH(QStringList, options);
        QFETCH(QString, expectedKey);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString data = dir.filePath(u"data"_s);
        const LoadedSettings loaded = loadSettings(data);  // writes the default settings file
        QVERIFY(loaded.warning.isEmpty());
        if (!setting.isEmpty()) {
            // QSettings writes the new value out when it is destroyed at the end of this block,
            // before the tool starts.
            QSettings ini(loaded.settings.settingsFile, QSettings::IniFormat);
            ini.setValue(u"velloq/ContentKey"_s, setting);
        }
        // Replaces the %DATA% placeholder in the options with the real data folder.
        options.replaceInStrings(u"%DATA%"_s, data);

        const QString plain = dir.filePath(u"item.rtf"_s);
        const QString enciphered = dir.filePath(u"m120071.rtf"_s);
        const QString back = dir.filePath(u"back.rtf"_s);
        QVERIFY(writeRaw(plain, kThaiRtf));

        Run run = runTool(options + QStringList{u"encipher"_s, plain, enciphered});
        QVERIFY2(!run.crashed && run.exitCode == 0, qPrintable(run.err));
        QByteArray expected = kThaiRtf;
        QVERIFY(itemCipher(expected, expectedKey));
        QCOMPARE(fileBytes(enciphered), expected);

        run = runTool(options + QStringList{u"decipher"_s, enciphered, back});
        QVERIFY2(!run.crashed && run.exitCode == 0, qPrintable(run.err));
        // Deciphering must give back the original bytes exactly.
        QCOMPARE(fileBytes(back), kThaiRtf);
    }

    void textOfFiles_data() {
        QTest::addColumn<bool>("enciphered");
        QTest::newRow("plain RTF file") << false;
        QTest::newRow("enciphered content file") << true;
    }
    // The text command must accept both a plain RTF file and a content file enciphered with the
    // same key. Output is trimmed before comparing, so a trailing newline does not matter.
    void textOfFiles() {
        QFETCH(bool, enciphered);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(u"n12007.rtf"_s);
        if (enciphered) {
            QVERIFY(writeContentFile(path, kThaiRtf, u"Lanterns"_s).isOk());
        } else {
            QVERIFY(writeRaw(path, kThaiRtf));
        }
        const Run run = runTool({u"--key"_s, u"Lanterns"_s, u"text"_s, path});
        QVERIFY2(!run.crashed && run.exitCode == 0, qPrintable(run.err));
        QCOMPARE(QString::fromUtf8(run.out).trimmed(), kThaiText);
    }

    void unreadableInputGivesAMessage_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::newRow("text of a missing file")
            << QStringList{u"text"_s, u"%DIR%/missing.rtf"_s} << u"ไม่พบแฟ้ม %DIR%/missing.rtf"_s;
        QTest::newRow("decipher a missing file")
            << QStringList{u"decipher"_s, u"%DIR%/m10015.rtf"_s, u"%DIR%/o"_s} << u"ไม่พบแฟ้ม %DIR%/m10015.rtf"_s;
        QTest::newRow("encipher a missing file")
            << QStringList{u"encipher"_s, u"%DIR%/none.rtf"_s, u"%DIR%/o"_s} << u"ไม่พบแฟ้ม %DIR%/none.rtf"_s;
        QTest::newRow("decipher with the wrong key")
            << QStringList{u"decipher"_s, u"%DIR%/m120071.rtf"_s, u"%DIR%/o"_s} << u"เข้ารหัสด้วยรหัสอื่น"_s;
        QTest::newRow("encipher twice") << QStringList{u"encipher"_s, u"%DIR%/m120071.rtf"_s, u"%DIR%/o"_s}
                                        << u"อาจเป็นแฟ้มที่เข้ารหัสไว้แล้ว"_s;
        QTest::newRow("text of an empty file") << QStringList{u"text"_s, u"%DIR%/empty.rtf"_s} << u"ว่างเปล่า"_s;
        QTest::newRow("text of a file that is neither")
            << QStringList{u"text"_s, u"%DIR%/notes.txt"_s} << u"แฟ้ม %DIR%/notes.txt ไม่ใช่เอกสาร RTF"_s;
        QTest::newRow("text of a named pipe")
            << QStringList{u"text"_s, u"%DIR%/pipe.rtf"_s} << u"%DIR%/pipe.rtf ไม่ใช่แฟ้มข้อมูลธรรมดา"_s;
        QTest::newRow("encipher a named pipe")
            << QStringList{u"encipher"_s, u"%DIR%/pipe.rtf"_s, u"%DIR%/o"_s} << u"ไม่ใช่แฟ้มข้อมูลธรรมดา"_s;
        QTest::newRow("output folder missing")
            << QStringList{u"decipher"_s, u"%DIR%/m120071.rtf"_s, u"%DIR%/no/such/folder/o.rtf"_s}
            << u"เขียนแฟ้ม %DIR%/no/such/folder/o.rtf ไม่ได้"_s;
    }
    // Every row uses the same fixture: a content file enciphered under "Lanterns", an empty file,
    // a non-RTF text file and a named pipe. Only the wrong-key row, chosen by its data tag, passes
    // a different key. Placeholders are expanded in both the arguments and the expected message.
    void unreadableInputGivesAMessage() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(writeContentFile(dir.filePath(u"m120071.rtf"_s), kThaiRtf, u"Lanterns"_s).isOk());
        QVERIFY(writeRaw(dir.filePath(u"empty.rtf"_s), {}));
        QVERIFY(writeRaw(dir.filePath(u"notes.txt"_s), "foobar\n"));
        // The pipe lets rows check that special files are refused; nothing ever writes to it.
        QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath(u"pipe.rtf"_s)).constData(), 0600), 0);
        arguments.replaceInStrings(u"%DIR%"_s, dir.path());
        message.replace(u"%DIR%"_s, dir.path());
        const bool wrongKey = QTest::currentDataTag() == QByteArray("decipher with the wrong key");
        const Run run = runTool(QStringList{u"--key"_s, wrongKey ? u"Candles"_s : u"Lanterns"_s} + arguments);
        QVERIFY(!run.crashed);
        QCOMPARE(run.exitCode, int(kToolFailed));
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        QVERIFY(run.out.isEmpty());
        // Rows whose output file is "o" must fail before creating it.
        QVERIFY(!QFileInfo::exists(dir.filePath(u"o"_s)));
    }

    // A content file too large for a box to show is still converted by the tool.
    void convertsAFileTooLargeToShow() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString in = dir.filePath(u"mass12007.rtf"_s);
        const QString out = dir.filePath(u"plain.rtf"_s);
        QByteArray rtf = kThaiRtf;
        // Drops the closing three bytes so that the appended paragraphs land inside the top-level
        // group.
        rtf.chop(3);  // "}\r\n"
        const QByteArray paragraph = "\\pard\\'a1\\'d2\\'c3\\'ba\\'c7\\'a1 1 + 2\\par\r\n";
        while (rtf.size() <= kMaxShownContentSize) rtf += paragraph;
        rtf += "}\r\n";
        QVERIFY(writeContentFile(in, rtf, u"Lanterns"_s).isOk());
        QVERIFY(QFileInfo(in).size() > kMaxShownContentSize);

        Run run = runTool({u"--key"_s, u"Lanterns"_s, u"decipher"_s, in, out});
        QVERIFY2(!run.crashed && run.exitCode == 0, qPrintable(run.err));
        QCOMPARE(fileBytes(out), rtf);
        run = runTool({u"--key"_s, u"Lanterns"_s, u"text"_s, in});
        QVERIFY2(!run.crashed && run.exitCode == 0, qPrintable(run.err));
        // The first two lines come from the original paragraph and the first appended one, which
        // hold the same text.
        QVERIFY(run.out.startsWith((kThaiText + u'\n' + kThaiText + u'\n').toUtf8()));
        // One output line per "\par\r\n", which counts the original paragraph plus each appended
        // one.
        QCOMPARE(run.out.count('\n'), rtf.count("\\par\r\n"));
    }

    void canonicalKeepsTheForm_data() {
        QTest::addColumn<bool>("enciphered");
        QTest::newRow("plain RTF gives plain RTF") << false;
        QTest::newRow("content file gives content file") << true;
    }
    // canonical keeps the input's form: plain RTF gives plain RTF and a content file gives a
    // content file. Running canonical a second time on its own output must change nothing.
    void canonicalKeepsTheForm() {
        QFETCH(bool, enciphered);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString in = dir.filePath(u"m120071.rtf"_s);
        const QString out = dir.filePath(u"m120072.rtf"_s);
        const QString again = dir.filePath(u"m120073.rtf"_s);
        QVERIFY(enciphered ? writeContentFile(in, kThaiRtf, u"Lanterns"_s).isOk() : writeRaw(in, kThaiRtf));

        Run run = runTool({u"--key"_s, u"Lanterns"_s, u"canonical"_s, in, out});
        QVERIFY2(!run.crashed && run.exitCode == 0, qPrintable(run.err));
        run = runTool({u"--key"_s, u"Lanterns"_s, u"canonical"_s, out, again});
        QVERIFY2(!run.crashed && run.exitCode == 0, qPrintable(run.err));

        QByteArray canonical = fileBytes(out);
        // startsLikeRtf tells the forms apart: an enciphered result must not start like RTF.
        QCOMPARE(startsLikeRtf(canonical), !enciphered);
        if (enciphered) canonical = readContentFile(out, u"Lanterns"_s).value();
        QTextDocument expected;
        QVERIFY(rtf::read(kThaiRtf, &expected).ok);
        // The canonical content must equal rtf::write of the document read from kThaiRtf, so the
        // tool's output is checked against the library rather than against a stored byte string.
        QCOMPARE(canonical, rtf::write(expected));
        QCOMPARE(fileBytes(again), fileBytes(out));  // canonical RTF is a fixed point
        QCOMPARE(rtf::plainText(canonical).trimmed(), kThaiText);
    }

    // Every file of the collection of real-world RTF files: plain text, or a clean message; never a crash or hang.
    void textOfEveryCorpusFile() {
        // An empty result means no candidate folder was found; the skip message lists the places
        // that were searched.
        const QString corpus = test::rtfCorpusFolder();
        if (corpus.isEmpty()) {
            QSKIP(qPrintable(u"the collection of real-world RTF files is not on this machine (looked in %1)"_s.arg(
                test::rtfCorpusCandidates().join(u", "_s))));
        }
        int shown = 0;
        int refused = 0;
        // Walks subfolders recursively and takes only *.rtf files.
        QDirIterator files(corpus, {u"*.rtf"_s}, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            const Run run = runTool({u"--key"_s, u"Lanterns"_s, u"text"_s, path});
            QVERIFY2(!run.crashed, qPrintable(path + u": "_s + run.err));
            // Any non-zero exit must be kToolFailed, with the file's path in the message.
            if (run.exitCode == 0) {
                ++shown;
            } else {
                QCOMPARE(run.exitCode, int(kToolFailed));
                QVERIFY2(run.err.contains(path), qPrintable(path + u": "_s + run.err));
                ++refused;
            }
        }
        qInfo("%d files shown as text, %d refused with a message", shown, refused);
        // At least one file must have been tried, so an empty corpus folder cannot pass unnoticed.
        QVERIFY(shown + refused > 0);
    }
};

}  // namespace velloq

QTEST_MAIN(velloq::TestContentTool)
#include "tst_content_tool.moc"
