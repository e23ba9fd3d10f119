/*
 * Opens a workbook file by path and reads one of its sheets. openSource() checks the path and
 * size, reads the whole file, picks the format from the first bytes or the suffix, and returns the
 * matching reader. workbookSheetNames() and readWorkbookSheet() each open the file afresh through
 * it, and readWorkbookSheet() resolves the typed sheet name with findSheet() before reading.
 */
#include "sheets/workbook.h"

#include <QFile>
#include <QFileInfo>

#include <memory>

#include "sheets/csv_reader.h"
#include "sheets/workbook_messages.h"
#include "sheets/xls_reader.h"
#include "sheets/xlsx_reader.h"

namespace velloq {

using namespace Qt::StringLiterals;

namespace {

constexpr qint64 MaxFileBytes = 100LL * 1024 * 1024;

std::optional<WorkbookFormat> detectFormat(const QByteArray& head, const QString& suffix) {
    // Content decides before the suffix: a compound file or a ZIP archive is taken as such
    // whatever its name, and PK\x05\x06 starts a ZIP with no entries.
    if (head.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1")) return WorkbookFormat::Xls;
    if (head.startsWith("PK\x03\x04") || head.startsWith("PK\x05\x06")) return WorkbookFormat::Xlsx;
    // Text files are recognized only by suffix, once no signature has matched.
    if (suffix == u"csv" || suffix == u"txt" || suffix == u"tsv") return WorkbookFormat::Csv;
    // Excel 2.x to 4.x wrote a bare BIFF stream, beginning with its BOF record.
    if (suffix == u"xls" && head.size() >= 2 && head[0] == '\x09' &&
        (head[1] == '\x00' || head[1] == '\x02' || head[1] == '\x04'))
        return WorkbookFormat::Xls;
    return std::nullopt;
}

Result<std::unique_ptr<SheetSource>> openSource(const QString& path) {
    const QFileInfo info(path);
    const QString fileName = info.fileName();
    // The checks run in order from missing to not a regular file, so each case gets its own
    // message.
    if (!info.exists()) return Status::error(workbookmsg::fileMissing(path));
    if (info.isDir()) return Status::error(workbookmsg::notAFile(path));
    // A named pipe or a device would block the reading: only regular files are opened.
    if (!info.isFile()) return Status::error(workbookmsg::notARegularFile(path));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return Status::error(workbookmsg::unreadable(path));
    const qint64 size = file.size();
    if (size == 0) return Status::error(workbookmsg::emptyFile(fileName));
    // size comes from the file system, so a file over 100 MiB is refused before anything is read.
    if (size > MaxFileBytes) return Status::error(workbookmsg::fileTooLarge(fileName, size, MaxFileBytes));
    QByteArray bytes = file.read(MaxFileBytes + 1);
    // The size was above zero, so an empty read means the read failed.
    if (bytes.isEmpty()) return Status::error(workbookmsg::unreadable(path));
    file.close();

    const QString suffix = info.suffix().toLower();
    // Only the first 8 bytes, the length of the longest signature, are examined.
    const std::optional<WorkbookFormat> format = detectFormat(bytes.left(8), suffix);
    if (!format) {
        // A file named as Excel whose content matches no signature is reported as damaged rather
        // than as an unknown format.
        if (suffix == u"xls" || suffix == u"xlsx" || suffix == u"xlsm")
            return Status::error(workbookmsg::damaged(fileName, u"เนื้อหาในแฟ้มไม่ใช่รูปแบบของ Excel"_s));
        return Status::error(workbookmsg::unknownFormat(fileName));
    }
    switch (*format) {
        case WorkbookFormat::Xls: {
            auto reader = std::make_unique<XlsReader>(fileName);
            if (Status s = reader->open(bytes); !s) return s;
            return std::unique_ptr<SheetSource>(std::move(reader));
        }
        case WorkbookFormat::Xlsx: {
            auto reader = std::make_unique<XlsxReader>(fileName);
            if (Status s = reader->open(std::move(bytes)); !s) return s;
            return std::unique_ptr<SheetSource>(std::move(reader));
        }
        case WorkbookFormat::Csv:
            // The single sheet takes the file name up to its last dot: data.v2.csv gives data.v2.
            return std::unique_ptr<SheetSource>(
                std::make_unique<CsvReader>(std::move(bytes), fileName, info.completeBaseName()));
    }
    // This is reached only if format holds a value the switch does not list.
    return Status::error(workbookmsg::unknownFormat(fileName));
}

}  // namespace

int findSheet(const QStringList& sheetNames, const QString& typedName) {
    // Candidates, tried in order, are the name as typed, the trimmed name, and the trimmed name
    // without a trailing $: " Sheet1$ " gives " Sheet1$ ", "Sheet1$" and "Sheet1".
    QStringList candidates{typedName};
    const QString trimmed = typedName.trimmed();
    candidates.append(trimmed);
    if (trimmed.endsWith(u'$')) candidates.append(trimmed.chopped(1).trimmed());
    // Every candidate is tried exactly before any is tried ignoring case, so an exact match on a
    // later candidate beats a case-insensitive match on an earlier one.
    for (const QString& candidate : candidates) {
        if (const qsizetype i = sheetNames.indexOf(candidate); i >= 0) return int(i);
    }
    for (const QString& candidate : candidates) {
        for (qsizetype i = 0; i < sheetNames.size(); ++i) {
            if (sheetNames[i].compare(candidate, Qt::CaseInsensitive) == 0) return int(i);
        }
    }
    return -1;
}

Result<QStringList> workbookSheetNames(const QString& path) {
    Result<std::unique_ptr<SheetSource>> source = openSource(path);
    if (!source) return source.status();
    QStringList names = source.value()->sheetNames();
    // A workbook without sheets is an error, so a successful result always holds at least one
    // name.
    if (names.isEmpty()) return Status::error(workbookmsg::noSheets(QFileInfo(path).fileName()));
    return names;
}

Result<Sheet> readWorkbookSheet(const QString& path, const QString& sheetName, const ReadProgress& progress) {
    Result<std::unique_ptr<SheetSource>> opened = openSource(path);
    if (!opened) return opened.status();
    SheetSource& source = *opened.value();
    const QString fileName = QFileInfo(path).fileName();
    const QStringList names = source.sheetNames();
    if (names.isEmpty()) return Status::error(workbookmsg::noSheets(fileName));
    int index = 0;
    // A CSV source reads its single sheet, index 0, whatever name was typed.
    if (!source.acceptsAnySheetName()) {
        QString typed = sheetName.trimmed();
        if (typed.endsWith(u'$')) typed.chop(1);
        // A name that is only blanks or a $ counts as no name, and the message lists the sheets to
        // choose from.
        if (typed.trimmed().isEmpty()) return Status::error(workbookmsg::noSheetName(fileName, names));
        // findSheet gets the untrimmed name because it tries the exact form first.
        index = findSheet(names, sheetName);
        if (index < 0) return Status::error(workbookmsg::sheetNotFound(fileName, sheetName.trimmed(), names));
    }
    return source.readSheet(index, progress);
}

}  // namespace velloq
