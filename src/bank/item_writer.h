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

class ContentPaths;
class Database;

// One item as a screen stores it: its record fields by ordinal and, in file mode, the content files they name.
struct ItemWrite {
    struct File {
        QString path;        // the path as stored in the record; the file itself lies where ContentPaths resolves it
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
Status addItem(Database& db, const Subject& subject, const ContentPaths& paths, const QString& key,
               const ItemWrite& item, const BankChange::Progress& progress = {});

// Rewrites the item at `position` (table order), which must be numbered item.number: its content files are
// replaced and its record updated with `fields`, all or nothing.
Status saveItem(Database& db, const Subject& subject, const ContentPaths& paths, const QString& key, int position,
                const ItemWrite& item, const BankChange::Progress& progress = {});

}  // namespace velloq
