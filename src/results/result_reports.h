#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace velloq {

class PrintSurface;

// The result sheet of one attempt, as the results screen prints it.
struct ResultSheet {
    QString subjectCode;
    QString studentCode;
    QString name;
    QString klass;
    QString number;
    QString score;
    QString full;
    QString percent;
    QStringList objectiveLines;  // the per-objective lines, in order
};

// Draws the result sheet at its fixed positions (twips from the top left of the page) in `fontFamily`, 14 point.
void drawResultSheet(PrintSurface& surface, const ResultSheet& sheet, const QString& fontFamily);

// Draws the results list: `rows` are the grid's rows below its heading row, each with the result fields by
// position (code, title, name, number, class, subject, score, full, attempt, date, …). The heading names the
// subject of the first row. Lines are as high as the print font's and a page takes the rows that fit on it; a
// column starts at its usual place or, when the print font is wider, after the heading before it.
void drawResultsList(PrintSurface& surface, const std::vector<QStringList>& rows, const QString& fontFamily);

}  // namespace velloq
