/*
 * Runs the font dialog for the stem or choice 1 … 4 box whose focus mark is set. FontMenu installs
 * itself as the event filter of each tracked box, so their FocusIn events update the marks. Its
 * menu action calls run, which passes the boxes still alive to applyFontMenu. That function seeds
 * the dialog from the box's selection and writes the result back to the selection.
 */
#include "authoring/font_menu.h"

#include <QAction>
#include <QEvent>
#include <QTextDocument>
#include <QWidget>

#include "platform/dialogs.h"
#include "richtext/rich_text_box.h"

namespace velloq {

using namespace Qt::StringLiterals;

void applyFontMenu(Dialogs& dialogs, QWidget* parent, const FocusMarks& marks,
                   const std::array<RichTextBox*, FocusMarks::Count>& boxes) {
    const int marked = marks.marked();
    RichTextBox* box = marked >= 0 ? boxes[static_cast<std::size_t>(marked)] : nullptr;
    // The dialog starts from the marked box's selection, or from the default font.
    QFont initial = parent ? parent->font() : QFont();
    if (box != nullptr) {
        const QFont fallback = box->document()->defaultFont();
        initial = QFont(box->selFontName().value_or(fallback.family()));
        // A getter without a value falls back to the document's default font. When that font has
        // no point size (pixel-sized fonts report -1), 12 points is used.
        initial.setPointSizeF(box->selFontSize().value_or(fallback.pointSizeF() > 0 ? fallback.pointSizeF() : 12.0));
        initial.setBold(box->selBold().value_or(false));
        initial.setItalic(box->selItalic().value_or(false));
        initial.setStrikeOut(box->selStrikeThru().value_or(false));
        initial.setUnderline(box->selUnderline().value_or(false));
    }
    const std::optional<QFont> chosen = dialogs.font(parent, initial);
    // The dialog opens even with no mark set, but then, or on a cancel, nothing changes.
    if (!chosen || box == nullptr) return;
    box->setSelFontName(chosen->family());
    if (chosen->pointSizeF() > 0) box->setSelFontSize(chosen->pointSizeF());
    // Bold counts from DemiBold up, so a semibold choice also sets bold.
    box->setSelBold(chosen->weight() >= QFont::DemiBold);
    box->setSelItalic(chosen->italic());
    box->setSelStrikeThru(chosen->strikeOut());
    box->setSelUnderline(chosen->underline());
}

FontMenu::FontMenu(Dialogs& dialogs, QWidget* screen) : QObject(screen), m_dialogs(dialogs), m_screen(screen) {}

void FontMenu::track(RichTextBox* box, int index) {
    if (box == nullptr || index < 0 || index >= FocusMarks::Count) return;
    m_boxes[static_cast<std::size_t>(index)] = box;
    box->installEventFilter(this);
}

QString FontMenu::actionText() { return u"เปลี่ยน &ฟอนต์"_s; }

QAction* FontMenu::createAction(const QString& objectName, const QKeySequence& shortcut) {
    auto* action = new QAction(actionText(), m_screen);
    action->setObjectName(objectName);
    action->setShortcut(shortcut);
    connect(action, &QAction::triggered, this, &FontMenu::run);
    return action;
}

void FontMenu::run() {
    std::array<RichTextBox*, FocusMarks::Count> boxes{};
    // A QPointer reads null once its box is destroyed, so that box's mark then changes nothing.
    for (std::size_t i = 0; i < boxes.size(); ++i) boxes[i] = m_boxes[i].data();
    applyFontMenu(m_dialogs, m_screen, m_marks, boxes);
}

bool FontMenu::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        for (std::size_t i = 0; i < m_boxes.size(); ++i) {
            if (m_boxes[i] == watched) m_marks.focusReceived(static_cast<int>(i));
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace velloq
