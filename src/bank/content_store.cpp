/*
 * Implements the two content stores behind ContentStore and the factories that choose between
 * them. FolderContent maps a stored path to a file in the content folder and reads it from disk.
 * TableContent maps it to a bare file name and reads the bytes from the server table
 * "content_file". TableContent can also keep bytes in memory between hold() and release(). Readers
 * reach content only through these objects: forBank picks the table store for a server bank and
 * the folder store for a store file.
 */
#include "bank/content_store.h"

#include <QDir>
#include <QHash>
#include <QFileInfo>

#include "content/content_file.h"
#include "platform/safe_file.h"
#include "store/database.h"

namespace velloq {

using namespace Qt::StringLiterals;

namespace {

// The table name as a QString, for the statements and helpers that take one.
const QString kTable = QString::fromLatin1(kContentTable);

// The files of the bank changes in progress in a content folder (".velloq-…") are no content.
bool isChangeFile(const QString& name) { return name.startsWith(u".velloq-"_s); }

class FolderContent final : public ContentStore {
  public:
    explicit FolderContent(const QString& folder) : ContentStore(folder) {}

    Database* database() const override { return nullptr; }
    QString locate(const QString& storedPath) const override { return paths().resolve(storedPath); }

    Result<QByteArray> read(const QString& location) const override { return readWholeFile(location); }

    Result<bool> contains(const QString& location) const override { return QFileInfo(location).isFile(); }

    // Hidden files are listed too, so dot-named content is kept; only names starting ".velloq-"
    // are dropped. The list is sorted by name.
    Result<QStringList> locations() const override {
        const QDir dir(paths().folder());
        QStringList out;
        for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name))
            if (!isChangeFile(name)) out << dir.filePath(name);
        return out;
    }

    Result<QByteArray> readContent(const QString& storedPath, const QString& key) const override {
        return readContentFile(locate(storedPath), key);
    }
};

class TableContent final : public ContentStore {
  public:
    TableContent(Database& db, const QString& folder) : ContentStore(folder), m_db(db) {}

    Database* database() const override { return &m_db; }
    QString locate(const QString& storedPath) const override { return storedFileName(storedPath); }

    Result<QByteArray> read(const QString& location) const override {
        // Bytes held by hold() are returned before any query, so held content still reads while
        // the server cannot be reached.
        if (const auto held = m_held.constFind(heldKey(location)); held != m_held.constEnd()) return *held;
        // Names compare as the table's unique key does, ignoring the case of ASCII letters.
        QVariantList params;
        // The database builds the WHERE clause for the table's own column definition, so the match
        // follows the table's unique key, not a plain string equality written here.
        Result<QString> where = m_db.whereClause(*findTable(kTable), {equals(u"name"_s, location)}, &params);
        if (!where) return where.status();
        QByteArray bytes;
        bool found = false;
        Status s = m_db.query(u"SELECT data FROM \"content_file\""_s + *where, params, {ColumnKind::Bytes},
                              [&](std::vector<QVariant>&& row) {
                                  found = true;
                                  bytes = row[0].toByteArray();
                              });
        if (!s) return s;
        // No row means the file is missing; the message names the content file and its name, as
        // the read contract requires.
        if (!found)
            return Status::error(
                u"อ่าน%1ไม่ได้: ไม่พบแฟ้ม %2 ในคลังข้อสอบบนเซิร์ฟเวอร์"_s.arg(describeContentFile(location), location));
        return bytes;
    }

    Result<bool> contains(const QString& location) const override {
        // A negative count is how countRows reports an engine failure, which is then returned as
        // an error rather than as "absent".
        const int n = m_db.countRows(kTable, {equals(u"name"_s, location)});
        if (n < 0) return Status::error(storemsg::engineError(m_db.lastError()));
        return n > 0;
    }

    Result<QStringList> locations() const override {
        QStringList out;
        Status s = m_db.query(u"SELECT name FROM \"content_file\" ORDER BY name"_s, {},
                              [&out](const QVariantList& row) { out << row[0].toString(); });
        if (!s) return s;
        return out;
    }

    Result<QByteArray> readStored(const QString& storedPath) const override {
        const QString name = locate(storedPath);
        // Only a path that is not a content file name, is absolute and exists on this computer can
        // be read from disk. This covers a picture just chosen and not yet saved. Once the table
        // holds that name, the table copy is read instead.
        if (!isContentFileName(name) && QFileInfo(storedPath).isAbsolute() && QFileInfo(storedPath).isFile()) {
            Result<bool> held = contains(name);
            if (!held) return held.status();
            if (!held.value()) return readWholeFile(storedPath);
        }
        return read(name);
    }

    Result<QByteArray> readContent(const QString& storedPath, const QString& key) const override {
        Result<QByteArray> raw = read(locate(storedPath));
        if (!raw) return raw;
        // The location is passed to decipherContent so that its error message can name the file.
        return decipherContent(std::move(raw).value(), key, locate(storedPath));
    }

    void hold(const QStringList& storedPaths) const override {
        for (const QString& stored : storedPaths) {
            const QString name = locate(stored);
            // Empty names and names already held are skipped, so calling hold twice with the same
            // paths reads each file once.
            if (name.isEmpty() || m_held.contains(heldKey(name))) continue;
            // A failed read is left out silently; read() reports it when the content is shown.
            if (Result<QByteArray> bytes = read(name)) m_held.insert(heldKey(name), std::move(bytes).value());
        }
    }
    void release() const override { m_held.clear(); }

  private:
    // Names compare ignoring the case of ASCII letters, as in the table.
    static QString heldKey(const QString& name) {
        // Only ASCII letters are lowered: "Stem.RTF" and "stem.rtf" share the key "stem.rtf",
        // while Thai and other characters stay as they are.
        QString key = name;
        for (QChar& c : key)
            if (c.unicode() < 128) c = c.toLower();
        return key;
    }

    Database& m_db;
    mutable QHash<QString, QByteArray> m_held;
};

}  // namespace

std::shared_ptr<ContentStore> ContentStore::forBank(Database& db, const QString& contentFolder) {
    // The kind of database decides the store: a server bank keeps content in its table, and any
    // other bank uses the folder.
    if (db.isServer()) return table(db, contentFolder);
    return folder(contentFolder);
}

std::shared_ptr<ContentStore> ContentStore::folder(const QString& contentFolder) {
    return std::make_shared<FolderContent>(contentFolder);
}

std::shared_ptr<ContentStore> ContentStore::table(Database& db, const QString& contentFolder) {
    return std::make_shared<TableContent>(db, contentFolder);
}

// Default for both stores: resolve the stored path, then read that location. TableContent
// overrides this to allow reading from local disk.
Result<QByteArray> ContentStore::readStored(const QString& storedPath) const { return read(locate(storedPath)); }

}  // namespace velloq
