/*
 * Builds the names and paths of content files and maps paths stored in a bank onto the configured
 * content folder. Every name comes from contentFileName. resolve uses storedFileName and
 * isContentFileName to decide whether a stored path is redirected into the folder or kept.
 */
#include "content/content_paths.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <utility>

namespace velloq {

using namespace Qt::StringLiterals;

// For subject 12 and item "007", the stem is "n12007.rtf", choice 3 is "m120073.rtf" and the
// passage is "mass12007.rtf".
QString contentFileName(ContentKind kind, int subject, const QString& item, int choice) {
    const QString subjectText = QString::number(subject);
    switch (kind) {
        case ContentKind::Stem:
            return u"n"_s + subjectText + item + u".rtf"_s;
        case ContentKind::Choice:
            return u"m"_s + subjectText + item + QString::number(choice) + u".rtf"_s;
        case ContentKind::Passage:
            return u"mass"_s + subjectText + item + u".rtf"_s;
    }
    // Reached only for a value outside the enumeration, and gives an empty name.
    return {};
}

ContentPaths::ContentPaths(QString contentFolder) : m_folder(std::move(contentFolder)) {}

QString ContentPaths::path(ContentKind kind, int subject, const QString& item, int choice) const {
    return QDir(m_folder).filePath(contentFileName(kind, subject, item, choice));
}

QString ContentPaths::stem(int subject, const QString& item) const { return path(ContentKind::Stem, subject, item); }

QString ContentPaths::choice(int subject, const QString& item, int k) const {
    return path(ContentKind::Choice, subject, item, k);
}

QString ContentPaths::passage(int subject, const QString& item) const {
    return path(ContentKind::Passage, subject, item);
}

QString storedFileName(const QString& storedPath) {
    // Whichever separator comes last wins. With neither, cut is -1 and the whole text is the name.
    const qsizetype cut = std::max(storedPath.lastIndexOf(u'/'), storedPath.lastIndexOf(u'\\'));
    return storedPath.mid(cut + 1);
}

bool isContentFileName(const QString& fileName) {
    static const QRegularExpression re(u"^(n|m|mass)\\d+\\.rtf$"_s, QRegularExpression::CaseInsensitiveOption);
    return re.match(fileName).hasMatch();
}

QString ContentPaths::resolve(const QString& storedPath) const {
    if (storedPath.isEmpty()) return {};
    const QString name = storedFileName(storedPath);
    if (isContentFileName(name)) return QDir(m_folder).filePath(name);
    // A backslash, or a leading letter followed by a colon, marks a Windows path; such a path
    // skips the folder check and falls through to its file name below.
    const bool windowsPath =
        storedPath.contains(u'\\') || (storedPath.size() >= 2 && storedPath[1] == u':' && storedPath[0].isLetter());
    const qsizetype slash = storedPath.lastIndexOf(u'/');
    if (!windowsPath && slash >= 0) {
        // For "/a.png" the folder is the root "/", not an empty text.
        const QString folder = slash == 0 ? u"/"_s : storedPath.left(slash);
        if (QFileInfo(folder).isDir()) return storedPath;
    }
    return QDir(m_folder).filePath(name);
}

}  // namespace velloq
