// libFuzzer target for the RTF reader. Besides crashes, hangs and unbounded memory, it checks what the reader
// and the writer promise for any input: the writer's output is 7-bit and reads back to the same bytes.

#include <QByteArray>
#include <QGuiApplication>
#include <QTextDocument>
#include <cstdint>
#include <cstdlib>

#include "richtext/rtf.h"

namespace {

// A document that makes Qt and libwmf set up what they keep for the whole run (fonts, image readers), so that
// it is not taken for a leak of the first input that needs it.
const char kWarmUp[] =
    "{\\rtf1\\ansi\\ansicpg874{\\fonttbl{\\f0\\fcharset222 Tahoma;}}\\f0\\'a1 text {\\pict\\wmetafile8\\picwgoal300"
    "\\pichgoal300 010009000003360000000100100000000000050000000b0200000000050000000c02e803e8031000"
    "0000fb02d4fe0000000000009001000000de000000005461686f6d610000040000002d010000050000000902000000000700"
    "000021050100a1000a001400030000000000}"
    "{\\pict\\pngblip 89504e470d0a1a0a}{\\pict\\jpegblip ffd8ffe0}}";

}  // namespace

// fontconfig keeps its caches until the process ends: not a leak of the reader.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Qt gets arguments of its own: the fuzzer's options are not for it.
    static int argc = 1;
    static char name[] = "fuzz_rtf_read";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QGuiApplication(argc, argv);
    QTextDocument document;
    velloq::rtf::read(QByteArray(kWarmUp), &document);
    velloq::rtf::write(document);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QTextDocument document;
    velloq::rtf::read(input, &document);
    const QByteArray written = velloq::rtf::write(document);
    for (const char c : written) {
        if (static_cast<unsigned char>(c) >= 0x80) std::abort();
    }
    QTextDocument again;
    velloq::rtf::read(written, &again);
    if (velloq::rtf::write(again) != written) std::abort();
    return 0;
}
