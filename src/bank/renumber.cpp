/*
 * Deletes one question item, removes its content files and closes the gap in the numbering,
 * renaming the content files of every later item to match. deleteItemAndRenumber runs inside a
 * BankChange commit. It opens the subject table in no1 order and locates the item. It queues
 * removal of the item's unshared files through removeContentFiles, deletes the record, then edits
 * each later record through renumberCurrentItem. File moves and removals are queued on the same
 * BankChange whose commit wraps the record changes. renumberCurrentItem needs the current record
 * already in edit mode; the caller wraps it in edit() and update().
 */
#include "bank/renumber.h"

#include <QSet>

#include "bank/item_numbers.h"
#include "bank/content_store.h"
#include "content/content_paths.h"
#include "store/database.h"
#include "store/record_set.h"

namespace velloq {

namespace {
// Each of these fields holds a stored choice path, renamed with renumberedChoicePath rather than
// the stem rule.
constexpr int kChoiceFields[] = {item::ans0, item::ans1, item::ans2, item::ans3, item::ans4};
}

Status renumberCurrentItem(RecordSet& items, const Subject& subject, const ContentStore& content, BankChange& change,
                           const QString& newNumber) {
    // The old number is read before setField overwrites it, because isContentFolderPassage below
    // must test the passage against the number the item had.
    const QString oldNumber = items.text(item::no1);
    Status s = items.setField(item::no1, newNumber);
    // Outside file mode only no1 changes. A failed setField is returned at once.
    if (!s || !subject.fileMode()) return s;
    // Invalid or empty fields count as success. The move is queued before the field is rewritten,
    // so the queued source and target are the located forms of exactly the old and new stored
    // texts.
    auto moveField = [&](int field, bool choice) -> Status {
        const QVariant v = items.field(field);
        if (!v.isValid() || v.toString().isEmpty()) return Status::ok();
        const QString stored = v.toString();
        const QString renamed = choice ? renumberedChoicePath(stored, newNumber) : renumberedStemPath(stored, newNumber);
        change.move(content.locate(stored), content.locate(renamed));
        return items.setField(field, renamed);
    };
    for (int f : kChoiceFields)
        if (Status m = moveField(f, true); !m) return m;
    if (Status m = moveField(item::stem, false); !m) return m;
    // The correct-answer field is renamed by the choice rule, but no file move is queued for it.
    const QVariant answer = items.field(item::correct);
    if (answer.isValid() && !answer.toString().isEmpty())
        s = items.setField(item::correct, renumberedChoicePath(answer.toString(), newNumber));
    if (!s) return s;
    // The passage moves only when it lies in this subject's content folder for the old number; any
    // other passage keeps its path.
    const QVariant passage = items.field(item::richt);
    if (passage.isValid() && isContentFolderPassage(passage.toString(), subject.no, oldNumber))
        return moveField(item::richt, false);
    return Status::ok();
}

namespace {

// The content files of the current item, which go away with it: stem, choices and a content-folder passage. A file
// that is missing already, or that another item of the subject names too, is left alone.
Status removeContentFiles(RecordSet& items, const Subject& subject, const ContentStore& content, BankChange& change) {
    const QString number = items.text(item::no1);
    QStringList own;
    for (int f : {int(item::stem), int(item::ans0), int(item::ans1), int(item::ans2), int(item::ans3),
                  int(item::ans4)}) {
        const QString stored = items.text(f);
        if (!stored.isEmpty()) own << content.locate(stored);
    }
    const QString passage = items.text(item::richt);
    if (isContentFolderPassage(passage, subject.no, number)) own << content.locate(passage);
    // Stem and choices may name the same file; without this, one file would be queued for removal
    // twice.
    own.removeDuplicates();
    QSet<QString> elsewhere;
    // The scan below walks the whole table, so the current record's id and position are kept and
    // restored; the caller deletes whatever record is current afterwards.
    const qint64 self = items.rowId();
    const int position = items.absolutePosition();
    for (items.moveFirst(); !items.eof(); items.moveNext()) {
        if (items.rowId() == self) continue;
        // Every other item's passage counts, not only content-folder ones, so a file still named
        // anywhere else in the subject survives.
        for (int f : {int(item::stem), int(item::ans0), int(item::ans1), int(item::ans2), int(item::ans3),
                      int(item::ans4), int(item::richt)})
            if (const QString stored = items.text(f); !stored.isEmpty()) elsewhere.insert(content.locate(stored));
    }
    items.setAbsolutePosition(position);
    for (const QString& file : own) {
        if (elsewhere.contains(file)) continue;
        // Only files the store still holds are queued. A failed lookup aborts the whole change.
        const Result<bool> there = content.contains(file);
        if (!there) return there.status();
        if (there.value()) change.remove(file);
    }
    return Status::ok();
}

}  // namespace

Result<DeleteOutcome> deleteItemAndRenumber(Database& db, const Subject& subject, const ContentStore& content,
                                            qint64 id, const QString& number, const BankChange::Progress& progress) {
    DeleteOutcome outcome;
    BankChange change(db, content);
    change.setProgress(progress);
    Status s = change.commit([&]() -> Status {
        // Read inside the change's transaction, in number order: what is read is what is changed.
        auto opened = db.openTable(subject.table(), {}, {QStringLiteral("no1")});
        if (!opened) return opened.status();
        RecordSet& items = *opened.value();
        // Stops the change when the record with this id is not found numbered `number`.
        if (Status found = locateShownItem(items, id, number); !found) return found;
        // Files are gathered while the record to delete is still current.
        if (subject.fileMode())
            if (Status r = removeContentFiles(items, subject, content, change); !r) return r;
        if (Status d = items.deleteCurrent(); !d) return d;
        // Because the table is in no1 order, each later item takes its own number minus one:
        // deleting 3 of items 1 to 5 turns 4 into 3 and 5 into 4.
        for (items.moveNext(); !items.eof(); items.moveNext()) {
            // The new number comes from each record's stored number, not from a counter: stored
            // "4" gives itemNumberText(3).
            const QString next = itemNumberText(items.text(item::no1).toInt() - 1);
            if (Status e = items.edit(); !e) return e;
            if (Status r = renumberCurrentItem(items, subject, content, change, next); !r) return r;
            if (Status u = items.update(); !u) return u;
            ++outcome.renumbered;
        }
        outcome.remaining = items.recordCount();
        return Status::ok();
    });
    // Any failure from the commit is returned and the counts are dropped.
    if (!s) return Result<DeleteOutcome>(s);
    return outcome;
}

}  // namespace velloq
