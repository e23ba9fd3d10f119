#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "bank/roster.h"
#include "platform/result.h"
#include "sheets/workbook.h"

namespace velloq {

class Bank;

// One examinee of a roster sheet, as it will be stored.
struct RosterEntry : Examinee {
    qint64 sheetRow = 0;  // the row's number in the sheet (1 is the heading row)
};

// Where the roster comes from, for messages.
struct RosterSource {
    QString file;   // the file name as the user sees it
    QString sheet;  // the sheet's name
};

// The examinees of a sheet: the first row holds the headings; each later row gives code, title, name, number and
// class/room in its first five cells. An empty cell gives a single blank, an empty number cell gives "0"; every
// other value is kept exactly as it stands (quotes included). Rows with no cell filled are left out. A row whose
// first five cells hold a spreadsheet error value ("#N/A", "#REF!" …) is damaged: the result is then the message
// that says where.
Result<std::vector<RosterEntry>> rosterFromSheet(const Sheet& sheet, const RosterSource& source);

// Replaces the whole roster (`allstu1`) by the entries, in one transaction: when anything fails, the old roster is
// kept exactly as it was and the message says at which sheet row. progress(done, total) is told as rows are stored.
Status replaceRoster(Bank& bank, const std::vector<RosterEntry>& entries, const RosterSource& source,
                     const ReadProgress& progress = {});

// The whole import: reads the sheet of the workbook at path (sheetName as typed), then replaces the roster.
// Returns the number of examinees stored.
Result<int> importRoster(Bank& bank, const QString& path, const QString& sheetName,
                         const ReadProgress& readProgress = {}, const ReadProgress& storeProgress = {});

namespace rostermsg {
QString keptAsItWas();  // "รายชื่อผู้เข้าสอบเดิมยังอยู่ครบ ไม่มีการเปลี่ยนแปลง"
QString noExaminees(const RosterSource& source);
QString damagedRow(const RosterSource& source, qint64 sheetRow, const QString& cell, const QString& value);
QString storeFailed(const RosterSource& source, qint64 sheetRow, const QString& detail);
QString cancelled(const RosterSource& source);
}  // namespace rostermsg

}  // namespace velloq
