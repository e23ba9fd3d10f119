// Documents: composing and paginating a 100-item exam; changing the page of the print preview.
#include <QTextCursor>
#include <QTextDocument>
#include <benchmark/benchmark.h>

#include "documents/exam_document.h"
#include "documents/paged_document.h"
#include "documents/print_preview_screen.h"
#include "richtext/rtf.h"
#include "ui/app_context.h"

using namespace velloq;
using namespace Qt::StringLiterals;

namespace {

// Plain text goes through a QTextDocument and rtf::write, so the pieces are RTF like stored
// content.
QByteArray rtfOf(const QString& text) {
    QTextDocument d;
    d.setPlainText(text);
    return rtf::write(d);
}

// Items are numbered from 1, and each has five choices labelled with the Thai choice labels.
QVector<examdoc::ItemPieces> items(int count) {
    QVector<examdoc::ItemPieces> out;
    const auto labels = examdoc::choiceLabels(examdoc::Labels::Thai);
    for (int n = 1; n <= count; ++n) {
        examdoc::ItemPieces item;
        item.number = QString::number(n);
        item.stem = rtfOf(u"โจทย์ข้อที่ %1 จงเลือกคำตอบที่ถูกต้องที่สุดจากตัวเลือกต่อไปนี้"_s.arg(n));
        for (int k = 0; k < 5; ++k) {
            item.labels[k] = labels[k];
            item.choices[k] = rtfOf(u"ตัวเลือกที่ %1 ของข้อ %2"_s.arg(k + 1).arg(n));
        }
        out << item;
    }
    return out;
}

// The pieces are built once, outside timing; each iteration composes a new document with heading
// and items in two rows, then paginates it.
void composeAndPaginate(benchmark::State& state) {
    const auto pieces = items(100);
    for (auto _ : state) {
        QTextDocument doc;
        QTextCursor cursor(&doc);
        examdoc::writeHeading(cursor, u"ค21101"_s, u"1"_s, u"30"_s);
        examdoc::insertItems(cursor, pieces, examdoc::Layout::TwoRows);
        PagedDocument paged(doc, PageSetup());
        benchmark::DoNotOptimize(paged.pageCount());
    }
}
BENCHMARK(composeAndPaginate)->Unit(benchmark::kMillisecond);

// The five-row document is built and the preview shown once; only the page changes are timed.
void previewPageChange(benchmark::State& state) {
    QTextDocument doc;
    QTextCursor cursor(&doc);
    examdoc::insertItems(cursor, items(100), examdoc::Layout::FiveRows);
    AppContext context;
    PrintPreviewScreen preview(context);
    preview.resize(1000, 800);
    preview.setDocument(doc, PageSetup());
    preview.show();
    int page = 1;
    for (auto _ : state) {
        // This cycles 1 to pageCount: with 5 pages, 1 becomes 2 and 5 becomes 1, so the first
        // timed page is 2.
        page = page % preview.pageCount() + 1;
        preview.showPage(page);
        // grab() renders the widget, so painting the new page is counted.
        benchmark::DoNotOptimize(preview.grab());
    }
}
BENCHMARK(previewPageChange)->Unit(benchmark::kMillisecond);

}  // namespace
