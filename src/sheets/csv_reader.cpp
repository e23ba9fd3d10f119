/*
 * Turns CSV bytes into one sheet. decode() picks the text encoding, detectSeparator() chooses the
 * separator from the first line, and readSheet() walks the text one character at a time, handing
 * each finished field to a SheetBuilder at its row and column. The quote state carries across line
 * breaks, so a quoted field may span lines.
 */
#include "sheets/csv_reader.h"

#include <QStringDecoder>

#include "platform/thai_code_page.h"
#include "sheets/sheet_builder.h"
#include "sheets/workbook_messages.h"

namespace velloq {

using namespace Qt::StringLiterals;

namespace {

constexpr char16_t Quote = u'"';
constexpr qsizetype ProgressStep = 64 * 1024;

}  // namespace

CsvReader::CsvReader(QByteArray bytes, QString fileName, QString sheetName)
    : m_bytes(std::move(bytes)), m_fileName(std::move(fileName)), m_sheetName(std::move(sheetName)) {}

QString CsvReader::decode(const QByteArray& bytes) {
    // A UTF-8 byte-order mark is dropped before decoding. UTF-16 is recognized only by its mark,
    // LE or BE, which is also dropped.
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
    // A single invalid UTF-8 sequence sends the whole file to code page 874, so encodings are
    // never mixed.
    if (!utf8.hasError()) return text;
    return decodeCp874(bytes);
}

QChar CsvReader::detectSeparator(QStringView text) {
    // Count the candidates on the first line, outside quotes; commas win ties.
    qsizetype commas = 0, semicolons = 0, tabs = 0;
    bool quoted = false;
    for (const QChar c : text) {
        if (c == Quote) {
            // A doubled quote toggles twice and leaves the state as it was, so escaped quotes do
            // not disturb the count.
            quoted = !quoted;
        } else if (!quoted) {
            if (c == u'\n' || c == u'\r') break;
            if (c == u',') ++commas;
            else if (c == u';') ++semicolons;
            else if (c == u'\t') ++tabs;
        }
    }
    // For example, a;b;c,d gives 2 semicolons against 1 comma, so ';'. A tie with commas, or an
    // empty first line, gives ','; semicolons beat tabs on a tie.
    if (semicolons > commas && semicolons >= tabs) return u';';
    if (tabs > commas && tabs > semicolons) return u'\t';
    return u',';
}

Result<Sheet> CsvReader::readSheet(int index, const ReadProgress& progress) {
    Q_UNUSED(index);
    SheetBuilder builder(m_fileName, m_sheetName);
    QString text = decode(m_bytes);
    // A U+FEFF that survives decoding is dropped so it does not become part of the first cell.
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
                inQuotes = false;
            }
            continue;
        }
        if (c == separator) {
            if (Status s = endField(); !s) return s;
        } else if (c == u'\n' || c == u'\r') {
            // A lone CR also ends a line; CRLF counts as one line end.
            if (c == u'\r' && i + 1 < size && chars[i + 1] == u'\n') ++i;
            if (Status s = endField(); !s) return s;
            ++row;
            column = 0;
            // Progress is reported only at line ends and at most once per 64K characters, so a
            // very long line gets no report until it ends.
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
    // quoteRow points the message at the line where the open quote began, not at the end of the
    // file.
    if (inQuotes) {
        return Status::error(workbookmsg::sheetDamaged(m_fileName, m_sheetName, workbookmsg::row(quoteRow),
                                                       u"มีเครื่องหมายคำพูด (\") เปิดไว้แต่ไม่มีตัวปิด"_s));
    }
    // A last line ending in a separator still closes its empty field. A trailing line break leaves
    // column 0 and an empty field, so no extra field is written.
    if (!field.isEmpty() || column > 0) {
        if (Status s = endField(); !s) return s;
    }
    if (progress && !progress(size, size)) return Status::error(workbookmsg::cancelled(m_fileName, m_sheetName));
    return builder.finish();
}

}  // namespace velloq
