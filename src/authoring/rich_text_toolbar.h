#pragma once

#include <QFrame>
#include <QPointer>
#include <QString>
#include <array>
#include <optional>

#include "authoring/symbol_palette.h"
#include "platform/result.h"

class QAbstractButton;

namespace velloq {

struct AppContext;
class RichTextBox;

// Puts a picture file at the box's caret: PNG, JPEG, BMP and SVG as the rich-text box takes them, other kinds that
// can be read (GIF, Windows metafiles) as a PNG picture. The box is unchanged when the file cannot be read.
Status insertPictureFile(RichTextBox* box, const QString& path);

// The eleven commands of the small toolbar that sits beside every rich-text box holding item content: open an
// RTF file, cut, copy, paste, the symbol palette, insert a picture, bold, italic, underline, font and colour.
// Every command acts on the selection of its own box only. Copy and cut put the selection on the clipboard as
// RTF (with its plain text beside it), so that paste moves formatted text, symbols and pictures between boxes.
//
// The frame carries the name the screen gives it (Frame6 for a stem or passage, Frame2 ... Frame5 and Frame7 for
// choices 1 ... 5); the buttons are named after the screen (the window's object name: Form13, Form14, Form21,
// Form23) and the frame. On the item screens the buttons stand in two rows, on the passage windows in one.
class RichTextToolbar : public QFrame {
    Q_OBJECT

  public:
    enum class Command { Open, Cut, Copy, Paste, Object, Picture, Bold, Italic, Underline, Font, Colour };
    static constexpr int kCommandCount = 11;
    using ButtonNumbers = std::array<int, kCommandCount>;  // CommandN of each command, in Command order

    // The numbers of the buttons of this screen's toolbar in this frame; nullopt for a pair that has none.
    static std::optional<ButtonNumbers> buttonNumbers(const QString& formName, const QString& frameName);
    static QString tooltip(Command command);

    // The screen is the window of `parent`.
    RichTextToolbar(AppContext& context, RichTextBox* box, const QString& frameName, QWidget* parent);
    RichTextToolbar(AppContext& context, RichTextBox* box, const QString& formName, const QString& frameName,
                    QWidget* parent);

    RichTextBox* box() const { return m_box; }
    QAbstractButton* button(Command command) const { return m_buttons[static_cast<std::size_t>(command)]; }
    // The symbol palette, once the symbol command has opened it.
    SymbolPalette* palette() const { return m_palette; }

    void openRtfFile();
    void cut();
    void copy();
    void paste();
    void insertObject();
    void insertPicture();
    void toggleBold();
    void toggleItalic();
    void toggleUnderline();
    void chooseFont();
    void chooseColour();
    // The palette's switches: superscript (subscript) for the selection, off again when all of it has it.
    void toggleSuperscript();
    void toggleSubscript();

  private:
    void build(const QString& formName);
    void run(Command command);
    void insertSymbol(const QString& symbol);
    void insertPaletteFile();
    void insertFile(const QString& path);
    void report(const Status& status);

    AppContext& m_ctx;
    RichTextBox* m_box;
    std::array<QAbstractButton*, kCommandCount> m_buttons{};
    QPointer<SymbolPalette> m_palette;
    bool m_pictureUsed = false;  // the picture command's dialog starts in the program folder on first use
};

}  // namespace velloq
