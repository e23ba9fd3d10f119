#pragma once

#include <QKeySequence>
#include <QObject>
#include <QPointer>
#include <QString>
#include <array>

#include "authoring/focus_marks.h"

class QAction;
class QWidget;

namespace velloq {

class Dialogs;
class RichTextBox;

// The font menu command of the item screens: the font dialog (with its effects), then the selection of the box
// of stem or choices 1 ... 4 whose focus mark is set receives the dialog's font name, size, bold, italic,
// strikethrough and underline. With no mark set nothing changes. `boxes` are stem, choice 1 ... choice 4.
void applyFontMenu(Dialogs& dialogs, QWidget* parent, const FocusMarks& marks,
                   const std::array<RichTextBox*, FocusMarks::Count>& boxes);

// The font menu of one item screen with its focus marks: it watches the stem and choice 1 ... 4 boxes, so that
// the box that got the focus last is marked (the choice 5 and answer boxes are not watched and leave the marks
// as they are), and runs the command on that box. The add screen's menu entry is `mfont` (Ctrl+H), the edit
// screen's `mfont1` (Ctrl+Y); both read "เปลี่ยน &ฟอนต์".
class FontMenu : public QObject {
    Q_OBJECT

  public:
    FontMenu(Dialogs& dialogs, QWidget* screen);

    // Watches box `index`: 0 the stem, 1 ... 4 choices 1 ... 4.
    void track(RichTextBox* box, int index);
    FocusMarks& marks() { return m_marks; }
    const FocusMarks& marks() const { return m_marks; }

    // The menu entry that runs the command, owned by the screen.
    QAction* createAction(const QString& objectName, const QKeySequence& shortcut);
    static QString actionText();

    void run();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    Dialogs& m_dialogs;
    QWidget* m_screen;
    std::array<QPointer<RichTextBox>, FocusMarks::Count> m_boxes;
    FocusMarks m_marks;
};

}  // namespace velloq
