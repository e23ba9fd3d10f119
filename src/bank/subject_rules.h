#pragma once

#include <QString>
#include <QVariantList>

namespace velloq {

class Database;

// The subject number (`book`.`code`) selects the subject's item table, so it must be a whole number from 1 to 219
// and no two subjects may share it. Checks a `book` row about to be stored (values by field ordinal, as the grid
// hands them over) and puts the number in as a number. Returns the refusal message, or an empty text.
QString checkSubjectRow(Database& db, const QVariantList& before, QVariantList& after, bool isNew);

namespace subjectmsg {
QString codeOutOfRange(const QString& typed);
QString codeTaken(int code, const QString& otherSubject);
}  // namespace subjectmsg

}  // namespace velloq
