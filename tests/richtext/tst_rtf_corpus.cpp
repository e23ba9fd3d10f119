// Every RTF file of the outside corpus (files written by many programs, some deliberately damaged) is read
// without a crash or a hang, shows its text, and what the writer makes of it is a fixed point. The corpus folder
// comes from the environment (VELLOQ_RTF_CORPUS) or the build; without it the test is skipped.

#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

#include "richtext/rtf.h"

using namespace Qt::StringLiterals;
using namespace velloq;

namespace {

QString corpusFolder() {
    const QString fromEnvironment = qEnvironmentVariable("VELLOQ_RTF_CORPUS");
    if (!fromEnvironment.isEmpty()) return fromEnvironment;
#ifdef VELLOQ_RTF_CORPUS
    return QStringLiteral(VELLOQ_RTF_CORPUS);
#else
    return QString();
#endif
}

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
    void initTestCase();
    void readsEveryFile_data();
    void readsEveryFile();
};

void TestRtfCorpus::initTestCase() {
    const QString folder = corpusFolder();
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) QSKIP("the RTF corpus folder is not here");
}

void TestRtfCorpus::readsEveryFile_data() {
    QTest::addColumn<QString>("path");
    const QString folder = corpusFolder();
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
