// A process that deletes a subject with its items and kills itself at a given stage and step of the change, so
// that tests can check what a kill leaves behind. Usage: subject_delete_child STORE PASSWORD CONTENT CODE NAME
// STAGE STEP
#include <unistd.h>

#include <QCoreApplication>

#include "bank/bank.h"
#include "bank/subjects.h"
#include "store/database.h"

using namespace velloq;

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 8) return 2;
    auto db = Database::open(args[1], args[2], Database::OpenMode::Existing);
    if (!db) return 2;
    const QString stageName = args[6];
    const int step = args[7].toInt();
    const BankChange::Stage stage = stageName == QLatin1String("records")   ? BankChange::Stage::Records
                                    : stageName == QLatin1String("sources") ? BankChange::Stage::Sources
                                                                            : BankChange::Stage::Targets;
    auto killAt = [stage, step](BankChange::Stage s, int done, int) {
        if (s == stage && done == step) _exit(3);
    };
    Bank bank(*db.value(), args[3], QStringLiteral("Lanterns"));
    return Subjects(bank).remove(args[4].toInt(), args[5], killAt) ? 0 : 1;
}
