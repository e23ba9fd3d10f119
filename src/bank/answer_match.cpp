#include "bank/answer_match.h"

namespace velloq {

int matchingChoice(const QByteArray& answerRtf, const QVector<QByteArray>& choiceRtfs, bool answerIsEmpty) {
    if (answerIsEmpty) return 0;
    int found = 0;
    for (int k = 0; k < choiceRtfs.size(); ++k)
        if (choiceRtfs[k] == answerRtf) found = k + 1;
    return found;
}

QString answerOnSave(const QByteArray& answerRtf, bool answerIsEmpty, const QVector<QByteArray>& choiceRtfs,
                     const QStringList& choicePaths, const QString& lastPick) {
    QString answer = lastPick;
    if (answerIsEmpty) return answer;
    // A choice without a file (a four-choice item has no fifth) cannot be the answer.
    for (int k = 0; k < choiceRtfs.size() && k < choicePaths.size(); ++k)
        if (!choicePaths[k].isEmpty() && choiceRtfs[k] == answerRtf) answer = choicePaths[k];
    return answer;
}

}  // namespace velloq
