#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <optional>

#include "bank/items.h"

namespace velloq {

// The texts and rules of the item selection screen, without widgets.

// A number in the signed form: one blank before the digits of a number that is not negative (" 7"), a minus sign
// before a negative one ("-7").
QString signedNumberText(qint64 n);

// The item number without its leading zeros ("007" → "7"); the stored text when it is not a number.
QString shownItemNumber(const QString& number);

// The candidate list's entry of an item: in file mode the number, the objective number in brackets, the objective
// text and the category ("001(3) objective text | category"); in plain mode the number alone.
QString candidateEntry(const Item& item, bool fileMode);
// The item number an entry begins with (its first three characters).
QString entryItemNumber(const QString& entry);
// The objective number an entry carries: the fifth character, with the sixth when that is not ")".
int entryObjective(const QString& entry);

// The statistics text of an item: the item's R and P, those of choices 1 … 4 (and of choice 5 in file mode), the
// date it was last picked, how often it was picked, the date of the analysis and its category, each line ending
// with CR LF. nullopt when the item lacks any of the statistics of the item and choices 1 … 4.
std::optional<QString> statisticsText(const Item& item, bool fileMode);
// The message for an item without statistics ("ข้อ7ไม่มีการวิเคราะห์เพราะไม่มีข้อมูล").
QString missingStatisticsMessage(const QString& number);

// The message when the selected list reaches the most an exam can hold (320 positions).
inline constexpr int kMostSelected = 320;
QString mostSelectedMessage();

// Consecutive candidate entries with the same objective number form a group. Arrays are indexed from 1; entry 0 is
// unused. `first` and `last` are the item numbers (plain decimal) that bound each group.
struct ObjectiveGroups {
    int count = 0;
    QVector<int> numbers{0};
    QStringList first{QString()};
    QStringList last{QString()};
};
ObjectiveGroups objectiveGroups(const QStringList& entries);

// The number of items a typed draw request asks for; nullopt when it is not a whole number of at least 1.
std::optional<int> drawRequest(const QString& typed);
QString badDrawRequestMessage();

}  // namespace velloq
