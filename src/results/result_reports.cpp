#include "results/result_reports.h"

#include <QFont>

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
    // The line height is taken before the report's font is set: the rows stand closer than the font's own lines.
    const int h = lineHeight(s);
    s.setFont(QFont(fontFamily, 14));
    const QString subject = rows.empty() ? QString() : rows.front().value(5);

    auto pageHead = [&](bool bold) {
        setBold(s, bold);
        textAt(s, 10000, 10, QStringLiteral("หน้า") + QString::number(s.pageNumber()));
        textAt(s, 300, 100, QString(21, u' ') + QStringLiteral("รายงานผลสอบวิชา ") + subject);
        setBold(s, true);
        const std::pair<int, const char16_t*> heads[] = {
            {200, u"รหัส"},       {1600, u"ชื่อ-นามสกุล"}, {4500, u"เลขที่/คณะ"}, {6500, u"ระดับชั้น/สาขาวิชา"},
            {8500, u"คะแนนที่ได้"}, {9500, u"คะแนนเต็ม"},  {10500, u"ครั้งที่"},    {11500, u"วันที่-เวลา"},
            {12700, u"หมายเหตุ"}};
        for (const auto& [x, text] : heads) textAt(s, x, 1000, QString::fromUtf16(text));
        setBold(s, false);
    };

    pageHead(false);
    int r = 0;      // the row's place on its page, from 1
    int top = 500;  // where the rows of this page start
    int onPage = kListFirstPageRows;
    for (const QStringList& row : rows) {
        if (r == onPage) {
            s.newPage();
            pageHead(true);
            r = 0;
            top = 1000;
            onPage = kListPageRows;
        }
        ++r;
        const int y = (r + 3) * h + top;
        textAt(s, 200, y, row.value(0));
        textAt(s, 1600, y, row.value(1) + row.value(2));
        textAt(s, 4500, y, row.value(3));
        textAt(s, 6500, y, row.value(4));
        textAt(s, 8500, y, row.value(6));
        textAt(s, 9500, y, row.value(7));
        textAt(s, 10500, y, row.value(8));
        textAt(s, 11500, y, row.value(9));
    }
}

}  // namespace velloq
