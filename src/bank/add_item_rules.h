#pragma once

#include <QString>
#include <QVector>

#include <optional>

#include "bank/item_draft.h"
#include "bank/subject.h"

namespace velloq {

// "เติมข้อมูลให้ครบ."
QString incompleteInputMessage();
// "ข้อสอบมีจำนวนข้อ" followed directly by the last item's number.
QString itemCountMessage(const QString& lastNumber);

// The choices that a new item of the subject must have: choices 1 … 4 of a multiple-choice subject and choice 5
// when it has five choices, choices 1 and 2 of a true/false subject, the first accepted answer of a fill-in
// subject. A subject of another kind keeps four plain-text choices and needs all four.
QVector<int> requiredChoices(const Subject& subject);

// Whether the add may store the item: a three-digit number, a stem, every required choice, and a picked correct
// choice.
bool isCompleteItem(const Subject& subject, const ItemDraft& item);

// Every check of the add, in order: completeness ("เติมข้อมูลให้ครบ."), the item number, the correct answer, the
// statistics and the analysis date. The first that fails gives the message; nothing is stored then.
Status checkNewItem(const Subject& subject, const ItemDraft& item);

// Subjects whose answer box shows the picked choice's rich text.
bool isRichAnswerSubject(int subjectNo);

// The number proposed for the next item from the number of the last stored item: one more, with three digits;
// `current` when that needs four digits; "001" for an empty table.
QString proposedItemNumber(const std::optional<QString>& lastStored, const QString& current);

}  // namespace velloq
