/*
 * Builds a one-sheet .xlsx package in memory and writes it out. packageParts produces the six XML
 * parts as name/bytes pairs, and worksheetXml turns each row into inline-string cells escaped by
 * cellText. xlsxBytes adds those parts to a zip archive backed by an in-memory buffer, then reads
 * the finished archive back as bytes. writeXlsx hands the bytes on only after the whole package
 * has been built.
 */
#include "sheets/xlsx_writer.h"

#include <zip.h>

#include <utility>

#include "platform/safe_file.h"

namespace velloq {

using namespace Qt::StringLiterals;

namespace {

const QString kMainNs = u"http://schemas.openxmlformats.org/spreadsheetml/2006/main"_s;
const QString kRelNs = u"http://schemas.openxmlformats.org/officeDocument/2006/relationships"_s;
const QString kPkgRelNs = u"http://schemas.openxmlformats.org/package/2006/relationships"_s;
const QString kXmlHead = u"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"_s;

// Accepts both letter cases, so a literal "_xhhhh_" in cell text is caught as well as "_xHHHH_".
bool isHex(QChar c) { return c.isDigit() || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f'); }

// Cell text as XML: markup characters escaped; characters XML cannot carry, and a literal "_xHHHH_" that a reader
// would decode, written as _xHHHH_ escapes.
QString cellText(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const char16_t u = c.unicode();
        // A literal such as "_x0041_" gets its underscore written as "_x005F_", giving
        // "_x005F_x0041_". A decoder reads that back as "_" followed by the untouched "x0041_",
        // instead of turning it into "A".
        if (u == u'_' && i + 6 < text.size() && text[i + 1] == u'x' && isHex(text[i + 2]) && isHex(text[i + 3]) &&
            isHex(text[i + 4]) && isHex(text[i + 5]) && text[i + 6] == u'_') {
            out += u"_x005F_"_s;
        } else if ((u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') || u == 0xFFFE || u == 0xFFFF) {
            out += u"_x"_s + QString::number(u, 16).toUpper().rightJustified(4, u'0') + u'_';
        } else if (u == u'&') {
            out += u"&amp;"_s;
        } else if (u == u'<') {
            out += u"&lt;"_s;
        } else if (u == u'>') {
            out += u"&gt;"_s;
        } else if (u == u'\r') {
            out += u"&#13;"_s;
        } else {
            out += c;
        }
    }
    return out;
}

QString attributeText(const QString& text) { return cellText(text).replace(u'"', u"&quot;"_s); }

// Bijective base 26 from a 0-based column: 0 gives "A" and 25 gives "Z". For 26, n starts at 27,
// the last letter is 'A' and n becomes 1, so the result is "AA"; 27 gives "AB".
QString columnName(int column) {
    QString name;
    for (int n = column + 1; n > 0; n = (n - 1) / 26) name.prepend(QChar(char16_t(u'A' + (n - 1) % 26)));
    return name;
}

// Trimming happens before the replacing and the cut, so a name of only spaces falls back to
// "Sheet1". The 31 counts UTF-16 units.
QString sheetNameOf(const QString& wanted) {
    QString name = wanted.trimmed();
    for (QChar& c : name)
        if (QStringView(u"[]:*?/\\").contains(c)) c = u'_';
    name = name.left(31);
    return name.isEmpty() ? u"Sheet1"_s : name;
}

QByteArray worksheetXml(const XlsxSheet& sheet) {
    // Widths are written ahead of sheetData, one col element per column with min and max both set
    // to its 1-based number, so index 2 gets min="3" max="3".
    QString xml = kXmlHead + u"<worksheet xmlns=\"%1\" xmlns:r=\"%2\">"_s.arg(kMainNs, kRelNs);
    if (!sheet.columnWidths.isEmpty()) {
        xml += u"<cols>"_s;
        for (int c = 0; c < sheet.columnWidths.size(); ++c)
            xml +=
                u"<col min=\"%1\" max=\"%1\" width=\"%2\" customWidth=\"1\"/>"_s.arg(c + 1).arg(sheet.columnWidths[c]);
        xml += u"</cols>"_s;
    }
    xml += u"<sheetData>"_s;
    for (size_t r = 0; r < sheet.rows.size(); ++r) {
        const QString row = QString::number(r + 1);
        xml += u"<row r=\""_s + row + u"\">"_s;
        // s="1" selects the second cellXfs entry of styles.xml, the one using the bold font
        // (fontId 1). Other rows carry no s attribute and so use entry 0.
        const QString style = (r == 0 && sheet.boldFirstRow) ? u" s=\"1\""_s : QString();
        const QStringList& cells = sheet.rows[r];
        for (int c = 0; c < cells.size(); ++c) {
            // Skipping a cell keeps later cells in place because each written cell carries its own
            // reference: the third cell of row one is "C1" even when the second is empty.
            if (cells[c].isEmpty()) continue;
            xml += u"<c r=\""_s + columnName(c) + row + u"\" t=\"inlineStr\""_s + style +
                   u"><is><t xml:space=\"preserve\">"_s + cellText(cells[c]) + u"</t></is></c>"_s;
        }
        xml += u"</row>"_s;
    }
    xml += u"</sheetData></worksheet>"_s;
    return xml.toUtf8();
}

using Parts = std::vector<std::pair<QString, QByteArray>>;

// The ids tie the parts together. The root rId1 points at xl/workbook.xml, the sheet's r:id="rId1"
// resolves through workbook.xml.rels to worksheets/sheet1.xml, and rId2 there links styles.xml.
Parts packageParts(const XlsxSheet& sheet) {
    const QString ct = u"application/vnd.openxmlformats-officedocument.spreadsheetml"_s;
    Parts parts;
    parts.emplace_back(
        u"[Content_Types].xml"_s,
        (kXmlHead +
         u"<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
         "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
         "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
         "<Override PartName=\"/xl/workbook.xml\" ContentType=\"%1.sheet.main+xml\"/>"
         "<Override PartName=\"/xl/worksheets/sheet1.xml\" ContentType=\"%1.worksheet+xml\"/>"
         "<Override PartName=\"/xl/styles.xml\" ContentType=\"%1.styles+xml\"/>"
         "</Types>"_s.arg(ct))
            .toUtf8());
    parts.emplace_back(
        u"_rels/.rels"_s,
        (kXmlHead + u"<Relationships xmlns=\"%1\"><Relationship Id=\"rId1\" "
                    "Type=\"%2/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"_s.arg(kPkgRelNs, kRelNs))
            .toUtf8());
    parts.emplace_back(u"xl/workbook.xml"_s,
                       (kXmlHead + u"<workbook xmlns=\"%1\" xmlns:r=\"%2\"><sheets>"
                                   "<sheet name=\"%3\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"_s.arg(
                                       kMainNs, kRelNs, attributeText(sheetNameOf(sheet.name))))
                           .toUtf8());
    parts.emplace_back(u"xl/_rels/workbook.xml.rels"_s,
                       (kXmlHead + u"<Relationships xmlns=\"%1\">"
                                   "<Relationship Id=\"rId1\" Type=\"%2/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
                                   "<Relationship Id=\"rId2\" Type=\"%2/styles\" Target=\"styles.xml\"/>"
                                   "</Relationships>"_s.arg(kPkgRelNs, kRelNs))
                           .toUtf8());
    parts.emplace_back(u"xl/styles.xml"_s,
                       (kXmlHead + u"<styleSheet xmlns=\"%1\">"
                                   "<fonts count=\"2\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font>"
                                   "<font><b/><sz val=\"11\"/><name val=\"Calibri\"/></font></fonts>"
                                   "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
                                   "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
                                   "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border>"
                                   "</borders><cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" "
                                   "borderId=\"0\"/></cellStyleXfs><cellXfs count=\"2\">"
                                   "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
                                   "<xf numFmtId=\"0\" fontId=\"1\" fillId=\"0\" borderId=\"0\" xfId=\"0\" "
                                   "applyFont=\"1\"/></cellXfs></styleSheet>"_s.arg(kMainNs))
                           .toUtf8());
    parts.emplace_back(u"xl/worksheets/sheet1.xml"_s, worksheetXml(sheet));
    return parts;
}

Status zipFailure(const char* what) { return Status::error(u"สร้างแฟ้ม .xlsx ไม่ได้ (%1)"_s.arg(QString::fromUtf8(what))); }

}  // namespace

Result<QByteArray> xlsxBytes(const XlsxSheet& sheet) {
    const Parts parts = packageParts(sheet);
    zip_error_t error;
    zip_error_init(&error);
    // The archive is opened over an empty in-memory buffer, so nothing touches the disk here.
    // zip_open_from_source leaves the buffer with the caller when it fails, hence the free below.
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_t* archive = buffer ? zip_open_from_source(buffer, ZIP_TRUNCATE, &error) : nullptr;
    if (!archive) {
        const Status failed = zipFailure(zip_error_strerror(&error));
        zip_error_fini(&error);
        if (buffer) zip_source_free(buffer);
        return failed;
    }
    zip_error_fini(&error);
    // An extra reference keeps the buffer alive through zip_close, which frees the archive and
    // drops the archive's own reference. The zip_source_free calls below release this kept one.
    zip_source_keep(buffer);
    for (const auto& [name, content] : parts) {
        // With freep 0 the source borrows the part's bytes without copying or freeing them. The
        // local parts vector therefore outlives every use of them.
        zip_source_t* source = zip_source_buffer(archive, content.constData(), zip_uint64_t(content.size()), 0);
        if (!source || zip_file_add(archive, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8) < 0) {
            // A source that zip_file_add rejected still belongs to the caller; zip_discard then
            // drops the archive without writing it.
            if (source) zip_source_free(source);
            const Status failed = zipFailure(zip_strerror(archive));
            zip_discard(archive);
            zip_source_free(buffer);
            return failed;
        }
    }
    // The parts stay alive until the archive is written here.
    if (zip_close(archive) < 0) {
        const Status failed = zipFailure(zip_strerror(archive));
        zip_discard(archive);
        zip_source_free(buffer);
        return failed;
    }
    QByteArray out;
    // The buffer now holds the complete archive; it is reopened and copied out in 64 KiB chunks. A
    // failed open or an empty read leaves out empty, and that is reported as an error.
    if (zip_source_open(buffer) == 0) {
        char chunk[65536];
        zip_int64_t n;
        while ((n = zip_source_read(buffer, chunk, sizeof chunk)) > 0) out.append(chunk, qsizetype(n));
        zip_source_close(buffer);
    }
    zip_source_free(buffer);
    if (out.isEmpty()) return zipFailure("empty archive");
    return out;
}

// path is only handed over once the full package exists, so a zip failure passes nothing to the
// writer.
Status writeXlsx(const QString& path, const XlsxSheet& sheet) {
    auto bytes = xlsxBytes(sheet);
    if (!bytes) return bytes.status();
    return writeFileAtomically(path, bytes.value());
}

}  // namespace velloq
