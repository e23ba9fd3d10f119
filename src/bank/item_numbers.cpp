/*
 * Text helpers for three-digit item numbers and for content paths that carry the item number at a
 * fixed distance from the end.
 */
#include "bank/item_numbers.h"

#include "content/content_paths.h"

namespace velloq {

QString padItemNumber(const QString& typed) {
    // Only lengths 1 and 2 are padded, with no digit check, so "a" becomes "00a".
    if (typed.size() == 1 || typed.size() == 2) return QString(3 - typed.size(), u'0') + typed;
    return typed;
}

QString itemNumberText(int n) { return QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0')); }

QString nextItemNumber(const QString& last) {
    bool ok = false;
    const int n = last.trimmed().toInt(&ok);
    if (!ok || n < 0) return QString();
    const QString next = itemNumberText(n + 1);
    // "999" gives 1000, four characters long, so the result is empty.
    return next.size() > 3 ? QString() : next;
}

QString renumberedChoicePath(const QString& stored, const QString& newNumber) {
    if (stored.size() < 8) return stored;
    // Drops the last eight characters (nnn + k + ".rtf") and keeps k + ".rtf". For example,
    // "…0071.rtf" with "012" becomes "…0121.rtf".
    return stored.chopped(8) + newNumber + stored.right(5);
}

QString renumberedStemPath(const QString& stored, const QString& newNumber) {
    if (stored.size() < 7) return stored;
    // The stem tail is nnn + ".rtf", seven characters, of which ".rtf" is kept.
    return stored.chopped(7) + newNumber + stored.right(4);
}

bool isContentFolderPassage(const QString& stored, int subjectNo, const QString& itemNumber) {
    return storedFileName(stored).compare(contentFileName(ContentKind::Passage, subjectNo, itemNumber),
                                          Qt::CaseInsensitive) == 0;
}

}  // namespace velloq
