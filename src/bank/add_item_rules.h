#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QVector>

#include <array>
#include <optional>

#include "bank/item_writer.h"
#include "bank/subject.h"

namespace velloq {

class ContentPaths;

// What the add screen holds when its confirm button is pressed, read from its controls. Index k − 1 of the
// arrays is choice k (k = 1 … 5).
struct NewItem {
    struct Box {
        QByteArray rtf;     // the box's content as RTF
        QString text;       // its plain text
        bool blank = true;  // nothing but white space, no picture or symbol
    };
    QString number;  // as typed; stored only when it has three digits
    Box stem;
    std::array<Box, 5> choices;
    int picked = 0;                 // the correct choice 1 … 5; 0 when none is picked
    std::array<QString, 5> labels;  // "(ก)." …; the fifth is the choice 5 label
    QString itemR;
    QString itemP;
    std::array<QString, 5> choiceR;
    std::array<QString, 5> choiceP;
    QString analysisDate;  // as typed
    QString objectiveNo;
    QString objectiveText;
    QString category;
    std::array<QString, 5> pictures;       // stem, choices 1 … 4; empty: none
    QString passagePath;                   // the stored passage path; empty: none
    std::optional<QByteArray> passageRtf;  // a passage written with the item as a plain content-folder file
};

// "เติมข้อมูลให้ครบ."
QString incompleteInputMessage();
// "ข้อสอบมีจำนวนข้อ" followed directly by the last item's number.
QString itemCountMessage(const QString& lastNumber);

// The choices that a new item of the subject must have: choices 1 … 4 of a multiple-choice subject and choice 5
// when it has five choices, choices 1 and 2 of a true/false subject, the first accepted answer of a fill-in
// subject. A subject of another kind keeps four plain-text choices and needs all four.
QVector<int> requiredChoices(const Subject& subject);

// Whether the add may store the item: a three-digit number, a stem, every required choice, and a picked correct
// choice.
bool isCompleteItem(const Subject& subject, const NewItem& item);

// Subjects whose answer box shows the picked choice's rich text.
bool isRichAnswerSubject(int subjectNo);

// The text of a P or R box as stored: "0" for an empty box.
QString statisticText(const QString& typed);

// The item as the add stores it in file mode: every box in its enciphered content file (an empty fifth choice
// too), the record holding the paths; field 10 the path of the picked choice; the analysis date as typed, or
// `today` when the box is empty. The passage file is written with the item when its content is given.
ItemWrite fileModeItem(const Subject& subject, const ContentPaths& paths, const NewItem& item, const QDate& today);

// The item as the add stores it in plain mode: the plain texts in the record and no file; field 10 the plain
// text of the picked choice; the analysis date as typed, even when empty. Choice 5, the passage, the objective
// and field 30 are not written.
ItemWrite plainModeItem(const NewItem& item);

// The number proposed for the next item from the number of the last stored item: one more, with three digits;
// `current` when that needs four digits; "001" for an empty table.
QString proposedItemNumber(const std::optional<QString>& lastStored, const QString& current);

}  // namespace velloq
