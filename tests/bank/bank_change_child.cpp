// A process that runs bank changes on a store, so that tests can check what a kill, or a second program working on
// the same bank, leaves behind.
// Usage: bank_change_child STORE PASSWORD CONTENT delete|add|save|order STAGE STEP
//          runs one change and kills itself at the given stage and step;
//        bank_change_child STORE PASSWORD CONTENT add-many slow COUNT
//          adds COUNT items after the highest number, each staged slowly, and prints "added N" at the end.
#include <QCoreApplication>
#include <QThread>

#include <cstdio>

#include <unistd.h>

#include "bank/bank.h"
#include "bank/item_numbers.h"
#include "bank/item_writer.h"
#include "bank/objective_order.h"
#include "bank/renumber.h"
#include "bank/subject.h"
#include "content/content_paths.h"
#include "store/database.h"
#include "store/record_set.h"

using namespace velloq;

namespace {

// The key is the store's default content key, as the tests write their items with it.
const QString kKey = QStringLiteral("Lanterns");

// Item `n` whose texts name `tag`: "stem of TAG", "choice k of TAG".
ItemWrite itemWrite(const Subject& sub, const ContentPaths& paths, const QString& n, const QString& tag) {
    ItemWrite w;
    w.number = n;
    w.fields[item::no1] = n;
    w.fields[item::stem] = paths.stem(sub.no, n);
    w.files.push_back({paths.stem(sub.no, n), QStringLiteral("{\\rtf1\\ansi stem of %1\\par}").arg(tag).toUtf8(), true});
    const int choiceFields[] = {item::ans0, item::ans1, item::ans2, item::ans3, item::ans4};
    for (int k = 1; k <= 5; ++k) {
        w.fields[choiceFields[k - 1]] = paths.choice(sub.no, n, k);
        w.files.push_back({paths.choice(sub.no, n, k),
                           QStringLiteral("{\\rtf1\\ansi choice %1 of %2\\par}").arg(k).arg(tag).toUtf8(), true});
    }
    return w;
}

// The identity of the record numbered `number` (0 when there is none).
qint64 idOf(Database& db, const Subject& sub, const QString& number) {
    auto rs = db.openTable(sub.table(), {equals(QStringLiteral("no1"), number)});
    return rs && !rs.value()->eof() ? rs.value()->rowId() : 0;
}

// Adds `count` items after the highest number, one change each, while another program may start on the bank.
int addMany(Database& db, const Subject& sub, const ContentStore& content, const ContentPaths& paths, int count) {
    // Two programs share the store file: wait for the other's transaction rather than fail at once.
    db.setBusyTimeout(20000);
    auto slowly = [](BankChange::Stage stage, int, int) {
        if (stage == BankChange::Stage::Staging) QThread::msleep(3);  // widens the time the staged files wait
    };
    int added = 0;
    for (int i = 0; i < count; ++i) {
        auto rs = db.openTable(sub.table(), {}, {QStringLiteral("no1")});
        if (!rs) return 1;
        rs.value()->moveLast();
        const QString n = rs.value()->eof() ? QStringLiteral("001") : nextItemNumber(rs.value()->text(item::no1));
        const Status s = addItem(db, sub, content, kKey, itemWrite(sub, paths, n, QStringLiteral("c") + n), slowly);
        if (s)
            ++added;
        else
            std::fprintf(stderr, "%s: %s\n", qPrintable(n), qPrintable(s.message()));
    }
    std::printf("added %d\n", added);
    std::fflush(stdout);
    return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 7) return 2;
    auto db = Database::open(args[1], args[2], Database::OpenMode::Existing);
    if (!db) return 2;
    Database& d = *db.value();
    Bank bank(d, args[3], kKey);
    auto subject = loadSubject(bank, 7);
    Subject sub = subject ? subject.value() : Subject{7, QStringLiteral("x"), QStringLiteral("O"), QStringLiteral("5")};
    ContentPaths paths(args[3]);
    if (args[4] == QLatin1String("add-many")) return addMany(d, sub, bank.content(), paths, args[6].toInt());

    const QString stageName = args[5];
    const int step = args[6].toInt();
    const BankChange::Stage stage = stageName == QLatin1String("records")   ? BankChange::Stage::Records
                                    : stageName == QLatin1String("sources") ? BankChange::Stage::Sources
                                                                            : BankChange::Stage::Targets;
    auto killAt = [stage, step](BankChange::Stage s, int done, int) {
        if (s == stage && done == step) _exit(3);
    };
    if (args[4] == QLatin1String("delete")) {
        const QString first = QStringLiteral("001");
        auto r = deleteItemAndRenumber(d, sub, bank.content(), idOf(d, sub, first), first, killAt);
        return r ? 0 : 1;
    }
    if (args[4] == QLatin1String("add") || args[4] == QLatin1String("save")) {
        // Item 002 with new content "new", added or saved over the existing item 002.
        const QString n = QStringLiteral("002");
        const ItemWrite w = itemWrite(sub, paths, n, QStringLiteral("new"));
        Status s = args[4] == QLatin1String("add") ? addItem(d, sub, bank.content(), kKey, w, killAt)
                                                   : saveItem(d, sub, bank.content(), kKey, idOf(d, sub, n), w, killAt);
        return s ? 0 : 1;
    }
    if (args[4] == QLatin1String("order")) {
        auto r = orderItemsByObjective(d, sub, bank.content(), killAt);
        return r ? 0 : 1;
    }
    return 2;
}
