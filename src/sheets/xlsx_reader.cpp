/*
 * Reads .xlsx packages held in memory through libzip. It follows the package relationship parts to
 * find the workbook part, its worksheets and the shared strings table, then streams one
 * worksheet's XML into a SheetBuilder. open() keeps the bytes in m_data for the archive to read
 * from, reads _rels/.rels and the workbook part, and fills m_sheets and m_sharedStringsPart;
 * readSheet() relies on both. The shared strings are loaded on the first readSheet() call. Each
 * part is read through XlsxPart under its own byte limit, so no part is held whole.
 */
#include "sheets/xlsx_reader.h"

#include <QUrl>

#include <zip.h>

#include "sheets/sheet_builder.h"
#include "sheets/workbook_messages.h"
#include "sheets/xlsx_part.h"

namespace velloq {

using namespace Qt::StringLiterals;

namespace {

// The folder part of a part name ("xl" for "xl/workbook.xml", "" for "workbook.xml").
QString folderOf(const QString& partName) {
    const qsizetype slash = partName.lastIndexOf(u'/');
    return slash < 0 ? QString() : partName.left(slash);
}

// A relationship target resolved against the folder of its source part, as a part name without a leading "/".
QString resolveTarget(const QString& sourceFolder, const QString& target) {
    // Targets are percent-decoded, made relative to the source folder unless they start with "/",
    // and cleared of "." and ".." segments. For example, folder "xl" with "../media/a.png" gives
    // "media/a.png", and "/xl/styles.xml" gives "xl/styles.xml". A ".." at the top is dropped, so
    // the result never climbs above the package root.
    const QString decoded = QUrl::fromPercentEncoding(target.toUtf8());
    QStringList segments;
    const QString joined = decoded.startsWith(u'/') ? decoded : sourceFolder + u'/' + decoded;
    for (const QString& segment : joined.split(u'/', Qt::SkipEmptyParts)) {
        if (segment == u".") continue;
        if (segment == u"..") {
            if (!segments.isEmpty()) segments.removeLast();
            continue;
        }
        segments.append(segment);
    }
    return segments.join(u'/');
}

QString relationsPartOf(const QString& sourcePart) {
    // An empty source stands for the package itself.
    if (sourcePart.isEmpty()) return u"_rels/.rels"_s;
    const QString folder = folderOf(sourcePart);
    const QString file = sourcePart.mid(folder.isEmpty() ? 0 : folder.size() + 1);
    // "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels", and "workbook.xml" gives
    // "_rels/workbook.xml.rels".
    return (folder.isEmpty() ? QString() : folder + u'/') + u"_rels/"_s + file + u".rels"_s;
}

// "_x000D_" and the like stand for characters XML cannot carry; "_x005F_" escapes an underscore.
QString decodeEscapes(const QString& text) {
    if (!text.contains(u"_x")) return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // An escape needs seven characters, "_x" plus four hex digits plus "_", which is why i + 6
        // must be inside the text. A run whose digits are not hex is copied unchanged, one
        // character at a time.
        if (text[i] == u'_' && i + 6 < text.size() && text[i + 1] == u'x' && text[i + 6] == u'_') {
            bool ok = false;
            const uint code = QStringView(text).mid(i + 2, 4).toUInt(&ok, 16);
            if (ok) {
                // Four hex digits always fit in one UTF-16 unit.
                out.append(QChar(char16_t(code)));
                i += 6;
                continue;
            }
        }
        out.append(text[i]);
    }
    return out;
}

QString cellText(QStringView type, const QString& value) {
    // Booleans map "1" and "0" to TRUE and FALSE after trimming; any other value is kept as
    // written.
    if (type == u"b") {
        if (value.trimmed() == u"1") return u"TRUE"_s;
        if (value.trimmed() == u"0") return u"FALSE"_s;
        return value;
    }
    // String, inline, error and date cells keep their text untouched, so a date stays exactly as
    // stored.
    if (type == u"str" || type == u"inlineStr" || type == u"e" || type == u"d") return value;
    // Every other cell, numbers and cells without a type included, is parsed as a number and
    // reformatted with numberText, as the .xls reader does. Text that does not parse is kept
    // trimmed.
    const QString trimmed = value.trimmed();
    bool ok = false;
    const double number = trimmed.toDouble(&ok);
    return ok ? numberText(number) : trimmed;
}

}  // namespace

// Parses references such as "AB12" into zero-based (11, 27). It reads up to three letters in any
// case as bijective base 26 (A=1, B=2, so AB = 1*26+2 = 28), followed by one to seven digits. A
// fourth letter is left among the digits and fails. row and column are written only on success.
bool parseCellReference(QStringView reference, qint64& row, qint64& column) {
    qsizetype i = 0;
    qint64 col = 0;
    while (i < reference.size() && i < 3) {
        const char16_t c = reference[i].toUpper().unicode();
        if (c < u'A' || c > u'Z') break;
        col = col * 26 + (c - u'A' + 1);
        ++i;
    }
    if (i == 0 || col > SheetBuilder::MaxColumns) return false;
    const QStringView digits = reference.mid(i);
    if (digits.isEmpty() || digits.size() > 7) return false;
    qint64 r = 0;
    for (const QChar d : digits) {
        if (d < u'0' || d > u'9') return false;
        r = r * 10 + (d.unicode() - u'0');
    }
    if (r < 1 || r > SheetBuilder::MaxRows) return false;
    row = r - 1;
    column = col - 1;
    return true;
}

// Expects the opening si or is element to have just been read, which is why depth starts at 1; it
// returns after the matching end element. Text is appended from every t element, except those
// inside rPh phonetic runs. Escapes are decoded over the whole joined text. An end of data before
// the closing tag is malformed.
Status readStringItem(XlsxPart& part, QString& text) {
    int depth = 1;
    int phonetic = 0;
    bool inText = false;
    while (depth > 0) {
        switch (part.next()) {
            case QXmlStreamReader::StartElement:
                ++depth;
                if (part.xml().name() == u"rPh") ++phonetic;
                else if (part.xml().name() == u"t") inText = true;
                break;
            case QXmlStreamReader::EndElement:
                --depth;
                if (part.xml().name() == u"rPh") --phonetic;
                else if (part.xml().name() == u"t") inText = false;
                break;
            case QXmlStreamReader::Characters:
                if (inText && phonetic == 0) text.append(part.xml().text());
                break;
            case QXmlStreamReader::Invalid:
                return part.status();
            case QXmlStreamReader::EndDocument:
                return part.malformed();
            default:
                break;
        }
    }
    text = decodeEscapes(text);
    return Status::ok();
}

XlsxReader::XlsxReader(QString fileName) : m_fileName(std::move(fileName)) {}

XlsxReader::~XlsxReader() {
    // The archive is opened read-only, and zip_discard closes it without writing anything back.
    if (m_archive) zip_discard(m_archive);
}

Status XlsxReader::open(QByteArray data) {
    // The buffer source reads m_data in place without taking it over (freep 0), so m_data must
    // outlive m_archive.
    m_data = std::move(data);
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(m_data.constData(), zip_uint64_t(m_data.size()), 0, &error);
    if (source) {
        m_archive = zip_open_from_source(source, ZIP_RDONLY, &error);
        // After a successful open the archive owns the source, so the source is freed here only
        // when opening failed.
        if (!m_archive) zip_source_free(source);
    }
    zip_error_fini(&error);
    if (!m_archive) return Status::error(workbookmsg::damaged(m_fileName, u"อ่านโครงสร้างแฟ้ม .xlsx ไม่ได้"_s));

    // The workbook part is found through the officeDocument relationship of the package, with
    // "xl/workbook.xml" used when there is none.
    Result<Relations> packageRelations = readRelations(QString());
    if (!packageRelations) return packageRelations.status();
    QString workbookPart = u"xl/workbook.xml"_s;
    for (const Relation& relation : packageRelations.value()) {
        if (relation.type == u"officeDocument") {
            workbookPart = relation.target;
            break;
        }
    }
    return readWorkbook(workbookPart);
}

bool XlsxReader::hasPart(const QString& partName) const {
    return zip_name_locate(m_archive, partName.toUtf8().constData(), ZIP_FL_NOCASE) >= 0;
}

Result<XlsxReader::Relations> XlsxReader::readRelations(const QString& sourcePart) {
    Relations relations;
    const QString partName = relationsPartOf(sourcePart);
    // A missing relationships part yields an empty map rather than an error.
    if (!hasPart(partName)) return relations;  // a package without relationships falls back on the usual names
    XlsxPart part(m_archive, m_fileName, partName, MaxSmallPartBytes);
    if (Status s = part.open(); !s) return s;
    const QString folder = folderOf(sourcePart);
    for (;;) {
        const QXmlStreamReader::TokenType token = part.next();
        if (token == QXmlStreamReader::Invalid) return part.status();
        if (token == QXmlStreamReader::EndDocument) break;
        // Only Relationship elements count. External targets are skipped, and a type is kept only
        // as the last segment of its URI (for example "worksheet"). The number of entries is
        // capped at four per allowed sheet.
        if (token != QXmlStreamReader::StartElement || part.xml().name() != u"Relationship") continue;
        const QXmlStreamAttributes attributes = part.xml().attributes();
        if (attributes.value("TargetMode"_L1) == u"External") continue;
        const QString type = attributes.value("Type"_L1).toString();
        relations.insert(
            attributes.value("Id"_L1).toString(),
            {type.mid(type.lastIndexOf(u'/') + 1), resolveTarget(folder, attributes.value("Target"_L1).toString())});
        if (relations.size() > MaxSheets * 4)
            return Status::error(
                workbookmsg::tooLarge(m_fileName, workbookmsg::moreItemsThan(partName, MaxSheets * 4)));
    }
    return relations;
}

Status XlsxReader::readWorkbook(const QString& workbookPart) {
    struct Listed {
        QString name;
        QString relationId;
    };
    std::vector<Listed> listed;
    {
        XlsxPart part(m_archive, m_fileName, workbookPart, MaxSmallPartBytes);
        if (Status s = part.open(); !s) return s;
        for (;;) {
            const QXmlStreamReader::TokenType token = part.next();
            if (token == QXmlStreamReader::Invalid) return part.status();
            if (token == QXmlStreamReader::EndDocument) break;
            if (token != QXmlStreamReader::StartElement || part.xml().name() != u"sheet") continue;
            Listed sheet;
            for (const QXmlStreamAttribute& attribute : part.xml().attributes()) {
                // The sheet name is the unprefixed name attribute, and the relation id is the
                // namespaced id (r:id).
                if (attribute.name() == u"name" && attribute.namespaceUri().isEmpty())
                    sheet.name = attribute.value().toString();
                else if (attribute.name() == u"id" && !attribute.namespaceUri().isEmpty())
                    sheet.relationId = attribute.value().toString();
            }
            listed.push_back(std::move(sheet));
            if (qint64(listed.size()) > MaxSheets)
                return Status::error(workbookmsg::tooLarge(m_fileName, workbookmsg::moreSheetsThan(MaxSheets)));
        }
    }

    Result<Relations> relations = readRelations(workbookPart);
    if (!relations) return relations.status();
    const QString folder = folderOf(workbookPart);
    for (size_t i = 0; i < listed.size(); ++i) {
        const auto found = relations->constFind(listed[i].relationId);
        QString part;
        if (found != relations->cend()) {
            // Skipped entries leave no gap, so an index into sheetNames() can differ from the
            // sheet's position in the workbook.
            if (found->type != u"worksheet") continue;  // chart sheets, dialog sheets, macro sheets
            part = found->target;
        } else {
            // Without a matching relation, the part is guessed from the sheet's position among all
            // listed sheets, for example the third gives worksheets/sheet3.xml, and is used only
            // if it exists.
            part = resolveTarget(folder, u"worksheets/sheet%1.xml"_s.arg(i + 1));
            if (!hasPart(part)) continue;
        }
        m_sheets.push_back({listed[i].name, part});
    }
    for (const Relation& relation : relations.value()) {
        // The last sharedStrings relation wins. When there is none, sharedStrings.xml beside the
        // workbook is used if present.
        if (relation.type == u"sharedStrings") m_sharedStringsPart = relation.target;
    }
    if (m_sharedStringsPart.isEmpty() && hasPart(resolveTarget(folder, u"sharedStrings.xml"_s)))
        m_sharedStringsPart = resolveTarget(folder, u"sharedStrings.xml"_s);
    return Status::ok();
}

QStringList XlsxReader::sheetNames() const {
    QStringList names;
    names.reserve(qsizetype(m_sheets.size()));
    for (const SheetEntry& sheet : m_sheets) names.append(sheet.name);
    return names;
}

Status XlsxReader::loadSharedStrings() {
    if (m_sharedStringsLoaded) return Status::ok();
    // The flag is set before reading, so the table is read at most once per reader.
    m_sharedStringsLoaded = true;
    if (m_sharedStringsPart.isEmpty() || !hasPart(m_sharedStringsPart)) return Status::ok();
    XlsxPart part(m_archive, m_fileName, m_sharedStringsPart, MaxSharedStringsBytes);
    if (Status s = part.open(); !s) return s;
    qint64 chars = 0;
    for (;;) {
        const QXmlStreamReader::TokenType token = part.next();
        if (token == QXmlStreamReader::Invalid) return part.status();
        if (token == QXmlStreamReader::EndDocument) break;
        if (token != QXmlStreamReader::StartElement || part.xml().name() != u"si") continue;
        QString text;
        if (Status s = readStringItem(part, text); !s) return s;
        chars += text.size();
        // The count is checked before the push, and the total characters across all items are held
        // to the builder's text limit.
        if (qint64(m_sharedStrings.size()) >= MaxSharedStrings) {
            return Status::error(
                workbookmsg::tooLarge(m_fileName, workbookmsg::moreItemsThan(m_sharedStringsPart, MaxSharedStrings)));
        }
        if (chars > SheetBuilder::MaxTextChars)
            return Status::error(
                workbookmsg::tooLarge(m_fileName, workbookmsg::moreTextThan(SheetBuilder::MaxTextChars)));
        m_sharedStrings.push_back(std::move(text));
    }
    return Status::ok();
}

// The returned pointer points into m_sharedStrings. The index is trimmed, and a non-number or an
// index out of range gives nullptr.
const QString* XlsxReader::sharedString(const QString& indexText) const {
    bool ok = false;
    const qint64 index = indexText.trimmed().toLongLong(&ok);
    if (!ok || index < 0 || index >= qint64(m_sharedStrings.size())) return nullptr;
    return &m_sharedStrings[size_t(index)];
}

Result<Sheet> XlsxReader::readSheet(int index, const ReadProgress& progress) {
    // at() throws on an index out of range rather than reading past m_sheets.
    const SheetEntry& entry = m_sheets.at(size_t(index));
    if (Status s = loadSharedStrings(); !s) return s;
    XlsxPart part(m_archive, m_fileName, entry.part, MaxSheetPartBytes);
    part.setSheetName(entry.name);
    if (Status s = part.open(); !s) return s;

    SheetBuilder builder(m_fileName, entry.name);
    auto damagedAt = [&](qint64 row, qint64 column, const QString& detail) {
        return Status::error(workbookmsg::sheetDamaged(m_fileName, entry.name, workbookmsg::cell(row, column), detail));
    };
    bool inSheetData = false;
    // currentRow is -1 before the first row. nextColumn places cells that have no reference.
    qint64 currentRow = -1;
    qint64 nextColumn = 0;
    bool inCell = false;
    bool inValue = false;
    qint64 cellRow = 0;
    qint64 cellColumn = 0;
    QString cellType;
    QString value;
    qint64 nextProgress = 0;

    for (;;) {
        const QXmlStreamReader::TokenType token = part.next();
        if (token == QXmlStreamReader::Invalid) return part.status();
        if (token == QXmlStreamReader::EndDocument) break;
        const QStringView name = part.xml().name();
        if (token == QXmlStreamReader::StartElement) {
            // Everything before the sheetData element is ignored.
            if (!inSheetData) {
                inSheetData = name == u"sheetData";
            } else if (name == u"row") {
                const QStringView r = part.xml().attributes().value("r"_L1);
                bool ok = true;
                // A row without a number follows the previous one: after row 5 (currentRow 4) it
                // is 6, and the first such row is 1.
                const qint64 number = r.isEmpty() ? currentRow + 2 : r.toLongLong(&ok);
                if (!ok || number < 1 || number > SheetBuilder::MaxRows) {
                    return Status::error(workbookmsg::sheetDamaged(
                        m_fileName, entry.name, workbookmsg::row(currentRow + 1), u"เลขแถว \"%1\" ไม่ถูกต้อง"_s.arg(r)));
                }
                currentRow = number - 1;
                nextColumn = 0;
            } else if (name == u"c") {
                const QXmlStreamAttributes attributes = part.xml().attributes();
                const QStringView reference = attributes.value("r"_L1);
                // A cell without a reference takes the current row and the next column. A cell
                // that comes before any row goes into row 0.
                cellRow = qMax<qint64>(currentRow, 0);
                cellColumn = nextColumn;
                if (!reference.isEmpty() && !parseCellReference(reference, cellRow, cellColumn)) {
                    return Status::error(workbookmsg::sheetDamaged(m_fileName, entry.name, workbookmsg::row(cellRow),
                                                                   u"ตำแหน่งช่อง \"%1\" ไม่ถูกต้อง"_s.arg(reference)));
                }
                nextColumn = cellColumn + 1;
                cellType = attributes.value("t"_L1).toString();
                value.clear();
                inCell = true;
            } else if (inCell && name == u"v") {
                inValue = true;
            } else if (inCell && name == u"is") {
                // readStringItem consumes everything up to the closing is element, so v and t tags
                // inside an inline string never reach this loop.
                if (Status s = readStringItem(part, value); !s) return s;
            }
        } else if (token == QXmlStreamReader::Characters) {
            if (inValue) value.append(part.xml().text());
        } else if (token == QXmlStreamReader::EndElement && inSheetData) {
            if (name == u"v") {
                inValue = false;
            } else if (name == u"c" && inCell) {
                inCell = false;
                QString text;
                // A shared-string cell with a blank index becomes empty. Any other index must
                // exist in the table.
                if (cellType == u"s") {
                    if (!value.trimmed().isEmpty()) {
                        const QString* shared = sharedString(value);
                        if (!shared) {
                            return damagedAt(cellRow, cellColumn,
                                             u"อ้างถึงข้อความลำดับที่ %1 ซึ่งไม่มีในแฟ้ม"_s.arg(value.trimmed()));
                        }
                        text = *shared;
                    }
                } else {
                    text = cellText(cellType, value);
                }
                if (Status s = builder.setCell(cellRow, cellColumn, text); !s) return s;
            } else if (name == u"row") {
                // Progress is reported in bytes, roughly every 1% of the total. The total is never
                // less than the bytes read, so done stays within total even when the expected size
                // is unknown or wrong.
                if (progress && part.bytesRead() >= nextProgress) {
                    const qint64 total = qMax(part.expectedSize(), part.bytesRead());
                    nextProgress = part.bytesRead() + qMax<qint64>(total / 100, 1);
                    if (!progress(part.bytesRead(), total))
                        return Status::error(workbookmsg::cancelled(m_fileName, entry.name));
                }
            } else if (name == u"sheetData") {
                // Reading stops at the end of sheetData, so the rest of the part is never unpacked
                // or checked.
                break;  // what follows (merged cells, page setup) is of no use here
            }
        }
    }
    if (progress) {
        // The final call reports done equal to total and can still cancel the read.
        const qint64 total = qMax(part.expectedSize(), part.bytesRead());
        if (!progress(total, total)) return Status::error(workbookmsg::cancelled(m_fileName, entry.name));
    }
    return builder.finish();
}

}  // namespace velloq
