#pragma once

// The old bank of the tests: the real store file book5-legacy.mdb, kept outside the repository beside the
// item-analysis fixture (see analysis_fixture.h for where it is looked for), and the content files its items name,
// which the tests write themselves: enciphered RTF stems and choices that say what they are ("โจทย์ 1-001",
// "ตัวเลือก 3 ของ 1-001") and one plain passage.
#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include "analysis_fixture.h"
#include "content/content_file.h"
#include "content/content_paths.h"
#include "platform/safe_file.h"

namespace velloq::test {

inline QString legacyFixtureFile(const QString& sourceFolder) {
    for (const QString& folder : analysisFixtureCandidates(sourceFolder)) {
        const QString path = folder + QStringLiteral("/book5-legacy.mdb");
        if (QFileInfo::exists(path)) return path;
    }
    return QString();
}

// The RTF of a content file: its words, Thai in \u escapes.
inline QByteArray legacyRtf(const QString& words) {
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg874\\deff0{\\fonttbl{\\f0 Tahoma;}}\\f0\\fs28 ";
    for (QChar c : words) {
        if (c.unicode() < 128)
            rtf += c.toLatin1();
        else
            rtf += "\\u" + QByteArray::number(c.unicode()) + "?";
    }
    return rtf + "\\par}";
}

inline QString legacyStemWords(int subject, const QString& item) {
    return QStringLiteral("โจทย์ %1-%2").arg(subject).arg(item);
}
inline QString legacyChoiceWords(int subject, const QString& item, int k) {
    return QStringLiteral("ตัวเลือก %1 ของ %2-%3").arg(k).arg(subject).arg(item);
}

// Writes the content of the fixture's items into `folder`, enciphered with `key`: subject 1 items 001 … 005 with
// five choices and the passage of item 003, subject 12 items 001 … 003 with two choices. The files named in
// `leaveOut` are not written; those in `otherKey` are enciphered with another key. Gives the files written.
inline QStringList writeLegacyContent(const QString& folder, const QString& key, const QStringList& leaveOut = {},
                                      const QStringList& otherKey = {}) {
    QDir().mkpath(folder);
    QStringList written;
    auto put = [&](const QString& name, const QString& words, bool enciphered) {
        if (leaveOut.contains(name)) return;
        const QString path = QDir(folder).filePath(name);
        const bool ok = enciphered ? writeContentFile(path, legacyRtf(words),
                                                      otherKey.contains(name) ? QStringLiteral("Another") : key)
                                         .isOk()
                                   : writeFileAtomically(path, legacyRtf(words)).isOk();
        if (ok) written << name;
    };
    for (int subject : {1, 12}) {
        const int items = subject == 1 ? 5 : 3;
        const int choices = subject == 1 ? 5 : 2;
        for (int n = 1; n <= items; ++n) {
            const QString item = QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
            put(contentFileName(ContentKind::Stem, subject, item), legacyStemWords(subject, item), true);
            for (int k = 1; k <= choices; ++k)
                put(contentFileName(ContentKind::Choice, subject, item, k), legacyChoiceWords(subject, item, k), true);
        }
    }
    put(contentFileName(ContentKind::Passage, 1, QStringLiteral("003")), QStringLiteral("เนื้อเรื่อง 1-003"), false);
    return written;
}

}  // namespace velloq::test
