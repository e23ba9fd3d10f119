/*
 * Stores an ItemWrite through a BankChange so that the content files and the record are written
 * together or not at all. addItem and saveItem both stage the item's files first. Each file is
 * located through the content store and enciphered with the key when its flag says so. Both then
 * commit with a callback that writes the record inside the change's transaction. When the content
 * store keeps content in the table, absolute-path pictures and outside passages found on this
 * computer are staged as well.
 */
#include "bank/item_writer.h"

#include <QFileInfo>
#include <QSet>

#include "bank/bank_change.h"
#include "bank/content_store.h"
#include "content/content_paths.h"
#include "platform/safe_file.h"
#include "store/database.h"
#include "store/record_set.h"

namespace velloq {

namespace {

// In the table of a bank on a server, the pictures and outside passages the item names go in with it when they lie
// on this computer, so that every station finds them there.
Status stageOutsideFiles(BankChange& change, const ContentStore& content, const ItemWrite& item,
                         QSet<QString>& staged) {
    // The five picture fields and the passage field can name files outside the content folder.
    for (int field : {int(item::pic1), int(item::pic2), int(item::pic3), int(item::pic4), int(item::pic5),
                      int(item::richt)}) {
        const QString stored = item.fields.value(field).toString();
        if (stored.isEmpty()) continue;
        const QString name = content.locate(stored);
        // A file is skipped when its name is already staged (compared in lower case), when it is a
        // content file, or when its path is not absolute or not an existing file.
        if (staged.contains(name.toLower()) || isContentFileName(name) || !QFileInfo(stored).isAbsolute() ||
            !QFileInfo(stored).isFile())
            continue;
        // A read failure stops the add or save before commit, so nothing is stored.
        Result<QByteArray> bytes = readWholeFile(stored);
        if (!bytes) return bytes.status();
        // An empty key stages the file as is, without enciphering.
        if (Status s = change.stage(name, *bytes, QString()); !s) return s;
        staged.insert(name.toLower());
    }
    return Status::ok();
}

Status stageFiles(BankChange& change, const ContentStore& content, const QString& key, const ItemWrite& item) {
    QSet<QString> staged;
    for (const ItemWrite::File& f : item.files) {
        const QString location = content.locate(f.path);
        Status s = change.stage(location, f.content, f.enciphered ? key : QString());
        if (!s) return s;
        // Lower-cased locations let stageOutsideFiles skip a file this loop already staged,
        // whatever its case.
        staged.insert(location.toLower());
    }
    if (content.inTable()) return stageOutsideFiles(change, content, item, staged);
    return Status::ok();
}

Status setFields(RecordSet& rs, const ItemWrite& item) {
    // The first field that fails stops the loop, and its error makes the commit callback fail.
    for (auto it = item.fields.cbegin(); it != item.fields.cend(); ++it)
        if (Status s = rs.setField(it.key(), it.value()); !s) return s;
    return Status::ok();
}

}  // namespace

QString duplicateItemMessage(const QString& number) {
    return QStringLiteral("ข้อที่ %1 มีอยู่แล้วในคลังข้อสอบวิชานี้ กรุณาใช้หมายเลขข้ออื่น").arg(number);
}

Status addItem(Database& db, const Subject& subject, const ContentStore& content, const QString& key,
               const ItemWrite& item, const BankChange::Progress& progress) {
    if (db.countRows(subject.table(), {equals(QStringLiteral("no1"), item.number)}) != 0)
        return Status::error(duplicateItemMessage(item.number));
    BankChange change(db, content);
    change.setProgress(progress);
    if (Status s = stageFiles(change, content, key, item); !s) return s;
    return change.commit([&]() -> Status {
        // Checked again inside the transaction: another station may have added the number meanwhile.
        if (db.countRows(subject.table(), {equals(QStringLiteral("no1"), item.number)}) != 0)
            return Status::error(duplicateItemMessage(item.number));
        // The table is opened filtered to the new number, then a new row is added and every field
        // set.
        auto rs = db.openTable(subject.table(), {equals(QStringLiteral("no1"), item.number)});
        if (!rs) return rs.status();
        if (Status s = rs.value()->addNew(); !s) return s;
        if (Status s = setFields(*rs.value(), item); !s) return s;
        return rs.value()->update();
    });
}

Status saveItem(Database& db, const Subject& subject, const ContentStore& content, const QString& key, qint64 id,
                const ItemWrite& item, const BankChange::Progress& progress) {
    BankChange change(db, content);
    change.setProgress(progress);
    if (Status s = stageFiles(change, content, key, item); !s) return s;
    return change.commit([&]() -> Status {
        // The whole table is opened, and locateShownItem must find the row by id still carrying
        // the shown number before anything is edited.
        auto rs = db.openTable(subject.table());
        if (!rs) return rs.status();
        RecordSet& items = *rs.value();
        if (Status found = locateShownItem(items, id, item.number); !found) return found;
        if (Status s = items.edit(); !s) return s;
        if (Status s = setFields(items, item); !s) return s;
        return items.update();
    });
}

}  // namespace velloq
