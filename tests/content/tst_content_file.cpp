/*
 * Tests writing and reading enciphered content files. writeContentFile enciphers RTF bytes with
 * itemCipher and stores them at a path built by ContentPaths, and readContentFile reverses this.
 * Each test works in its own QTemporaryDir, so a directory listing at the end shows exactly what a
 * write left behind. The tests check that stored bytes equal the cipher of the input, with the
 * same length and no header. Replacing and failed writes must leave a single file holding either
 * the new or the old bytes, and every failure message must name the item, the path and a reason.
 * startsLikeRtf, which guards writes against non-RTF input, gets its own table.
 */
#include <sys/resource.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

#include "content/content_file.h"
#include "content/content_paths.h"
#include "content/item_cipher.h"
#include "test_files.h"

using namespace Qt::StringLiterals;

namespace velloq {

namespace {

using test::fileBytes;
using test::writeRaw;

// Key for every write and read unless a row needs a mismatch; the "other key" row writes with a
// different key, so reading with this one must fail.
const QString kKey = u"Lanterns"_s;

// Returns a small RTF document padded with `extra` 'x' bytes, so sampleRtf(2000) is exactly 2000
// bytes longer than sampleRtf() and tests can vary the size freely.
QByteArray sampleRtf(int extra = 0) {
    QByteArray rtf(
        "{\\rtf1\\ansi\\ansicpg874\\deff0{\\fonttbl{\\f0\\fnil\\fcharset222 Angsana New;}}\r\n"
        "\\viewkind4\\uc1\\pard\\lang1054\\f0\\fs28 \\'a1\\'d2\\'c3\\'ba\\'c7\\'a1 x\\super 2\\nosupersub\\par\r\n}");
    // Inserting at size() - 1 puts the padding before the final '}', so the document still opens
    // and closes like RTF.
    rtf.insert(rtf.size() - 1, QByteArray(extra, 'x'));
    return rtf;
}

}  // namespace

class TestContentFile : public QObject {
    Q_OBJECT

  private slots:
    // The rows grow the sample by 0, 2000 and 200000 bytes, so the exact-length rule is checked at
    // three sizes.
    void roundTripKeepsTheExactLength_data() {
        QTest::addColumn<int>("extra");
        QTest::newRow("small") << 0;
        QTest::newRow("2 KB") << 2000;
        QTest::newRow("200 KB") << 200000;
    }
    void roundTripKeepsTheExactLength() {
        QFETCH(int, extra);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // Third choice of item "007" in subject 12; the final listing expects this path to be the
        // single file m120073.rtf.
        const QString path = ContentPaths(dir.path()).choice(12, u"007"_s, 3);
        const QByteArray rtf = sampleRtf(extra);

        const Status written = writeContentFile(path, rtf, kKey);
        QVERIFY2(written.isOk(), qPrintable(written.message()));

        // The stored file must have the input's length and equal itemCipher applied to a copy of
        // the input, so nothing is added before or after the content.
        const QByteArray onDisk = fileBytes(path);
        QCOMPARE(onDisk.size(), rtf.size());
        QByteArray expected = rtf;
        // itemCipher works in place on `expected` and reports success as a bool.
        QVERIFY(itemCipher(expected, kKey));
        QCOMPARE(onDisk, expected);  // enciphered byte for byte, no header
        // The plain RTF marker must not survive enciphering.
        QVERIFY(!onDisk.contains("\\rtf"));

        const Result<QByteArray> read = readContentFile(path, kKey);
        QVERIFY2(read.isOk(), qPrintable(read.message()));
        QCOMPARE(read.value(), rtf);
        // Only the final name may be left in the folder, so a successful write leaves no temporary
        // file behind.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{u"m120073.rtf"_s});
    }

    // Writing a sample 5000 bytes larger and then the plain sample checks that the second write
    // replaces the file instead of overwriting it in place. The size must fall back to
    // sampleRtf().size().
    void replacingAFileLeavesOnlyTheNewContent() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = ContentPaths(dir.path()).stem(1, u"001"_s);
        QVERIFY(writeContentFile(path, sampleRtf(5000), kKey).isOk());
        QVERIFY(writeContentFile(path, sampleRtf(), kKey).isOk());
        QCOMPARE(QFileInfo(path).size(), sampleRtf().size());
        QCOMPARE(readContentFile(path, kKey).value(), sampleRtf());
        // Hidden is included so that a leftover dot-named temporary file would also show up.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"n1001.rtf"_s});
    }

    // Each row prepares the file named `name`; reading it must fail with a message that names the item and the
    // file and says why.
    void unreadableFilesGiveAMessage_data() {
        // name is the file to prepare, setup how to spoil it, item the item description the
        // message must name, and reason the expected cause. A plain unenciphered RTF file and the
        // garbage file get the same reason text as a wrong key.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << u"m120073.rtf"_s << u"none"_s << u"ตัวเลือกที่ 3 ของข้อ 007 วิชาที่ 12"_s << u"ไม่พบแฟ้ม"_s;
        QTest::newRow("empty") << u"n12007.rtf"_s << u"empty"_s << u"โจทย์ข้อ 007 วิชาที่ 12"_s << u"ว่างเปล่า"_s;
        QTest::newRow("other key") << u"m2191201.rtf"_s << u"other key"_s << u"ตัวเลือกที่ 1 ของข้อ 120 วิชาที่ 219"_s
                                   << u"รหัสอื่น"_s;
        QTest::newRow("not enciphered") << u"m10015.rtf"_s << u"plain"_s << u"ตัวเลือกที่ 5 ของข้อ 001 วิชาที่ 1"_s
                                        << u"รหัสอื่น"_s;
        QTest::newRow("a folder") << u"n1001.rtf"_s << u"folder"_s << u"โจทย์ข้อ 001 วิชาที่ 1"_s << u"โฟลเดอร์"_s;
        QTest::newRow("a named pipe") << u"m10012.rtf"_s << u"fifo"_s << u"ตัวเลือกที่ 2 ของข้อ 001 วิชาที่ 1"_s
                                      << u"ไม่ใช่แฟ้มข้อมูลธรรมดา"_s;
        // A name that does not follow the content pattern yields the general item phrase instead
        // of one built from subject, item and choice.
        QTest::newRow("other name") << u"picture.rtf"_s << u"garbage"_s << u"เนื้อหาข้อสอบ"_s << u"รหัสอื่น"_s;
    }
    // Each setup branch spoils the file at `path` in its own way. "none" matches no branch and
    // leaves the file missing. The failure message must contain all three expected parts.
    void unreadableFilesGiveAMessage() {
        QFETCH(QString, name);
        QFETCH(QString, setup);
        QFETCH(QString, item);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(name);
        if (setup == u"empty"_s) {
            QVERIFY(writeRaw(path, {}));
        } else if (setup == u"other key"_s) {
            QVERIFY(writeContentFile(path, sampleRtf(), u"Candles"_s).isOk());
        } else if (setup == u"plain"_s) {
            QVERIFY(writeRaw(path, sampleRtf()));
        } else if (setup == u"folder"_s) {
            // The directory takes the file's own name, so the path exists but is a folder.
            QVERIFY(QDir(dir.path()).mkdir(name));
        } else if (setup == u"fifo"_s) {
            // Opening a pipe without a writer for reading would wait forever.
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else if (setup == u"garbage"_s) {
            // 300 copies of a single byte value under a name that is not a content name.
            QVERIFY(writeRaw(path, QByteArray(300, '\x7f')));
        }
        const Result<QByteArray> read = readContentFile(path, kKey);
        QVERIFY(!read.isOk());
        QVERIFY2(read.message().contains(item), qPrintable(read.message()));
        QVERIFY2(read.message().contains(path), qPrintable(read.message()));
        QVERIFY2(read.message().contains(reason), qPrintable(read.message()));
    }

    // Non-RTF input is refused before anything reaches the disk. The message names the item
    // decoded from the file name, m10011 being choice 1 of item 001 in subject 1, and no file is
    // created.
    void refusesToWriteWhatIsNotRtf() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(u"m10011.rtf"_s);
        const Status written = writeContentFile(path, QByteArray("just text"), kKey);
        QVERIFY(!written.isOk());
        QVERIFY(written.message().contains(u"ตัวเลือกที่ 1 ของข้อ 001 วิชาที่ 1"_s));
        QVERIFY(!QFileInfo::exists(path));
    }

    // A write that fails part way leaves the old file as it was, and no stray temporary file.
    void failedWriteKeepsTheOldFile_data() {
        QTest::addColumn<QString>("failure");
        QTest::newRow("file size limit reached while writing") << u"size limit"_s;
        QTest::newRow("read-only folder") << u"read-only"_s;
    }
    // Writes a good file first, then makes a second write fail in one of two ways. Afterwards the
    // old bytes, the old plain content and the lone file name must all remain.
    void failedWriteKeepsTheOldFile() {
        QFETCH(QString, failure);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString folder = dir.filePath(u"emathpic"_s);
        QVERIFY(QDir().mkpath(folder));
        const QString path = ContentPaths(folder).choice(12, u"007"_s, 2);
        QVERIFY(writeContentFile(path, sampleRtf(), kKey).isOk());
        const QByteArray before = fileBytes(path);

        Status written;
        if (failure == u"size limit"_s) {
            // The new content is larger than the process may write: the write stops part way.
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit old{};
            QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
            rlimit small = old;
            // A 4096-byte limit: sampleRtf(100000) cannot fit, while the small file already
            // written lies well under it.
            small.rlim_cur = 4096;
            QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
            written = writeContentFile(path, sampleRtf(100000), kKey);
            // The old limit is restored right after the write so that the checks that follow are
            // not limited.
            QCOMPARE(setrlimit(RLIMIT_FSIZE, &old), 0);
        } else {
            // Read and execute only: existing files can still be read, but no new file can be
            // created in the folder.
            QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
            QFile probe(folder + u"/probe"_s);
            // The probe detects a user who ignores folder permissions. In that case write
            // permission is restored before skipping, so QTemporaryDir can still remove the
            // folder.
            const bool folderStillWritable = probe.open(QIODevice::WriteOnly);
            if (folderStillWritable) {
                probe.close();
                probe.remove();
                QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
                QSKIP("this user can write into read-only folders (superuser)");
            }
            written = writeContentFile(path, sampleRtf(100), kKey);
            // Restores write permission so the folder can be listed and later removed.
            QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        }
        QVERIFY(!written.isOk());
        // The expected text puts the description of choice 2 of item 007, subject 12 inside the
        // could-not-save wording.
        QVERIFY2(written.message().contains(u"บันทึกตัวเลือกที่ 2 ของข้อ 007 วิชาที่ 12ไม่ได้"_s), qPrintable(written.message()));
        QCOMPARE(fileBytes(path), before);
        QCOMPARE(readContentFile(path, kKey).value(), sampleRtf());
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{u"m120072.rtf"_s});
    }

    // A write into a subfolder that does not exist must fail with a message naming the stem item
    // and the path, and must create nothing.
    void missingFolderGivesAMessage() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(u"gone/n12007.rtf"_s);
        const Status written = writeContentFile(path, sampleRtf(), kKey);
        QVERIFY(!written.isOk());
        QVERIFY(written.message().contains(u"โจทย์ข้อ 007 วิชาที่ 12"_s));
        QVERIFY(written.message().contains(path));
        QVERIFY(!QFileInfo::exists(path));
    }

    // Leading blank lines before "{\rtf" are accepted. Empty input, a truncated "{\rt", plain text
    // and a group other than \rtf are refused.
    void startsLikeRtf_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("rtf");
        QTest::newRow("rtf") << QByteArray("{\\rtf1\\ansi}") << true;
        QTest::newRow("leading blank lines") << QByteArray("\r\n {\\rtf1}") << true;
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("prefix only") << QByteArray("{\\rt") << false;
        QTest::newRow("text") << QByteArray("hello") << false;
        QTest::newRow("other group") << QByteArray("{\\pict}") << false;
    }
    void startsLikeRtf() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, rtf);
        QCOMPARE(velloq::startsLikeRtf(bytes), rtf);
    }
};

}  // namespace velloq

QTEST_GUILESS_MAIN(velloq::TestContentFile)
#include "tst_content_file.moc"
