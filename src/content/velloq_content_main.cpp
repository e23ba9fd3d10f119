// velloq-content: deciphers, enciphers and shows item content files from the command line.
#include <QFile>
#include <QGuiApplication>
#include <cstdio>

#include "content/content_tool.h"

int main(int argc, char** argv) {
    // The tool never opens a window; it needs the GUI library only for fonts and documents.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QFile out;
    QFile err;
    if (!out.open(stdout, QIODevice::WriteOnly) || !err.open(stderr, QIODevice::WriteOnly)) return 1;
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    return velloq::runContentTool(arguments, out, err);
}
