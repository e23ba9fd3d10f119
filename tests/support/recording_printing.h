#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

#include <vector>

#include "platform/print_surface.h"
#include "platform/printing.h"

namespace velloq::test {

// A PrintSurface that records what is drawn where, on an A4 page with fixed metrics: a line is 24 twips a point
// high, a character 10 twips a point wide.
class RecordingSurface final : public PrintSurface {
public:
    struct Text {
        int page;
        int x;
        int y;
        QString text;
        QString family;
        int pointSize;
        bool bold;
    };

    void setFont(const QFont& font) override { m_font = font; }
    QFont font() const override { return m_font; }
    void setPosition(int xTwips, int yTwips) override {
        m_x = xTwips;
        m_y = yTwips;
    }
    int x() const override { return m_x; }
    int y() const override { return m_y; }
    void printLine(const QString& text) override;
    void printText(const QString& text) override;
    int textWidth(const QString& text) const override;
    int textHeight() const override;
    int pageWidth() const override { return 10466; }   // A4 less 0.5 inch margins
    int pageHeight() const override { return 15398; }
    int pageNumber() const override { return m_page; }
    void newPage() override;
    void printDocument(const QTextDocument& document) override;
    void endDocument() override { m_ended = true; }

    const std::vector<Text>& texts() const { return m_texts; }
    // Every text drawn, in order.
    QStringList lines() const;
    // The first text drawn that contains `part`; nullptr when none.
    const Text* find(const QString& part) const;
    int pages() const { return m_page; }
    bool ended() const { return m_ended; }

private:
    QFont m_font;
    int m_x = 0;
    int m_y = 0;
    int m_page = 1;
    bool m_ended = false;
    std::vector<Text> m_texts;
};

// Printing that records every job instead of printing it. The next job may be cancelled, as a user would.
class RecordingPrinting final : public Printing {
public:
    struct Job {
        QString title;
        PrintOutput output;
        RecordingSurface surface;
        PageOrientation orientation = PageOrientation::Portrait;
    };

    Result<bool> print(QWidget* parent, const QString& title, PrintOutput output, const Draw& draw,
                       PageOrientation orientation = PageOrientation::Portrait) override;

    void cancelNext() { m_cancelNext = true; }
    const std::vector<Job>& jobs() const { return m_jobs; }

private:
    bool m_cancelNext = false;
    std::vector<Job> m_jobs;
};

}  // namespace velloq::test
