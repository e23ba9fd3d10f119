#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QTextCharFormat>
#include <QVector>
#include <array>

class QTextCursor;
class QTextDocument;

// The exam document composed from what the question paper shows: the heading, items in two-row or five-row
// layout, pictures, answer keys and a second form of the same exam. No widgets: the editor screen gathers the
// pieces and these functions put them into a QTextDocument at a cursor.
namespace velloq::examdoc {

inline constexpr int kPad = 10;  // blanks of pad A and pad B between imports

// "แบบทดสอบ", the subject code and the time, as the first line of a new document (no line end).
QString headingLine(const QString& subjectCode, const QString& hours, const QString& minutes);
// The line of 87 asterisks under the heading.
QString starLine();
// The character format of the heading lines: the largest size up to the document's own (in half points) at which
// the heading and the line of asterisks each fit on one printed line of lineWidthTwips (no size when 0).
QTextCharFormat headingFormat(const QTextDocument& document, const QString& heading, int lineWidthTwips);
// Replaces the document with the heading, the line of asterisks and an empty line to write on; the cursor ends
// on that line. The heading lines take headingFormat().
void writeHeading(QTextCursor& cursor, const QString& subjectCode, const QString& hours, const QString& minutes,
                  int lineWidthTwips = 0);

// Pads A and B of the two-row layout: the blanks after choice 1 and after choice 3 that bring choices 2 and 4 to
// the same column, from the plain-text lengths of choices 1 and 3.
struct Pads {
    int a = kPad;
    int b = kPad;
    bool operator==(const Pads&) const = default;
};
Pads twoRowPads(int length1, int length3, Pads current = Pads());

// A number in the signed form: one blank before a number that is not negative (" 7"), "-7" otherwise.
QString signedNumber(int n);
// The answer-key lines: position n, ".   " and answer_key(n - 1) + 1, both numbers signed, each line ended. An
// entry that is not a number (an unfilled position) gives " 0", as a blank key did before.
QString answerKeyText(const QStringList& answerKey, int count);

// One item as the question paper shows it.
struct ItemPieces {
    QString number;                   // the position shown, e.g. "7"
    QByteArray stem;                  // RTF
    std::array<QString, 5> labels;    // "ก." … "จ."
    std::array<QByteArray, 5> choices;  // RTF; empty for a missing fifth choice
};

enum class Layout { TwoRows, FiveRows };

// Inserts the item at the cursor in the layout; the cursor ends behind it.
void insertItem(QTextCursor& cursor, const ItemPieces& item, Layout layout);
// Inserts the pictures of an item: number, period, picture 1, line break, then label k and picture k + 1 for
// k = 1 … 4, each followed by a line break. A null picture inserts nothing in its place.
void insertPictures(QTextCursor& cursor, const QString& number, const std::array<QString, 5>& labels,
                    const std::array<QImage, 5>& pictures);
// Inserts an RTF piece (a passage, a stem) with its formatting.
void insertRtf(QTextCursor& cursor, const QByteArray& rtf);
// The line-break piece: one blank and a line end.
void insertLineBreak(QTextCursor& cursor);
// Starts a new page at the cursor (the next paragraph begins on a new printed page).
void insertPageBreak(QTextCursor& cursor);
// A page of its own with the title and the answer-key lines.
void insertAnswerKeyPage(QTextCursor& cursor, const QString& title, const QStringList& answerKey, int count);

// The choice labels of a language: "ก." … "จ." or "A." … "E.".
enum class Labels { Thai, English };
std::array<QString, 5> choiceLabels(Labels labels);
// The labels a subject shows, judged by its first label: Latin letters are English, everything else Thai.
Labels labelsOf(const QString& firstLabel);

// A second form of the exam: the items in another order and the choices of each item shuffled, drawn from the seed
// (the same seed gives the same form).
struct SecondForm {
    QVector<int> order;                  // form position (from 0) -> original position (from 0)
    QVector<std::array<int, 5>> choices;  // per form position: form choice box (from 0) -> original box (from 0)
    QStringList answerKey;               // per form position (from 0): the key as a 0-based box, as answer_key
};
// `choiceCount` is 4 or 5; with 4 the fifth box stays in place.
SecondForm drawSecondForm(const QStringList& answerKey, int choiceCount, quint32 seed);
// The item as form 2 shows it: its choices moved to the boxes the form names, the number replaced.
ItemPieces reordered(const ItemPieces& item, const std::array<int, 5>& choices, int formNumber);

// Composes items one after another in a layout into the document at the cursor (what importing all items does).
void insertItems(QTextCursor& cursor, const QVector<ItemPieces>& items, Layout layout);

}  // namespace velloq::examdoc
