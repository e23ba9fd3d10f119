/*
 * Tests how content file names and paths are built from a kind, subject, item and choice, how
 * isContentFileName recognises those names, and how ContentPaths::resolve maps a stored path onto
 * a file. Names are checked both through the free contentFileName and through each ContentPaths
 * accessor on the same table row. resolve is checked against a real temporary layout, because
 * whether the stored folder exists changes the result. Content files always move to the configured
 * content folder. Other files stay where they are only if their folder exists.
 */
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include "content/content_paths.h"

using namespace Qt::StringLiterals;

namespace velloq {

class TestContentPaths : public QObject {
    Q_OBJECT

  private slots:
    // Each kind has its own pattern. A stem is "n" + subject + item, a choice is "m" + subject +
    // item + choice, and a passage is "mass" + subject + item, all ending in ".rtf". For example
    // subject 219, item "120", choice 1 gives m2191201.rtf.
    void fileNames_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("subject");
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("choice");
        QTest::addColumn<QString>("name");
        // Kinds pass through the table as int and are cast back to ContentKind in fileNames.
        const int stem = static_cast<int>(ContentKind::Stem);
        const int choice = static_cast<int>(ContentKind::Choice);
        const int passage = static_cast<int>(ContentKind::Passage);
        QTest::newRow("subject 1 item 001 choice 5") << choice << 1 << u"001"_s << 5 << u"m10015.rtf"_s;
        QTest::newRow("subject 219 item 120 choice 1") << choice << 219 << u"120"_s << 1 << u"m2191201.rtf"_s;
        QTest::newRow("subject 12 item 007 stem") << stem << 12 << u"007"_s << 0 << u"n12007.rtf"_s;
        // addRow formats the tag, giving one row for each of choices 1 to 5 of the same item.
        for (int k = 1; k <= 5; ++k) {
            QTest::addRow("subject 12 item 007 choice %d", k)
                << choice << 12 << u"007"_s << k << u"m12007%1.rtf"_s.arg(k);
        }
        QTest::newRow("subject 12 item 007 passage") << passage << 12 << u"007"_s << 0 << u"mass12007.rtf"_s;
        QTest::newRow("subject 5 item 012 passage") << passage << 5 << u"012"_s << 0 << u"mass5012.rtf"_s;
        // The item string is used exactly as typed, so "45" is not padded to three digits.
        QTest::newRow("item number as typed") << stem << 3 << u"45"_s << 0 << u"n345.rtf"_s;
    }
    // Stem and passage rows carry choice 0, since only the choice accessor takes a choice number.
    void fileNames() {
        QFETCH(int, kind);
        QFETCH(int, subject);
        QFETCH(QString, item);
        QFETCH(int, choice);
        QFETCH(QString, name);
        QCOMPARE(contentFileName(static_cast<ContentKind>(kind), subject, item, choice), name);

        // This folder is never created, so these checks build names without needing anything on
        // disk.
        const ContentPaths paths(u"/data/velloq/emathpic"_s);
        const QString expected = u"/data/velloq/emathpic/"_s + name;
        // The general path() and the accessor for the row's kind must both give the folder joined
        // with the expected name.
        QCOMPARE(paths.path(static_cast<ContentKind>(kind), subject, item, choice), expected);
        switch (static_cast<ContentKind>(kind)) {
            case ContentKind::Stem:
                QCOMPARE(paths.stem(subject, item), expected);
                break;
            case ContentKind::Choice:
                QCOMPARE(paths.choice(subject, item, choice), expected);
                break;
            case ContentKind::Passage:
                QCOMPARE(paths.passage(subject, item), expected);
                break;
        }
    }

    // Stored paths are given relative to two real folders: %HERE% (an existing folder outside the content
    // folder) and %CONTENT% (the configured content folder). The expected file is written the same way.
    void resolve_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("expected");
        // An empty stored path resolves to an empty string.
        QTest::newRow("empty") << QString() << QString();
        // A content file is always the one in the configured content folder, even when the folder the stored path
        // names exists (the original bank's folder, seen from a copied bank).
        QTest::newRow("content file, its stored folder exists") << u"%HERE%/m120071.rtf"_s << u"%CONTENT%/m120071.rtf"_s;
        // An upper-case "N" still counts as a content name, and resolve keeps its case.
        QTest::newRow("stem, its stored folder exists") << u"%HERE%/N12007.rtf"_s << u"%CONTENT%/N12007.rtf"_s;
        QTest::newRow("passage, its stored folder exists") << u"%HERE%/mass12007.rtf"_s << u"%CONTENT%/mass12007.rtf"_s;
        // Outside files (pictures, passages taken from elsewhere) are used where they are.
        QTest::newRow("outside file, folder exists") << u"%HERE%/story.rtf"_s << u"%HERE%/story.rtf"_s;
        // A .png is not a content file even though its name starts with "m" and digits, so it
        // stays in its existing folder.
        QTest::newRow("outside picture, folder exists") << u"%HERE%/m12.png"_s << u"%HERE%/m12.png"_s;
        // When an outside file's folder is missing, only the file name is kept and it is taken
        // from the content folder.
        QTest::newRow("outside file, folder missing") << u"/nowhere/pics/tree.png"_s << u"%CONTENT%/tree.png"_s;
        QTest::newRow("in the content folder") << u"%CONTENT%/n12007.rtf"_s << u"%CONTENT%/n12007.rtf"_s;
        QTest::newRow("folder missing here") << u"/nowhere/velloq/emathpic/m120071.rtf"_s << u"%CONTENT%/m120071.rtf"_s;
        // Drive-letter paths with either separator and network share paths are reduced to their
        // last component inside the content folder.
        QTest::newRow("windows path") << u"C:\\Program Files\\Velloq\\emathpic\\m120071.rtf"_s
                                      << u"%CONTENT%/m120071.rtf"_s;
        QTest::newRow("windows path, forward slashes")
            << u"C:/Program Files/Velloq/emathpic/n12007.rtf"_s << u"%CONTENT%/n12007.rtf"_s;
        QTest::newRow("network share") << u"\\\\lab-server\\velloq\\emathpic\\mass12007.rtf"_s
                                       << u"%CONTENT%/mass12007.rtf"_s;
        QTest::newRow("bare file name") << u"m10015.rtf"_s << u"%CONTENT%/m10015.rtf"_s;
        // The stored "folder" is a regular file, so the path cannot exist and the name falls back
        // into the content folder.
        QTest::newRow("a file where the folder should be")
            << u"%HERE%/plain.txt/m10015.rtf"_s << u"%CONTENT%/m10015.rtf"_s;
    }
    // Matching ignores case, needs digits after the letter prefix and an .rtf extension. Dot-named
    // temporary files of a change are not content names.
    void contentFileNames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("content");
        QTest::newRow("stem") << u"n12007.rtf"_s << true;
        QTest::newRow("choice") << u"m120075.rtf"_s << true;
        QTest::newRow("passage") << u"mass12007.rtf"_s << true;
        QTest::newRow("upper case") << u"M10015.RTF"_s << true;
        QTest::newRow("number as typed") << u"n345.rtf"_s << true;
        QTest::newRow("no digits") << u"n.rtf"_s << false;
        QTest::newRow("other letter") << u"story12.rtf"_s << false;
        QTest::newRow("picture") << u"m12007.png"_s << false;
        QTest::newRow("temporary of a change") << u".velloq-x.1.tmp"_s << false;
    }
    void contentFileNames() {
        QFETCH(QString, name);
        QFETCH(bool, content);
        QCOMPARE(isContentFileName(name), content);
    }

    // Builds a real tree in which "elsewhere" is an existing folder outside the content folder
    // holding one plain file, and the content folder exists too.
    void resolve() {
        QFETCH(QString, stored);
        QFETCH(QString, expected);
        QTemporaryDir top;
        QVERIFY(top.isValid());
        const QString here = top.filePath(u"elsewhere"_s);
        const QString content = top.filePath(u"velloq/emathpic"_s);
        QVERIFY(QDir().mkpath(here));
        QVERIFY(QDir().mkpath(content));
        QFile plain(here + u"/plain.txt"_s);
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        // The lambda takes its text by value, so replace works on a copy and both table columns
        // expand the same way.
        auto expand = [&](QString text) { return text.replace(u"%HERE%"_s, here).replace(u"%CONTENT%"_s, content); };
        const ContentPaths paths(content);
        QCOMPARE(paths.resolve(expand(stored)), expand(expected));
    }
};

}  // namespace velloq

QTEST_GUILESS_MAIN(velloq::TestContentPaths)
#include "tst_content_paths.moc"
