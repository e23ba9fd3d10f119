#include "results/result_reports.h"

#include <QFont>

#include <algorithm>
#include <iterator>

#include "platform/print_surface.h"

namespace velloq {

namespace {

void textAt(PrintSurface& s, int x, int y, const QString& text) {
    s.setPosition(x, y);
    s.printText(text);
}

void setBold(PrintSurface& s, bool bold) {
    QFont f = s.font();
    f.setBold(bold);
    s.setFont(f);
}

// The height of a line of the current font, with the spacing the reports leave between lines.
int lineHeight(const PrintSurface& s) { return s.textHeight() + 20; }

}  // namespace

void drawResultSheet(PrintSurface& s, const ResultSheet& sheet, const QString& fontFamily) {
    QFont font(fontFamily, 14);
    font.setBold(false);
    s.setFont(font);
    s.setPosition(0, 0);
    s.printLine(QString(9, u' '));
    setBold(s, true);
    const int h = lineHeight(s);
    textAt(s, 10000, 10, QStringLiteral("หน้า") + QString::number(s.pageNumber()));
    textAt(s, 3000, 300, QStringLiteral("   รายงานผลสอบวิชา ") + sheet.subjectCode);
    setBold(s, false);
    s.printLine(QString());

    struct Line {
        const char16_t* label;
        int width;
        QString value;
    };
    const Line lines[] = {
        {u"รหัส", 31, sheet.studentCode},
        {u"ชื่อ-นามสกุล", 26, sheet.name},
        {u"ระดับชั้น/สาขาวิชา", 25, sheet.klass},
        {u"เลขที่/คณะ", 28, sheet.number},
        {u"คะแนน", 27, sheet.score + QStringLiteral("    คะแนน")},
        {u"คะแนนเต็ม", 25, sheet.full + QStringLiteral("    คะแนน")},
        {u"คิดเป็นเปอร์เซ็นต์", 25, sheet.percent},
    };
    int n = 0;
    for (const Line& line : lines) {
        textAt(s, 500, n * h + 1000, QString::fromUtf16(line.label).leftJustified(line.width, u' ') + line.value);
        ++n;
    }
    for (int j = 0; j < sheet.objectiveLines.size(); ++j) textAt(s, 500, (j + 6) * h + 3000, sheet.objectiveLines[j]);
}

void drawResultsList(PrintSurface& s, const std::vector<QStringList>& rows, const QString& fontFamily) {
    s.setFont(QFont(fontFamily, 14));
    const int h = lineHeight(s);
    const QString subject = rows.empty() ? QString() : rows.front().value(5);

    // Columns: heading and the row field it shows (-1: none), at their usual places, moved right where the
    // heading before them would run into them.
    struct Column {
        int x;
        const char16_t* head;
        int field;
    };
    Column columns[] = {{200, u"รหัส", 0},          {1600, u"ชื่อ-นามสกุล", 1}, {4500, u"เลขที่/คณะ", 3},
                        {6500, u"ระดับชั้น/สาขาวิชา", 4}, {8500, u"คะแนนที่ได้", 6}, {9500, u"คะแนนเต็ม", 7},
                        {10500, u"ครั้งที่", 8},        {11500, u"วันที่-เวลา", 9}, {12700, u"หมายเหตุ", -1}};
    setBold(s, true);
    for (size_t i = 1; i < std::size(columns); ++i) {
        const Column& before = columns[i - 1];
        columns[i].x = std::max(columns[i].x, before.x + s.textWidth(QString::fromUtf16(before.head)) + 150);
    }
    setBold(s, false);

    auto pageHead = [&](bool bold) {
        setBold(s, bold);
        textAt(s, 10000, 10, QStringLiteral("หน้า") + QString::number(s.pageNumber()));
        textAt(s, 300, 100, QString(21, u' ') + QStringLiteral("รายงานผลสอบวิชา ") + subject);
        setBold(s, true);
        for (const Column& c : columns) textAt(s, c.x, 1000, QString::fromUtf16(c.head));
        setBold(s, false);
    };
    // The rows under the heading that fit a page whose rows start at `top`.
    auto rowsFitting = [&](int top) { return std::max(1, (s.pageHeight() - top) / h - 4); };

    pageHead(false);
    int r = 0;      // the row's place on its page, from 1
    int top = 500;  // where the rows of this page start
    int onPage = rowsFitting(top);
    for (const QStringList& row : rows) {
        if (r == onPage) {
            s.newPage();
            pageHead(true);
            r = 0;
            top = 1000;
            onPage = rowsFitting(top);
        }
        ++r;
        const int y = (r + 3) * h + top;
        for (const Column& c : columns) {
            if (c.field < 0) continue;
            // Title and name run together, as the grid shows them.
            textAt(s, c.x, y, c.field == 1 ? row.value(1) + row.value(2) : row.value(c.field));
        }
    }
}

}  // namespace velloq
