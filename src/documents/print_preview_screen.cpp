/*
 * Shows one page at a time of a PagedDocument inside a scroll area and keeps the zoom box, page
 * slider, page tabs and arrow buttons in step with the current page. showPage and setZoom both end
 * in layoutPage, which gets twip rectangles from preview::layout and turns them into pixel
 * geometry for the page view, guides, shadows and label. m_loading is raised while code changes
 * the combo box, slider or tabs itself, so their change handlers do not run again. m_busy keeps
 * the window-deactivate handler from closing the screen while the print or PDF action runs.
 */
#include "documents/print_preview_screen.h"

#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QTabBar>
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>
#include <cmath>

#include "ui/named_widget.h"
#include "ui/screen_names.h"

using namespace Qt::StringLiterals;

namespace velloq {

// The visible page image: the page drawn from the laid-out document at the size the zoom gives.
class PrintPreviewScreen::PageView : public QWidget {
  public:
    // Opaque painting is possible because paintEvent fills the whole rectangle white before
    // drawing anything.
    explicit PageView(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }
    void show(const PagedDocument* document, int page) {
        m_document = document;
        m_page = page;
        update();
    }

  protected:
    // Without a document only the white page is painted.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        if (!m_document) return;
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        const QSizeF paper = m_document->setup().paperTwips();
        // Scales paper twips to the widget's pixel size, which layoutPage sets from the zoom, so
        // the page is drawn in twip coordinates at any zoom.
        painter.scale(width() / paper.width(), height() / paper.height());
        m_document->drawPage(painter, m_page);
    }

  private:
    const PagedDocument* m_document = nullptr;
    int m_page = 1;
};

namespace {

// Makes a text-only toolbar button with the given object name and adds it to the bar.
QToolButton* toolButton(QToolBar* bar, const QString& name, const QString& text) {
    auto* button = named<QToolButton>(name, bar);
    button->setText(text);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->addWidget(button);
    return button;
}

// Makes an arrow toolbar button with a tooltip; these are the four page-navigation buttons.
QToolButton* arrowButton(QToolBar* bar, const QString& name, Qt::ArrowType arrow, const QString& tip) {
    auto* button = named<QToolButton>(name, bar);
    button->setArrowType(arrow);
    button->setToolTip(tip);
    bar->addWidget(button);
    return button;
}

}  // namespace

// Builds the toolbar, the scrolled canvas with the page and its decorations, and the page tab bar,
// then connects the controls. The screen opens at 100% with a single "Page 1" tab.
PrintPreviewScreen::PrintPreviewScreen(AppContext& context) : Screen(context, screens::printPreview) {
    setWindowTitle(u"Print Preview "_s);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* central = new QWidget(this);
    setCentralWidget(central);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(4, 2, 4, 4);

    auto* bar = named<QToolBar>(u"Toolbar1"_s, central);
    column->addWidget(bar);
    auto* print = toolButton(bar, u"cmdPrint"_s, u"&Print"_s);
    auto* in = toolButton(bar, u"cmdZoomIn"_s, u"Zoom &In"_s);
    auto* out = toolButton(bar, u"cmdZoomOut"_s, u"Zoom &Out"_s);
    m_percent = named<QComboBox>(u"cboPercent"_s, bar);
    m_percent->addItems(preview::zoomEntries());
    bar->addWidget(m_percent);
    m_slider = named<QSlider>(u"Slider1"_s, bar, Qt::Horizontal);
    m_slider->setMinimum(1);
    m_slider->setMaximum(1);
    m_slider->setMaximumWidth(200);
    bar->addWidget(m_slider);
    m_start = arrowButton(bar, u"cmdStart"_s, Qt::UpArrow, u"หน้าแรก"_s);
    m_previous = arrowButton(bar, u"cmdPrevious"_s, Qt::LeftArrow, u"หน้าก่อน"_s);
    m_next = arrowButton(bar, u"cmdNext"_s, Qt::RightArrow, u"หน้าถัดไป"_s);
    m_end = arrowButton(bar, u"cmdEnd"_s, Qt::DownArrow, u"หน้าสุดท้าย"_s);
    auto* pdf = toolButton(bar, u"cmdPdf"_s, u"บันทึกเป็น PDF"_s);
    auto* done = toolButton(bar, u"cmdDone"_s, u"&Done"_s);

    m_area = named<QScrollArea>(u"picParent"_s, central);
    // The scroll area does not resize the canvas; layoutPage sets its size, and that size drives
    // the scroll bars.
    m_area->setWidgetResizable(false);
    m_area->setBackgroundRole(QPalette::Dark);
    m_canvas = new QWidget;
    m_area->setWidget(m_canvas);
    // The page view, shadows, guides and label are all children of the canvas and are placed by
    // absolute geometry in layoutPage.
    m_view = new PageView(m_canvas);
    m_view->setObjectName(u"picChild"_s);
    for (int k = 0; k < 2; ++k) {
        m_shadows[k] = named<QFrame>(u"Shape%1"_s.arg(k + 1), m_canvas);
        m_shadows[k]->setAutoFillBackground(true);
        m_shadows[k]->setStyleSheet(u"background-color: #808080;"_s);
    }
    for (int k = 0; k < 4; ++k) {
        m_guides[k] = named<QFrame>(u"Line%1"_s.arg(k + 1), m_canvas);
        m_guides[k]->setStyleSheet(u"border: 1px dotted #404040;"_s);
    }
    // This starting text is replaced by showPage with "Page n of m".
    m_pageNumber = named<QLabel>(u"Label2"_s, m_canvas, u"Page 1 Of 1"_s);
    m_pageNumber->setAlignment(Qt::AlignCenter);
    QFont numberFont(u"Tahoma"_s);
    numberFont.setPointSizeF(8.25);
    numberFont.setBold(true);
    m_pageNumber->setFont(numberFont);
    column->addWidget(m_area, 1);
    // One scroll step is 500 twips in pixels: at 96 dpi twipsPerPixel is 15, giving 33 pixels.
    // qMax keeps the step at least 1.
    m_area->verticalScrollBar()->setSingleStep(qMax(1, int(500 / twipsPerPixel())));
    m_area->horizontalScrollBar()->setSingleStep(qMax(1, int(500 / twipsPerPixel())));

    m_tabs = named<QTabBar>(u"tabPreview"_s, central);
    m_tabs->setShape(QTabBar::RoundedSouth);
    column->addWidget(m_tabs);

    connect(print, &QToolButton::clicked, this, &PrintPreviewScreen::printNow);
    // m_busy stays set while the PDF action runs, so a dialog it opens does not close the preview
    // through the deactivate handler in event().
    connect(pdf, &QToolButton::clicked, this, [this] {
        m_busy = true;
        if (m_pdf) m_pdf();
        m_busy = false;
    });
    connect(in, &QToolButton::clicked, this, &PrintPreviewScreen::zoomIn);
    connect(out, &QToolButton::clicked, this, &PrintPreviewScreen::zoomOut);
    connect(done, &QToolButton::clicked, this, &QWidget::close);
    // chopped(1) drops the trailing "%", so "150%" becomes 150. The scroll bars go back to the
    // origin before the new zoom is applied.
    connect(m_percent, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (m_loading || index < 0) return;
        m_area->horizontalScrollBar()->setValue(0);
        m_area->verticalScrollBar()->setValue(0);
        setZoom(m_percent->itemText(index).chopped(1).toInt());
    });
    // Tab indexes start at 0 and pages start at 1.
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) {
        if (!m_loading && index >= 0) showPage(index + 1);
    });
    connect(m_slider, &QSlider::valueChanged, this, [this](int value) {
        if (!m_loading) showPage(value);
    });
    connect(m_start, &QToolButton::clicked, this, [this] { showPage(1); });
    connect(m_previous, &QToolButton::clicked, this, [this] {
        if (m_page > 1) showPage(m_page - 1);
    });
    connect(m_next, &QToolButton::clicked, this, [this] {
        if (m_page < pageCount()) showPage(m_page + 1);
    });
    connect(m_end, &QToolButton::clicked, this, [this] { showPage(pageCount()); });

    // Choosing 100% and adding the first tab emit change signals. m_loading keeps those signals
    // from calling setZoom or showPage before construction ends.
    m_loading = true;
    m_percent->setCurrentIndex(m_percent->findText(u"100%"_s));
    addTab(1);
    m_loading = false;
    resize(1000, 720);
}

PrintPreviewScreen::~PrintPreviewScreen() = default;

// There are 1440 twips in an inch, so a 96-dpi screen gives 15 twips per pixel.
double PrintPreviewScreen::twipsPerPixel() const { return 1440.0 / logicalDpiX(); }

// With no document loaded the preview counts one page.
int PrintPreviewScreen::pageCount() const { return m_document ? m_document->pageCount() : 1; }

void PrintPreviewScreen::addTab(int page) { m_tabs->addTab(u"Page %1"_s.arg(page)); }

// Replaces the document, keeps tab 1 and rebuilds tabs 2 to n, and sets the slider maximum to the
// tab count. Signals are muted during the rebuild, and then page 1 is shown.
void PrintPreviewScreen::setDocument(const QTextDocument& document, const PageSetup& setup) {
    m_loading = true;
    m_document = std::make_unique<PagedDocument>(document, setup);
    while (m_tabs->count() > 1) m_tabs->removeTab(m_tabs->count() - 1);
    for (int page = 2; page <= m_document->pageCount(); ++page) addTab(page);
    m_slider->setMaximum(m_tabs->count());
    m_loading = false;
    showPage(1);
}

// Refreshes the slider range and redraws the current page whenever the screen is activated.
void PrintPreviewScreen::onActivate() {
    m_slider->setMaximum(m_tabs->count());
    showPage(m_page);
}

// Clamps the request, so 0 becomes 1 and 9 in a 3-page document becomes 3. It syncs the slider and
// tab without re-entering, scrolls to the origin, and then repaints, relabels and lays out the
// page.
void PrintPreviewScreen::showPage(int page) {
    page = std::clamp(page, 1, pageCount());
    m_page = page;
    m_loading = true;
    m_slider->setValue(page);
    if (m_tabs->currentIndex() != page - 1) m_tabs->setCurrentIndex(page - 1);
    m_loading = false;
    m_area->horizontalScrollBar()->setValue(0);
    m_area->verticalScrollBar()->setValue(0);
    m_view->show(m_document.get(), page);
    m_pageNumber->setText(u"Page %1 of %2"_s.arg(page).arg(pageCount()));
    updateNavigation();
    layoutPage();
}

// With a single page every navigation control is disabled. Otherwise the start and previous
// buttons need a page before this one, and the next and end buttons need one after it.
void PrintPreviewScreen::updateNavigation() {
    const bool several = pageCount() > 1;
    m_slider->setEnabled(several);
    m_start->setEnabled(several && m_page > 1);
    m_previous->setEnabled(several && m_page > 1);
    m_next->setEnabled(several && m_page < pageCount());
    m_end->setEnabled(several && m_page < pageCount());
}

// Clamps to 30…200 and selects the matching list entry with its signal muted, then lays the page
// out again at the new size.
void PrintPreviewScreen::setZoom(int zoom) {
    m_zoom = std::clamp(zoom, preview::kMinZoom, preview::kMaxZoom);
    m_loading = true;
    m_percent->setCurrentIndex(m_percent->findText(u"%1%"_s.arg(m_zoom)));
    m_loading = false;
    layoutPage();
}

// Does nothing at the maximum, so no layout pass is repeated at the top of the range.
void PrintPreviewScreen::zoomIn() {
    if (m_zoom < preview::kMaxZoom) setZoom(preview::zoomIn(m_zoom));
}

void PrintPreviewScreen::zoomOut() {
    if (m_zoom > preview::kMinZoom) setZoom(preview::zoomOut(m_zoom));
}

// Converts the viewport size from pixels to twips, lays the page out, and converts each rectangle
// back to pixels by rounding. Each width and height is at least 1 pixel, so a 15-twip guide at 144
// dpi (10 twips per pixel) becomes lround(1.5) = 2 pixels.
void PrintPreviewScreen::layoutPage() {
    const double k = twipsPerPixel();
    const QSize viewport = m_area->viewport()->size();
    const QSize area(int(viewport.width() * k), int(viewport.height() * k));
    // Without a document, the paper size of a default PageSetup is used.
    const QSizeF paper = m_document ? m_document->setup().paperTwips() : PageSetup().paperTwips();
    m_geometry = preview::layout(paper.toSize(), m_zoom, area);
    const auto px = [k](const QRect& r) {
        return QRect(int(std::lround(r.x() / k)), int(std::lround(r.y() / k)), std::max(1, int(std::lround(r.width() / k))),
                     std::max(1, int(std::lround(r.height() / k))));
    };
    m_canvas->resize(px(QRect(QPoint(), m_geometry.canvas)).size());
    m_view->setGeometry(px(m_geometry.image));
    m_pageNumber->setGeometry(px(m_geometry.pageNumber));
    const QRect guides[] = {m_geometry.leftGuide, m_geometry.rightGuide, m_geometry.topGuide, m_geometry.bottomGuide};
    // Guides are raised above the page view, and the label is raised last so it sits on top of
    // everything.
    for (int i = 0; i < 4; ++i) {
        m_guides[i]->setGeometry(px(guides[i]));
        m_guides[i]->raise();
    }
    m_shadows[0]->setGeometry(px(m_geometry.rightShadow));
    m_shadows[1]->setGeometry(px(m_geometry.bottomShadow));
    m_pageNumber->raise();
}

// The action is copied to a local before close(), so the call does not depend on the screen's
// member afterwards. m_busy is set first so the deactivate handler does not act.
void PrintPreviewScreen::printNow() {
    const std::function<void()> print = m_print;
    m_busy = true;
    close();
    if (print) print();
}

// Escape closes the screen, and Page Up and Page Down jump to the top or bottom of the scroll
// range. Keypad plus and minus zoom and then centre the scroll bars; the main-keyboard plus and
// minus go on to Screen.
void PrintPreviewScreen::keyPressEvent(QKeyEvent* event) {
    const bool keypad = event->modifiers() & Qt::KeypadModifier;
    switch (event->key()) {
        case Qt::Key_Escape: close(); return;
        case Qt::Key_PageUp: m_area->verticalScrollBar()->setValue(0); return;
        case Qt::Key_PageDown: m_area->verticalScrollBar()->setValue(m_area->verticalScrollBar()->maximum()); return;
        case Qt::Key_Plus:
        case Qt::Key_Minus:
            if (!keypad) break;
            event->key() == Qt::Key_Plus ? zoomIn() : zoomOut();
            m_area->horizontalScrollBar()->setValue(m_area->horizontalScrollBar()->maximum() / 2);
            m_area->verticalScrollBar()->setValue(m_area->verticalScrollBar()->maximum() / 2);
            return;
        default: break;
    }
    Screen::keyPressEvent(event);
}

// Losing activation closes a visible screen unless an action has set m_busy. The base class
// handles the event first, and its result is returned.
bool PrintPreviewScreen::event(QEvent* event) {
    if (event->type() == QEvent::WindowDeactivate && !m_busy && isVisible()) {
        const bool handled = Screen::event(event);
        close();
        return handled;
    }
    return Screen::event(event);
}

// A new window size changes the viewport, which can change centring and canvas size.
void PrintPreviewScreen::resizeEvent(QResizeEvent* event) {
    Screen::resizeEvent(event);
    layoutPage();
}

}  // namespace velloq
