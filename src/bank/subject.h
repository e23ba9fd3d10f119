#pragma once

#include <QString>

#include "platform/result.h"

namespace velloq {

class Bank;
class RecordSet;

// A subject's record in `book`, as the item screens need it.
struct Subject {
    int no = 0;         // 1 … 219
    QString nameCode;
    QString kind;       // tag1 as stored
    QString choices;    // tag3: "4" or "5"

    // Multiple choice ("O"), true/false ("T") and fill-in ("S") subjects keep their texts in enciphered content
    // files; any other kind keeps plain text in the record.
    bool fileMode() const;
    QString kindUpper() const { return kind.trimmed().toUpper(); }
    QString table() const;
};

// The message when the item a screen shows is no longer where it was (another station changed the subject).
QString staleItemMessage(const QString& number);
// The item shown as `number` was deleted, or now has the number `now`, by another station.
QString itemDeletedElsewhereMessage(const QString& number);
QString itemRenumberedElsewhereMessage(const QString& number, const QString& now);

// Makes the record of the item a screen showed current in `items`: the record with identity `id`, which must still
// have the number `number` it had when shown. Otherwise the message says that another station deleted or
// renumbered it (nothing is to be written over it then).
Status locateShownItem(RecordSet& items, qint64 id, const QString& number);

// The subject whose `code` is `subjectNo` (the first such row of `book`, as Subjects::byNo reads it); an error naming
// the number when there is none or the number selects no item table.
Result<Subject> loadSubject(Bank& bank, int subjectNo);

}  // namespace velloq
