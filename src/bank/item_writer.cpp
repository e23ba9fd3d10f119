#include "bank/item_writer.h"

#include "bank/bank_change.h"
#include "content/content_paths.h"
#include "store/database.h"
#include "store/record_set.h"

namespace velloq {

namespace {

Status stageFiles(BankChange& change, const ContentPaths& paths, const QString& key, const ItemWrite& item) {
    for (const ItemWrite::File& f : item.files) {
        Status s = change.stage(paths.resolve(f.path), f.content, f.enciphered ? key : QString());
        if (!s) return s;
    }
    return Status::ok();
}

Status setFields(RecordSet& rs, const ItemWrite& item) {
    for (auto it = item.fields.cbegin(); it != item.fields.cend(); ++it)
        if (Status s = rs.setField(it.key(), it.value()); !s) return s;
    return Status::ok();
}

}  // namespace

QString duplicateItemMessage(const QString& number) {
    return QStringLiteral("ข้อที่ %1 มีอยู่แล้วในคลังข้อสอบวิชานี้ กรุณาใช้หมายเลขข้ออื่น").arg(number);
}

Status addItem(Database& db, const Subject& subject, const ContentPaths& paths, const QString& key,
               const ItemWrite& item, const BankChange::Progress& progress) {
    if (db.countRows(subject.table(), {equals(QStringLiteral("no1"), item.number)}) != 0)
        return Status::error(duplicateItemMessage(item.number));
    BankChange change(db, paths.folder());
    change.setProgress(progress);
    if (Status s = stageFiles(change, paths, key, item); !s) return s;
    return change.commit([&]() -> Status {
        // Checked again inside the transaction: another station may have added the number meanwhile.
        if (db.countRows(subject.table(), {equals(QStringLiteral("no1"), item.number)}) != 0)
            return Status::error(duplicateItemMessage(item.number));
        auto rs = db.openTable(subject.table(), {equals(QStringLiteral("no1"), item.number)});
        if (!rs) return rs.status();
        if (Status s = rs.value()->addNew(); !s) return s;
        if (Status s = setFields(*rs.value(), item); !s) return s;
        return rs.value()->update();
    });
}

Status saveItem(Database& db, const Subject& subject, const ContentPaths& paths, const QString& key, qint64 id,
                const ItemWrite& item, const BankChange::Progress& progress) {
    BankChange change(db, paths.folder());
    change.setProgress(progress);
    if (Status s = stageFiles(change, paths, key, item); !s) return s;
    return change.commit([&]() -> Status {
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
