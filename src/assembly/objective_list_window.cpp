/*
 * Shows the selection screen's candidate entries as read-only text, one entry per line, in a
 * window whose only control is a close button. The text is written once in onLoad, so it shows the
 * candidate list as it stood when the window loaded and does not follow later changes to that
 * list.
 */
#include "assembly/objective_list_window.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "assembly/item_selection_screen.h"
#include "assembly/selection_link.h"
#include "richtext/rich_text_box.h"
#include "ui/named_widget.h"
#include "ui/screen_names.h"

namespace velloq {

using namespace Qt::StringLiterals;

ObjectiveListWindow::ObjectiveListWindow(AppContext& context) : Screen(context, screens::objectiveList) {
    setWindowTitle(u"ข้อที่(จุดประสงค์)ชื่อจุดประสงค์ "_s);
    auto* central = new QWidget(this);
    setCentralWidget(central);
    auto* page = new QVBoxLayout(central);
    m_text = named<RichTextBox>(u"RichTextBox1"_s, central);
    m_text->setReadOnly(true);
    // Without wrapping, each entry stays on one visual line, however long its objective text.
    m_text->setLineWrapMode(QTextEdit::NoWrap);
    page->addWidget(m_text, 1);
    auto* closeButton = named<QPushButton>(u"Command1"_s, central, u"ปิดหน้าต่าง"_s);
    page->addWidget(closeButton, 0, Qt::AlignRight);
    connect(closeButton, &QPushButton::clicked, this, &ObjectiveListWindow::close);
    setMinimumSize(560, 420);
}

ObjectiveListWindow::~ObjectiveListWindow() = default;

void ObjectiveListWindow::onLoad() {
    // When the selection screen is not open, the teacher has already been told, and the box keeps
    // its earlier text.
    ItemSelectionScreen* selection = openSelectionScreen(*this);
    if (!selection) return;
    QString text;
    // Every entry, the last included, ends in CR LF, so entries "a" and "b" give "a\r\nb\r\n".
    for (const QString& entry : selection->candidateEntries()) text += entry + u"\r\n"_s;
    m_text->setText(text);
}

}  // namespace velloq
