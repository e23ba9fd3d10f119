/*
 * Imports the examinee roster from a workbook sheet. importRoster reads the sheet, rosterFromSheet
 * turns its rows into entries, and replaceRoster hands them to Roster::replaceAll, the only step
 * that touches the stored roster. Each failure becomes a message naming the file and sheet and
 * ending with the keptAsItWas note. Each entry keeps its 1-based sheet row, so a store failure can
 * name the row at fault.
 */
#include "bank/roster_import.h"

#include <QFileInfo>

#include "sheets/workbook_messages.h"

namespace velloq {

namespace rostermsg {
QString keptAsItWas() { return QStringLiteral("รายชื่อผู้เข้าสอบเดิมยังอยู่ครบ ไม่มีการเปลี่ยนแปลง"); }
QString noExaminees(const RosterSource& source) {
    return QStringLiteral("แผ่นงาน \"%1\" ในแฟ้ม \"%2\" ไม่มีรายชื่อผู้เข้าสอบ (มีเพียงแถวหัวเรื่องหรือว่างเปล่า)\n%3")
        .arg(source.sheet, source.file, keptAsItWas());
}
QString damagedRow(const RosterSource& source, qint64 sheetRow, const QString& cell, const QString& value) {
    return QStringLiteral(
               "ข้อมูลในแฟ้ม \"%1\" แผ่นงาน \"%2\" แถวที่ %3 เสียหาย: %4 มีค่าผิดพลาด %5\n"
               "กรุณาแก้ไขในแฟ้มแล้วส่งข้อมูลใหม่\n%6")
        .arg(source.file, source.sheet, QString::number(sheetRow), cell, value, keptAsItWas());
}
QString storeFailed(const RosterSource& source, qint64 sheetRow, const QString& detail) {
    // A row of 0 or less means no examinee was at fault, for example when the old rows could not
    // be deleted, so the message names no row.
    if (sheetRow <= 0)
        return QStringLiteral("ส่งข้อมูลจากแฟ้ม \"%1\" แผ่นงาน \"%2\" ไม่ได้\n%3\n%4")
            .arg(source.file, source.sheet, detail, keptAsItWas());
    return QStringLiteral("บันทึกรายชื่อจากแฟ้ม \"%1\" แผ่นงาน \"%2\" แถวที่ %3 ไม่ได้\n%4\n%5")
        .arg(source.file, source.sheet, QString::number(sheetRow), detail, keptAsItWas());
}
QString cancelled(const RosterSource& source) {
    return QStringLiteral("ยกเลิกการส่งข้อมูลจากแฟ้ม \"%1\" แผ่นงาน \"%2\" แล้ว\n%3")
        .arg(source.file, source.sheet, keptAsItWas());
}
}  // namespace rostermsg

namespace {
constexpr int kRosterColumns = 5;

bool isErrorValue(const QString& cell) {
    static const QStringList errors{QStringLiteral("#NULL!"), QStringLiteral("#DIV/0!"),      QStringLiteral("#VALUE!"),
                                    QStringLiteral("#REF!"),  QStringLiteral("#NAME?"),       QStringLiteral("#NUM!"),
                                    QStringLiteral("#N/A"),   QStringLiteral("#GETTING_DATA")};
    // The cheap first-character test runs before the list lookup; only an exact error text from
    // the list matches.
    return cell.startsWith(u'#') && errors.contains(cell);
}

// An empty cell is stored as one space, not as empty text.
QString orBlank(const QString& cell) { return cell.isEmpty() ? QStringLiteral(" ") : cell; }
}  // namespace

Result<std::vector<RosterEntry>> rosterFromSheet(const Sheet& sheet, const RosterSource& source) {
    std::vector<RosterEntry> out;
    out.reserve(sheet.rows.size());
    // Row 0 is the heading and is skipped. Vector index i is sheet row i + 1, so index 1 is sheet
    // row 2.
    for (size_t i = 1; i < sheet.rows.size(); ++i) {
        const QStringList& cells = sheet.rows[i];
        const qint64 sheetRow = static_cast<qint64>(i) + 1;
        bool filled = false;
        // Only the first five columns are read; cells.value gives empty text for missing columns
        // and further columns are ignored.
        for (int c = 0; c < kRosterColumns; ++c) {
            const QString cell = cells.value(c);
            filled = filled || !cell.isEmpty();
            // One error value in any of the five cells fails the whole import, before anything is
            // stored.
            if (isErrorValue(cell))
                return Result<std::vector<RosterEntry>>::error(
                    rostermsg::damagedRow(source, sheetRow, workbookmsg::cell(sheetRow - 1, c), cell));
        }
        // Rows with all five cells empty are skipped, so blank gaps in the sheet create no
        // examinees.
        if (!filled) continue;
        RosterEntry e;
        e.code = orBlank(cells.value(0));
        e.title = orBlank(cells.value(1));
        e.name = orBlank(cells.value(2));
        // An empty number becomes "0", unlike the other columns, which become one space.
        e.number = cells.value(3).isEmpty() ? QStringLiteral("0") : cells.value(3);
        e.room = orBlank(cells.value(4));
        e.sheetRow = sheetRow;
        out.push_back(std::move(e));
    }
    if (out.empty()) return Result<std::vector<RosterEntry>>::error(rostermsg::noExaminees(source));
    return out;
}

Status replaceRoster(Bank& bank, const std::vector<RosterEntry>& entries, const RosterSource& source,
                     const ReadProgress& progress) {
    const std::vector<Examinee> examinees(entries.begin(), entries.end());
    bool stopped = false;
    Roster::Progress told;
    if (progress)
        told = [&](qint64 done, qint64 total) {
            stopped = !progress(done, total);
            return !stopped;
        };
    int failedAt = -1;
    const Status s = Roster(bank).replaceAll(examinees, told, &failedAt);
    if (s) return s;
    if (stopped) return Status::error(rostermsg::cancelled(source));
    // failedAt indexes examinees, built in the same order as entries, so it maps to that entry's
    // sheet row; -1 maps to 0, the message that names no row.
    const qint64 row = failedAt >= 0 ? entries[static_cast<size_t>(failedAt)].sheetRow : 0;
    return Status::error(rostermsg::storeFailed(source, row, s.message()));
}

Result<int> importRoster(Bank& bank, const QString& path, const QString& sheetName, const ReadProgress& readProgress,
                         const ReadProgress& storeProgress) {
    auto sheet = readWorkbookSheet(path, sheetName, readProgress);
    // A read failure keeps the reader's message and adds the note that the roster is unchanged.
    if (!sheet) return Result<int>::error(sheet.message() + u'\n' + rostermsg::keptAsItWas());
    const RosterSource source{QFileInfo(path).fileName(), sheet.value().name};
    auto entries = rosterFromSheet(sheet.value(), source);
    if (!entries) return entries.status();
    if (Status s = replaceRoster(bank, entries.value(), source, storeProgress); !s) return s;
    return static_cast<int>(entries.value().size());
}

}  // namespace velloq
