/*
 * Turns a filter written as '|'-separated description and pattern pairs into the ';;'-separated
 * entries of the file dialogs, with one entry for each pair that keeps at least one pattern.
 */
#include "authoring/file_filter.h"

#include <QStringList>

namespace velloq {

using namespace Qt::StringLiterals;

namespace {

// The description without a pattern list in brackets at its end ("Metafiles(*.WMF)" gives "Metafiles").
QString bareDescription(const QString& description) {
    QString text = description.trimmed();
    if (text.endsWith(u')')) {
        const qsizetype open = text.lastIndexOf(u'(');
        // Requiring open > 0 keeps a description that is only a bracket, such as "(*.*)", whole
        // instead of emptying it.
        if (open > 0) text = text.left(open).trimmed();
    }
    return text;
}

QString dialogPatterns(const QString& patterns) {
    QStringList out;
    for (const QString& pattern : patterns.split(u';', Qt::SkipEmptyParts)) {
        const QString p = pattern.trimmed();
        if (p.isEmpty()) continue;
        out << (p == "*.*"_L1 ? u"*"_s : p);
    }
    return out.join(u' ');
}

}  // namespace

QString dialogFileFilter(const QString& filter) {
    const QStringList parts = filter.split(u'|');
    QStringList entries;
    // Parts are taken two at a time, so a trailing description without a pattern part is dropped,
    // as is a pair whose patterns are all empty.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString patterns = dialogPatterns(parts.at(i + 1));
        if (patterns.isEmpty()) continue;
        QString description = bareDescription(parts.at(i));
        if (description.isEmpty()) description = patterns;
        entries << description + u" ("_s + patterns + u')';
    }
    return entries.join(";;"_L1);
}

}  // namespace velloq
