#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "platform/result.h"

namespace velloq {

class Database;

// Copying a whole bank from one store to another: an encrypted store file or a bank on a server, on either side.
// Every table of the store's schema is copied row by row, each row with its row identity (the answers of an exam in
// progress name their run by it) and every value bound. All of it happens in one transaction on the target, ended by
// a count check: the rows of every table on both sides must be equal, else the transaction is rolled back and the
// target is left as it was.

// One table and its rows on both sides after the copy.
struct BankCopyCount {
    QString table;
    int source = 0;
    int target = 0;
};

struct BankCopyReport {
    std::vector<BankCopyCount> tables;  // in the order of the schema
    qint64 rows = 0;                    // rows copied in all

    // Tables with rows, one line each ("  answer: 8"), and the total (Thai).
    QString text() const;
};

struct BankCopyOptions {
    // The target may hold a bank: its tables are emptied inside the same transaction. Without it a target that holds
    // anything beyond the delivered passwords is refused before anything is written.
    bool replace = false;
    // Rows copied so far of all rows to copy.
    std::function<void(qint64 done, qint64 total)> progress;
};

// What the target holds beyond a new store's own rows, in Thai ("ตาราง book 2 แถว, …"); empty when nothing.
Result<QString> bankCopyTargetHoldings(Database& target);

// Copies the bank of `source` into `target`.
Result<BankCopyReport> copyBank(Database& source, Database& target, const BankCopyOptions& options);

}  // namespace velloq
