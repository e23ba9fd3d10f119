#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>
#include <vector>

#include "bank/items.h"

namespace velloq {

class Random;

// The exam as the question paper and the answer sheets see it, without widgets: which item stands at each
// position, which of its choices each of the five choice boxes shows, and the verdict on an answer.

inline constexpr int kChoiceBoxes = 5;
inline constexpr int kNoChoice = -1;  // a choice box that shows nothing

// The item fields shown in choice boxes 1 … 5 of one position: item::ans0 … item::ans3, item::ans4 or kNoChoice.
using ChoiceOrder = QVector<int>;

// The order of the choices at one position. Unshuffled, box k shows choice k. Shuffled, a five-choice subject
// shows a random order of its five choices; a four-choice subject a random order of its four, and box 5 nothing.
ChoiceOrder choiceOrder(int choiceCount, bool shuffle, Random& random);
// The orders of `positions` positions, drawn in turn from one generator.
QVector<ChoiceOrder> choiceOrders(int positions, int choiceCount, bool shuffle, Random& random);

// One position of the exam (numbered from 1 on screen; index from 0 here).
struct ExamPosition {
    QString number;            // the item number as the exam stores it ("007")
    std::optional<Item> item;  // nullopt when the bank no longer has an item of that number
    ChoiceOrder order;

    // The stored value of the field shown in box `box` (1 … 5): a content file path or, in plain mode, the text;
    // Null when the box shows nothing.
    QVariant shown(int box) const;
};

// The positions of an exam: each item number looked up among the subject's items by number, whatever the order
// of the table or of the exam. `orders` holds one order per position (missing ones count as unshuffled).
std::vector<ExamPosition> examPositions(const std::vector<Item>& items, const QStringList& examItems,
                                        const QVector<ChoiceOrder>& orders, int choiceCount);

// The box (0-based) that shows the item's correct choice: the first box whose field holds the value stored as
// the correct answer (field `correct`). -1 when the item is missing or no box shows it.
int answerKey(const ExamPosition& position);

// The message a position shows in place of an item the bank no longer has.
QString missingItemMessage(const QString& number);

enum class Verdict { Correct, Wrong, NotAnswered };

// "ข้อ7.ถูกต้อง", "ข้อ7.ไม่ถูกต้อง" or "ข้อ7.ไม่ได้ทำ" for position 7, followed by two blanks.
QString verdictText(int position, Verdict verdict);
// The verdict on the choice marked at a position (0-based box, -1 none) against its key (-1: the item is gone or
// its answer is not shown; no mark is then correct).
Verdict choiceVerdict(int marked, int key);
// The verdict on a typed fill-in answer: correct when it is not empty and equals one of the accepted variants with
// letter case ignored; blanks and line ends count.
Verdict fillInVerdict(const QString& typed, const QStringList& acceptedVariants);

}  // namespace velloq
