#include "bank/renumber.h"

#include "bank/item_numbers.h"
#include "content/content_paths.h"
#include "store/database.h"
#include "store/record_set.h"

namespace velloq {

namespace {
constexpr int kChoiceFields[] = {item::ans0, item::ans1, item::ans2, item::ans3, item::ans4};
}

Status renumberCurrentItem(RecordSet& items, const Subject& subject, const ContentPaths& paths, BankChange& change,
                           const QString& newNumber) {
    const QString oldNumber = items.text(item::no1);
    Status s = items.setField(item::no1, newNumber);
    if (!s || !subject.fileMode()) return s;
    auto moveField = [&](int field, bool choice) -> Status {
        const QVariant v = items.field(field);
        if (!v.isValid() || v.toString().isEmpty()) return Status::ok();
        const QString stored = v.toString();
        const QString renamed = choice ? renumberedChoicePath(stored, newNumber) : renumberedStemPath(stored, newNumber);
        change.move(paths.resolve(stored), paths.resolve(renamed));
        return items.setField(field, renamed);
    };
    for (int f : kChoiceFields)
        if (Status m = moveField(f, true); !m) return m;
    if (Status m = moveField(item::stem, false); !m) return m;
    const QVariant answer = items.field(item::correct);
    if (answer.isValid() && !answer.toString().isEmpty())
        s = items.setField(item::correct, renumberedChoicePath(answer.toString(), newNumber));
    if (!s) return s;
    const QVariant passage = items.field(item::richt);
    if (passage.isValid() && isContentFolderPassage(passage.toString(), subject.no, oldNumber))
        return moveField(item::richt, false);
    return Status::ok();
}

Result<DeleteOutcome> deleteItemAndRenumber(Database& db, const Subject& subject, const ContentPaths& paths,
                                            int position, const QString& number,
                                            const BankChange::Progress& progress) {
    auto opened = db.openTable(subject.table());
    if (!opened) return Result<DeleteOutcome>(opened.status());
    RecordSet& items = *opened.value();
    if (!items.setAbsolutePosition(position) || items.text(item::no1) != number)
        return Result<DeleteOutcome>::error(
            staleItemMessage(number));
    DeleteOutcome outcome;
    BankChange change(db, paths.folder());
    change.setProgress(progress);
    Status s = change.commit([&]() -> Status {
        Status d = items.deleteCurrent();
        if (!d) return d;
        for (items.moveNext(); !items.eof(); items.moveNext()) {
            const QString next = itemNumberText(items.text(item::no1).toInt() - 1);
            if (Status e = items.edit(); !e) return e;
            if (Status r = renumberCurrentItem(items, subject, paths, change, next); !r) return r;
            if (Status u = items.update(); !u) return u;
            ++outcome.renumbered;
        }
        outcome.remaining = items.recordCount();
        return Status::ok();
    });
    if (!s) return Result<DeleteOutcome>(s);
    return outcome;
}

}  // namespace velloq
