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
//
// With the content folders given, every content file goes too, counted in the same check (as the table
// "content_file"): a bank on a server keeps them in that table, a store file in its content folder. Files for a
// store file are written into a new temporary folder beside the target folder, which takes the target folder's
// place only after the target's transaction committed.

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
    // Copy the content files too. Without it the table "content_file" is copied like any other.
    bool content = false;
    // The content folders of the sides that are store files (a side on a server keeps its content in its table).
    QString sourceContentFolder;
    QString targetContentFolder;
    // Rows (and content files) copied so far of all to copy.
    std::function<void(qint64 done, qint64 total)> progress;
};

// What the target holds beyond a new store's own rows, in Thai ("ตาราง book 2 แถว, …"); empty when nothing.
Result<QString> bankCopyTargetHoldings(Database& target);

// The content folder that a copy of a bank in the store file `storeFile` keeps beside it, for a copy kept with
// others in one folder (a backup): "velloq-before-import-20261213-093000.emathpic" beside
// "velloq-before-import-20261213-093000.db".
QString contentFolderBeside(const QString& storeFile);

// Copies the bank of `source` into `target`.
Result<BankCopyReport> copyBank(Database& source, Database& target, const BankCopyOptions& options);

}  // namespace velloq
