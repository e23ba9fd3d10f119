#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

#include "platform/result.h"

namespace velloq {

// Checks a BIFF workbook stream (BIFF2 to BIFF8) record by record before FreeXL reads it, and refuses what FreeXL
// is known to mishandle: records longer than the format allows, strings longer than their records, a shared-string
// table that claims more strings than it holds, sheet extents whose cell tables would take gigabytes, and
// date-formatted numbers so far from today that FreeXL would count days for seconds on end.
class BiffGuard {
public:
    static constexpr qint64 MaxRecordLength = 8224;
    static constexpr qint64 MaxTableCells = 8 * 1024 * 1024;  // FreeXL keeps 16 bytes a cell for every sheet
    static constexpr qint64 MaxSheets = 10000;
    static constexpr double LastDay = 2958465;  // 31 December 9999 as a day number

    explicit BiffGuard(QString fileName) : m_fileName(std::move(fileName)) {}

    // Checks stream. On success checkedStream() is what FreeXL is to read: the records up to the end marker or up
    // to a record cut short (which FreeXL would fill with whatever follows), without the parts nested in a sheet
    // (embedded charts, on which FreeXL loses every sheet), the sheet list pointing at the sheets' new places.
    Status check(const QByteArray& stream);
    const QByteArray& checkedStream() const { return m_checked; }

private:
    struct Record {
        quint16 type;
        qsizetype offset;  // of the payload
        qsizetype length;
        bool nested;  // inside a part inside a sheet: left out of what FreeXL reads
    };

    Status damaged(const QString& detail) const;
    Status collectRecords(const QByteArray& stream);
    void markNestedParts();
    void collectFormats(const QByteArray& stream);
    Status rebuild(const QByteArray& stream);
    bool dateFormatted(quint16 xf) const;
    Status checkStrings(const QByteArray& stream, const Record& record) const;
    Status checkSharedStrings(const QByteArray& stream, size_t index) const;
    Status checkCells(const QByteArray& stream);
    Status checkNumber(quint16 xf, double value) const;

    QString m_fileName;
    int m_version = 0;  // 2, 3, 4, 5 or 8
    QByteArray m_checked;
    std::vector<Record> m_records;
    std::vector<bool> m_dateXf;
};

}  // namespace velloq
