/*
 * Builds the symbol palette as a tool window with one tab per group from groups(). Each tab holds
 * a grid of symbol buttons, the tab of a group that asks for them also holds the superscript and
 * subscript switches, and the picture and close buttons sit below the tabs. Clicks only emit
 * signals, and the toolbar that owns the palette does the inserting. Each symbol button is named
 * from its code points, so symbolButton can find it again by name.
 */
#include "authoring/symbol_palette.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace velloq {

using namespace Qt::StringLiterals;

namespace {

// Buttons per grid row; e.g. 25 symbols fill rows 0–2 with 10, 10 and 5 buttons.
constexpr int kColumns = 10;

// Symbols are separated by spaces, and SkipEmptyParts drops empty pieces; an entry of several
// characters stays on one button.
QStringList split(const QString& symbols) { return symbols.split(u' ', Qt::SkipEmptyParts); }

QToolButton* toolButton(const QString& text, const QString& name, const QString& tip, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(text);
    button->setToolTip(tip);
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRaise(true);
    button->setMinimumSize(30, 28);
    return button;
}

}  // namespace

// The groups are built once, on the first call, and shared by every palette.
const QList<SymbolPalette::Group>& SymbolPalette::groups() {
    static const QList<Group> all = {
        {u"คณิตศาสตร์"_s, split(u"+ − × ÷ ± ∓ = ≠ ≈ ≡ < > ≤ ≥ ≪ ≫ ∞ √ ∛ ∜ ∑ ∏ ∫ ∬ ∮ ∂ ∆ ∇ ′ ″ ° ∠ ⊥ ∥ △ □ ○ ∼ ≅ ∝ · ∘ "
                              "∴ ∵ ‰ ½ ⅓ ⅔ ¼ ¾ π ℮ | ⌊ ⌋ ⌈ ⌉ ⟨ ⟩"_s)},
        {u"เซตและตรรกศาสตร์"_s, split(u"∈ ∉ ∋ ⊂ ⊃ ⊆ ⊇ ⊄ ∪ ∩ ∅ ∀ ∃ ∄ ¬ ∧ ∨ ⊕ ⇒ ⇐ ⇔ → ← ↔ ↑ ↓ ↦ ℕ ℤ ℚ ℝ ℂ ℙ"_s)},
        {u"อักษรกรีก"_s, split(u"α β γ δ ε ζ η θ ι κ λ μ ν ξ ο π ρ σ ς τ υ φ χ ψ ω ϑ ϕ ϵ Γ Δ Θ Λ Ξ Π Σ Υ Φ Ψ Ω"_s)},
        {u"ยกกำลังและตัวห้อย"_s, split(u"⁰ ¹ ² ³ ⁴ ⁵ ⁶ ⁷ ⁸ ⁹ ⁺ ⁻ ⁼ ⁽ ⁾ ⁿ ⁱ ₀ ₁ ₂ ₃ ₄ ₅ ₆ ₇ ₈ ₉ ₊ ₋ ₌ ₍ ₎"_s), true},
        {u"ไทย"_s,
         split(u"๐ ๑ ๒ ๓ ๔ ๕ ๖ ๗ ๘ ๙ ฿ ฯ ๆ ฯลฯ ๏ ๚ ๛ ซม. ตร.ซม. ลบ.ซม. ม. ตร.ม. ลบ.ม. กม. กก. ก. ล. มล. ชม. นาที"_s)},
    };
    return all;
}

QString SymbolPalette::buttonName(const QString& symbol) {
    QStringList codes;
    // Joins the hex of each code point with underscores, e.g. "±" (U+00B1) gives "symbol_b1"; a
    // symbol of two characters gives two codes.
    for (const char32_t c : symbol.toUcs4()) codes << QString::number(static_cast<uint>(c), 16);
    return u"symbol_"_s + codes.join(u'_');
}

// Qt::Tool makes the palette a separate floating tool window rather than a widget drawn inside its
// parent.
SymbolPalette::SymbolPalette(QWidget* parent) : QFrame(parent, Qt::Tool) {
    setObjectName(u"SymbolPalette"_s);
    setWindowTitle(u"สัญลักษณ์"_s);
    auto* layout = new QVBoxLayout(this);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(u"SymbolTabs"_s);
    m_tabs->setFocusPolicy(Qt::NoFocus);
    for (const Group& group : groups()) {
        auto* page = new QWidget(m_tabs);
        auto* grid = new QGridLayout(page);
        grid->setSpacing(2);
        int i = 0;
        for (const QString& symbol : group.symbols) {
            auto* button = toolButton(symbol, buttonName(symbol), symbol, page);
            grid->addWidget(button, i / kColumns, i % kColumns);
            // The lambda captures the symbol by value, so each button emits its own text.
            connect(button, &QToolButton::clicked, this, [this, symbol] { emit symbolChosen(symbol); });
            ++i;
        }
        if (group.scriptToggles) {
            // The switches go on the first row below the symbols: the row count rounded up, e.g.
            // (32 + 9) / 10 = 4.
            const int row = (i + kColumns - 1) / kColumns;
            auto* super = toolButton(u"x²"_s, u"superscript"_s, u"ตัวยก (ยกกำลัง)"_s, page);
            auto* sub = toolButton(u"x₂"_s, u"subscript"_s, u"ตัวห้อย"_s, page);
            // Each switch spans two columns.
            grid->addWidget(super, row, 0, 1, 2);
            grid->addWidget(sub, row, 2, 1, 2);
            connect(super, &QToolButton::clicked, this, &SymbolPalette::superscriptChosen);
            connect(sub, &QToolButton::clicked, this, &SymbolPalette::subscriptChosen);
        }
        // Stretch after the last row and column keeps the buttons packed at the top-left of a
        // larger tab.
        grid->setRowStretch(grid->rowCount(), 1);
        grid->setColumnStretch(kColumns, 1);
        m_tabs->addTab(page, group.title);
    }
    layout->addWidget(m_tabs);
    auto* bottom = new QHBoxLayout;
    auto* picture = new QPushButton(u"แทรกรูปภาพหรือ SVG..."_s, this);
    picture->setObjectName(u"insertPicture"_s);
    picture->setToolTip(u"ใส่รูปภาพ (PNG, JPEG, BMP) หรือภาพ SVG จากแฟ้ม"_s);
    picture->setFocusPolicy(Qt::NoFocus);
    auto* close = new QPushButton(u"ปิด"_s, this);
    close->setObjectName(u"closePalette"_s);
    close->setFocusPolicy(Qt::NoFocus);
    bottom->addWidget(picture);
    bottom->addStretch(1);
    bottom->addWidget(close);
    layout->addLayout(bottom);
    connect(picture, &QPushButton::clicked, this, &SymbolPalette::pictureChosen);
    // Close only hides the palette; the object lives on, and the toolbar shows it again.
    connect(close, &QPushButton::clicked, this, &QWidget::hide);
}

QAbstractButton* SymbolPalette::symbolButton(const QString& symbol) const {
    // Searches all descendants by object name; gives nullptr for a symbol that is on no tab.
    return findChild<QAbstractButton*>(buttonName(symbol));
}

}  // namespace velloq
