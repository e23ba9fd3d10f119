#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QTextCharFormat>
#include <QTextCursor>
#include <map>
#include <optional>

#include "richtext/code_page.h"
#include "richtext/rtf.h"
#include "richtext/rtf_picture.h"
#include "richtext/rtf_tokenizer.h"

class QTextDocument;

namespace velloq::rtf {

// Reads an RTF document into an empty QTextDocument. One reader reads one document.
class RtfReader {
  public:
    static constexpr int kMaxDepth = 1000;
    static constexpr qsizetype kMaxTextLength = 16 * 1024 * 1024;
    static constexpr qsizetype kMaxPictureBytes = 64 * 1024 * 1024;
    static constexpr int kMaxFonts = 10000;
    static constexpr int kMaxColors = 10000;

    RtfReader(QByteArrayView input, QTextDocument* document);
    ReadReport read();

  private:
    enum class Destination {
        Text,  // visible text
        Skip,  // ignored, with all its groups
        FontTable,
        ColorTable,
        Picture,    // the \pict group's own data
        Container,  // text ignored; pictures and \result or \ud groups inside are shown (objects, \upr)
    };
    enum class Capture { None, Picture, Object, ShapePicture, NonShapePicture };

    struct CharState {
        int font = -1;  // \f number; -1 is the document's default font
        int halfPoints = 24;
        bool bold = false;
        bool italic = false;
        bool underline = false;
        bool strike = false;
        bool hidden = false;
        int vertical = 0;  // 1 superscript, 2 subscript
        int foreground = 0;
        int background = 0;
        bool operator==(const CharState&) const = default;
    };
    struct ParaState {
        int alignment = 0;   // 0 left, 1 centre, 2 right, 3 justified
        int leftIndent = 0;  // twips
        int rightIndent = 0;
        int firstIndent = 0;
        int spaceBefore = 0;
        int spaceAfter = 0;
        int lineSpacing = 0;
        bool lineMultiple = false;
        bool pageBreakBefore = false;
    };
    struct Group {
        CharState chars;
        ParaState para;
        int unicodeSkip = 1;
        Destination destination = Destination::Text;
        Capture capture = Capture::None;
        qsizetype start = 0;  // offset of its '{'
        qint64 emittedAtStart = 0;
        int globalChangesAtStart = 0;
        int tokens = 0;  // tokens read at this level of the group
    };
    struct Font {
        QString name;
        int charset = -1;
        int codePage = 0;
    };
    // The last \shppict picture, which a following \nonshppict group repeats.
    struct ShapePicture {
        qsizetype start = -1;
        qint64 emitted = -1;
        int position = -1;
        bool shown = false;
        qsizetype depth = 0;  // level of the \shppict group
        int globalChangesAtStart = 0;
    };

    void handleToken(const RtfTokenizer::Token& token);
    void startGroup(qsizetype offset);
    void endGroup(qsizetype end);
    void controlWord(const RtfTokenizer::Token& token);
    void controlSymbol(char symbol);
    bool consumeFallback(const RtfTokenizer::Token& token);
    void textBytes(QByteArrayView bytes);
    void byte(unsigned char b);
    void destinationWord(QByteArrayView word, bool starred);
    bool startsGroup(bool starred) const;

    // Text and paragraphs
    void appendText(const QString& text);
    void emitText(const QString& text);
    void appendCharacter(char16_t c) { appendText(QString(QChar(c))); }
    void flushBytes();
    void flushText();
    void realizeParagraph();
    void endParagraph();
    void sectionBreak();
    void pageBreak();
    bool showsText() const;
    int codePageOf(int fontNumber);
    const Font* fontOf(int fontNumber) const;
    QTextCharFormat charFormat(const CharState& state);
    QTextBlockFormat blockFormat(const ParaState& state) const;

    // Tables, pictures and objects
    void commitFont();
    int fontNameCodePage() const;
    void fontNameCharacter(char16_t c);
    void colorTableText(QByteArrayView bytes);
    void pictureWord(QByteArrayView word, bool hasParameter, int parameter);
    void pictureHex(QByteArrayView bytes);
    void finishPicture();
    void insertPicture(const RtfPicture& picture);
    void finishCapture(const Group& group, qsizetype end);
    void attachRtf(int position, QByteArrayView rtf);

    void problem(const QString& text);

    RtfTokenizer m_tokenizer;
    QByteArrayView m_input;
    QTextDocument* m_document;
    QTextCursor m_cursor;
    ReadReport m_report;

    QList<Group> m_groups;
    // The document's own group as it closed: the paragraph properties in force at the end of the document are
    // those of the last paragraph.
    std::optional<Group> m_documentGroup;
    int m_overflow = 0;  // groups opened beyond the depth limit, skipped whole
    bool m_started = false;
    bool m_done = false;
    bool m_star = false;      // \* seen: the next destination is ignorable
    int m_globalChanges = 0;  // words whose effect outlives their group (tables, code page, cells)
    int m_fallbackLeft = 0;   // characters still to skip after \uN

    int m_codePage = 1252;  // \ansicpgN
    int m_defaultFont = 0;  // \deffN
    std::map<int, Font> m_fonts;
    std::map<int, int> m_fontCodePages;
    std::optional<Font> m_fontEntry;  // the entry being read
    int m_fontNumber = 0;
    QByteArray m_fontName;   // bytes of the entry's name not yet decoded
    QString m_fontNameText;  // the name decoded so far
    QList<QColor> m_colors;
    int m_red = -1;
    int m_green = -1;
    int m_blue = -1;
    CodePages m_codePages;

    QByteArray m_pendingBytes;
    int m_pendingBytesCodePage = 0;
    QString m_pendingText;
    CharState m_pendingState;
    CharState m_formatState;
    QTextCharFormat m_format;
    bool m_formatValid = false;
    bool m_paragraphPending = false;
    bool m_tabPending = false;
    qint64 m_emitted = 0;
    qsizetype m_textLength = 0;

    std::optional<RtfPicture> m_picture;
    int m_pictureDepth = 0;
    int m_hexHigh = -1;
    PictureBudget m_budget;
    int m_lastImagePosition = -1;
    qint64 m_lastImageEmitted = -1;
    bool m_lastImageShown = false;
    ShapePicture m_shape;
};

}  // namespace velloq::rtf
