#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

#include "platform/result.h"

namespace velloq {

class Database;

// An all-or-nothing change of the item bank: record changes in the store together with the content files they
// name. New content is written under temporary names first; the record changes and a journal of the file work
// are committed in one store transaction; then the files are moved in two phases (every source to a temporary
// name, then every temporary name to its final name), which is safe for any permutation of names. A kill at any
// moment leaves either the bank as before (nothing committed) or a journal that recoverBankChanges() completes at
// the next start, so every record always names files that hold its own content.
class BankChange {
public:
    // Where the work has got to, for progress displays: the stage and the steps done of the stage's total.
    enum class Stage { Staging, Records, Sources, Targets, Done };
    using Progress = std::function<void(Stage stage, int done, int total)>;

    BankChange(Database& db, QString contentFolder);
    ~BankChange();  // an uncommitted change removes what it staged
    BankChange(const BankChange&) = delete;
    BankChange& operator=(const BankChange&) = delete;

    // New content for `finalPath`, enciphered with `key` (an empty key writes the bytes as they are).
    Status stage(const QString& finalPath, const QByteArray& content, const QString& key);
    // An existing file that takes a new name.
    void move(const QString& from, const QString& to);
    // An existing file that goes away.
    void remove(const QString& path);

    void setProgress(Progress progress) { m_progress = std::move(progress); }

    // Runs `recordChanges` inside one store transaction (it may add file work with move() and remove()), checks
    // that every file to move or remove exists, commits the records with the journal, and then does the file work.
    // A failure before the transaction commits changes nothing.
    Status commit(const std::function<Status()>& recordChanges);

    struct FileOp {
        enum Kind { Place, Move, Remove } kind;
        QString from;  // Move, Remove: the existing file
        QString temp;  // the temporary name the content passes through
        QString to;    // Place, Move: the final name
    };

private:
    void abandon();
    QString tempName();

    Database& m_db;
    QString m_folder;
    std::vector<FileOp> m_ops;
    Progress m_progress;
    bool m_committed = false;
};

// Completes the file work of a change that a kill interrupted after its records were committed, and removes the
// temporaries of changes that never committed. Run once when the store is opened.
Status recoverBankChanges(Database& db, const QString& contentFolder);

}  // namespace velloq
