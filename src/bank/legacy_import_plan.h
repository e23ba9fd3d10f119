#pragma once

// The import of an old bank, first half: the old tables turned into the rows the store receives, with the rows that
// break the bank's rules set aside and listed. No store, no files: the store work is in legacy_import.cpp.

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>
#include <vector>

#include "bank/legacy_import.h"

namespace velloq {

// The rows one store table receives; every row has one value per field of `fields`.
struct PlannedTable {
    QString table;
    QStringList fields;
    std::vector<QVariantList> rows;
};

// The content files an item of a file-mode subject names: enciphered stems and choices, and passages written by
// the program (plain RTF), by the file names the stored paths end in.
struct ItemContentNames {
    int subject = 0;
    QString item;
    QStringList enciphered;
    QStringList passages;
};

// The first record of `password1` with its passwords still in the clear.
struct PlannedPasswords {
    QVariantList fields;  // the six fields; 0 and 4 hold the passwords as the old store kept them
};

struct LegacyPlan {
    std::vector<PlannedTable> tables;  // the store tables to fill, each replaced whole
    std::vector<LegacyTableCount> counts;
    QStringList ruleBreaks;
    QStringList skipped;
    std::vector<ItemContentNames> content;
    std::optional<PlannedPasswords> passwords;  // nullopt: the old store has no password record
};

LegacyPlan planLegacyImport(const LegacySource& source);

// Every store table an import replaces (the bank's tables, and the exams in progress and stored answers that
// belonged to the bank it replaces).
QStringList replacedTables();

}  // namespace velloq
