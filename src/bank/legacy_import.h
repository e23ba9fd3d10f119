#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "platform/result.h"
#include "sheets/access_file.h"

namespace velloq {

class Bank;

// Bringing a school's existing bank over: the old store (an Access file) with every table of the bank's layout,
// and the content folder with its enciphered files. The import replaces the whole bank in one change: the store's
// records in one transaction, the content files written under temporary names and given their names only after
// the commit (a bank change). A failure or a kill before the commit leaves the bank as it was.

// The old bank as read from its store file: every user table, typed.
struct LegacySource {
    QString fileName;  // names the file in the report
    std::vector<AccessTable> tables;

    const AccessTable* table(const QString& name) const;  // case-insensitive; nullptr when absent
};

// Reads every user table of the old store file (read only; the file is never written).
Result<LegacySource> readLegacyStore(const QString& mdbPath);

// Content files to copy: the regular files of the old content folder, by file name.
struct LegacyContentFile {
    QString name;  // the file name in the old folder
    QString path;  // where it is read from
};
// The files of the old content folder; a missing folder gives a Thai message.
Result<std::vector<LegacyContentFile>> listLegacyContent(const QString& folder);

// What the bank holds that an import would replace, by kind; empty when it holds nothing of a bank.
struct BankHoldings {
    int subjects = 0;
    int items = 0;
    int levels = 0;
    int categories = 0;
    int examinees = 0;
    int results = 0;
    bool storedExam = false;
    bool passwordsChanged = false;  // the passwords are no longer the delivered ones

    bool isEmpty() const;
    // "วิชา 2 วิชา ข้อสอบ 8 ข้อ …", for the question before a replace.
    QString describe() const;
};
Result<BankHoldings> bankHoldings(Bank& bank);

// The question asked before an import replaces a bank that holds data.
QString replaceQuestion(const BankHoldings& holdings);

// One table of the old store and what became of its rows.
struct LegacyTableCount {
    QString table;
    int read = 0;
    int stored = 0;
};

// An item of a file-mode subject whose content file is not in the old content folder, or does not decipher to RTF.
struct LegacyContentProblem {
    int subject = 0;
    QString item;  // the item number as stored
    QString file;  // the file name
};

struct LegacyImportReport {
    std::vector<LegacyTableCount> tables;  // in the order the old store lists them
    int filesCopied = 0;
    std::vector<LegacyContentProblem> missing;         // content files the items name that are not there
    std::vector<LegacyContentProblem> undecipherable;  // not RTF when deciphered with the configured key
    QStringList ruleBreaks;                            // rows that break the bank's rules, what became of them (Thai)
    QStringList skipped;                               // tables, fields and files left out, with the reason (Thai)
    QString backup;                                    // the copy of the store made before it was replaced, or ""

    const LegacyTableCount* count(const QString& table) const;
    // The whole report in Thai, one line per entry.
    QString text() const;
};

// Where an import has got to, for progress displays: the step and its count of a total.
enum class LegacyImportStep { Checking, Staging, Records, Files, Done };
using LegacyImportProgress = std::function<void(LegacyImportStep step, int done, int total)>;

struct LegacyImportOptions {
    // The bank holds data: it is replaced only when the caller has confirmed it, after a copy of the store.
    bool replaceConfirmed = false;
    QString backupFolder;   // where that copy goes
    QString storePassword;  // the store's password (the copy has the same)
    QDateTime now;          // names the copy
    LegacyImportProgress progress;
};

// Imports the old bank read from `mdbPath` with the content folder `contentFolder` into the bank.
Result<LegacyImportReport> importLegacyBank(Bank& bank, const QString& mdbPath, const QString& contentFolder,
                                            const LegacyImportOptions& options);

// The same over tables already read, for callers that produce them otherwise.
Result<LegacyImportReport> importLegacyTables(Bank& bank, const LegacySource& source,
                                              const std::vector<LegacyContentFile>& content,
                                              const LegacyImportOptions& options);

}  // namespace velloq
