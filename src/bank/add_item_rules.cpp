/*
 * Holds the rules and messages for adding an item: which choices a subject requires, whether a
 * draft is complete, and the chain of checks an add runs, in which the first failure wins. It also
 * proposes the next item number and lists the subjects with rich-text answer boxes.
 */
#include "bank/add_item_rules.h"

#include <algorithm>
#include <array>

#include "bank/item_numbers.h"

namespace velloq {

namespace {

// Exactly three ASCII digits; "7" and "0007" both fail.
bool isThreeDigits(const QString& number) {
    return number.size() == 3 &&
           std::all_of(number.cbegin(), number.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

}  // namespace

QString incompleteInputMessage() { return QStringLiteral("เติมข้อมูลให้ครบ."); }

QString itemCountMessage(const QString& lastNumber) { return QStringLiteral("ข้อสอบมีจำนวนข้อ") + lastNumber; }

QVector<int> requiredChoices(const Subject& subject) {
    const QString kind = subject.kindUpper();
    if (kind == QLatin1String("T")) return {1, 2};
    if (kind == QLatin1String("S")) return {1};
    // Five choices are required only for kind "O" whose choices field, trimmed, is "5".
    if (kind == QLatin1String("O") && subject.choices.trimmed() == QLatin1String("5")) return {1, 2, 3, 4, 5};
    return {1, 2, 3, 4};
}

bool isCompleteItem(const Subject& subject, const ItemDraft& item) {
    if (!isThreeDigits(item.number) || item.stem.blank) return false;
    for (int k : requiredChoices(subject))
        if (item.choices[static_cast<size_t>(k - 1)].blank) return false;
    // The answer must be 1 to 5 whatever number of choices the subject has.
    return item.answer >= 1 && item.answer <= 5;
}

Status checkNewItem(const Subject& subject, const ItemDraft& item) {
    if (!isCompleteItem(subject, item)) return Status::error(incompleteInputMessage());
    // Each check runs only when the one before it passed.
    if (Status s = checkItemNumber(item.number); !s) return s;
    if (Status s = checkAnswer(subject, item); !s) return s;
    return checkFigures(item);
}

bool isRichAnswerSubject(int subjectNo) {
    static constexpr std::array<int, 24> kSubjects{4,   17,  30,  45,  68,  80,  94,  107, 108, 111, 114, 115,
                                                   140, 154, 155, 156, 160, 161, 198, 200, 201, 202, 206, 207};
    return std::find(kSubjects.cbegin(), kSubjects.cend(), subjectNo) != kSubjects.cend();
}

QString proposedItemNumber(const std::optional<QString>& lastStored, const QString& current) {
    if (!lastStored) return QStringLiteral("001");
    const QString next = nextItemNumber(*lastStored);
    // When nextItemNumber gives an empty string, the caller's current number is kept.
    return next.isEmpty() ? current : next;
}

}  // namespace velloq
