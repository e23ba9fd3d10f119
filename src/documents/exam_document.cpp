/*
 * Builds the exam document's pieces and writes them into a QTextDocument at a caller's cursor.
 * Plain pieces such as numbers, labels and blanks go in with an empty character format, while
 * stems, choices and passages are RTF handed to the rtf module. insertItem arranges these in the
 * chosen layout, and the heading and answer-key helpers produce fixed-width text lines.
 * drawSecondForm derives an item order and per-item choice mappings from a seed, and reordered
 * applies one entry of that draw to an item before it is inserted.
 */
#include "documents/exam_document.h"

#include <QFont>
#include <QFontMetricsF>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <random>
#include <utility>

#include "documents/paged_document.h"
#include "richtext/picture_file.h"
#include "richtext/rtf.h"

using namespace Qt::StringLiterals;

namespace velloq::examdoc {

namespace {

// A negative count gives an empty string, so a pad that works out below zero inserts nothing.
QString blanks(int n) { return QString(std::max(0, n), u' '); }

// Text pieces (numbers, labels, pads) carry no formatting of their own: they take the paragraph's.
void insertPlain(QTextCursor& cursor, const QString& text) { cursor.insertText(text, QTextCharFormat()); }

// The period piece: a period in 8.5-point MS Sans Serif with the Thai character set.
void insertPeriod(QTextCursor& cursor) {
    // The period gets a fixed family and size, so neither the number before it nor the stem after
    // it changes how it looks.
    QTextCharFormat format;
    format.setFontFamilies({u"MS Sans Serif"_s});
    format.setFontPointSize(8.5);
    cursor.insertText(u"."_s, format);
}

// Padding counts the plain-text characters of the RTF; empty RTF is 0 without being parsed.
int plainLength(const QByteArray& rtf) { return rtf.isEmpty() ? 0 : int(rtf::plainText(rtf).size()); }

}  // namespace

QString headingLine(const QString& subjectCode, const QString& hours, const QString& minutes) {
    // The runs of 3 and 41 blanks fix the line's spacing; hours and minutes are appended as given.
    return u"แบบทดสอบ"_s + blanks(3) + subjectCode + blanks(41) + u"เวลา  ชั่วโมง   "_s + hours + u" นาที  "_s +
           minutes;
}

QString starLine() { return QString(87, u'*'); }

QTextCharFormat headingFormat(const QTextDocument& document, const QString& heading, int lineWidthTwips) {
    QTextCharFormat format;
    if (lineWidthTwips <= 0) return format;
    // Measured on a device of 1440 dots per inch, a width in device units is a width in twips. A screen rounds
    // advances to its pixels, so the lines keep a few per cent to spare for the editor's own wrapping.
    const TwipDevice twips;
    // Example: a line width of 9000 twips leaves 8640 twips of room.
    const double room = lineWidthTwips * 0.96;
    QFont font = document.defaultFont();
    // A document font sized in pixels has no point size, so the search starts from 16 points.
    const double largest = font.pointSizeF() > 0 ? font.pointSizeF() : 16;
    double size = largest;
    // Steps down by half a point and stops at the first size at which both lines fit; if none
    // fits, the loop ends at the first size at or below 6, which is used without being measured.
    for (; size > 6; size -= 0.5) {
        font.setPointSizeF(size);
        const QFontMetricsF metrics(font, &twips);
        if (std::max(metrics.horizontalAdvance(heading), metrics.horizontalAdvance(starLine())) <= room)
            break;
    }
    // When the largest size already fits, no size is set, so the heading follows the document's
    // own font.
    if (size < largest) format.setFontPointSize(size);
    return format;
}

void writeHeading(QTextCursor& cursor, const QString& subjectCode, const QString& hours, const QString& minutes,
                  int lineWidthTwips) {
    QTextDocument* document = cursor.document();
    document->clear();
    // After clear(), the cursor is rebuilt at the start of the now empty document.
    cursor = QTextCursor(document);
    const QString heading = headingLine(subjectCode, hours, minutes);
    const QTextCharFormat format = headingFormat(*document, heading, lineWidthTwips);
    cursor.insertText(heading, format);
    cursor.insertBlock(QTextBlockFormat(), format);
    cursor.insertText(starLine(), format);
    // The empty line to write on has no heading format, so typing there starts at the document's
    // size.
    cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
}

// The shorter choice gets the extra blanks. Example: a choice 1 of 12 characters and a choice 3 of
// 8 give pads {10, 14}, so label 4 starts at 8 + 14 = 22, level with label 2 at 12 + 10.
Pads twoRowPads(int length1, int length3, Pads current) {
    if (length3 < length1) return {kPad, length1 + current.a - length3};
    if (length1 < length3) return {length3 + current.b - length1, kPad};
    return current;
}

// Examples: 7 gives " 7", 0 gives " 0" and -3 gives "-3".
QString signedNumber(int n) { return n < 0 ? QString::number(n) : u' ' + QString::number(n); }

QString answerKeyText(const QStringList& answerKey, int count) {
    QString text;
    for (int n = 1; n <= count; ++n) {
        // An entry past the key's end or one that does not parse reads as 0, so its line shows 1
        // after the + 1.
        const int key = n - 1 < answerKey.size() ? answerKey[n - 1].toInt() : 0;
        text += signedNumber(n) + u".   "_s + signedNumber(key + 1) + u'\n';
    }
    return text;
}

void insertRtf(QTextCursor& cursor, const QByteArray& rtf) {
    if (rtf.isEmpty()) return;
    rtf::insert(rtf, cursor);
}

void insertLineBreak(QTextCursor& cursor) {
    insertPlain(cursor, u" "_s);
    cursor.insertBlock();
}

void insertPageBreak(QTextCursor& cursor) {
    // The block before the break ends its page; the new block, and the blocks that follow it, break as usual.
    QTextBlockFormat format = cursor.blockFormat();
    format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysAfter);
    cursor.setBlockFormat(format);
    format.setPageBreakPolicy(QTextFormat::PageBreak_Auto);
    cursor.insertBlock(format);
}

// Five rows puts each label and choice on a line of its own. Two rows puts choices 1 and 2 on one
// line and choices 3 to 5 on the next, with pads keeping the labels in columns.
void insertItem(QTextCursor& cursor, const ItemPieces& item, Layout layout) {
    insertPlain(cursor, item.number);
    insertPeriod(cursor);
    insertRtf(cursor, item.stem);
    insertLineBreak(cursor);
    if (layout == Layout::FiveRows) {
        for (int k = 0; k < 5; ++k) {
            insertPlain(cursor, item.labels[k]);
            insertRtf(cursor, item.choices[k]);
            insertLineBreak(cursor);
        }
        return;
    }
    // Only choices 1 and 3 are measured; pad B also comes before label 5.
    const Pads pads = twoRowPads(plainLength(item.choices[0]), plainLength(item.choices[2]));
    insertPlain(cursor, item.labels[0]);
    insertRtf(cursor, item.choices[0]);
    insertPlain(cursor, blanks(pads.a) + item.labels[1]);
    insertRtf(cursor, item.choices[1]);
    insertLineBreak(cursor);
    insertPlain(cursor, item.labels[2]);
    insertRtf(cursor, item.choices[2]);
    insertPlain(cursor, blanks(pads.b) + item.labels[3]);
    insertRtf(cursor, item.choices[3]);
    insertPlain(cursor, blanks(pads.b) + item.labels[4]);
    insertRtf(cursor, item.choices[4]);
    insertLineBreak(cursor);
    // The two-row layout ends with an extra blank line; the five-row branch returns before
    // reaching it.
    insertLineBreak(cursor);
}

void insertItems(QTextCursor& cursor, const QVector<ItemPieces>& items, Layout layout) {
    for (const ItemPieces& item : items) insertItem(cursor, item, layout);
}

void insertPictures(QTextCursor& cursor, const QString& number, const std::array<QString, 5>& labels,
                    const std::array<QImage, 5>& pictures) {
    insertPlain(cursor, number);
    insertPeriod(cursor);
    // Picture 1 follows the number, and pictures 2 to 5 follow labels 1 to 4.
    rtf::insertImage(cursor, pictures[0]);
    insertLineBreak(cursor);
    for (int k = 1; k <= 4; ++k) {
        insertPlain(cursor, labels[k - 1]);
        rtf::insertImage(cursor, pictures[k]);
        insertLineBreak(cursor);
    }
}

void insertAnswerKeyPage(QTextCursor& cursor, const QString& title, const QStringList& answerKey, int count) {
    insertPageBreak(cursor);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    cursor.insertText(title, bold);
    cursor.insertBlock();
    // SkipEmptyParts drops the empty piece after the final line end, so no extra empty paragraph
    // is added; each key line becomes its own paragraph.
    const QStringList lines = answerKeyText(answerKey, count).split(u'\n', Qt::SkipEmptyParts);
    for (const QString& line : lines) {
        insertPlain(cursor, line);
        cursor.insertBlock();
    }
}

std::array<QString, 5> choiceLabels(Labels labels) {
    if (labels == Labels::English) return {u"A."_s, u"B."_s, u"C."_s, u"D."_s, u"E."_s};
    return {u"ก."_s, u"ข."_s, u"ค."_s, u"ง."_s, u"จ."_s};
}

Labels labelsOf(const QString& firstLabel) {
    for (QChar c : firstLabel)
        if (c.isLetter()) return c.unicode() < 0x80 ? Labels::English : Labels::Thai;
    return Labels::Thai;
}

SecondForm drawSecondForm(const QStringList& answerKey, int choiceCount, quint32 seed) {
    // std::mt19937 gives the same numbers on every platform; the shuffle is written out so that it does too.
    std::mt19937 generator(seed);
    // Takes the generator's output modulo n to pick an index from 0 to n - 1.
    auto below = [&generator](int n) { return int(generator() % quint32(n)); };
    const int n = int(answerKey.size());
    const int shuffled = choiceCount == 4 ? 4 : 5;
    SecondForm form;
    for (int i = 0; i < n; ++i) form.order << i;
    // Walks down from the last position, swapping each one with a position drawn at or below it,
    // so each original position lands in the order exactly once.
    for (int i = n - 1; i > 0; --i) std::swap(form.order[i], form.order[below(i + 1)]);
    for (int p = 0; p < n; ++p) {
        std::array<int, 5> boxes{0, 1, 2, 3, 4};
        // With four choices, only boxes 0 to 3 are shuffled and box 4 stays where it is.
        for (int i = shuffled - 1; i > 0; --i) std::swap(boxes[i], boxes[below(i + 1)]);
        form.choices << boxes;
        bool known = false;
        // Finds the form box now holding the original key. Example: boxes {2, 0, 3, 1, 4} with key
        // 3 give box 2. A key that does not parse, or lies outside 0 to 4, gives an empty entry.
        const int key = answerKey[form.order[p]].toInt(&known);
        int moved = -1;
        for (int b = 0; b < 5; ++b)
            if (known && boxes[b] == key) moved = b;
        form.answerKey << (moved >= 0 ? QString::number(moved) : QString());
    }
    return form;
}

ItemPieces reordered(const ItemPieces& item, const std::array<int, 5>& choices, int formNumber) {
    ItemPieces out = item;
    out.number = QString::number(formNumber);
    // choices[b] is the original box that form box b shows.
    for (int b = 0; b < 5; ++b) out.choices[b] = item.choices[choices[b]];
    return out;
}

}  // namespace velloq::examdoc
