#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "documents/paged_document.h"
#include "documents/preview_geometry.h"
#include "ui/screen.h"

class QComboBox;
class QFrame;
class QLabel;
class QScrollArea;
class QSlider;
class QTabBar;
class QTextDocument;
class QToolButton;

namespace velloq {

// The print preview (frmPreview): the document laid out on the printer's pages, one page at a time, with zoom,
// page tabs, page navigation, margin guides and a drop shadow. It prints through the action its opener gives it.
// Escape, "&Done" and switching to another window close it.
class PrintPreviewScreen : public Screen {
    Q_OBJECT

  public:
    explicit PrintPreviewScreen(AppContext& context);
    ~PrintPreviewScreen() override;

    // Lays the document out on the setup's pages and shows page 1.
    void setDocument(const QTextDocument& document, const PageSetup& setup);
    void setPrintAction(std::function<void()> action) { m_print = std::move(action); }
    void setPdfAction(std::function<void()> action) { m_pdf = std::move(action); }

    void onActivate() override;

    int pageCount() const;
    int currentPage() const { return m_page; }
    int zoom() const { return m_zoom; }
    // Where the page, its guides, its shadow and its number stand now, in twips inside the page area.
    const preview::Geometry& geometry() const { return m_geometry; }
    // Twips per screen pixel of this screen.
    double twipsPerPixel() const;

    void showPage(int page);
    void setZoom(int zoom);
    void zoomIn();
    void zoomOut();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    class PageView;
    void addTab(int page);
    void layoutPage();
    void updateNavigation();
    void printNow();

    std::unique_ptr<PagedDocument> m_document;
    std::function<void()> m_print;
    std::function<void()> m_pdf;
    int m_zoom = 100;
    int m_page = 1;
    bool m_loading = false;
    bool m_busy = false;
    preview::Geometry m_geometry;

    QComboBox* m_percent = nullptr;
    QSlider* m_slider = nullptr;
    QToolButton* m_start = nullptr;
    QToolButton* m_previous = nullptr;
    QToolButton* m_next = nullptr;
    QToolButton* m_end = nullptr;
    QScrollArea* m_area = nullptr;
    QWidget* m_canvas = nullptr;
    PageView* m_view = nullptr;
    QLabel* m_pageNumber = nullptr;
    std::array<QFrame*, 4> m_guides{};
    std::array<QFrame*, 2> m_shadows{};
    QTabBar* m_tabs = nullptr;
};

}  // namespace velloq
