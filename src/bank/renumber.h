#pragma once

#include <QString>

#include "bank/bank_change.h"
#include "bank/subject.h"
#include "platform/result.h"

namespace velloq {

class ContentStore;
class Database;
class RecordSet;

// Gives the current record of `items` (being edited) the number `newNumber`. In file mode the stem, choice and
// content-folder passage files move to the names of the new number, and the answer path follows its choice;
// outside passages and pictures stay where they are.
Status renumberCurrentItem(RecordSet& items, const Subject& subject, const ContentStore& content, BankChange& change,
                           const QString& newNumber);

struct DeleteOutcome {
    int renumbered = 0;  // items that took a new number
    int remaining = 0;   // items left in the table
};

// Deletes the item whose record has identity `id` and which must still be numbered `number` (otherwise nothing
// changes and the message says that another station deleted or renumbered it), together with its stem, choice and
// content-folder passage files, and gives every later item in number order its number minus one, moving its content
// files along. All or nothing.
Result<DeleteOutcome> deleteItemAndRenumber(Database& db, const Subject& subject, const ContentStore& content,
                                            qint64 id, const QString& number,
                                            const BankChange::Progress& progress = {});

}  // namespace velloq
