// libFuzzer target for the RTF reader. Besides crashes, hangs and unbounded memory, it checks what the reader
// and the writer promise for any input: the writer's output is 7-bit and reads back to the same bytes.

#include "richtext/rtf.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QTextDocument>

#include <cstdint>
#include <cstdlib>

namespace {

QGuiApplication* application() {
    static int argc = 1;
    static char name[] = "fuzz_rtf_read";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    return app;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    application();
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
