// libFuzzer target for the .xlsx reader. An input that begins like a zip archive is read as a whole package;
// any other input is split at "\n--part--\n" into the workbook, shared-string and sheet parts (and, when there is a
// fourth piece, the workbook relationships), which are stored uncompressed in a package, so that mutations reach
// the XML instead of dying in the compressed data.
#include <QByteArray>
#include <QString>

#include <zip.h>

#include <cstddef>
#include <cstdint>

#include "sheets/xlsx_reader.h"

using namespace velloq;
using namespace Qt::StringLiterals;

namespace {

QByteArray storedPackage(const QByteArray& input) {
    static const QByteArray separator("\n--part--\n");
    QList<QByteArray> pieces;
    qsizetype from = 0;
    while (pieces.size() < 3) {
        const qsizetype at = input.indexOf(separator, from);
        if (at < 0) break;
        pieces.append(input.mid(from, at - from));
        from = at + separator.size();
    }
    pieces.append(input.mid(from));
    QByteArray relations =
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
        "worksheet\" Target=\"worksheets/sheet1.xml\"/>"
        "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
        "sharedStrings\" Target=\"sharedStrings.xml\"/></Relationships>";
    if (pieces.size() == 4) relations = pieces.takeLast();
    const QByteArray package =
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
        "officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>";
    const std::pair<const char*, QByteArray> parts[] = {
        {"_rels/.rels", package},
        {"xl/_rels/workbook.xml.rels", relations},
        {"xl/workbook.xml", pieces.value(0)},
        {"xl/sharedStrings.xml", pieces.value(1)},
        {"xl/worksheets/sheet1.xml", pieces.value(2)},
    };

    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    zip_error_fini(&error);
    if (!archive) return {};
    zip_source_keep(buffer);
    for (const auto& [name, content] : parts) {
        zip_source_t* source = zip_source_buffer(archive, content.constData(), zip_uint64_t(content.size()), 0);
        const zip_int64_t index = source ? zip_file_add(archive, name, source, 0) : -1;
        if (index >= 0) zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_STORE, 0);
    }
    QByteArray out;
    if (zip_close(archive) != 0) {
        zip_discard(archive);
    } else if (zip_source_open(buffer) == 0) {
        char chunk[65536];
        zip_int64_t n;
        while ((n = zip_source_read(buffer, chunk, sizeof chunk)) > 0) out.append(chunk, qsizetype(n));
        zip_source_close(buffer);
    }
    zip_source_free(buffer);
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    XlsxReader reader(u"fuzz.xlsx"_s);
    if (!reader.open(input.startsWith("PK") ? input : storedPackage(input)).isOk()) return 0;
    const QStringList names = reader.sheetNames();
    for (int i = 0; i < names.size() && i < 4; ++i) {
        Result<Sheet> sheet = reader.readSheet(i, [](qint64 done, qint64 total) { return done <= total; });
        if (sheet.isOk() && !sheet->rows.empty() && sheet->rows.back().isEmpty()) __builtin_trap();  // trimmed
        if (!sheet.isOk() && sheet.message().isEmpty()) __builtin_trap();  // every failure has a message
    }
    return 0;
}
