// Every RTF file of the outside corpus (files written by many programs, some deliberately damaged) is read
// without a crash or a hang, shows its text, and what the writer makes of it is a fixed point. The corpus lies
// beside the checkout (see rtfCorpusFolder()); without it the test is skipped and says where it looked.

#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

#include "richtext/rtf.h"
#include "rtf_fixtures.h"

using namespace Qt::StringLiterals;
using namespace velloq;

namespace {

bool hasPicture(const QTextDocument& document) {
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().isImageFormat()) return true;
        }
    }
    return false;
}

}  // namespace

class TestRtfCorpus : public QObject {
    Q_OBJECT

  private slots:
    void corpusFoundBesideTheCheckout();
    void readsEveryFile_data();
    void readsEveryFile();
};

// A fresh checkout with the shared folder beside it finds the corpus, also when the checkout or its parent is
// reached through a symbolic link (the corpus is then beside the path as given or beside the real folder).
void TestRtfCorpus::corpusFoundBesideTheCheckout() {
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const QString root = tmp.path();
    QDir(root).mkpath(u"ci/shared/rtf-corpus"_s);
    QDir(root).mkpath(u"ci/velloq"_s);
    QDir(root).mkpath(u"elsewhere/velloq"_s);
    const QString corpus = root + u"/ci/shared/rtf-corpus"_s;

    // A real checkout folder: the corpus beside it.
    QVERIFY(test::rtfCorpusBeside(root + u"/ci/velloq"_s).contains(corpus));
    // The checkout as a link beside the shared folder, pointing to a folder elsewhere.
    QVERIFY(QFile::link(root + u"/elsewhere/velloq"_s, root + u"/ci/linked"_s));
    QCOMPARE(test::rtfCorpusBeside(root + u"/ci/linked"_s).first(), corpus);
    // The real checkout reached through a link elsewhere: the corpus is beside the real folder.
    QVERIFY(QFile::link(root + u"/ci/velloq"_s, root + u"/elsewhere/link"_s));
    const QStringList throughLink = test::rtfCorpusBeside(root + u"/elsewhere/link"_s);
    QCOMPARE(throughLink.size(), 2);
    QCOMPARE(QFileInfo(throughLink.last()).canonicalFilePath(), QFileInfo(corpus).canonicalFilePath());
    QVERIFY(!QFileInfo(throughLink.first()).isDir());
}

void TestRtfCorpus::readsEveryFile_data() {
    QTest::addColumn<QString>("path");
    const QString folder = test::rtfCorpusFolder();
    if (folder.isEmpty()) {
        QSKIP(qPrintable(
            u"the RTF corpus folder is not here (looked in %1)"_s.arg(test::rtfCorpusCandidates().join(u", "_s))));
    }
    QDirIterator it(folder, {u"*.rtf"_s}, QDir::Files, QDirIterator::Subdirectories);
    QStringList paths;
    while (it.hasNext()) paths << it.next();
    paths.sort();
    for (const QString& path : paths) QTest::newRow(qPrintable(path.mid(folder.size() + 1))) << path;
}

void TestRtfCorpus::readsEveryFile() {
    QFETCH(QString, path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();

    QTextDocument document;
    const rtf::ReadReport report = rtf::read(bytes, &document);
    QCOMPARE(report.ok, rtf::looksLikeRtf(bytes));
    if (report.ok) {
        // An RTF document shows text, or at least a picture.
        const QString text = rtf::plainText(document);
        QVERIFY2(!text.trimmed().isEmpty() || hasPicture(document), qPrintable(report.problems.join(u'|')));
    }
    const QByteArray written = rtf::write(document);
    QTextDocument again;
    QVERIFY(rtf::read(written, &again).problems.isEmpty() || !report.problems.isEmpty());
    QCOMPARE(rtf::plainText(again), rtf::plainText(document));
    QCOMPARE(rtf::write(again), written);
}

QTEST_MAIN(TestRtfCorpus)
#include "tst_rtf_corpus.moc"
