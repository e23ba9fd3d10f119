/*
 * Turns the bytes of a CSV file into one Sheet. decode picks an encoding from a byte-order mark,
 * else UTF-8, and falls back to code page 874. detectSeparator chooses a comma, a semicolon or a
 * tab from the first line. readSheet walks the text once with a small quoting state machine, hands
 * each field to SheetBuilder with its row and column, reports progress at line ends, and finally
 * returns builder.finish().
 */
#include "refdata/csv_reader.h"

#include <QStringDecoder>

#include "refdata/sheet_builder.h"
#include "refdata/workbook_messages.h"

namespace velloq {

using namespace Qt::StringLiterals;

namespace {

constexpr char16_t Quote = u'"';
// Progress is reported at most once per 64K characters of decoded text.
constexpr qsizetype ProgressStep = 64 * 1024;

// Code page 874 bytes 0x80-0xA0 that stand for characters (the others in that range stand for none).
char16_t cp874High(uchar byte) {
    switch (byte) {
        case 0x80: return 0x20AC;
        case 0x85: return 0x2026;
        case 0x91: return 0x2018;
        case 0x92: return 0x2019;
        case 0x93: return 0x201C;
        case 0x94: return 0x201D;
        case 0x95: return 0x2022;
        case 0x96: return 0x2013;
        case 0x97: return 0x2014;
        case 0xA0: return 0x00A0;
        default: break;
    }
    if (byte >= 0xA1 && byte <= 0xDA) return char16_t(0x0E01 + (byte - 0xA1));  // ก … ฺ
    if (byte >= 0xDF && byte <= 0xFB) return char16_t(0x0E3F + (byte - 0xDF));  // ฿ … ๛
    return 0xFFFD;
}

}  // namespace

CsvReader::CsvReader(QByteArray bytes, QString fileName, QString sheetName)
    : m_bytes(std::move(bytes)), m_fileName(std::move(fileName)), m_sheetName(std::move(sheetName)) {}

QString CsvReader::decodeCp874(const QByteArray& bytes) {
    QString text(bytes.size(), Qt::Uninitialized);
    // Each byte yields one UTF-16 unit, so the text is sized to the byte count and filled in
    // place.
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    for (const char c : bytes) {
        const uchar byte = uchar(c);
        *out++ = byte < 0x80 ? char16_t(byte) : cp874High(byte);
    }
    return text;
}

QString CsvReader::decode(const QByteArray& bytes) {
    // A byte-order mark decides the encoding and is cut off before decoding.
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        return utf8(QByteArrayView(bytes).sliced(3));
    }
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder utf16(bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE,
                             QStringDecoder::Flag::Stateless);
        return utf16(QByteArrayView(bytes).sliced(2));
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (!utf8.hasError()) return text;
    // Text that is not valid UTF-8 is taken as code page 874.
    return decodeCp874(bytes);
}

QChar CsvReader::detectSeparator(QStringView text) {
    // Count the candidates on the first line, outside quotes; commas win ties.
    qsizetype commas = 0, semicolons = 0, tabs = 0;
    bool quoted = false;
    for (const QChar c : text) {
        if (c == Quote) {
            quoted = !quoted;
        } else if (!quoted) {
            if (c == u'\n' || c == u'\r') break;
            if (c == u',') ++commas;
            else if (c == u';') ++semicolons;
            else if (c == u'\t') ++tabs;
        }
    }
    // Commas win ties: "a;b,c" gives one of each and stays a comma, while "a;b;c" gives a
    // semicolon.
    if (semicolons > commas && semicolons >= tabs) return u';';
    // A tab needs strictly more hits than both of the others.
    if (tabs > commas && tabs > semicolons) return u'\t';
    return u',';
}

Result<Sheet> CsvReader::readSheet(int index, const ReadProgress& progress) {
    // A CSV file holds a single sheet, so the index is not used.
    Q_UNUSED(index);
    SheetBuilder builder(m_fileName, m_sheetName);
    QString text = decode(m_bytes);
    // A U+FEFF still at the start after decoding is dropped, so it does not become part of the
    // first field.
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    const QChar separator = detectSeparator(text);
    const qsizetype size = text.size();
    const QChar* chars = text.constData();

    qint64 row = 0;
    qint64 column = 0;
    qint64 quoteRow = 0;  // where the quoted field now open began
    QString field;
    bool inQuotes = false;
    bool fieldQuoted = false;
    qsizetype nextProgress = ProgressStep;

    // setCell is called with the current row and column; whatever the result, the field is reset
    // and the column advances before the status is returned.
    auto endField = [&]() -> Status {
        Status status = builder.setCell(row, column, field);
        field.clear();
        fieldQuoted = false;
        ++column;
        return status;
    };

    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = chars[i];
        if (inQuotes) {
            if (c != Quote) {
                field.append(c);
            } else if (i + 1 < size && chars[i + 1] == Quote) {
                field.append(c);
                ++i;
            } else {
                // Characters after the closing quote are appended to the same field: "a"b gives
                // ab.
                inQuotes = false;
            }
            continue;
        }
        if (c == separator) {
            if (Status s = endField(); !s) return s;
        } else if (c == u'\n' || c == u'\r') {
            // A CR followed by LF counts as a single line end, so CRLF files do not get an empty
            // row between lines.
            if (c == u'\r' && i + 1 < size && chars[i + 1] == u'\n') ++i;
            if (Status s = endField(); !s) return s;
            ++row;
            column = 0;
            // Progress is checked only at line ends, so one very long line is reported only after
            // it ends. A false from the callback cancels the read.
            if (progress && i >= nextProgress) {
                nextProgress = i + ProgressStep;
                if (!progress(i, size)) return Status::error(workbookmsg::cancelled(m_fileName, m_sheetName));
            }
        } else if (c == Quote && field.isEmpty() && !fieldQuoted) {
            inQuotes = true;
            fieldQuoted = true;
            quoteRow = row;
        } else {
            field.append(c);  // a quote inside an unquoted field is taken as it stands
        }
    }
    if (inQuotes) {
        // The message names the row where the unclosed quote opened, not the row where the text
        // ended.
        return Status::error(workbookmsg::sheetDamaged(m_fileName, m_sheetName, workbookmsg::row(quoteRow),
                                                       u"มีเครื่องหมายคำพูด (\") เปิดไว้แต่ไม่มีตัวปิด"_s));
    }
    // A last line without a line end is flushed here. After a trailing newline the field is empty
    // and the column is 0, so no empty row is added.
    if (!field.isEmpty() || column > 0) {
        if (Status s = endField(); !s) return s;
    }
    if (progress && !progress(size, size)) return Status::error(workbookmsg::cancelled(m_fileName, m_sheetName));
    return builder.finish();
}

}  // namespace velloq
