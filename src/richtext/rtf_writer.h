#pragma once

#include <QByteArray>
#include <QFont>
#include <QList>
#include <QRgb>
#include <QStringList>
#include <optional>

class QTextBlockFormat;
class QTextCharFormat;
class QTextDocument;
class QTextImageFormat;

namespace velloq::rtf {

// Writes a document (or a range of it) as canonical RTF: 7-bit, deterministic, in the form the Windows rich-text
// control writes for Thai (code page 874 fonts, Thai characters as \uN followed by their code page 874 byte).
// Fonts and colours are numbered in the order of their first use; each paragraph starts with \pard and its
// properties and ends with \par; character properties are written where they change.
class RtfWriter {
  public:
    explicit RtfWriter(const QTextDocument& document);
    QByteArray write(int from, int to);

  private:
    struct RunFormat {
        int font = 0;
        int halfPoints = 24;
        bool bold = false;
        bool italic = false;
        bool underline = false;
        bool strike = false;
        int vertical = 0;
        int foreground = 0;
        int background = 0;
        bool symbol = false;
        bool operator==(const RunFormat&) const = default;
    };

    RunFormat resolve(const QTextCharFormat& format);
    QString writtenFamily(const QString& family) const;
    int fontIndex(const QString& family);
    int colorIndex(QRgb color);
    void paragraphStart(const QTextBlockFormat& format);
    void runFormat(const RunFormat& format);
    void text(QStringView text, bool symbolFont);
    bool picture(const QTextImageFormat& format);  // false when nothing could be written
    void word(const char* name);
    void word(const char* name, long long parameter);
    void raw(char c);
    QByteArray header() const;

    const QTextDocument& m_document;
    QFont m_defaultFont;
    QByteArray m_body;
    bool m_needsDelimiter = false;
    std::optional<RunFormat> m_current;
    QStringList m_fonts;
    QList<QRgb> m_colors;
};

}  // namespace velloq::rtf
