#pragma once

#include <QFont>
#include <QString>

#include <memory>

class QPrinter;
class QPainter;
class QTextDocument;

namespace velloq {

// A printer page addressed in twips (1/1440 inch), the way printed reports place their text.
// Text is drawn with its top-left corner at the current position; printing a line moves the position to the
// start of the next line.
class PrintSurface {
public:
    virtual ~PrintSurface() = default;

    virtual void setFont(const QFont& font) = 0;
    virtual QFont font() const = 0;
    virtual void setPosition(int xTwips, int yTwips) = 0;
    virtual int x() const = 0;
    virtual int y() const = 0;
    // Draws the text at the current position and moves to the next line.
    virtual void printLine(const QString& text) = 0;
    // Draws the text at the current position and moves right past it.
    virtual void printText(const QString& text) = 0;
    virtual int textWidth(const QString& text) const = 0;
    virtual int textHeight() const = 0;
    virtual int pageWidth() const = 0;   // printable width, twips
    virtual int pageHeight() const = 0;  // printable height, twips
    virtual int pageNumber() const = 0;  // 1-based
    virtual void newPage() = 0;
    // Lays out a rich-text document over as many pages as it needs.
    virtual void printDocument(const QTextDocument& document) = 0;
    // Finishes the document and sends it to the printer.
    virtual void endDocument() = 0;
};

// PrintSurface over a QPrinter (a real printer or a PDF file).
class PrinterSurface final : public PrintSurface {
public:
    explicit PrinterSurface(QPrinter* printer);
    ~PrinterSurface() override;

    void setFont(const QFont& font) override;
    QFont font() const override;
    void setPosition(int xTwips, int yTwips) override;
    int x() const override { return m_x; }
    int y() const override { return m_y; }
    void printLine(const QString& text) override;
    void printText(const QString& text) override;
    int textWidth(const QString& text) const override;
    int textHeight() const override;
    int pageWidth() const override;
    int pageHeight() const override;
    int pageNumber() const override { return m_page; }
    void newPage() override;
    void printDocument(const QTextDocument& document) override;
    void endDocument() override;

private:
    QPainter& painter();
    double devicePerTwip() const;

    QPrinter* m_printer;
    std::unique_ptr<QPainter> m_painter;
    QFont m_font;
    int m_x = 0;
    int m_y = 0;
    int m_page = 1;
};

}  // namespace velloq
