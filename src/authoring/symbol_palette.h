#pragma once

#include <QFrame>
#include <QList>
#include <QString>
#include <QStringList>

class QAbstractButton;
class QTabWidget;

namespace velloq {

// The palette of the symbol command: mathematical and Thai symbols, Greek letters, superscript and subscript,
// and the insertion of a picture or SVG file. It is a small tool window that stays open beside its box, so that
// several symbols can be put in one after the other; it only says what was chosen, its toolbar puts it in.
class SymbolPalette : public QFrame {
    Q_OBJECT

  public:
    struct Group {
        QString title;
        QStringList symbols;
        bool scriptToggles = false;  // the tab also holds the superscript and subscript switches
    };
    // The symbols offered, by tab.
    static const QList<Group>& groups();
    // The object name of a symbol's button ("symbol_3c0" for π).
    static QString buttonName(const QString& symbol);

    explicit SymbolPalette(QWidget* parent);

    QAbstractButton* symbolButton(const QString& symbol) const;
    QTabWidget* tabs() const { return m_tabs; }

  signals:
    void symbolChosen(const QString& symbol);
    // Turn superscript (subscript) on for the selection, or off when all of it has it already.
    void superscriptChosen();
    void subscriptChosen();
    // Put a picture or SVG file in.
    void pictureChosen();

  private:
    QTabWidget* m_tabs;
};

}  // namespace velloq
