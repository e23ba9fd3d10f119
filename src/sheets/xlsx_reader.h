#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <vector>

#include "sheets/sheet_source.h"

struct zip;

namespace velloq {

class XlsxPart;

// An .xlsx workbook (an Office Open XML package): the sheet list of the workbook part, its worksheets with shared
// strings (rich runs included, phonetic runs left out), inline strings, numbers, booleans, formula results and error
// values. Chart sheets are not listed. Cell positions come from the cell references, so gaps become empty cells.
class XlsxReader final : public SheetSource {
public:
    static constexpr qint64 MaxSheetPartBytes = 256LL * 1024 * 1024;
    static constexpr qint64 MaxSharedStringsBytes = 128LL * 1024 * 1024;
    static constexpr qint64 MaxSmallPartBytes = 16LL * 1024 * 1024;  // workbook, relationships
    static constexpr qint64 MaxSharedStrings = 2000000;
    static constexpr qint64 MaxSheets = 10000;

    explicit XlsxReader(QString fileName);
    ~XlsxReader() override;
    XlsxReader(const XlsxReader&) = delete;
    XlsxReader& operator=(const XlsxReader&) = delete;

    // Opens the package held in data (the whole file) and reads its sheet list.
    Status open(QByteArray data);

    QStringList sheetNames() const override;
    Result<Sheet> readSheet(int index, const ReadProgress& progress) override;

private:
    struct Relation {
        QString type;    // the last segment of the relationship type: "worksheet", "sharedStrings", ...
        QString target;  // the part name the relationship points to, resolved
    };
    struct SheetEntry {
        QString name;
        QString part;
    };
    using Relations = QHash<QString, Relation>;

    bool hasPart(const QString& partName) const;
    Result<Relations> readRelations(const QString& sourcePart);
    Status readWorkbook(const QString& workbookPart);
    Status loadSharedStrings();
    const QString* sharedString(const QString& indexText) const;  // null for an index the table lacks

    QString m_fileName;
    QByteArray m_data;
    zip* m_archive = nullptr;
    std::vector<SheetEntry> m_sheets;
    QString m_sharedStringsPart;
    bool m_sharedStringsLoaded = false;
    std::vector<QString> m_sharedStrings;
};

// Reads the text of a shared or inline string item (<si> or <is>) whose start tag part has just returned: the text
// of its <t> elements, runs included, phonetic runs (<rPh>) left out, with _xHHHH_ escapes decoded.
Status readStringItem(XlsxPart& part, QString& text);

// "B3" -> row 2, column 1 (both from 0). False for anything that is not a valid cell reference.
bool parseCellReference(QStringView reference, qint64& row, qint64& column);

}  // namespace velloq
