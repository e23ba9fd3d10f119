// Printing to a PDF file through the real printer code: the save dialog's name (".pdf" added when missing), a
// page per newPage(), Thai text with its font embedded; a cancelled dialog prints nothing.
#include <QtTest>

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "platform/print_surface.h"
#include "platform/printing.h"
#include "scripted_dialogs.h"

using namespace velloq;

namespace {

// The output of a poppler tool on the file; a null string when the tool is not installed.
QString run(const QString& tool, const QStringList& args) {
    if (QStandardPaths::findExecutable(tool).isEmpty()) return QString();
    QProcess p;
    p.start(tool, args);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

void twoPages(PrintSurface& s) {
    s.setFont(QFont(QStringLiteral("Laksaman"), 16));
    s.setPosition(500, 500);
    s.printLine(QStringLiteral("รายงานผลสอบวิชา ค21101"));
    s.newPage();
    s.setPosition(500, 500);
    s.printLine(QStringLiteral("หน้า 2"));
}

}  // namespace

class TestPrinting : public QObject {
    Q_OBJECT

private slots:
    void pdfHasItsPagesAndFonts() {
        QTemporaryDir dir;
        test::ScriptedDialogs dialogs;
        QtPrinting printing(dialogs);
        const QString path = dir.filePath(QStringLiteral("report"));
        dialogs.answerSaveFile(path);
        auto printed = printing.print(nullptr, QStringLiteral("ผลสอบ"), PrintOutput::Pdf, twoPages);
        QVERIFY2(printed.isOk(), qPrintable(printed.message()));
        QVERIFY(printed.value());
        QFile pdf(path + QStringLiteral(".pdf"));
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        QVERIFY(pdf.read(5) == "%PDF-");
        const QString info = run(QStringLiteral("pdfinfo"), {pdf.fileName()});
        if (info.isNull()) QSKIP("poppler-utils (pdfinfo, pdffonts) is not installed");
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\b"))), qPrintable(info));
        const QString fonts = run(QStringLiteral("pdffonts"), {pdf.fileName()});
        QVERIFY2(fonts.contains(QStringLiteral("Laksaman")), qPrintable(fonts));
        // Every font is embedded: the "emb" column says yes on every font line.
        const QStringList lines = fonts.split(u'\n', Qt::SkipEmptyParts).mid(2);
        QVERIFY(!lines.isEmpty());
        for (const QString& line : lines) QVERIFY2(line.contains(QStringLiteral(" yes ")), qPrintable(line));
        QVERIFY(dialogs.queueEmpty());
    }

    void cancelledSavePrintsNothing() {
        QTemporaryDir dir;
        test::ScriptedDialogs dialogs;
        QtPrinting printing(dialogs);
        dialogs.answerSaveFile(QString());
        bool drawn = false;
        auto printed = printing.print(nullptr, QStringLiteral("ผลสอบ"), PrintOutput::Pdf,
                                      [&](PrintSurface&) { drawn = true; });
        QVERIFY(printed.isOk());
        QVERIFY(!printed.value());
        QVERIFY(!drawn);
        QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    }

    void unwritablePdfIsReported() {
        QTemporaryDir dir;
        test::ScriptedDialogs dialogs;
        QtPrinting printing(dialogs);
        dialogs.answerSaveFile(dir.filePath(QStringLiteral("no-such-folder/report.pdf")));
        auto printed = printing.print(nullptr, QStringLiteral("ผลสอบ"), PrintOutput::Pdf, twoPages);
        QVERIFY(!printed.isOk());
        QVERIFY(printed.message().contains(QStringLiteral("no-such-folder")));
    }
};

QTEST_MAIN(TestPrinting)
#include "tst_printing.moc"
