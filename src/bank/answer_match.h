#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

namespace velloq {

// The correct answer of a file-mode item names the file of its correct choice. The edit screen's answer box shows
// the content of that choice; when the item is saved, the box is compared with the choices to find which one it
// shows.

// The choice (1 … n) whose canonical RTF equals the answer box's: when several are equal the last one wins; 0 when
// none is equal. An empty answer box (`answerIsEmpty`) shows no choice and matches none.
int matchingChoice(const QByteArray& answerRtf, const QVector<QByteArray>& choiceRtfs, bool answerIsEmpty = false);

// The value the save writes as the item's answer: the stored path of the choice the answer box shows, or, when it
// shows none of them (for instance after the text of the correct choice was edited), `lastPick` — the path of the
// choice picked last, or the item's stored answer when nothing was picked since it was shown.
QString answerOnSave(const QByteArray& answerRtf, bool answerIsEmpty, const QVector<QByteArray>& choiceRtfs,
                     const QStringList& choicePaths, const QString& lastPick);

}  // namespace velloq
