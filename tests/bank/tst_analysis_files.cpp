// The three item-analysis files, byte for byte: code page 874, CR LF lines, CR CR LF after each exam's answers;
// appended and replaced whole, and every file that cannot be written named.
#include <QtTest>

#include <QFile>
#include <QTemporaryDir>

#include "bank/analysis_files.h"

using namespace velloq;

namespace {

AnalysisExam threeItems() {
    AnalysisExam e;
    e.answerKey = {QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("0")};
    e.givenAnswers = {QStringLiteral("2"), QStringLiteral(" "), QStringLiteral("1")};
    e.itemNumbers = {QStringLiteral("7"), QStringLiteral("12"), QStringLiteral("3")};
    for (int i = 0; i < 3; ++i) {
        QStringList s;
        for (int k = 0; k < 10; ++k) s << QStringLiteral("0.%1%2").arg(i).arg(k);
        e.statistics << s;
    }
    return e;
}

QByteArray contentOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

}  // namespace

class TestAnalysisFiles : public QObject {
    Q_OBJECT

private slots:
    void linesByteForByte() {
        const AnalysisExam e = threeItems();
        QCOMPARE(answerKeyLine(e), QByteArray("241\r\r\n"));
        QCOMPARE(givenAnswersLine(e), QByteArray("2 1\r\r\n"));
        QCOMPARE(statisticsText(e),
                 QByteArray("7:0.00:0.01:0.02:0.03:0.04:0.05:0.06:0.07:0.08:0.08:0.09\r\n"
                            "12:0.10:0.11:0.12:0.13:0.14:0.15:0.16:0.17:0.18:0.18:0.19\r\n"
                            "3:0.20:0.21:0.22:0.23:0.24:0.25:0.26:0.27:0.28:0.28:0.29\r\n"
                            "\r\r\n"));
        // A position without a correct choice shown gets "0"; missing statistics stay empty fields.
        AnalysisExam odd;
        odd.answerKey = {QString(), QStringLiteral("4")};
        odd.givenAnswers = {QString(), QStringLiteral("ก")};
        odd.itemNumbers = {QStringLiteral("1")};
        QCOMPARE(answerKeyLine(odd), QByteArray("05\r\r\n"));
        QCOMPARE(givenAnswersLine(odd), QByteArray(" \xa1\r\r\n"));
        QCOMPARE(statisticsText(odd), QByteArray("1:::::::::::\r\n\r\r\n"));
    }

    // Two exams: two lines in each answer file, only the second exam in the statistics file.
    void appendsAndReplaces() {
        QTemporaryDir dir;
        const AnalysisPaths paths{dir.filePath(QStringLiteral("key.txt")), dir.filePath(QStringLiteral("resp.txt")),
                                  dir.filePath(QStringLiteral("stat.txt"))};
        AnalysisExam first = threeItems();
        QVERIFY(writeAnalysisFiles(paths, first));
        AnalysisExam second;
        second.answerKey = {QStringLiteral("4")};
        second.givenAnswers = {QStringLiteral("5")};
        second.itemNumbers = {QStringLiteral("9")};
        second.statistics = {QStringList(10, QStringLiteral("1"))};
        QVERIFY(writeAnalysisFiles(paths, second));
        QCOMPARE(contentOf(*paths.keyFile), QByteArray("241\r\r\n5\r\r\n"));
        QCOMPARE(contentOf(*paths.responseFile), QByteArray("2 1\r\r\n5\r\r\n"));
        QCOMPARE(contentOf(*paths.statisticsFile), QByteArray("9:1:1:1:1:1:1:1:1:1:1:1\r\n\r\r\n"));
    }

    void filesNotKeptAreNotWritten() {
        QTemporaryDir dir;
        QVERIFY(writeAnalysisFiles(AnalysisPaths{}, threeItems()));
        QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    }

    // A blank path and one in a folder that does not exist are named; the file that can be written still is.
    void unwritablePathsAreNamed() {
        QTemporaryDir dir;
        const QString missing = dir.filePath(QStringLiteral("no-such-folder/resp.txt"));
        const AnalysisPaths paths{QStringLiteral(" "), missing, dir.filePath(QStringLiteral("stat.txt"))};
        const Status s = writeAnalysisFiles(paths, threeItems());
        QVERIFY(!s);
        QVERIFY(s.message().contains(QStringLiteral("แฟ้มเฉลย")));
        QVERIFY(s.message().contains(missing));
        QVERIFY(!s.message().contains(QStringLiteral("stat.txt")));
        QVERIFY(contentOf(*paths.statisticsFile).startsWith("7:"));
    }
};

QTEST_APPLESS_MAIN(TestAnalysisFiles)
#include "tst_analysis_files.moc"
