/*
 * Both functions compare the answer bytes with each choice and return the last equal one as 1 … n.
 * answerChoiceOnSave also skips unusable choices and falls back to lastChoice.
 */
#include "bank/answer_match.h"

namespace velloq {

int matchingChoice(const QByteArray& answer, const QVector<QByteArray>& choices, bool answerIsEmpty) {
    if (answerIsEmpty) return 0;
    int found = 0;
    for (int k = 0; k < choices.size(); ++k)
        if (choices[k] == answer) found = k + 1;
    return found;
}

int answerChoiceOnSave(const QByteArray& answer, bool answerIsEmpty, const QVector<QByteArray>& choices,
                       const QVector<bool>& usable, int lastChoice) {
    if (answerIsEmpty) return lastChoice;
    int found = 0;
    // Bounded by the shorter vector: a choice without a `usable` entry is never matched.
    for (int k = 0; k < choices.size() && k < usable.size(); ++k)
        if (usable[k] && choices[k] == answer) found = k + 1;
    return found > 0 ? found : lastChoice;
}

}  // namespace velloq
