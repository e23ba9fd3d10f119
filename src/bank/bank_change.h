#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

#include "platform/result.h"

namespace velloq {

class ContentStore;
class Database;

// An all-or-nothing change of the item bank: record changes in the store together with the content files they
// name. New content is written under temporary names first; the record changes and a journal of the file work
// are committed in one store transaction; then the files are moved in two phases (every source to a temporary
// name, then every temporary name to its final name), which is safe for any permutation of names. A kill at any
// moment leaves either the bank as before (nothing committed) or a journal that recoverBankChanges() completes at
// the next start, so every record always names files that hold its own content.
//
// Several programs may work on one bank. A change owns a state file in the content folder for its whole life and
// holds an exclusive lock on it (released by the system when the program ends, however it ends); the file also
// records how far the file work has got. Its temporary files carry the change's name, so the recovery of another
// program leaves alone every change whose owner is still running.
//
// The commit of the store transaction is the point of no return: a change that committed is reported as done,
// whatever happens to its file work afterwards (what could not be finished is finished by the next recovery).
//
// A bank on a server keeps its content in a table (see ContentStore): there the staged content waits in memory, and
// the rows of the content are placed, renamed (in the same two phases, through temporary names) and deleted inside
// the transaction of the record changes, so that both are committed together or not at all and nothing is left
// for a recovery. Paths are then the store's locations: file names.
class BankChange {
public:
    // Where the work has got to, for progress displays: the stage and the steps done of the stage's total.
    enum class Stage { Staging, Records, Sources, Targets, Done };
    using Progress = std::function<void(Stage stage, int done, int total)>;

    // A change of the content in the content folder.
    BankChange(Database& db, QString contentFolder);
    // A change of the content in the bank's content store (the folder, or the table of a bank on a server).
    BankChange(Database& db, const ContentStore& content);
    ~BankChange();  // an uncommitted change removes what it staged
    BankChange(const BankChange&) = delete;
    BankChange& operator=(const BankChange&) = delete;

    // New content for `finalPath`, enciphered with `key` (an empty key writes the bytes as they are).
    Status stage(const QString& finalPath, const QByteArray& content, const QString& key);
    // An existing file that takes a new name.
    void move(const QString& from, const QString& to);
    // An existing file that goes away with the change.
    void remove(const QString& path);

    void setProgress(Progress progress) { m_progress = std::move(progress); }

    // Runs `recordChanges` inside one store transaction (it may add file work with move() and remove()), checks
    // that every file to move or remove exists and that no two files take one name, commits the records with the
    // journal, and then does the file work. A failure before the transaction commits changes nothing and is
    // returned; after the commit the change is reported as done.
    Status commit(const std::function<Status()>& recordChanges);

    struct FileOp {
        enum Kind { Place, Move, Remove } kind;
        QString from;  // Move, Remove: the existing file
        QString temp;  // the temporary name the content passes through
        QString to;    // Place, Move: the final name
    };

private:
    Status commitInTable(const std::function<Status()>& recordChanges);
    // Creates the change's state file and locks it, once; the system's error number when that fails, else 0.
    int own();
    void abandon();
    QString tempName();

    Database& m_db;
    QString m_folder;
    QString m_id;       // names the state file and the temporaries of this change
    int m_stateFd = -1;  // the locked state file
    int m_temps = 0;
    bool m_unflushed = false;  // files staged since the last flush of the file system
    std::vector<FileOp> m_ops;
    Database* m_table = nullptr;       // the database whose table keeps the content, or none: the folder
    std::vector<QByteArray> m_staged;  // in the table: the bytes of every Place operation, in their order
    Progress m_progress;
    bool m_committed = false;
};

// The reason a file operation failed, from the system's error number, in Thai ("ที่ว่างในดิสก์เต็ม").
QString fileErrorReason(int error);

// Completes the file work of a change that a kill interrupted after its records were committed, and removes the
// temporaries of changes that never committed. Changes whose owner is still running (their state file is locked)
// are left to their owner. Run once when the store is opened; several programs may run it at once.
Status recoverBankChanges(Database& db, const QString& contentFolder);

}  // namespace velloq
