// Reading and writing RTF: a typical item file (about 2 KB, Thai in code page 874 as the Windows rich-text
// control writes it), the same with an equation object, and a 200 KB passage.

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QGuiApplication>
#include <QString>
#include <QTextDocument>

#include "richtext/code_page.h"
#include "richtext/rtf.h"

using namespace Qt::StringLiterals;

namespace {

// Maps each character through unicodeToCp874. A result below 0x80 is written as that byte, and a
// negative result (no mapping) as '?'. Anything from 0x80 up becomes an RTF hex escape, so 0xA1 is
// written as \'a1, with two lowercase digits from QByteArray::number.
QByteArray cp874(const QString& text) {
    QByteArray out;
    for (const QChar c : text) {
        const int b = velloq::unicodeToCp874(c.unicode());
        if (b < 0x80) {
            out += b < 0 ? '?' : static_cast<char>(b);
        } else {
            out += "\\'" + QByteArray::number(b, 16);
        }
    }
    return out;
}

// Declares code page 874, with font 0 at charset 222 and font 1 as Symbol. The colour table's
// entry 1 is red. The header ends in \pard, so paragraphs follow it directly.
QByteArray header() {
    return "{\\rtf1\\ansi\\ansicpg874\\deff0\\deflang1054{\\fonttbl{\\f0\\fnil\\fcharset222 Tahoma;}"
           "{\\f1\\fnil\\fcharset2 Symbol;}}\r\n{\\colortbl ;\\red255\\green0\\blue0;}\r\n\\viewkind4\\uc1\\pard";
}

// One paragraph of an item: Thai text with a bold run, a coloured run and Symbol characters.
QByteArray paragraph(int n) {
    // \fs32 is in half-points, so this is 16-point text in font 0.
    QByteArray rtf = "\\lang1054\\f0\\fs32 " + cp874(u"ข้อ %1 จงหาค่าของ "_s.arg(n));
    // \b…\b0 makes the bold run. \f1\'b4\f0 puts one Symbol-font byte in the text and then returns
    // to font 0.
    rtf += "\\b " + cp874(u"เอกซ์"_s) + "\\b0  \\f1\\'b4\\f0  ";
    rtf += cp874(u"เมื่อกำหนดให้ฟังก์ชันมีค่าไม่เกิน"_s) + " \\f1\\'a3\\f0  ";
    // \cf1 selects the red entry of the colour table and \cf0 returns to the default colour. \par
    // ends the paragraph.
    rtf += "\\cf1 " + cp874(u"สิบห้า"_s) + "\\cf0  " + cp874(u"และผลบวกของรากทั้งหมดเท่ากับศูนย์"_s) + "\\par\r\n";
    return rtf;
}

QByteArray item() {
    QByteArray rtf = header();
    // Whole paragraphs are added until the size reaches 1900 bytes, so the result is 1900 bytes
    // plus at most one paragraph's overshoot, then the closing brace.
    for (int i = 1; rtf.size() < 1900; ++i) rtf += paragraph(i);
    return rtf + "}\r\n";
}

// A small metafile (a framed rectangle and a line of Thai text), as an equation object's result picture.
QByteArray equation() {
    const QByteArray metafile = QByteArray::fromHex(
        "010009000003580000000300100000000000050000000b0200000000050000000c02e803d00708000000"
        "fa02000014000000ff000000040000002d01000007000000fc02000000ff00000000040000002d010100"
        "070000001b0484036c076400640010000000fb02d4fe0000000000009001000000de000000005461686f"
        "6d610000040000002d0102000500000009020000000004000000020101000700000021050200a1d25802"
        "2c01030000000000");
    // The picture's bytes go into \pict as hex text, two lowercase digits per byte.
    return "{\\object\\objemb{\\*\\objclass Equation.3}\\objw2000\\objh1000{\\*\\objdata "
           "0105000002000000}{\\result{\\pict\\wmetafile8\\picwgoal2000\\pichgoal1000 " +
           metafile.toHex() + "}}}";
}

QByteArray itemWithEquation() {
    QByteArray rtf = header();
    // Stops at 1500 bytes, and the equation group and a final \par come after the paragraphs.
    for (int i = 1; rtf.size() < 1500; ++i) rtf += paragraph(i);
    return rtf + equation() + "\\par}\r\n";
}

QByteArray passage() {
    QByteArray rtf = header();
    // The threshold is 200 × 1024 = 204,800 bytes.
    for (int i = 1; rtf.size() < 200 * 1024; ++i) rtf += paragraph(i);
    return rtf + "}\r\n";
}

void readBench(benchmark::State& state, const QByteArray& rtf) {
    for (auto _ : state) {
        // A fresh document on each iteration, so reads never add to an earlier one.
        QTextDocument document;
        velloq::rtf::read(rtf, &document);
        benchmark::DoNotOptimize(document.characterCount());
    }
    // Throughput counts the input bytes read.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * rtf.size());
    state.counters["rtf_bytes"] = static_cast<double>(rtf.size());
}

void writeBench(benchmark::State& state, const QByteArray& rtf) {
    // The document is read once outside the loop, so only writing is timed. The throughput and the
    // rtf_bytes counter use the size of the last output.
    QTextDocument document;
    velloq::rtf::read(rtf, &document);
    qsizetype written = 0;
    for (auto _ : state) {
        const QByteArray out = velloq::rtf::write(document);
        written = out.size();
        benchmark::DoNotOptimize(out.constData());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * written);
    state.counters["rtf_bytes"] = static_cast<double>(written);
}

void BM_ReadItem(benchmark::State& state) { readBench(state, item()); }
void BM_WriteItem(benchmark::State& state) { writeBench(state, item()); }
void BM_ReadItemWithEquation(benchmark::State& state) { readBench(state, itemWithEquation()); }
void BM_WriteItemWithEquation(benchmark::State& state) { writeBench(state, itemWithEquation()); }
void BM_ReadPassage(benchmark::State& state) { readBench(state, passage()); }
void BM_WritePassage(benchmark::State& state) { writeBench(state, passage()); }

BENCHMARK(BM_ReadItem)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriteItem)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadItemWithEquation)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriteItemWithEquation)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadPassage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WritePassage)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Uses the offscreen platform unless the environment already names one.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt sees only the program name, so the benchmark flags are left for benchmark::Initialize.
    // The QGuiApplication lasts for the whole run, during which every benchmark builds
    // QTextDocuments.
    int qtArgc = 1;
    QGuiApplication application(qtArgc, argv);
    benchmark::Initialize(&argc, argv);
    // Any flag the library does not know ends the run with exit code 1.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
