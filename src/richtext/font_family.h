#pragma once

#include <QString>
#include <QStringView>
#include <QTextFormat>

// Text in the Symbol font is held as the Unicode characters the font shows (π, ≤, Δ), so that it can be searched,
// compared and drawn by any font. Drawn in a family named Symbol those characters would come out blank: the symbol
// font found here shows letters as Greek and has no Unicode symbols. Such text therefore carries no family of its
// own for display (the box's font and its fallbacks draw it); the Symbol font's name rides along on
// SymbolFontProperty, and that is the font its RTF is written in, as the old control expects.
namespace velloq::rtf {

inline constexpr int SymbolFontProperty = QTextFormat::UserProperty + 0x5620;  // QString: the Symbol font's name

// Whether text in this family is held as Unicode characters mapped from the Symbol font's bytes.
bool isSymbolFamily(QStringView family);

// The family that the format's text is in: its Symbol font, else its first family; empty when it names none.
QString fontFamily(const QTextCharFormat& format);

// Puts the format's text into a family (merging the format then overrides an earlier family).
void setFontFamily(QTextCharFormat& format, const QString& family);

}  // namespace velloq::rtf
