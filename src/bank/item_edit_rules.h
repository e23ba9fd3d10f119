#pragma once

#include <QString>
#include <QVariant>
#include <QVector>

namespace velloq {

// The boxes of the edit screen that hold record fields as plain text, and the rules its save checks before it
// writes anything. No widgets: the screen looks its boxes up by these names.

struct FieldBox {
    const char* box;  // objectName of the box on the edit screen
    int field;        // item field ordinal (store/schema.h, item::)
};

// P and R of the item and of choices 1 … 5, and the objective: the boxes the file-mode show fills and the save
// writes, in the order of the save.
const QVector<FieldBox>& editStatisticsBoxes();
// The choice labels of choices 1 … 5 (Text3, Text5, Text7, Text9, Text6).
const QVector<FieldBox>& editLabelBoxes();

// A box that must hold text before the edit save writes anything, with its name for the user.
struct RequiredBox {
    const char* box;
    QString label;
};
// File mode: the P/R boxes of the item and of choices 1 … 5 and the objective number and text.
const QVector<RequiredBox>& fileModeRequiredBoxes();
// Plain mode: stem, choices 1 … 4 and the answer box, then the same text boxes in the order the save writes them.
const QVector<RequiredBox>& plainModeRequiredBoxes();

// The analysis date as the edit screen shows it: a stored date as day/month/year ("13/12/2026"), a stored text as
// it stands, Null as the empty text.
QString analysisDateText(const QVariant& stored);
// The message when a required box is empty: the save stops before anything is written.
QString emptyBoxMessage(const QString& label);
// The message when no item has the number typed in a find or delete box.
QString unknownItemNumberMessage(const QString& typed, const QString& subjectCode);

}  // namespace velloq
