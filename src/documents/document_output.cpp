// The exam document editor's output: printing, the print preview, PDF files and the page count in the status line.
#include <QLabel>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include "documents/document_editor_screen.h"
#include "documents/print_preview_screen.h"
#include "platform/dialogs.h"
#include "platform/print_surface.h"
#include "richtext/rich_text_box.h"
#include "ui/screen_host.h"
#include "ui/screen_names.h"

using namespace Qt::StringLiterals;

namespace velloq {

namespace {
// The job title handed to the printing service.
const QString kTitle = u"ข้อสอบ"_s;
}

std::unique_ptr<QTextDocument> DocumentEditorScreen::printedPart() const {
    const QTextCursor selection = m_box->textCursor();
    // With nothing selected, the whole document is cloned. Otherwise the selection is copied into
    // a new document that is given the editor's default font, so text without a font of its own
    // prints as it shows.
    if (!selection.hasSelection()) return std::unique_ptr<QTextDocument>(m_box->document()->clone());
    auto part = std::make_unique<QTextDocument>();
    part->setDefaultFont(m_box->document()->defaultFont());
    QTextCursor(part.get()).insertFragment(selection.selection());
    return part;
}

void DocumentEditorScreen::output(PrintOutput to, const QTextDocument& document) {
    const PageSetup setup = pageSetup();
    // The copy is made per surface, so the margins are reduced by that surface's own unprintable
    // border, taken from its page size.
    const auto draw = [&](PrintSurface& surface) {
        const auto copy = printableCopy(document, setup, QSizeF(surface.pageWidth(), surface.pageHeight()));
        surface.printDocument(*copy);
    };
    const Result<bool> done = ctx().printing->print(
        this, kTitle, to, draw, setup.landscape ? PageOrientation::Landscape : PageOrientation::Portrait);
    // An error from the printing service is shown as a warning; nothing is retried.
    if (!done) ctx().dialogs->message(this, done.message(), windowTitle(), Dialogs::Icon::Warning);
}

void DocumentEditorScreen::print() {
    const auto part = printedPart();
    output(PrintOutput::Printer, *part);
}

// A PDF always takes the whole document, while print() takes the selection when there is one.
void DocumentEditorScreen::savePdf() { output(PrintOutput::Pdf, *m_box->document()); }

void DocumentEditorScreen::preview() {
    auto* screen = qobject_cast<PrintPreviewScreen*>(ctx().host->load(screens::printPreview));
    if (!screen) return;
    screen->setDocument(*m_box->document(), pageSetup());
    // The preview's buttons call back into this screen, so printing from the preview uses the
    // editor's selection at that moment.
    screen->setPrintAction([this] { print(); });
    screen->setPdfAction([this] { savePdf(); });
    ctx().host->showOver(screens::printPreview, this);
    screen->showMaximized();
}

int DocumentEditorScreen::pageCount() const { return PagedDocument(*m_box->document(), pageSetup()).pageCount(); }

void DocumentEditorScreen::updateStatus() {
    // The count is kept in m_pages as well as shown.
    m_pages = pageCount();
    const PageSetup setup = pageSetup();
    // The paper is shown in whole millimetres, for example 210 × 297 for A4.
    const QSizeF mm = setup.paper.size(QPageSize::Millimeter);
    m_status->setText(u"%1 หน้า    กระดาษ %2 (%3 × %4 มม.)"_s.arg(m_pages)
                          .arg(setup.paper.name())
                          .arg(qRound(mm.width()))
                          .arg(qRound(mm.height())));
}

}  // namespace velloq
