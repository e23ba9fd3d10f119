/*
 * Builds the exam as the paper and answer sheets show it. choiceOrder maps the five boxes of a
 * position to item answer fields. examPositions pairs each stored item number with a copy of its
 * item and that mapping. answerKey reads back through the mapping to find which box shows the
 * stored correct answer. The verdict functions score a marked box against that key or a typed
 * answer against the accepted variants, and verdictText and missingItemMessage give the text
 * shown.
 */
#include "bank/exam_paper.h"

#include <QHash>

#include "platform/services.h"
#include "store/schema.h"

namespace velloq {

namespace {

const int kChoiceFields[kChoiceBoxes] = {item::ans0, item::ans1, item::ans2, item::ans3, item::ans4};

// Any count other than 4 fills all five boxes; with 4, box 5 stays kNoChoice.
ChoiceOrder unshuffled(int choiceCount) {
    ChoiceOrder order(kChoiceBoxes, kNoChoice);
    const int shown = choiceCount == 4 ? 4 : kChoiceBoxes;
    for (int k = 0; k < shown; ++k) order[k] = kChoiceFields[k];
    return order;
}

}  // namespace

ChoiceOrder choiceOrder(int choiceCount, bool shuffle, Random& random) {
    ChoiceOrder order = unshuffled(choiceCount);
    if (!shuffle) return order;
    // Only the first `shown` entries are swapped, so a four-choice subject keeps kNoChoice in box
    // 5.
    const int shown = choiceCount == 4 ? 4 : kChoiceBoxes;
    // Fisher–Yates over the shown boxes: every order equally likely, one draw a box.
    for (int k = shown - 1; k > 0; --k) std::swap(order[k], order[random.below(k + 1)]);
    return order;
}

QVector<ChoiceOrder> choiceOrders(int positions, int choiceCount, bool shuffle, Random& random) {
    QVector<ChoiceOrder> out;
    out.reserve(positions);
    for (int i = 0; i < positions; ++i) out << choiceOrder(choiceCount, shuffle, random);
    return out;
}

QVariant ExamPosition::shown(int box) const {
    if (!item || box < 1 || box > order.size()) return {};
    const int field = order[box - 1];
    return field == kNoChoice ? QVariant() : item->field(field);
}

std::vector<ExamPosition> examPositions(const std::vector<Item>& items, const QStringList& examItems,
                                        const QVector<ChoiceOrder>& orders, int choiceCount) {
    QHash<QString, const Item*> byNumber;
    // On a duplicate item number, the first item in `items` wins. The pointers are used only
    // within this call; each position keeps its own copy of the item.
    for (const Item& it : items)
        if (!byNumber.contains(it.number)) byNumber.insert(it.number, &it);
    std::vector<ExamPosition> out;
    out.reserve(static_cast<size_t>(examItems.size()));
    for (int i = 0; i < examItems.size(); ++i) {
        ExamPosition p;
        p.number = examItems[i];
        if (const Item* it = byNumber.value(p.number)) p.item = *it;
        // An order that is missing or is not five entries long, as ordersFromText can give, falls
        // back to the unshuffled one.
        p.order = i < orders.size() && orders[i].size() == kChoiceBoxes ? orders[i] : unshuffled(choiceCount);
        out.push_back(std::move(p));
    }
    return out;
}

int answerKey(const ExamPosition& position) {
    if (!position.item) return -1;
    const QVariant correct = position.item->correct;
    // Values compare as text, so a correct answer "B" shown in box 3 gives 2. An empty stored
    // answer never gives a key.
    if (!correct.isValid() || correct.toString().isEmpty()) return -1;
    for (int box = 1; box <= kChoiceBoxes; ++box) {
        const QVariant v = position.shown(box);
        if (v.isValid() && v.toString() == correct.toString()) return box - 1;
    }
    return -1;
}

QString missingItemMessage(const QString& number) {
    return QStringLiteral("ไม่พบข้อสอบข้อที่ %1 ในคลังข้อสอบ (อาจถูกลบไปแล้ว) ข้อนี้ไม่นับคะแนน").arg(number);
}

QString verdictText(int position, Verdict verdict) {
    QString what;
    switch (verdict) {
        case Verdict::Correct: what = QStringLiteral("ถูกต้อง"); break;
        case Verdict::Wrong: what = QStringLiteral("ไม่ถูกต้อง"); break;
        case Verdict::NotAnswered: what = QStringLiteral("ไม่ได้ทำ"); break;
    }
    return QStringLiteral("ข้อ") + QString::number(position) + u'.' + what + QStringLiteral("  ");
}

Verdict choiceVerdict(int marked, int key) {
    if (marked < 0) return Verdict::NotAnswered;
    return marked == key ? Verdict::Correct : Verdict::Wrong;
}

Verdict fillInVerdict(const QString& typed, const QStringList& acceptedVariants) {
    if (typed.isEmpty()) return Verdict::NotAnswered;
    const QString upper = typed.toUpper();
    for (const QString& v : acceptedVariants)
        if (!v.isEmpty() && v.toUpper() == upper) return Verdict::Correct;
    return Verdict::Wrong;
}

}  // namespace velloq
