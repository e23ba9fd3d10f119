#pragma once

#include <QString>
#include <QTimer>
#include <array>
#include <memory>
#include <optional>

#include "documents/exam_document.h"
#include "documents/paged_document.h"
#include "platform/printing.h"
#include "ui/screen.h"

class QAction;
class QLabel;
class QRadioButton;
class QTextDocument;
class QToolBar;

namespace velloq {

class RichTextBox;

// The exam document editor (Form20): composes the exam the question paper shows into one rich-text document
// (RichTextBox1) — the heading, items in two or five rows, passages, pictures, answer keys, a second form — and
// edits, saves, prints, previews and exports it as PDF. It reads the question paper, the passage viewer and the
// picture viewer through their form names and the object names of their controls.
class DocumentEditorScreen : public Screen {
    Q_OBJECT

  public:
    explicit DocumentEditorScreen(AppContext& context);
    ~DocumentEditorScreen() override;

    void onLoad() override;

    RichTextBox* box() const { return m_box; }
    // The width the editor wraps its lines at: the paper less 1440 twips on either side.
    int lineWidthTwips() const;
    // The paper, margins and orientation of printing, the preview and PDF files.
    PageSetup pageSetup() const;
    // The document as the printer lays it out.
    int pageCount() const;

    // The commands, as their buttons, menus and toolbar keys run them.
    void importItem();
    void importAllItems();
    void importPassage();
    void importPictures();
    void importAnswerKey();
    void addAnswerKeyPage();
    void addSecondForm();
    void clearAll();
    void newDocument();
    void openDocument();
    void saveDocument(bool fromMenu);
    void print();
    void preview();
    void savePdf();
    // A toolbar key ("Bold", "Save", …): runs its action.
    void runKey(const QString& key);

  private:
    void buildMenus();
    void buildToolBar();
    void applyWrapping();
    void updateStatus();
    void updateToolBarState();
    void fontFromDialog(bool fromMenu);
    void pickColor();
    // The item the question paper shows; nullopt (after a message) when no question paper is open.
    std::optional<examdoc::ItemPieces> shownItem();
    Screen* questionPaper();
    void stepQuestionPaper();
    examdoc::Layout layout() const;
    QTextCursor insertionCursor() const;
    // The selection, or the whole document when nothing is selected, as a document of its own.
    std::unique_ptr<QTextDocument> printedPart() const;
    void output(PrintOutput to, const QTextDocument& document);

    RichTextBox* m_box = nullptr;
    QRadioButton* m_twoRows = nullptr;
    QRadioButton* m_fiveRows = nullptr;
    QRadioButton* m_thaiLabels = nullptr;
    QRadioButton* m_englishLabels = nullptr;
    QToolBar* m_toolBar = nullptr;
    QLabel* m_status = nullptr;
    QTimer m_statusTimer;
    int m_pages = 1;
};

}  // namespace velloq
