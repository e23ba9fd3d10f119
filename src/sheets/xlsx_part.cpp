/*
 * Reads one zip entry of an .xlsx as XML, feeding QXmlStreamReader 64 KiB chunks only when the
 * parser runs out of input. open() must succeed before next() is called. next() counts element
 * depth so that the end of the data can be told apart from a document cut short. Read failures and
 * size overruns are kept in m_failure for status() to report. Messages name the sheet once
 * setSheetName() has been called, and the workbook otherwise.
 */
#include "sheets/xlsx_part.h"

#include <zip.h>

#include "sheets/workbook_messages.h"

namespace velloq {

namespace {
constexpr qint64 ChunkSize = 64 * 1024;
}

XlsxPart::XlsxPart(zip* archive, QString fileName, QString partName, qint64 limitBytes)
    : m_archive(archive), m_fileName(std::move(fileName)), m_partName(std::move(partName)), m_limit(limitBytes) {}

XlsxPart::~XlsxPart() {
    if (m_file) zip_fclose(m_file);
}

Status XlsxPart::open() {
    const QByteArray name = m_partName.toUtf8();
    // The entry name is matched without regard to letter case.
    const zip_int64_t index = zip_name_locate(m_archive, name.constData(), ZIP_FL_NOCASE);
    if (index < 0) return damaged(workbookmsg::missingPart(m_partName));
    zip_stat_t stat;
    zip_stat_init(&stat);
    // The expected size is capped at the limit and used only for progress totals. It stays 0 when
    // the archive does not record the size.
    if (zip_stat_index(m_archive, zip_uint64_t(index), 0, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE))
        m_expectedSize = qint64(qMin<zip_uint64_t>(stat.size, zip_uint64_t(m_limit)));
    m_file = zip_fopen_index(m_archive, zip_uint64_t(index), 0);
    if (!m_file) return damaged(workbookmsg::unreadablePart(m_partName));
    return Status::ok();
}

bool XlsxPart::readChunk() {
    QByteArray chunk(ChunkSize, Qt::Uninitialized);
    const zip_int64_t n = zip_fread(m_file, chunk.data(), zip_uint64_t(chunk.size()));
    if (n < 0) {
        m_failure = damaged(workbookmsg::unreadablePart(m_partName));
        return false;
    }
    if (n == 0) {
        m_eof = true;
        return false;
    }
    m_bytesRead += n;
    // The limit applies to the running total, so the chunk that crosses it is refused before it is
    // parsed. With a 100 KiB limit, the second 64 KiB chunk brings the total to 128 KiB and fails.
    if (m_bytesRead > m_limit) {
        m_failure = tooLarge(workbookmsg::partTooLarge(m_partName, m_limit));
        return false;
    }
    chunk.truncate(qsizetype(n));
    m_xml.addData(chunk);
    return true;
}

QXmlStreamReader::TokenType XlsxPart::next() {
    for (;;) {
        const QXmlStreamReader::TokenType token = m_xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++m_depth;
        } else if (token == QXmlStreamReader::EndElement) {
            if (--m_depth == 0) m_rootClosed = true;
        }
        if (token != QXmlStreamReader::Invalid) return token;
        // Any XML error other than running out of input, an earlier read failure or an unopened
        // part ends the read with Invalid.
        if (m_xml.error() != QXmlStreamReader::PrematureEndOfDocumentError || !m_failure.isOk() || !m_file)
            return token;
        // After more data is added, the loop retries readNext() on the same position.
        if (!m_eof && readChunk()) continue;
        // The whole part is read: a document whose root element has closed is complete.
        if (m_eof && m_rootClosed) return QXmlStreamReader::EndDocument;
        // If the root is still open when the data runs out, Invalid is returned, and status() then
        // reports malformed XML at the current line.
        return token;
    }
}

Status XlsxPart::status() const {
    // A failed read leaves the parser with a premature-end error, so the stored failure is
    // reported first as the real cause.
    if (!m_failure.isOk()) return m_failure;
    if (m_xml.hasError())
        return damaged(workbookmsg::malformedPart(m_partName, m_xml.lineNumber()));
    return Status::ok();
}

Status XlsxPart::malformed() const { return damaged(workbookmsg::malformedPart(m_partName, m_xml.lineNumber())); }

Status XlsxPart::damaged(const QString& detail) const {
    if (m_sheetName.isEmpty()) return Status::error(workbookmsg::damaged(m_fileName, detail));
    return Status::error(workbookmsg::sheetDamaged(m_fileName, m_sheetName, QString(), detail));
}

Status XlsxPart::tooLarge(const QString& detail) const {
    if (m_sheetName.isEmpty()) return Status::error(workbookmsg::tooLarge(m_fileName, detail));
    return Status::error(workbookmsg::sheetTooLarge(m_fileName, m_sheetName, detail));
}

}  // namespace velloq
