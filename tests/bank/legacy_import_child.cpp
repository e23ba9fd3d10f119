// A process that imports an old bank and kills itself at a given step, so that tests can check what a kill in the
// middle of an import leaves behind.
// Usage: legacy_import_child STORE PASSWORD CONTENT MDB OLD_CONTENT BACKUPS checking|staging|records|files|done STEP
// (STORE may be a server location.)
#include <unistd.h>

#include <QCoreApplication>

#include "bank/bank.h"
#include "bank/legacy_import.h"
#include "store/database.h"

using namespace velloq;

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 9) return 2;
    auto db = Database::open(args[1], args[2], Database::OpenMode::Existing);
    if (!db) return 2;
    Bank bank(*db.value(), args[3], QStringLiteral("Lanterns"));
    const QString stepName = args[7];
    const LegacyImportStep step = stepName == QLatin1String("checking")  ? LegacyImportStep::Checking
                                  : stepName == QLatin1String("staging") ? LegacyImportStep::Staging
                                  : stepName == QLatin1String("records") ? LegacyImportStep::Records
                                  : stepName == QLatin1String("done")    ? LegacyImportStep::Done
                                                                         : LegacyImportStep::Files;
    const int at = args[8].toInt();
    LegacyImportOptions options;
    options.replaceConfirmed = true;
    options.backupFolder = args[6];
    options.storePassword = args[2];
    options.progress = [step, at](LegacyImportStep s, int done, int) {
        if (s == step && done == at) _exit(3);
    };
    auto report = importLegacyBank(bank, args[4], args[5], options);
    return report ? 0 : 1;
}
