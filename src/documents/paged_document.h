#pragma once

#include <QMarginsF>
#include <QPageSize>
#include <QPaintDevice>
#include <QRectF>
#include <QSizeF>

#include <memory>

class QPainter;
class QTextDocument;

// The exam document laid out page by page against the printer's paper, in twips: the same breaks for the print
// preview, the printer and the PDF file. No widgets.
namespace velloq {

// The paper and the margins of the text rectangle, in twips.
struct PageSetup {
    QPageSize paper = QPageSize(QPageSize::A4);
    bool landscape = false;
    QMarginsF margins{1400, 1400, 1400, 1400};

    QSizeF paperTwips() const;
    // The text rectangle: the paper less the margins.
    QRectF textRect() const;
};

// A paint device that measures in twips (1440 dots per inch), so that a document laid out on it has its page
// sizes, margins and line breaks in twips. It is never painted on.
class TwipDevice final : public QPaintDevice {
  public:
    explicit TwipDevice(QSizeF size = QSizeF(11906, 16838)) : m_size(size) {}
    QPaintEngine* paintEngine() const override { return nullptr; }

  protected:
    int metric(PaintDeviceMetric metric) const override;

  private:
    QSizeF m_size;
};

// The document units a margin of `twips` takes in a QTextDocument's frame format (its layout scales margins
// from the screen's resolution to the paint device's).
double marginUnits(double twips);

// A copy of a document laid out on pages of the paper with the margins, in twips.
class PagedDocument {
  public:
    PagedDocument(const QTextDocument& source, const PageSetup& setup);
    ~PagedDocument();

    int pageCount() const;
    const PageSetup& setup() const { return m_setup; }
    const QTextDocument& document() const { return *m_document; }
    // The page (1 … pageCount()) on which the character at `position` is laid out.
    int pageOf(int position) const;
    // Draws page `page` (1 … pageCount()) with the painter measuring in twips from the paper's top-left corner.
    void drawPage(QPainter& painter, int page) const;

  private:
    PageSetup m_setup;
    TwipDevice m_device;
    std::unique_ptr<QTextDocument> m_document;
};

// A copy of the document for a printer whose printable area is `printableTwips` of the setup's paper (centred on
// it): the margins less the printer's own, so that the text stands where the preview shows it.
std::unique_ptr<QTextDocument> printableCopy(const QTextDocument& source, const PageSetup& setup,
                                             QSizeF printableTwips);

}  // namespace velloq
