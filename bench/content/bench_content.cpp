// Deciphering and showing one item: a stem and five choices, about 2 KB of RTF each.
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>
#include <QTextDocument>
#include <array>
#include <memory>

#include "content/content_box.h"
#include "content/content_file.h"
#include "content/content_paths.h"
#include "richtext/rich_text_box.h"

namespace {

using namespace Qt::StringLiterals;

const QString kKey = u"Lanterns"_s;

// An item text in the style of the Windows rich-text control: Thai in code page 874, a formula with super- and
// subscripts, a Symbol-font character, bold and colour, about 2 KB in all.
QByteArray itemRtf(int variant) {
    QByteArray rtf(
        "{\\rtf1\\ansi\\ansicpg874\\deff0\\deflang1054{\\fonttbl{\\f0\\fnil\\fcharset222 Angsana New;}"
        "{\\f1\\fnil\\fcharset2 Symbol;}{\\f2\\froman\\fcharset0 Times New Roman;}}\r\n"
        "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\r\n"
        "\\viewkind4\\uc1\\pard\\lang1054\\f0\\fs32 ");
    int line = 0;
    while (rtf.size() < 1900) {
        rtf += "\\'a1\\'d2\\'c3\\'ba\\'c7\\'a1\\'a4\\'e8\\'d2 \\b ";
        rtf += QByteArray::number(variant * 100 + line);
        rtf +=
            "\\b0  \\f2 x\\super 2\\nosupersub  + y\\sub i\\nosupersub  \\f1\\'b4\\f0  "
            "\\cf1\\i \\'a8\\'d3\\'b9\\'c7\\'b9\\'a8\\'c3\\'d4\\'a7\\cf0\\i0\\par\r\n";
        ++line;
    }
    rtf += "}\r\n";
    return rtf;
}

// Six enciphered content files of one item, written once.
struct ItemFiles {
    QTemporaryDir dir;
    std::array<QString, 6> paths;

    ItemFiles() {
        const velloq::ContentPaths content(dir.path());
        paths[0] = content.stem(12, u"007"_s);
        for (int k = 1; k <= 5; ++k) paths[k] = content.choice(12, u"007"_s, k);
        for (int n = 0; n < 6; ++n) {
            if (!velloq::writeContentFile(paths[n], itemRtf(n), kKey)) qFatal("cannot write the item files");
        }
    }
};

ItemFiles& itemFiles() {
    static ItemFiles files;
    return files;
}

void BM_DecipherItem(benchmark::State& state) {
    ItemFiles& files = itemFiles();
    qint64 bytes = 0;
    for (auto _ : state) {
        for (const QString& path : files.paths) {
            velloq::Result<QByteArray> rtf = velloq::readContentFile(path, kKey);
            if (!rtf) state.SkipWithError("cannot read an item file");
            bytes += rtf->size();
            benchmark::DoNotOptimize(rtf->data());
        }
    }
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_DecipherItem)->Unit(benchmark::kMicrosecond);

// Argument 0: the boxes are not on screen, so showing is deciphering and reading the RTF into the documents.
// Argument 1: the boxes are on screen, and each is also laid out at its width as painting it needs.
void BM_ShowItemInSixBoxes(benchmark::State& state) {
    ItemFiles& files = itemFiles();
    const bool onScreen = state.range(0) != 0;
    std::array<std::unique_ptr<velloq::RichTextBox>, 6> boxes;
    for (auto& box : boxes) {
        box = std::make_unique<velloq::RichTextBox>();
        box->resize(640, 160);
        if (onScreen) box->show();
    }
    for (auto _ : state) {
        for (int n = 0; n < 6; ++n) {
            if (!velloq::showContentFile(files.paths[n], boxes[n].get(), kKey)) {
                state.SkipWithError("cannot show an item file");
            }
            if (onScreen) benchmark::DoNotOptimize(boxes[n]->document()->size());
        }
    }
}
BENCHMARK(BM_ShowItemInSixBoxes)->ArgName("onScreen")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A long passage: Thai paragraphs in code page 874 as the rich-text control writes them, `bytes` long; with
// `oneParagraph` all of it in one paragraph.
QByteArray textRtf(qint64 bytes, bool oneParagraph) {
    QByteArray rtf = itemRtf(0);
    rtf.chop(3);  // "}\r\n"
    const QByteArray paragraph =
        "\\'a1\\'d2\\'c3\\'ba\\'c7\\'a1\\'a4\\'e8\\'d2\\'b5\\'e8\\'d2\\'a7\\'e6 \\'a8\\'d3\\'b9\\'c7\\'b9\\'a8\\'c3"
        "\\'d4\\'a7 \\'cb\\'c3\\'d7\\'cd\\'a8\\'d3\\'b9\\'c7\\'b9\\'b7\\'d5\\'e8\\'e0\\'ba\\'e7\\'b9\\'a8\\'d3\\'b9"
        "\\'c7\\'b9\\'b5\\'c3\\'c3\\'a1\\'c2\\'c0\\'d2\\'a4 \\f2 x\\super 2\\nosupersub\\f0  ";
    while (rtf.size() < bytes) rtf += oneParagraph ? paragraph : paragraph + "\\par\r\n";
    rtf += "}\r\n";
    return rtf;
}

// A passage with one picture of noise (it does not compress), the RTF `bytes` long: the picture's hex is most of it.
QByteArray pictureRtf(qint64 bytes) {
    int side = 64;
    QByteArray png;
    while (true) {
        QImage image(side, side, QImage::Format_RGB32);
        quint32 seed = 12345;
        for (int y = 0; y < side; ++y) {
            auto* line = reinterpret_cast<quint32*>(image.scanLine(y));
            for (int x = 0; x < side; ++x) line[x] = (seed = seed * 1664525u + 1013904223u) | 0xFF000000u;
        }
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        if (png.size() * 2 >= bytes - 4096 || side >= 4096) break;
        side = side * 3 / 2;
        png.clear();
    }
    QByteArray rtf = itemRtf(1);
    rtf.chop(3);
    rtf += "{\\pict\\pngblip\\picw" + QByteArray::number(side) + "\\pich" + QByteArray::number(side) +
           "\\picwgoal4000\\pichgoal4000 " + png.toHex() + "}\\par}\r\n";
    return rtf;
}

// One large content file shown in a box on screen and laid out at its width, by kind (0 text in paragraphs, 1 a
// picture, 2 text in one paragraph) and size
// in kilobytes: where showing becomes too slow for a screen, which sets the largest content file a box shows.
void BM_ShowLargeContent(benchmark::State& state) {
    const int kind = static_cast<int>(state.range(0));
    const qint64 bytes = state.range(1) * 1024;
    QTemporaryDir dir;
    const QString path = velloq::ContentPaths(dir.path()).stem(12, u"007"_s);
    const QByteArray rtf = kind == 1 ? pictureRtf(bytes) : textRtf(bytes, kind == 2);
    if (!velloq::writeContentFile(path, rtf, kKey)) state.SkipWithError("cannot write the content file");
    velloq::RichTextBox box;
    box.resize(640, 480);
    box.show();
    for (auto _ : state) {
        if (!velloq::showContentFile(path, &box, kKey)) {
            state.SkipWithError("cannot show the content file");
            break;
        }
        benchmark::DoNotOptimize(box.document()->size());
        state.PauseTiming();
        box.clear();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * rtf.size());
}
BENCHMARK(BM_ShowLargeContent)
    ->ArgNames({"kind", "kB"})
    // The largest of each just under what a box shows (a picture's RTF is twice its size).
    ->ArgsProduct({{0, 2}, {64, 512, 2048, 7680}})
    ->ArgsProduct({{1}, {64, 512, 2048, 3840}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
