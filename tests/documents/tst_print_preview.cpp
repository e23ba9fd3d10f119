// The print preview opened from the exam document editor: tabs, page-number box, navigation states, zoom steps,
// margin guides, closing and printing from it.
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QSlider>
#include <QTabBar>
#include <QToolButton>
#include <QtTest>

#include "../authoring/screenshot_check.h"
#include "document_fixture.h"
#include "documents/print_preview_screen.h"

using namespace velloq;
using namespace Qt::StringLiterals;
using velloq::test::AppFixture;
using velloq::test::DocumentTest;

namespace {

// PreviewTest adds to DocumentTest a way to open the preview over an editor grown to a chosen page
// count, plus short lookups of the preview's controls by object name.
struct PreviewTest : DocumentTest {
    // The editor holding `pages` pages, and its preview.
    PrintPreviewScreen* open(int pages) {
        // One named item is added and opened, so the document already holds its own text before
        // the loop appends more.
        addNamed(1);
        editor = openEditor(1);
        QTextCursor c = box()->textCursor();
        c.movePosition(QTextCursor::End);
        // Each pass appends one numbered line and re-reads the editor's page count, stopping once
        // it reaches `pages`; if a line ever pushed the count past the target, the run aborts
        // instead of testing the wrong number of pages.
        for (int line = 0; editor->pageCount() < pages; ++line) {
            c.insertText(u"บรรทัดที่ %1 ของเอกสาร"_s.arg(line));
            c.insertBlock();
            if (editor->pageCount() > pages) qFatal("overshot");
        }
        // The preview opens through the editor's menu action and is then found by name on the
        // host; onePage checks the pointer before using it.
        trigger(u"mnuPreview"_s);
        return app.host->findAs<PrintPreviewScreen>(screens::printPreview);
    }
    template <typename T = QWidget>
    T* p(const char* name) {
        return w<T>(screens::printPreview, QLatin1String(name));
    }
    // Settling after each click lets the preview finish reacting before the next check or press.
    void press(const char* name) {
        QTest::mouseClick(p<QToolButton>(name), Qt::LeftButton);
        AppFixture::settle();
    }
    // Set by open and null until then; escapeCloses uses it to see that the editor survives the
    // preview.
    DocumentEditorScreen* editor = nullptr;
};

}  // namespace

class TestPrintPreview : public QObject {
    Q_OBJECT

  private slots:
    // A single page leaves nowhere to move, so the slider and all four navigation buttons must be
    // disabled, and the page image must still carry ink.
    void onePage() {
        PreviewTest t;
        auto* preview = t.open(1);
        QVERIFY(preview && preview->isVisible());
        QCOMPARE(preview->windowTitle(), u"Print Preview "_s);
        QCOMPARE(t.p<QTabBar>("tabPreview")->count(), 1);
        QCOMPARE(t.p<QTabBar>("tabPreview")->tabText(0), u"Page 1"_s);
        QCOMPARE(t.p<QLabel>("Label2")->text(), u"Page 1 of 1"_s);
        QVERIFY(!t.p<QSlider>("Slider1")->isEnabled());
        for (const char* b : {"cmdStart", "cmdPrevious", "cmdNext", "cmdEnd"}) QVERIFY(!t.p(b)->isEnabled());
        test::saveScreenshot(preview, u"print_preview_100"_s);
        QVERIFY(test::inkPixels(t.p("picChild")) > 200);
        VELLOQ_VERIFY_DIALOGS(t.app.dialogs);
    }

    // Tabs, slider, label and buttons must stay in step whichever of them drives the change: the
    // End button, the Previous button, or a tab chosen directly.
    void threePages() {
        PreviewTest t;
        auto* preview = t.open(3);
        QCOMPARE(preview->pageCount(), 3);
        auto* tabs = t.p<QTabBar>("tabPreview");
        QCOMPARE(tabs->count(), 3);
        QCOMPARE(tabs->tabText(2), u"Page 3"_s);
        // On page 1 only the forward moves are enabled.
        QVERIFY(t.p("cmdNext")->isEnabled() && !t.p("cmdPrevious")->isEnabled());
        t.press("cmdEnd");
        QCOMPARE(preview->currentPage(), 3);
        QCOMPARE(tabs->currentIndex(), 2);
        QCOMPARE(t.p<QLabel>("Label2")->text(), u"Page 3 of 3"_s);
        // On the last page the state is the mirror of page 1.
        QVERIFY(!t.p("cmdNext")->isEnabled() && !t.p("cmdEnd")->isEnabled());
        QVERIFY(t.p("cmdStart")->isEnabled() && t.p("cmdPrevious")->isEnabled());
        t.press("cmdPrevious");
        QCOMPARE(t.p<QSlider>("Slider1")->value(), 2);
        // The tab is changed directly rather than by a button, so settling is needed before the
        // page follows.
        tabs->setCurrentIndex(0);
        AppFixture::settle();
        QCOMPARE(preview->currentPage(), 1);
        QCOMPARE(t.p<QLabel>("Label2")->text(), u"Page 1 of 3"_s);
        VELLOQ_VERIFY_DIALOGS(t.app.dialogs);
    }

    // From 100 %, six steps in give 160 %; ten more stop at 200 %.
    void zoomSteps() {
        PreviewTest t;
        auto* preview = t.open(1);
        QCOMPARE(t.p<QComboBox>("cboPercent")->currentText(), u"100%"_s);
        QCOMPARE(t.p<QComboBox>("cboPercent")->count(), 18);
        // Each press is settled before the next, so the six steps are counted one by one.
        for (int i = 0; i < 6; ++i) t.press("cmdZoomIn");
        QCOMPARE(preview->zoom(), 160);
        // Ten more presses overshoot the top; the zoom stays at 200 and the combo shows that
        // entry.
        for (int i = 0; i < 10; ++i) t.press("cmdZoomIn");
        QCOMPARE(preview->zoom(), 200);
        QCOMPARE(t.p<QComboBox>("cboPercent")->currentText(), u"200%"_s);
        VELLOQ_VERIFY_DIALOGS(t.app.dialogs);
    }

    // At 50 % the left guide stands 160 twips inside the page's left edge, on screen as in the layout.
    void guideAtHalf() {
        PreviewTest t;
        auto* preview = t.open(1);
        auto* percent = t.p<QComboBox>("cboPercent");
        // The zoom is chosen through the combo by its text, so a 50% entry must exist.
        percent->setCurrentIndex(percent->findText(u"50%"_s));
        AppFixture::settle();
        QCOMPARE(preview->zoom(), 50);
        QCOMPARE(preview->geometry().leftGuide.x() - preview->geometry().image.x(), 160);
        const int onScreen = t.p("Line1")->x() - t.p("picChild")->x();
        // 160 twips become 160 / twipsPerPixel pixels on screen; one pixel of slack covers
        // rounding.
        QVERIFY2(qAbs(onScreen - 160 / preview->twipsPerPixel()) <= 1, qPrintable(QString::number(onScreen)));
        // 5953 twips is the A4 width of 11906 twips at 50 %, matching preview::layout.
        QCOMPARE(t.p("picChild")->width(), qRound(5953 / preview->twipsPerPixel()));
        test::saveScreenshot(preview, u"print_preview_50"_s);
        QVERIFY(test::inkPixels(t.p("picChild")) > 100);
        VELLOQ_VERIFY_DIALOGS(t.app.dialogs);
    }

    // Escape removes the preview from the host and leaves the editor visible behind it.
    void escapeCloses() {
        PreviewTest t;
        auto* preview = t.open(1);
        QTest::keyClick(preview, Qt::Key_Escape);
        AppFixture::settle();
        QVERIFY(!t.app.host->find(screens::printPreview));
        QVERIFY(t.editor->isVisible());
        VELLOQ_VERIFY_DIALOGS(t.app.dialogs);
    }

    void deactivationCloses() {
        PreviewTest t;
        auto* preview = t.open(1);
        // The event is sent straight to the preview, so no real change of window focus is needed.
        QEvent deactivate(QEvent::WindowDeactivate);
        QCoreApplication::sendEvent(preview, &deactivate);
        AppFixture::settle();
        QVERIFY(!t.app.host->find(screens::printPreview));
        VELLOQ_VERIFY_DIALOGS(t.app.dialogs);
    }

    // "&Print" prints the whole document through the editor's print and closes the preview.
    void printFromPreview() {
        PreviewTest t;
        t.open(2);
        t.press("cmdPrint");
        QVERIFY(!t.app.host->find(screens::printPreview));
        // One job for the two-page document shows the whole document went out as a single print.
        QCOMPARE(t.app.printing.jobs().size(), size_t(1));
        QVERIFY(t.app.printing.jobs().back().surface.lines().first().startsWith(u"แบบทดสอบ"_s));
        VELLOQ_VERIFY_DIALOGS(t.app.dialogs);
    }
};

QTEST_MAIN(TestPrintPreview)
#include "tst_print_preview.moc"
