#pragma once

#include <QByteArray>
#include <QVector>

namespace velloq {

// The correct answer of an item names one of its choices. The edit screen's answer box shows the content of that
// choice; when the item is saved, the box is compared with the choices to find which one it shows.

// The choice (1 … n) whose content equals the answer box's: when several are equal the last one wins; 0 when
// none is equal. An empty answer box (`answerIsEmpty`) shows no choice and matches none.
int matchingChoice(const QByteArray& answer, const QVector<QByteArray>& choices, bool answerIsEmpty = false);

// The choice the save stores as the item's answer: the one the answer box shows, or, when it shows none of them
// (for instance after the text of the correct choice was edited), `lastChoice` — the choice picked last, or the
// one the stored answer named when the item was shown (0: none). A choice whose entry in `usable` is false (a
// file-mode choice without a file) is never the answer found by comparing.
int answerChoiceOnSave(const QByteArray& answer, bool answerIsEmpty, const QVector<QByteArray>& choices,
                       const QVector<bool>& usable, int lastChoice);

}  // namespace velloq
