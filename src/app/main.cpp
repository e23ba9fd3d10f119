#include <QApplication>
#include <QFont>

#include <cstdio>

#include "app/app_main.h"
#include "platform/thai_translation.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("velloq"));
    QApplication::setApplicationDisplayName(QStringLiteral("โปรแกรมคลังข้อสอบ"));
    velloq::installThaiTranslation(app);
    const velloq::CommandLine options = velloq::parseCommandLine(QApplication::arguments());
    if (!options.error.isEmpty()) {
        std::fprintf(stderr, "%s\n", options.error.toUtf8().constData());
        return 2;
    }
    return velloq::runProgram(options);
}
