/*
 * Builds spreadsheet files for the reader tests in memory: .xlsx packages assembled from XML
 * strings and zipped with libzip, a code page 874 encoder, and one roster rendered as .xlsx, as
 * .xls through BiffWriter, and as CSV text. XlsxFixture collects sheets, a shared-string table,
 * replacement parts and removed part names. parts() turns these into package parts, and bytes()
 * zips them. The roster and its headings are static lists shared by rosterRows, which gives the
 * expected result, and by every rendering.
 */
#include "sheet_fixtures.h"

#include <QSaveFile>

#include <zip.h>

#include "biff_writer.h"

namespace velloq::test {

using namespace Qt::StringLiterals;

// QSaveFile replaces path only on commit, so a failed open or a short write leaves no partial file
// there. cancelWriting discards the temporary copy.
bool writeFile(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

// Any libzip failure ends the run through qFatal, so callers never get a half-built archive.
QByteArray zipArchive(const Parts& parts) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    zip_error_fini(&error);
    if (!archive) qFatal("zipArchive: cannot open an archive in memory");
    // zip_close releases the source the archive was opened on. This extra reference keeps buffer
    // alive so the written archive can be read back afterwards, and zip_source_free below drops
    // it.
    zip_source_keep(buffer);
    for (const auto& [name, content] : parts) {
        // With freep set to 0, libzip borrows the bytes of content without copying or freeing
        // them.
        zip_source_t* source = zip_source_buffer(archive, content.constData(), zip_uint64_t(content.size()), 0);
        if (!source || zip_file_add(archive, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8) < 0)
            qFatal("zipArchive: cannot add a part");
    }
    // The part contents must stay alive until the archive is written here.
    if (zip_close(archive) < 0) qFatal("zipArchive: cannot write the archive");
    QByteArray out;
    if (zip_source_open(buffer) == 0) {
        char chunk[65536];
        zip_int64_t n;
        while ((n = zip_source_read(buffer, chunk, sizeof chunk)) > 0) out.append(chunk, qsizetype(n));
        zip_source_close(buffer);
    }
    zip_source_free(buffer);
    return out;
}

void XlsxFixture::addSheet(const QString& name, const QString& rowsXml) { m_sheets.push_back({name, false, rowsXml}); }

void XlsxFixture::addChartSheet(const QString& name) { m_sheets.push_back({name, true, {}}); }

// Items follow list order, so the position of a string in strings is the index that sharedCell
// refers to. xml:space preserve keeps leading and trailing blanks.
void XlsxFixture::setSharedStrings(const QStringList& strings) {
    QString items;
    for (const QString& s : strings) items += u"<si><t xml:space=\"preserve\">%1</t></si>"_s.arg(xmlText(s));
    setSharedStringsXml(items);
}

void XlsxFixture::setSharedStringsXml(const QString& items) {
    m_sharedStrings = items;
    m_hasSharedStrings = true;
}

// Any earlier override of the same name is dropped first, so each name appears at most once among
// the overrides.
void XlsxFixture::setPart(const QString& name, const QByteArray& content) {
    removePart(name);
    m_removed.removeAll(name);
    m_overrides.emplace_back(name, content);
}

// The name also goes on m_removed, which parts() uses to drop a generated part of that name; a
// later setPart of the same name takes it off again.
void XlsxFixture::removePart(const QString& name) {
    std::erase_if(m_overrides, [&](const auto& part) { return part.first == name; });
    m_removed.append(name);
}

// Parts come out in this order: content types, package relationships, sheet parts as added, shared
// strings, the workbook and its relationships. Removals are then applied, and overrides are
// appended last. Only the workbook gets a content-type Override; the other .xml parts fall under
// the application/xml Default.
Parts XlsxFixture::parts() const {
    const QString mainNs = u"http://schemas.openxmlformats.org/spreadsheetml/2006/main"_s;
    const QString relNs = u"http://schemas.openxmlformats.org/officeDocument/2006/relationships"_s;
    const QString pkgRelNs = u"http://schemas.openxmlformats.org/package/2006/relationships"_s;
    Parts parts;
    QString types =
        u"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Override PartName=\"/xl/workbook.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
        "</Types>"_s;
    parts.emplace_back(u"[Content_Types].xml"_s, types.toUtf8());
    parts.emplace_back(u"_rels/.rels"_s,
                       (u"<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships xmlns=\"%1\">"
                        "<Relationship Id=\"rId1\" Type=\"%2/officeDocument\" Target=\"xl/workbook.xml\"/>"
                        "</Relationships>"_s.arg(pkgRelNs, relNs))
                           .toUtf8());
    QString sheets;
    QString rels;
    for (size_t i = 0; i < m_sheets.size(); ++i) {
        const Entry& sheet = m_sheets[i];
        // n serves as sheetId, relationship id and file number alike, so the second sheet added is
        // sheetId 2, r:id rId2 and sheet2.xml. The shared-string relationship uses rIdS, which
        // never equals a numbered id.
        const int n = int(i) + 1;
        sheets += u"<sheet name=\"%1\" sheetId=\"%2\" r:id=\"rId%2\"/>"_s.arg(xmlText(sheet.name)).arg(n);
        if (sheet.chart) {
            rels +=
                u"<Relationship Id=\"rId%1\" Type=\"%2/chartsheet\" Target=\"chartsheets/sheet%1.xml\"/>"_s.arg(n).arg(
                    relNs);
            parts.emplace_back(u"xl/chartsheets/sheet%1.xml"_s.arg(n),
                               u"<chartsheet xmlns=\"%1\"/>"_s.arg(mainNs).toUtf8());
        } else {
            rels +=
                u"<Relationship Id=\"rId%1\" Type=\"%2/worksheet\" Target=\"worksheets/sheet%1.xml\"/>"_s.arg(n).arg(
                    relNs);
            parts.emplace_back(
                u"xl/worksheets/sheet%1.xml"_s.arg(n),
                (u"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
                 "<worksheet xmlns=\"%1\" xmlns:r=\"%2\"><dimension ref=\"A1\"/><sheetData>"_s.arg(mainNs, relNs) +
                 sheet.rowsXml +
                 u"</sheetData><pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" "
                 "bottom=\"0.75\" header=\"0.3\" footer=\"0.3\"/></worksheet>"_s)
                    .toUtf8());
        }
    }
    if (m_hasSharedStrings) {
        rels += u"<Relationship Id=\"rIdS\" Type=\"%1/sharedStrings\" Target=\"sharedStrings.xml\"/>"_s.arg(relNs);
        parts.emplace_back(u"xl/sharedStrings.xml"_s,
                           (u"<?xml version=\"1.0\" encoding=\"UTF-8\"?><sst xmlns=\"%1\">"_s.arg(mainNs) +
                            m_sharedStrings + u"</sst>"_s)
                               .toUtf8());
    }
    parts.emplace_back(
        u"xl/workbook.xml"_s,
        (u"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
         "<workbook xmlns=\"%1\" xmlns:r=\"%2\"><bookViews><workbookView/></bookViews><sheets>"_s.arg(mainNs, relNs) +
         sheets + u"</sheets></workbook>"_s)
            .toUtf8());
    parts.emplace_back(u"xl/_rels/workbook.xml.rels"_s,
                       (u"<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships xmlns=\"%1\">"_s.arg(pkgRelNs) +
                        rels + u"</Relationships>"_s)
                           .toUtf8());
    std::erase_if(parts, [&](const auto& part) { return m_removed.contains(part.first); });
    for (const auto& part : m_overrides) parts.push_back(part);
    return parts;
}

// Qt's HTML escaping replaces <, >, & and the double quote, which is enough for element text and
// double-quoted attributes; a single quote passes through unchanged.
QString xmlText(const QString& text) { return text.toHtmlEscaped(); }

QString sharedCell(const QString& reference, int index) {
    return u"<c r=\"%1\" t=\"s\"><v>%2</v></c>"_s.arg(reference).arg(index);
}

QString inlineCell(const QString& reference, const QString& text) {
    return u"<c r=\"%1\" t=\"inlineStr\"><is><t>%2</t></is></c>"_s.arg(reference, xmlText(text));
}

QString numberCell(const QString& reference, const QString& number) {
    return u"<c r=\"%1\" s=\"1\"><v>%2</v></c>"_s.arg(reference, number);
}

// ASCII passes through as one byte each. U+0E01 to U+0E3A map onto 0xA1 to 0xDA, and U+0E3F to
// U+0E5B map onto 0xDF to 0xFB, each by a fixed offset; for example, U+0E3F becomes 0xDF. Any
// other character stops the run.
QByteArray toCp874(const QString& text) {
    QByteArray out;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80) out.append(char(u));
        else if (u >= 0x0E01 && u <= 0x0E3A) out.append(char(0xA1 + (u - 0x0E01)));
        else if (u >= 0x0E3F && u <= 0x0E5B) out.append(char(0xDF + (u - 0x0E3F)));
        else qFatal("toCp874: character outside code page 874");
    }
    return out;
}

namespace {

// The roster: code, title, name, number, room. Numbers are given as the text the readers must produce.
struct RosterRow {
    QString code, title, name, number, room;
};

// Built once on first call. The second row has no number and the third has no name, so every
// format must leave those cells empty.
const std::vector<RosterRow>& roster() {
    static const std::vector<RosterRow> rows{
        {u"6401"_s, u"นาย"_s, u"สมชาย ใจดี"_s, u"12"_s, u"ม.1/1"_s},
        {u"6402"_s, u"นางสาว"_s, u"สมหญิง \"น้อย\" รักเรียน"_s, QString(), u"ม.1/1"_s},
        {u"6403"_s, u"เด็กชาย"_s, QString(), u"3"_s, u"ม.1/2"_s},
        {u"6404"_s, u"Mr."_s, u"John O'Brien"_s, u"4.5"_s, u"ม.1/2"_s},
    };
    return rows;
}

const QStringList& headings() {
    static const QStringList h{u"รหัส"_s, u"คำนำหน้า"_s, u"ชื่อ - สกุล"_s, u"เลขที่"_s, u"ห้อง"_s};
    return h;
}

}  // namespace

std::vector<QStringList> rosterRows() {
    std::vector<QStringList> rows{headings()};
    for (const RosterRow& r : roster()) rows.push_back({r.code, r.title, r.name, r.number, r.room});
    return rows;
}

QByteArray rosterXlsx() {
    XlsxFixture fixture;
    QStringList strings;
    // Each distinct text gets the next shared-string index on first use and reuses it afterwards.
    // The headings take 0 to 4, and the first row's title, name and room take 5, 6 and 7. The
    // second row's room, again ม.1/1, reuses 7.
    auto text = [&](const QString& reference, const QString& value) {
        qsizetype index = strings.indexOf(value);
        if (index < 0) {
            index = strings.size();
            strings.append(value);
        }
        return sharedCell(reference, int(index));
    };
    QString xml = u"<row r=\"1\">"_s;
    for (int c = 0; c < headings().size(); ++c) xml += text(QChar(char16_t(u'A' + c)) + u"1"_s, headings()[c]);
    xml += u"</row>"_s;
    int r = 2;
    for (const RosterRow& row : roster()) {
        const QString n = QString::number(r);
        // Row 1 holds the headings, so data starts at row 2, and the code goes in as a number
        // cell. Empty values below get no cell at all.
        xml += u"<row r=\"%1\">"_s.arg(r) + numberCell(u"A"_s + n, row.code) + text(u"B"_s + n, row.title);
        if (!row.name.isEmpty()) xml += text(u"C"_s + n, row.name);
        if (!row.number.isEmpty()) xml += numberCell(u"D"_s + n, row.number);
        xml += text(u"E"_s + n, row.room) + u"</row>"_s;
        ++r;
    }
    fixture.addSheet(u"รายชื่อ"_s, xml);
    fixture.setSharedStrings(strings);
    return fixture.bytes();
}

// Rows and columns count from 0 here. sharedStrings picks the Shared or the Label kind for every
// text cell.
QByteArray rosterXls(bool sharedStrings) {
    BiffWriter writer;
    writer.addSheet(u"รายชื่อ"_s);
    const auto kind = sharedStrings ? BiffWriter::TextKind::Shared : BiffWriter::TextKind::Label;
    for (int c = 0; c < headings().size(); ++c) writer.setText(0, c, headings()[c], kind);
    int r = 1;
    for (const RosterRow& row : roster()) {
        writer.setNumber(r, 0, row.code.toDouble(), BiffWriter::NumberKind::Rk);
        writer.setText(r, 1, row.title, kind);
        if (!row.name.isEmpty()) writer.setText(r, 2, row.name, kind);
        if (!row.number.isEmpty()) writer.setNumber(r, 3, row.number.toDouble());
        writer.setText(r, 4, row.room, kind);
        ++r;
    }
    return writer.build();
}

QString rosterCsvText(const QString& lineEnd) {
    // Quotes a field only when it holds a comma or a double quote, and doubles any inner quotes:
    // สมหญิง "น้อย" รักเรียน becomes "สมหญิง ""น้อย"" รักเรียน". Single quotes and empty values
    // stay bare.
    auto field = [](const QString& value) {
        if (!value.contains(u',') && !value.contains(u'"')) return value;
        return u"\""_s + QString(value).replace(u"\""_s, u"\"\""_s) + u"\""_s;
    };
    QString text = headings().join(u',') + lineEnd;
    for (const RosterRow& r : roster()) {
        text += QStringList{field(r.code), field(r.title), field(r.name), field(r.number), field(r.room)}.join(u',') +
                lineEnd;
    }
    return text;
}

}  // namespace velloq::test
