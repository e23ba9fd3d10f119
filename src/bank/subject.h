#pragma once

#include <QString>

#include "platform/result.h"

namespace velloq {

class Database;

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

// The subject whose `code` is `subjectNo`.
Result<Subject> loadSubject(Database& db, int subjectNo);

}  // namespace velloq
