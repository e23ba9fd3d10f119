#pragma once

#include <QString>
#include <QStringList>

// The Thai messages of the workbook readers, in one place so that every reader says the same thing the same way.
// "file" arguments are file names as the user sees them; "path" arguments are full paths.
namespace velloq::workbookmsg {

QString fileMissing(const QString& path);
QString notAFile(const QString& path);
QString notARegularFile(const QString& path);
QString unreadable(const QString& path);
QString emptyFile(const QString& file);
QString fileTooLarge(const QString& file, qint64 size, qint64 limit);
QString unknownFormat(const QString& file);
QString passwordProtected(const QString& file);
// The workbook as a whole cannot be read; detail says which part and why.
QString damaged(const QString& file, const QString& detail);
QString tooLarge(const QString& file, const QString& detail);
QString noSheets(const QString& file);
QString noSheetName(const QString& file, const QStringList& sheetNames);
QString sheetNotFound(const QString& file, const QString& typedName, const QStringList& sheetNames);
// One sheet cannot be read; where is a place such as cell(…) or row(…), or empty.
QString sheetDamaged(const QString& file, const QString& sheet, const QString& where, const QString& detail);
QString sheetTooLarge(const QString& file, const QString& sheet, const QString& detail);
QString cancelled(const QString& file, const QString& sheet);
QString scratchFailed(const QString& file, const QString& folder);

// Places and details used inside the messages above.
QString cell(qint64 row, qint64 column);  // "ช่อง B3" for row 2, column 1 (both from 0)
QString row(qint64 row);                  // "แถวที่ 3" for row 2 (from 0)
QString columnLetters(qint64 column);     // "B" for column 1 (from 0)
QString missingPart(const QString& part);
QString unreadablePart(const QString& part);
QString malformedPart(const QString& part, qint64 line);
QString partTooLarge(const QString& part, qint64 limitBytes);
QString moreRowsThan(qint64 limit);
QString moreColumnsThan(qint64 limit);
QString moreCellsThan(qint64 limit);
QString moreTextThan(qint64 limit);
QString moreSheetsThan(qint64 limit);
QString moreItemsThan(const QString& part, qint64 limit);
QString number(qint64 n);  // with thousands separators: "1,048,576"

}  // namespace velloq::workbookmsg
