#pragma once

#include <QString>

namespace velloq {

// Item numbers are three-digit texts with leading zeros ("007").

// A typed number of one or two characters padded with zeros to three ("7" → "007"); other lengths as typed.
QString padItemNumber(const QString& typed);
// The number proposed after `last`: last + 1 with three digits ("009" → "010"); empty when that needs more than
// three digits (the caller keeps its current text) or `last` is not a number.
QString nextItemNumber(const QString& last);
// `n` written with three digits ("7" → "007"); n > 999 gives its plain digits.
QString itemNumberText(int n);

// Stored content paths with the item number replaced, keeping the folder text and the tail as stored:
// a choice path ends in nnn + k + ".rtf", a stem or content-folder passage path in nnn + ".rtf".
QString renumberedChoicePath(const QString& stored, const QString& newNumber);
QString renumberedStemPath(const QString& stored, const QString& newNumber);
// Whether a passage path is one the passage window wrote into the content folder ("mass" S nnn ".rtf"), which
// moves with its item; any other passage is an outside file and stays where it is.
bool isContentFolderPassage(const QString& stored, int subjectNo, const QString& itemNumber);

}  // namespace velloq
