#pragma once

#include <QByteArray>
#include <QColor>
#include <QString>
#include <QTextEdit>
#include <optional>

#include "platform/result.h"
#include "richtext/rtf.h"

class QPrinter;

namespace velloq {

// The rich-text box of stems, choices, passages and documents: formatted Thai text with symbols and pictures,
// held as RTF. Its content is read and written through the RTF reader and the canonical writer, so two boxes
// with the same content give the same textRtf().
//
// The sel* members act on the selection; with nothing selected, the setters set the format of the text typed
// next and the getters report it. A getter over a selection whose characters differ gives std::nullopt.
class RichTextBox : public QTextEdit {
    Q_OBJECT

  public:
    explicit RichTextBox(QWidget* parent = nullptr);

    // The visible characters: paragraphs separated by '\n', pictures left out.
    QString text() const;
    // Replaces everything with unformatted text.
    void setText(const QString& text);

    // The content as canonical RTF.
    QByteArray textRtf() const;
    // Replaces the content with an RTF document; bytes that are not RTF are shown as plain text (UTF-8).
    rtf::ReadReport setTextRtf(const QByteArray& rtf);

    // Loads an RTF file as the content. When the file cannot be read the box is left empty.
    Status setFileName(const QString& path);
    QString fileName() const { return m_fileName; }
    // Loads an RTF file as the content. When the file cannot be read the content stays as it was.
    Status loadFile(const QString& path);
    // Saves the content as an RTF file that loadFile() and setFileName() read back unchanged.
    Status saveFile(const QString& path) const;

    // The selection as RTF (what copy puts on the clipboard).
    QByteArray selRtf() const;
    QString selText() const;
    // Replaces the selection with the text (at the caret when nothing is selected).
    void setSelText(const QString& text);
    int selStart() const;
    // Puts the caret at the position, selecting nothing.
    void setSelStart(int position);
    int selLength() const;
    // Selects this many characters from selStart().
    void setSelLength(int length);

    std::optional<QColor> selColor() const;
    void setSelColor(const QColor& color);
    std::optional<QString> selFontName() const;
    void setSelFontName(const QString& family);
    std::optional<double> selFontSize() const;  // points
    void setSelFontSize(double points);
    std::optional<bool> selBold() const;
    void setSelBold(bool on);
    std::optional<bool> selItalic() const;
    void setSelItalic(bool on);
    std::optional<bool> selUnderline() const;
    void setSelUnderline(bool on);
    std::optional<bool> selStrikeThru() const;
    void setSelStrikeThru(bool on);
    // Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight or Qt::AlignJustify, of the paragraphs of the selection.
    std::optional<Qt::Alignment> selAlignment() const;
    void setSelAlignment(Qt::Alignment alignment);

    // Prints the selection, or everything when nothing is selected.
    void selPrint(QPrinter* printer) const;
    // Puts a picture file (PNG, JPEG, BMP or SVG) at the caret.
    Status addObject(const QString& path);

  protected:
    QMimeData* createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

  private:
    template <typename T, typename Value>
    std::optional<T> common(Value value) const;
    Status readFile(const QString& path, QByteArray* bytes) const;

    QString m_fileName;
};

}  // namespace velloq
