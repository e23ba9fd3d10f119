// Writes starting inputs for the workbook fuzzers into <folder>/xlsx, <folder>/csv and <folder>/xls:
//   write_fuzz_seeds <folder>
#include <QDir>
#include <QRegularExpression>

#include "biff_writer.h"
#include "sheet_fixtures.h"

using namespace velloq::test;
using namespace Qt::StringLiterals;

// Exactly one argument is required; qFatal ends the program otherwise.
int main(int argc, char** argv) {
    if (argc != 2) qFatal("usage: write_fuzz_seeds <folder>");
    const QDir root(QString::fromLocal8Bit(argv[1]));
    for (const QString& sub : {u"xlsx"_s, u"csv"_s, u"xls"_s}) root.mkpath(sub);
    // The first seed that cannot be written aborts the run, so exit code 0 means every seed was
    // written.
    auto write = [&](const QString& name, const QByteArray& bytes) {
        if (!writeFile(root.filePath(name), bytes)) qFatal("cannot write a seed");
    };

    // Whole packages, and the same parts in the split form the fuzzer stores itself.
    XlsxFixture book;
    book.addSheet(u"Sheet1"_s, u"<row r=\"1\">"_s + sharedCell(u"A1"_s, 0) + numberCell(u"B1"_s, u"12.5"_s) +
                                  inlineCell(u"D1"_s, u"ก\"'&"_s) + u"<c r=\"E1\" t=\"b\"><v>1</v></c></row>"
                                  "<row r=\"3\"><c r=\"C3\" t=\"str\"><f>A1</f><v>x_x000D_y</v></c>"
                                  "<c t=\"e\"><v>#N/A</v></c></row>"_s);
    book.setSharedStringsXml(u"<si><t>สมชาย</t></si><si><r><t>a</t></r><r><t>b</t></r><rPh><t>c</t></rPh></si>"_s);
    write(u"xlsx/package.xlsx"_s, book.bytes());
    write(u"xlsx/roster.xlsx"_s, rosterXlsx());
    QByteArray workbook, strings, sheet;
    // Only the workbook, shared-string and sheet parts are picked out of the same fixture built
    // above.
    for (const auto& [name, content] : book.parts()) {
        if (name == u"xl/workbook.xml") workbook = content;
        if (name == u"xl/sharedStrings.xml") strings = content;
        if (name == u"xl/worksheets/sheet1.xml") sheet = content;
    }
    // Three pieces joined with the xlsx fuzzer's separator. With no fourth piece, that fuzzer
    // supplies its own workbook relationships.
    write(u"xlsx/split.txt"_s, workbook + "\n--part--\n" + strings + "\n--part--\n" + sheet);

    write(u"csv/roster-utf8.csv"_s, "\xEF\xBB\xBF" + rosterCsvText(u"\r\n"_s).toUtf8());
    write(u"csv/roster-874.csv"_s, toCp874(rosterCsvText(u"\n"_s)));
    // Semicolon-separated fields, doubled quotes, a quoted field that spans a newline, and a last
    // field whose quote is never closed.
    write(u"csv/quotes.csv"_s, "a;\"b;\"\"c\"\"\nd\";e\r\n\"open\n");

    write(u"xls/roster.xls"_s, rosterXls(true));
    write(u"xls/labels.xls"_s, rosterXls(false));
    BiffWriter small;
    small.addSheet(u"S"_s);
    small.setText(0, 0, u"เล็ก"_s);
    // One number goes through the Rk kind and the other through the setter's default, so both
    // paths appear in the seed.
    small.setNumber(0, 1, 3, BiffWriter::NumberKind::Rk);
    small.setNumber(1, 1, 45000);
    // The same stream is written twice: inside a compound file with a mini stream, and as raw
    // bytes, which the xls fuzzer wraps into a compound file itself when the input does not begin
    // with the signature.
    write(u"xls/mini.xls"_s, BiffWriter::compoundFileWithMiniStream(small.workbookStream()));
    write(u"xls/stream.bin"_s, small.workbookStream());
    return 0;
}
