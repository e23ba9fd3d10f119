#pragma once

#include <QString>
#include <QStringList>

#include "platform/result.h"

namespace velloq {

class Bank;

// The check of a whole bank: every item's content files are in the content folder (stems and choices of the
// subjects that keep their texts in files decipher to RTF with the bank's key; passages and pictures are there),
// and every result row lies in the result table of its class level.
struct BankCheckReport {
    int subjects = 0;  // subjects with items
    int items = 0;
    int contentFiles = 0;  // content files the items name, checked
    int results = 0;       // result rows of the six level tables
    QStringList problems;  // one Thai line each

    bool ok() const { return problems.isEmpty(); }
    // The counts, then the problems or the words that there are none (Thai).
    QString text() const;
};

Result<BankCheckReport> checkBank(Bank& bank);

}  // namespace velloq
