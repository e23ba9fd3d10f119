/*
 * Reads .xls workbooks by taking the BIFF stream out of its container, checking it with BiffGuard,
 * repackaging it into a temporary file and handing that file to FreeXL. open() must succeed before
 * readSheet(). It fills m_names and the FreeXL handle that readSheet() then uses, and keeps the
 * temporary copy in m_copy for the reader's lifetime. readSheet() visits every position of the
 * sheet's dimension rectangle, turns FreeXL's typed cell values into text and feeds them to a
 * SheetBuilder, which builds the Sheet. The builder's setCell() and finish() can also fail.
 */
#include "sheets/xls_reader.h"

#include <QDir>
#include <QFile>

#include <freexl.h>

#include "sheets/biff_guard.h"
#include "sheets/compound_file.h"
#include "sheets/sheet_builder.h"
#include "sheets/workbook_messages.h"

namespace velloq {

using namespace Qt::StringLiterals;

XlsReader::XlsReader(QString fileName) : m_fileName(std::move(fileName)) {}

XlsReader::~XlsReader() {
    // m_handle is non-null only after a successful freexl_open, because open() clears it on
    // failure.
    if (m_handle) freexl_close(m_handle);
}

Status XlsReader::openFailure(int code) const {
    // Memory shortage is reported as a file too large to read, and character-set problems and a
    // missing workbook stream as damage. Any other code is shown with its number so the message
    // still says something specific.
    switch (code) {
        case FREEXL_INSUFFICIENT_MEMORY:
            return Status::error(workbookmsg::tooLarge(m_fileName, u"หน่วยความจำไม่พอสำหรับเปิดแฟ้มนี้"_s));
        case FREEXL_BIFF_WORKBOOK_NOT_FOUND:
            return Status::error(workbookmsg::damaged(
                m_fileName, u"ไม่พบข้อมูลสมุดงานในแฟ้ม (อาจเป็นเอกสารชนิดอื่นที่บันทึกเป็น .xls)"_s));
        case FREEXL_INVALID_CHARACTER:
        case FREEXL_UNSUPPORTED_CHARSET:
            return Status::error(workbookmsg::damaged(m_fileName, u"ข้อความในแฟ้มใช้รหัสอักขระที่อ่านไม่ได้"_s));
        default:
            return Status::error(
                workbookmsg::damaged(m_fileName, u"โครงสร้างแฟ้ม .xls อ่านไม่ได้ (รหัส %1)"_s.arg(code)));
    }
}

Status XlsReader::open(const QByteArray& bytes) {
    QByteArray stream;
    const bool compound = CompoundFile::hasSignature(bytes);
    if (compound) {
        CompoundFile container;
        if (!container.open(bytes))
            return Status::error(workbookmsg::damaged(m_fileName, u"โครงสร้างแฟ้ม .xls เสียหาย"_s));
        // A password-protected .xlsx is an encrypted package inside a compound file.
        if (container.hasEntry(u"EncryptedPackage"_s)) return Status::error(workbookmsg::passwordProtected(m_fileName));
        const QStringList names{u"Workbook"_s, u"Book"_s};
        std::optional<QByteArray> workbook = container.stream(names);
        // A Workbook or Book entry that exists but cannot be read is damage. When neither entry
        // exists, the code is routed through FreeXL's not-found code so both paths give the same
        // message.
        if (!workbook && (container.hasEntry(names[0]) || container.hasEntry(names[1])))
            return Status::error(workbookmsg::damaged(m_fileName, u"โครงสร้างแฟ้ม .xls เสียหาย"_s));
        if (!workbook) return openFailure(FREEXL_BIFF_WORKBOOK_NOT_FOUND);
        stream = std::move(*workbook);
    } else {
        // A bare BIFF stream without a compound container is checked as it is.
        stream = bytes;
    }
    BiffGuard guard(m_fileName);
    if (Status s = guard.check(stream); !s) return s;
    // Compound input is rebuilt as a new compound file holding only the checked stream, always
    // named "Workbook". Bare input stays bare.
    const QByteArray checked =
        compound ? CompoundFile::withSingleStream(u"Workbook"_s, guard.checkedStream()) : guard.checkedStream();

    // A scratch copy for FreeXL, which reads only from a path; it goes when the reader goes.
    m_copy = std::make_unique<QTemporaryFile>(QDir::tempPath() + u"/velloq-workbook-XXXXXX.xls"_s);
    // A short write or a failed flush would leave FreeXL reading a truncated copy, so both count
    // as failure, reported with the temporary folder.
    if (!m_copy->open() || m_copy->write(checked) != checked.size() || !m_copy->flush())
        return Status::error(workbookmsg::scratchFailed(m_fileName, QDir::tempPath()));
    // encodeName gives the local file-system encoding that the C API expects.
    const QByteArray localPath = QFile::encodeName(m_copy->fileName());
    const int code = freexl_open(localPath.constData(), &m_handle);
    if (code != FREEXL_OK) {
        // Any handle left behind by the failed open is closed and cleared here, so the destructor
        // does not close it a second time.
        if (m_handle) freexl_close(m_handle);
        m_handle = nullptr;
        return openFailure(code);
    }
    unsigned int info = 0;
    if (freexl_get_info(m_handle, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK && info == FREEXL_BIFF_OBFUSCATED)
        return Status::error(workbookmsg::passwordProtected(m_fileName));
    unsigned int count = 0;
    // A failing count query is treated as zero sheets, which ends in the "no sheets" damage
    // message below.
    if (freexl_get_info(m_handle, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK) count = 0;
    // The cap keeps i within the unsigned short that the worksheet functions take.
    for (unsigned int i = 0; i < count && i <= 0xFFFF; ++i) {
        const char* name = nullptr;
        if (freexl_get_worksheet_name(m_handle, static_cast<unsigned short>(i), &name) != FREEXL_OK || !name)
            return openFailure(FREEXL_BIFF_ILLEGAL_SHEET_INDEX);
        m_names.append(QString::fromUtf8(name));
    }
    // Every workbook has a sheet; FreeXL lists none when it gave up on the file.
    if (m_names.isEmpty()) return Status::error(workbookmsg::damaged(m_fileName, u"ไม่พบแผ่นงานในแฟ้ม"_s));
    return Status::ok();
}

Result<Sheet> XlsReader::readSheet(int index, const ReadProgress& progress) {
    // value() returns an empty name for an index out of range. The name is used only in messages.
    const QString sheetName = m_names.value(index);
    auto damaged = [&](const QString& where, const QString& detail) {
        return Status::error(workbookmsg::sheetDamaged(m_fileName, sheetName, where, detail));
    };
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_select_active_worksheet(m_handle, static_cast<unsigned short>(index)) != FREEXL_OK ||
        freexl_worksheet_dimensions(m_handle, &rows, &columns) != FREEXL_OK) {
        return damaged(QString(), u"เลือกแผ่นงานไม่ได้"_s);
    }

    SheetBuilder builder(m_fileName, sheetName);
    // Progress is reported about every 1% of rows: 250 rows give a step of 2 and calls at rows 2,
    // 4, …, 250, while 50 rows give a step of 1.
    const qint64 progressStep = qMax<qint64>(rows / 100, 1);
    for (unsigned int row = 0; row < rows; ++row) {
        for (unsigned short column = 0; column < columns; ++column) {
            FreeXL_CellValue cell;
            if (freexl_get_cell_value(m_handle, row, column, &cell) != FREEXL_OK)
                return damaged(workbookmsg::cell(row, column), u"อ่านค่าในช่องไม่ได้"_s);
            QString text;
            // Integers are printed as they are, and doubles use the shared numberText formatting.
            // Text and the date kinds arrive from FreeXL as UTF-8. Any other kind leaves the cell
            // text empty.
            switch (cell.type) {
                case FREEXL_CELL_INT:
                    text = QString::number(cell.value.int_value);
                    break;
                case FREEXL_CELL_DOUBLE:
                    text = numberText(cell.value.double_value);
                    break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT:
                case FREEXL_CELL_DATE:
                case FREEXL_CELL_DATETIME:
                case FREEXL_CELL_TIME:
                    text = QString::fromUtf8(cell.value.text_value);
                    break;
                default:
                    break;
            }
            if (Status s = builder.setCell(row, column, text); !s) return s;
        }
        if (progress && (row + 1) % progressStep == 0 && !progress(row + 1, rows))
            return Status::error(workbookmsg::cancelled(m_fileName, sheetName));
    }
    // This final call reports completion even when the last step already reported rows/rows, and
    // it can still cancel the read.
    if (progress && !progress(rows, rows)) return Status::error(workbookmsg::cancelled(m_fileName, sheetName));
    return builder.finish();
}

}  // namespace velloq
