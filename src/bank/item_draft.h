#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

#include "bank/item_writer.h"
#include "bank/subject.h"
#include "platform/result.h"

namespace velloq {

class Bank;
class ContentPaths;

// An item as the teacher typed it on the add or the edit screen, read from the screen's boxes. It holds no widgets:
// its checks run before anything is stored, and it becomes the ItemWrite that the bank's writer stores. Index
// k − 1 of the arrays is choice k (k = 1 … 5).
struct ItemDraft {
    struct Box {
        QByteArray rtf;     // the box's content as RTF
        QString text;       // its plain text
        bool blank = true;  // nothing but white space, no picture or symbol
    };
    QString number;  // no1, three digits
    Box stem;
    std::array<Box, 5> choices;
    int answer = 0;      // the correct choice 1 … 5; 0 when no choice is the answer
    QString keptAnswer;  // what field 10 keeps when no choice is the answer (an item stored before)
    std::array<QString, 5> labels;  // "(ก)." …; the fifth is the choice 5 label
    QString itemR;
    QString itemP;
    std::array<QString, 5> choiceR;
    std::array<QString, 5> choiceP;
    QString analysisDate;  // as typed
    QString objectiveNo;
    QString objectiveText;
    QString category;
    std::array<QString, 5> pictures;       // stem, choices 1 … 4; empty: none (a new item) or unchanged (a save)
    QString passagePath;                   // the stored passage path; empty: none
    std::optional<QByteArray> passageRtf;  // a passage written with the item as a plain content-folder file
};

// The categories an item may take: the bank's category names in table order, each once, empty names left out.
Result<QStringList> itemCategories(Bank& bank);

// How many choices the subject's items offer as the correct answer: two for a true/false subject, five for a
// subject of five choices (`tag3` "5"), four otherwise.
int offeredChoices(const Subject& subject);

// The number a new item is stored under: 001 … 999 ("000" is no item number).
Status checkItemNumber(const QString& number);
// The correct answer names a choice that the subject offers and that holds something. No answer passes.
Status checkAnswer(const Subject& subject, const ItemDraft& draft);
// The statistics and the analysis date: P of the item and of each choice a number from 0 to 1, R a number from
// −1 to 1, the date a real day/month/year (or year-month-day) date. Empty boxes pass; the message names the box.
Status checkFigures(const ItemDraft& draft);

// A typed analysis date as a date: day/month/year ("13/12/2569", "1/2/2026") or year-month-day; nullopt for text
// that names no real day.
std::optional<QDate> parseAnalysisDate(const QString& typed);

// The names of the statistics boxes the messages use.
QString itemRName();
QString itemPName();
QString choiceRName(int k);
QString choicePName(int k);
QString analysisDateName();

// A new item as the add stores it. File mode: every box in its enciphered content file (an empty fifth choice
// too), the record holding the paths, field 10 the path of the correct choice, the analysis date as typed or
// `today` when empty, the passage file written with the item when its content is given. Plain mode: the plain
// texts in the record and no file, field 10 the text of the correct choice, the analysis date as typed even when
// empty; choice 5 is stored only when it is the correct choice, and the passage, the objective and field 30 are not
// written. Empty P and R boxes are stored as "0".
ItemWrite newItemWrite(const Subject& subject, const ContentPaths& paths, const ItemDraft& draft,
                       const QDate& today);

// The content fields of an item stored before: in file mode the paths of its stem and choices 1 … 5.
struct StoredContent {
    QString stem;
    std::array<QString, 5> choices;
};

// A shown item as the edit saves it under its own number. File mode: each box written over the file its field
// names (a field without a path gets no file), field 10 the stored path of the correct choice. Plain mode: the
// texts in the record, choice 5 only when it is the correct choice, field 10 its text. Both: statistics, objective,
// labels, category, the analysis date as a date (Null when empty) and the pictures that were changed.
ItemWrite savedItemWrite(const Subject& subject, const StoredContent& stored, const ItemDraft& draft);

}  // namespace velloq
