/*
 * Parses the command line, answers --version and --help on the terminal without a display, and
 * otherwise sets up the Qt application with its names, version and Thai translation before handing
 * the parsed options to runProgram.
 */
#include <QApplication>
#include <QFont>

#include <cstdio>

#include "app/app_main.h"
#include "platform/thai_translation.h"
#include "platform/version.h"

namespace {

// Writes the parser's error to standard error; exit code 2 keeps it apart from the 0 of a printed
// answer.
int printOptionsError(const velloq::CommandLine& options) {
    std::fprintf(stderr, "%s\n", options.error.toUtf8().constData());
    return 2;
}

}  // namespace

int main(int argc, char* argv[]) {
    // --version and --help answer on the terminal before the windowing system is opened, so they need no display.
    QStringList raw;
    for (int i = 0; i < argc; ++i) raw << QString::fromLocal8Bit(argv[i]);
    if (raw.contains(QLatin1String("--version")) || raw.contains(QLatin1String("--help")) ||
        raw.contains(QLatin1String("-h"))) {
        const velloq::CommandLine options = velloq::parseCommandLine(raw);
        if (!options.error.isEmpty()) return printOptionsError(options);
        // When parsing sets neither flag, start-up goes on to open the windowing system as usual.
        if (options.help || options.version) {
            const QString text = options.help ? velloq::helpText() : velloq::versionText();
            std::fputs(text.toUtf8().constData(), stdout);
            return 0;
        }
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("velloq"));
    QApplication::setApplicationDisplayName(QStringLiteral("โปรแกรมคลังข้อสอบ"));
    QApplication::setApplicationVersion(velloq::programVersion());
    velloq::installThaiTranslation(app);
    // Parsed again from the application's own argument list, now that the QApplication exists.
    const velloq::CommandLine options = velloq::parseCommandLine(QApplication::arguments());
    if (!options.error.isEmpty()) return printOptionsError(options);
    return velloq::runProgram(options);
}
