#pragma once

#include <QString>
#include <QVariantList>

namespace velloq {

class Bank;

// Checks a `book` row about to be stored from the subject grid (values by field ordinal, as the grid hands them
// over) and puts the number in as a number. The subject number (`code`) selects the subject's item table, so it
// must be a whole number from 1 to 219 that no other subject has, and it cannot change while the item table holds
// items (they would pass to the next subject given the old number). Exams and menus find a subject by its name
// code, so no two subjects may share one. Returns the refusal message, or an empty text.
QString checkSubjectRow(Bank& bank, const QVariantList& before, QVariantList& after, bool isNew);

namespace subjectmsg {
QString codeOutOfRange(const QString& typed);
QString codeTaken(int code, const QString& otherSubject);
QString codeHoldsItems(int code, int items);
QString nameCodeTaken(const QString& nameCode, int otherCode);
// The question before a subject row with items is deleted.
QString deleteWithItems(const QString& nameCode, int code, int items);
QString deleteTitle();
}  // namespace subjectmsg

}  // namespace velloq
