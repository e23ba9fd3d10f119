#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

#include "bank/content_store.h"
#include "bank/subject.h"
#include "content/content_paths.h"
#include "platform/result.h"

namespace velloq {
class Database;
}

namespace velloq::test {

// Builds file-mode items the way the add screen stores them: enciphered stem and choice files whose texts name the
// item they belong to ("stem of A", "choice 3 of A"), and the record naming them. The files go where the bank keeps
// its content: the content folder, or, for a bank on a server, its content table.
class ItemFixture {
public:
    ItemFixture(Database& db, QString contentFolder, QString key, Subject subject);

    // Adds the item with number `number`; `tag` is the identity its texts carry. Returns false on failure.
    bool add(const QString& number, const QString& tag, int objective = 0, bool passage = false, int correct = 1);

    // The texts the item's files hold now, as "stem|c1|c2|c3|c4|c5", read through the record's paths; an error
    // text when a file cannot be read.
    QString contentOf(const QString& number) const;
    // The identities of the items in table order, as "number=tag" ("001=A"), read from their stem files.
    QStringList itemsInTableOrder() const;
    // The same in item-number order.
    QStringList itemsInNumberOrder() const;
    // The record identity of the item numbered `number` (0 when there is none).
    qint64 idOf(const QString& number) const;

    // The bank's content store, and what it holds under a stored path.
    const ContentStore& content() const { return *store; }
    bool holds(const QString& storedPath) const;
    QByteArray bytesOf(const QString& storedPath) const;  // empty when missing
    bool drop(const QString& storedPath);                 // removes the file (or row); false when it was not there
    QStringList contentNames() const;                     // every file name held, sorted

    static QString rtfOf(const QString& text);
    QStringList items(const QStringList& order) const;
    static QString textOf(const QByteArray& rtf);

    Database& db;
    ContentPaths paths;
    std::shared_ptr<ContentStore> store;
    QString key;
    Subject subject;
};

}  // namespace velloq::test
