// velloq-admin: the administrator's commands on a bank, from the command line.
#include <QCoreApplication>
#include <QFile>

#include "app/admin_commands.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QFile out;
    QFile err;
    if (!out.open(stdout, QIODevice::WriteOnly) || !err.open(stderr, QIODevice::WriteOnly)) return 1;
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    return velloq::runAdmin(arguments, out, err);
}
