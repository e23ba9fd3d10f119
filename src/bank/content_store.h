#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>

#include "content/content_paths.h"
#include "platform/result.h"

namespace velloq {

class Database;

// Where a bank keeps its content files (enciphered stems and choices, plain passages, pictures): every reader and
// writer of content asks this and nothing else.
//
// The folder store is the content folder of one computer: a stored path is the file ContentPaths::resolve names.
// The table store is the table "content_file" of a bank on a server: the bytes of each file exactly as they lie in a
// content folder, by file name, so that every station of a computer room finds them without a shared folder. There a
// stored path is found by its file name, whatever folder it names. Deciphering happens in memory on both.
//
// A location is the name a store keeps a file under: the resolved path in the folder store, the file name in the
// table store. Bank changes (BankChange) stage, move and remove content by location.
class ContentStore {
  public:
    // The store of a bank: the table store for a bank on a server, the content folder for a store file.
    static std::shared_ptr<ContentStore> forBank(Database& db, const QString& contentFolder);
    static std::shared_ptr<ContentStore> folder(const QString& contentFolder);
    static std::shared_ptr<ContentStore> table(Database& db, const QString& contentFolder);

    virtual ~ContentStore() = default;
    ContentStore(const ContentStore&) = delete;
    ContentStore& operator=(const ContentStore&) = delete;

    // The names of new content files are made by these paths in either store.
    const ContentPaths& paths() const { return m_paths; }
    // The table store's database; nullptr for the folder store.
    virtual Database* database() const = 0;
    bool inTable() const { return database() != nullptr; }

    // The location of the content a stored path names; empty for an empty path.
    virtual QString locate(const QString& storedPath) const = 0;
    // The bytes kept at a location, as they are (enciphered content stays enciphered). A missing file is an error
    // that names it.
    virtual Result<QByteArray> read(const QString& location) const = 0;
    // Whether something is kept at a location.
    virtual Result<bool> contains(const QString& location) const = 0;
    // Every location kept, sorted (the folder store: the regular files of the content folder, without the files of
    // changes in progress).
    virtual Result<QStringList> locations() const = 0;
    // The file name a location keeps content under.
    static QString nameOf(const QString& location) { return storedFileName(location); }

    // The bytes a stored path names. In the table store, a picture or passage chosen on this computer and not yet
    // saved (a file outside the content folder that the table does not hold yet) is read where the path names it.
    virtual Result<QByteArray> readStored(const QString& storedPath) const;
    // The deciphered RTF of an enciphered content file that a stored path names; a clear Thai message naming the item
    // and the file when it is missing, empty, damaged or enciphered with another key.
    virtual Result<QByteArray> readContent(const QString& storedPath, const QString& key) const = 0;

    // Keeps the files the stored paths name in memory, and reads them from there, until release(): an exam holds
    // its items' content so that its questions still show while the server of a computer room is away. A file that
    // cannot be read now is left out (it is read, and its failure told, when it is shown). The folder store reads
    // its own disk and holds nothing.
    virtual void hold(const QStringList& storedPaths) const { Q_UNUSED(storedPaths); }
    virtual void release() const {}

  protected:
    explicit ContentStore(QString contentFolder) : m_paths(std::move(contentFolder)) {}

  private:
    ContentPaths m_paths;
};

// The table of a bank on a server that holds its content files.
inline constexpr const char* kContentTable = "content_file";

}  // namespace velloq
