// A process that runs one bank change on a store and kills itself at a given stage and step, so that tests can
// check what a kill leaves behind. Usage: bank_change_child STORE PASSWORD CONTENT delete STAGE STEP
#include <QCoreApplication>

#include <unistd.h>

#include "bank/item_writer.h"
#include "bank/objective_order.h"
#include "bank/renumber.h"
#include "bank/subject.h"
#include "content/content_paths.h"
#include "store/database.h"

using namespace velloq;

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 7) return 2;
    auto db = Database::open(args[1], args[2], Database::OpenMode::Existing);
    if (!db) return 2;
    const QString stageName = args[5];
    const int step = args[6].toInt();
    const BankChange::Stage stage = stageName == QLatin1String("records")   ? BankChange::Stage::Records
                                    : stageName == QLatin1String("sources") ? BankChange::Stage::Sources
                                                                            : BankChange::Stage::Targets;
    auto killAt = [stage, step](BankChange::Stage s, int done, int) {
        if (s == stage && done == step) _exit(3);
    };
    auto subject = loadSubject(*db.value(), 7);
    Subject sub = subject ? subject.value()
                          : Subject{7, QStringLiteral("x"), QStringLiteral("O"), QStringLiteral("5")};
    ContentPaths paths(args[3]);
    if (args[4] == QLatin1String("delete")) {
        auto r = deleteItemAndRenumber(*db.value(), sub, paths, 0, QStringLiteral("001"), killAt);
        return r ? 0 : 1;
    }
    if (args[4] == QLatin1String("add") || args[4] == QLatin1String("save")) {
        // Item 002 with new content "new", added or saved over the existing item at position 1.
        const QString n = QStringLiteral("002");
        ItemWrite w;
        w.number = n;
        w.fields[item::no1] = n;
        w.fields[item::stem] = paths.stem(sub.no, n);
        w.files.push_back({paths.stem(sub.no, n), QByteArray("{\\rtf1\\ansi stem of new\\par}"), true});
        const int choiceFields[] = {item::ans0, item::ans1, item::ans2, item::ans3, item::ans4};
        for (int k = 1; k <= 5; ++k) {
            w.fields[choiceFields[k - 1]] = paths.choice(sub.no, n, k);
            w.files.push_back({paths.choice(sub.no, n, k),
                               QStringLiteral("{\\rtf1\\ansi choice %1 of new\\par}").arg(k).toUtf8(), true});
        }
        Database& d = *db.value();
        // The key is the store's default content key, as the tests write their items with it.
        const QString key = QStringLiteral("Lanterns");
        Status s = args[4] == QLatin1String("add") ? addItem(d, sub, paths, key, w, killAt)
                                                   : saveItem(d, sub, paths, key, 1, w, killAt);
        return s ? 0 : 1;
    }
    if (args[4] == QLatin1String("order")) {
        auto r = orderItemsByObjective(*db.value(), sub, paths, killAt);
        return r ? 0 : 1;
    }
    return 2;
}
