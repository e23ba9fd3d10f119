/*
 * Builds the Thai error messages shared by the workbook readers, each a fixed template filled in
 * with QString::arg. Full paths go through native() so the user sees the platform's separators,
 * while file names are inserted as given. The place helpers (cell, row, columnLetters) and the
 * detail helpers return fragments that callers pass as the where or detail arguments of the
 * workbook and sheet messages. Every count goes through number(), so figures are grouped the same
 * way on every machine.
 */
#include "sheets/workbook_messages.h"

#include <QDir>
#include <QLocale>

namespace velloq::workbookmsg {

using namespace Qt::StringLiterals;

namespace {

// Each name is wrapped in double quotes and the results are joined with ", ", so {Sheet1, Data}
// becomes "Sheet1", "Data"; an empty list gives an empty string.
QString quotedList(const QStringList& names) {
    QStringList quoted;
    quoted.reserve(names.size());
    for (const QString& name : names) quoted.append(u"\"%1\""_s.arg(name));
    return quoted.join(u", "_s);
}

// Only the separators change, for example "/" becomes "\" on Windows; the path is not resolved or
// checked.
QString native(const QString& path) { return QDir::toNativeSeparators(path); }

}  // namespace

QString fileMissing(const QString& path) { return u"ไม่พบแฟ้ม \"%1\""_s.arg(native(path)); }

QString notAFile(const QString& path) { return u"\"%1\" เป็นโฟลเดอร์ ไม่ใช่แฟ้มข้อมูล"_s.arg(native(path)); }

QString notARegularFile(const QString& path) { return u"\"%1\" ไม่ใช่แฟ้มข้อมูลธรรมดา จึงไม่เปิดอ่าน"_s.arg(native(path)); }

QString unreadable(const QString& path) {
    return u"เปิดอ่านแฟ้ม \"%1\" ไม่ได้ (ไม่มีสิทธิ์อ่านแฟ้มนี้ หรือแฟ้มถูกใช้งานอยู่)"_s.arg(native(path));
}

QString emptyFile(const QString& file) { return u"แฟ้ม \"%1\" ว่างเปล่า ไม่มีข้อมูล"_s.arg(file); }

QString fileTooLarge(const QString& file, qint64 size, qint64 limit) {
    // The size is rounded up to whole megabytes and the limit is rounded down. A file over the
    // limit therefore never shows a size equal to the limit: 10,485,761 bytes against a 10,485,760
    // limit reads 11 against 10.
    const qint64 mb = 1024 * 1024;
    return u"แฟ้ม \"%1\" ใหญ่เกินไป (%2 เมกะไบต์) อ่านได้ไม่เกิน %3 เมกะไบต์"_s.arg(file, number((size + mb - 1) / mb),
                                                                               number(limit / mb));
}

QString unknownFormat(const QString& file) {
    return u"แฟ้ม \"%1\" ไม่ใช่แฟ้มชนิดที่อ่านได้ ใช้ได้เฉพาะแฟ้ม Excel (.xls, .xlsx) และแฟ้ม CSV (.csv)"_s.arg(file);
}

QString passwordProtected(const QString& file) {
    return u"แฟ้ม \"%1\" ตั้งรหัสผ่านไว้ ให้เปิดแฟ้มใน Excel เอารหัสผ่านออก แล้วบันทึกแฟ้มใหม่ก่อน"_s.arg(file);
}

QString damaged(const QString& file, const QString& detail) {
    return u"แฟ้ม \"%1\" เสียหายหรือไม่ใช่แฟ้ม Excel ที่ถูกต้อง: %2"_s.arg(file, detail);
}

QString tooLarge(const QString& file, const QString& detail) {
    return u"แฟ้ม \"%1\" มีข้อมูลมากเกินกว่าที่อ่านได้: %2"_s.arg(file, detail);
}

QString noSheets(const QString& file) { return u"แฟ้ม \"%1\" ไม่มีแผ่นงานที่เป็นตารางข้อมูล"_s.arg(file); }

QString noSheetName(const QString& file, const QStringList& sheetNames) {
    return u"ยังไม่ได้ระบุชื่อแผ่นงาน แผ่นงานที่มีในแฟ้ม \"%1\": %2"_s.arg(file, quotedList(sheetNames));
}

QString sheetNotFound(const QString& file, const QString& typedName, const QStringList& sheetNames) {
    return u"ไม่พบแผ่นงาน \"%1\" ในแฟ้ม \"%2\" แผ่นงานที่มีในแฟ้มนี้: %3"_s.arg(typedName, file,
                                                                               quotedList(sheetNames));
}

QString sheetDamaged(const QString& file, const QString& sheet, const QString& where, const QString& detail) {
    // With an empty place, the parenthesised part is left out entirely rather than shown as empty
    // brackets.
    if (where.isEmpty()) return u"อ่านแฟ้ม \"%1\" แผ่นงาน \"%2\" ไม่ได้: %3"_s.arg(file, sheet, detail);
    return u"อ่านแฟ้ม \"%1\" แผ่นงาน \"%2\" ไม่ได้ (%3): %4"_s.arg(file, sheet, where, detail);
}

QString sheetTooLarge(const QString& file, const QString& sheet, const QString& detail) {
    return u"แผ่นงาน \"%1\" ในแฟ้ม \"%2\" มีข้อมูลมากเกินกว่าที่อ่านได้: %3"_s.arg(sheet, file, detail);
}

QString cancelled(const QString& file, const QString& sheet) {
    return u"ยกเลิกการอ่านแฟ้ม \"%1\" แผ่นงาน \"%2\" แล้ว"_s.arg(file, sheet);
}

QString scratchFailed(const QString& file, const QString& folder) {
    return u"อ่านแฟ้ม \"%1\" ไม่ได้: เขียนแฟ้มชั่วคราวในโฟลเดอร์ \"%2\" ไม่ได้ (พื้นที่เต็มหรือไม่มีสิทธิ์เขียน)"_s.arg(
        file, native(folder));
}

QString columnLetters(qint64 column) {
    QString letters;
    // This is bijective base 26 counted from 1. Column 25 gives c = 26, so "Z". Column 27 gives c
    // = 28, which yields 'B' and then c = 1, which yields 'A', so "AB". A negative column gives an
    // empty string.
    for (qint64 c = column + 1; c > 0; c = (c - 1) / 26) letters.prepend(QChar(char16_t(u'A' + (c - 1) % 26)));
    return letters;
}

// Both indexes are zero-based. The row is shown plus one and the column as letters, so (2, 1)
// gives B3.
QString cell(qint64 row, qint64 column) { return u"ช่อง %1%2"_s.arg(columnLetters(column), QString::number(row + 1)); }

QString row(qint64 row) { return u"แถวที่ %1"_s.arg(row + 1); }

QString missingPart(const QString& part) { return u"ไม่พบส่วน %1 ในแฟ้ม"_s.arg(part); }

QString unreadablePart(const QString& part) {
    return u"ส่วน %1 อ่านไม่ได้ (ข้อมูลที่บีบอัดไว้เสียหายหรือไม่ครบ)"_s.arg(part);
}

QString malformedPart(const QString& part, qint64 line) {
    return u"ข้อมูลในส่วน %1 ผิดรูปแบบที่บรรทัด %2"_s.arg(part, QString::number(line));
}

QString partTooLarge(const QString& part, qint64 limitBytes) {
    return u"ส่วน %1 ขยายออกได้เกิน %2 เมกะไบต์"_s.arg(part, number(limitBytes / (1024 * 1024)));
}

QString moreRowsThan(qint64 limit) { return u"มีเกิน %1 แถว"_s.arg(number(limit)); }

QString moreColumnsThan(qint64 limit) { return u"มีเกิน %1 คอลัมน์"_s.arg(number(limit)); }

QString moreCellsThan(qint64 limit) { return u"มีเกิน %1 ช่อง"_s.arg(number(limit)); }

QString moreTextThan(qint64 limit) { return u"มีข้อความรวมเกิน %1 ตัวอักษร"_s.arg(number(limit)); }

QString moreSheetsThan(qint64 limit) { return u"มีเกิน %1 แผ่นงาน"_s.arg(number(limit)); }

QString moreItemsThan(const QString& part, qint64 limit) {
    return u"ส่วน %1 มีรายการเกิน %2 รายการ"_s.arg(part, number(limit));
}

// The locale is fixed to English rather than the user's setting, so the separator is always ","
// whatever the system language.
QString number(qint64 n) { return QLocale(QLocale::English).toString(n); }

}  // namespace velloq::workbookmsg
