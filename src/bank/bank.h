#pragma once

#include <QString>

#include <memory>

#include "bank/content_store.h"
#include "content/content_paths.h"

namespace velloq {

class Database;

// The item bank as the screens see it: the store behind it, the store of its content files and the key of the
// content files. The bank's own classes (subjects, items, levels, categories, the roster, passwords, the stored
// exam) are built on it and speak in typed values only; screens never see the engine behind it. The one exception is
// the grid model over a record set, which edits a table in place and reaches the store through store().
class Bank {
public:
    // The content lives in the content folder for a store file, in the bank's own table for a bank on a server.
    Bank(Database& store, QString contentFolder, QString contentKey);

    // The engine behind the bank: for the bank's own classes and the grid model only.
    Database& store() const { return *m_store; }
    // Every read and write of content goes through this.
    const ContentStore& content() const { return *m_content; }
    const ContentPaths& paths() const { return m_content->paths(); }
    const QString& contentFolder() const { return paths().folder(); }
    const QString& contentKey() const { return m_key; }
    // How many statements so far failed because the server of the bank could not be reached (always 0 for a
    // store file): work that compares the count before and after knows whether it failed for that reason.
    int serverLosses() const;
    // Whether the bank is on a server; where it is (the store file or the server location, never a password).
    bool onServer() const;
    QString location() const;

private:
    Database* m_store;
    std::shared_ptr<const ContentStore> m_content;
    QString m_key;
};

}  // namespace velloq
