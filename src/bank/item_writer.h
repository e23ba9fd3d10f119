#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QVariant>
#include <QVector>

#include "bank/bank_change.h"
#include "bank/subject.h"
#include "platform/result.h"

namespace velloq {

class ContentStore;
class Database;

// One item as a screen stores it: its record fields by ordinal and, in file mode, the content files they name.
struct ItemWrite {
    struct File {
        QString path;        // the path as stored in the record; the content store finds the file by it
        QByteArray content;  // RTF of the box
        bool enciphered = true;  // stem and choices are enciphered; a content-folder passage is plain RTF
    };
    QString number;               // no1, three digits
    QMap<int, QVariant> fields;   // every field to write (no1 included); Null is an invalid QVariant
    QVector<File> files;
};

QString duplicateItemMessage(const QString& number);

// Appends a new item: its content files and its record, all or nothing. An item number that the subject already
// has is refused (its files would be overwritten).
Status addItem(Database& db, const Subject& subject, const ContentStore& content, const QString& key,
               const ItemWrite& item, const BankChange::Progress& progress = {});

// Rewrites the item whose record has identity `id` and which must still be numbered item.number, the number it had
// when it was shown (otherwise nothing changes and the message says that another station deleted or renumbered it):
// its content files are replaced and its record updated with `fields`, all or nothing.
Status saveItem(Database& db, const Subject& subject, const ContentStore& content, const QString& key, qint64 id,
                const ItemWrite& item, const BankChange::Progress& progress = {});

}  // namespace velloq
