#pragma once

#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>

#include "platform/result.h"

struct zip;
struct zip_file;

namespace velloq {

// One part (zip entry) of an .xlsx package, read as XML a chunk at a time: the part is never held whole in
// memory, and reading stops with an error once more than a fixed number of bytes has come out of it, so a
// small file that unpacks to gigabytes is refused instead of read.
class XlsxPart {
public:
    XlsxPart(zip* archive, QString fileName, QString partName, qint64 limitBytes);
    ~XlsxPart();
    XlsxPart(const XlsxPart&) = delete;
    XlsxPart& operator=(const XlsxPart&) = delete;

    // Names the sheet this part holds, for the messages.
    void setSheetName(const QString& sheetName) { m_sheetName = sheetName; }

    // Opens the part; fails when it is missing or cannot be unpacked.
    Status open();

    // The next XML token, reading more of the part when the parser needs it. Returns Invalid on an error (see
    // status()) and EndDocument when the part is read through.
    QXmlStreamReader::TokenType next();

    QXmlStreamReader& xml() { return m_xml; }
    // Why next() returned Invalid, as a message for the user.
    Status status() const;
    // The message for XML that is well formed but not laid out as expected at the current position.
    Status malformed() const;

    qint64 bytesRead() const { return m_bytesRead; }
    qint64 expectedSize() const { return m_expectedSize; }
    const QString& partName() const { return m_partName; }

private:
    bool readChunk();
    Status damaged(const QString& detail) const;
    Status tooLarge(const QString& detail) const;

    zip* m_archive;
    zip_file* m_file = nullptr;
    QString m_fileName;
    QString m_partName;
    QString m_sheetName;
    qint64 m_limit;
    qint64 m_bytesRead = 0;
    qint64 m_expectedSize = 0;
    int m_depth = 0;
    bool m_rootClosed = false;
    bool m_eof = false;
    Status m_failure;
    QXmlStreamReader m_xml;
};

}  // namespace velloq
