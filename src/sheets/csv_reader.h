#pragma once

#include <QByteArray>
#include <QString>

#include "sheets/sheet_source.h"

namespace velloq {

// A CSV file as a workbook of one sheet. The text is UTF-8 (with or without a byte-order mark), UTF-16 with a mark,
// or Thai code page 874 when the bytes are not valid UTF-8. Fields are separated by commas (or by semicolons or tabs
// when the first line holds more of those); a field in double quotes may hold separators, line breaks and doubled
// quotes. Lines end in LF or CRLF.
class CsvReader final : public SheetSource {
public:
    // fileName is used in messages; sheetName is the name the single sheet goes by.
    CsvReader(QByteArray bytes, QString fileName, QString sheetName);

    QStringList sheetNames() const override { return {m_sheetName}; }
    Result<Sheet> readSheet(int index, const ReadProgress& progress) override;
    bool acceptsAnySheetName() const override { return true; }

    static QString decode(const QByteArray& bytes);
    static QChar detectSeparator(QStringView text);

private:
    QByteArray m_bytes;
    QString m_fileName;
    QString m_sheetName;
};

}  // namespace velloq
