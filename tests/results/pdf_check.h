#pragma once

// What a PDF file holds, through poppler's tools: its page count, its text (Latin letters and digits come out
// right; Thai does not), and a page rendered as a picture.
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

namespace velloq::test {

// The tool's output on the file; a null string when the tool is not installed.
inline QString popplerOutput(const QString& tool, const QStringList& args) {
    if (QStandardPaths::findExecutable(tool).isEmpty()) return QString();
    QProcess p;
    p.start(tool, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

inline bool popplerInstalled() { return !QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty(); }

inline int pdfPages(const QString& path) {
    const QString info = popplerOutput(QStringLiteral("pdfinfo"), {path});
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// The text of one page in reading order.
inline QString pdfPageText(const QString& path, int page) {
    return popplerOutput(QStringLiteral("pdftotext"),
                         {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                          QString::number(page), path, QStringLiteral("-")});
}

// The page rendered at 60 dots per inch into build/screenshots/<name>.png; a null image on failure.
inline QImage renderPdfPage(const QString& path, int page, const QString& name) {
    const QString dir = QStringLiteral(VELLOQ_BINARY_DIR) + QStringLiteral("/screenshots");
    QDir().mkpath(dir);
    const QString base = dir + u'/' + name;
    popplerOutput(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"),
                                               QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                               QString::number(page), QStringLiteral("-singlefile"), path, base});
    return QImage(base + QStringLiteral(".png"));
}

// Pixels of the picture that are not (nearly) white: the ink on the page.
inline int inkOf(const QImage& image) {
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 160) ++ink;
    return ink;
}

// The ink of one horizontal band of the page, from `top` to `bottom` (fractions of the height).
inline int inkBetween(const QImage& image, double top, double bottom) {
    return inkOf(image.copy(0, static_cast<int>(top * image.height()), image.width(),
                            static_cast<int>((bottom - top) * image.height())));
}

}  // namespace velloq::test
