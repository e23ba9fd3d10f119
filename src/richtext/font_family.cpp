/*
 * Keeps Symbol-font text out of the format's display families. setFontFamily stores a Symbol
 * family only on SymbolFontProperty, and fontFamily reads that property before the families, so
 * both sides agree on which name a format carries.
 */
#include "richtext/font_family.h"

#include <QStringList>
#include <QTextCharFormat>

using namespace Qt::StringLiterals;

namespace velloq::rtf {

bool isSymbolFamily(QStringView family) { return family.startsWith(u"Symbol"_s, Qt::CaseInsensitive); }

QString fontFamily(const QTextCharFormat& format) {
    const QString symbol = format.stringProperty(SymbolFontProperty);
    if (!symbol.isEmpty()) return symbol;
    const QStringList families = format.fontFamilies().toStringList();
    for (const QString& f : families) {
        if (!f.isEmpty()) return f;
    }
    return {};
}

void setFontFamily(QTextCharFormat& format, const QString& family) {
    if (isSymbolFamily(family)) {
        // Each branch sets both properties, so merging this format over an earlier one replaces
        // whichever kind of family that one carried.
        format.setFontFamilies(QStringList{});
        format.setProperty(SymbolFontProperty, family);
    } else {
        format.setFontFamilies(QStringList{family});
        format.setProperty(SymbolFontProperty, QString());
    }
}

}  // namespace velloq::rtf
