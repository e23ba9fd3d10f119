#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <vector>

// The real item-analysis database of the tests: input data kept outside the repository, found at run time in
// shared/fixtures beside the checkout (or beside the folder that holds the checkout, for a worktree), or in the folder
// $VELLOQ_FIXTURES names. Tests that need it are skipped, saying where they looked, when it is absent.
namespace velloq::test {

inline QStringList analysisFixtureCandidates(const QString& sourceFolder) {
    const QString fromEnvironment = qEnvironmentVariable("VELLOQ_FIXTURES");
    if (!fromEnvironment.isEmpty()) return {fromEnvironment};
    QStringList folders;
    for (const QString& start : {sourceFolder, QFileInfo(sourceFolder).canonicalFilePath()}) {
        if (start.isEmpty()) continue;
        for (const char* up : {"/../shared/fixtures", "/../../shared/fixtures"}) {
            const QString folder = QDir::cleanPath(start + QLatin1String(up));
            if (!folders.contains(folder)) folders << folder;
        }
    }
    return folders;
}

// The folder holding analysis1.mdb, or the empty text.
inline QString analysisFixtureFolder(const QString& sourceFolder) {
    for (const QString& folder : analysisFixtureCandidates(sourceFolder))
        if (QFileInfo::exists(folder + QStringLiteral("/analysis1.mdb"))) return folder;
    return QString();
}

// One row of analysis1-expected.tsv: the table, the record (from 1), the field count and the ten values.
struct ExpectedRecord {
    QString table;
    int record = 0;
    int fieldCount = 0;
    QStringList values;
};

inline std::vector<ExpectedRecord> expectedRecords(const QString& folder) {
    std::vector<ExpectedRecord> rows;
    QFile file(folder + QStringLiteral("/analysis1-expected.tsv"));
    if (!file.open(QIODevice::ReadOnly)) return rows;
    bool heading = true;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
        if (heading || line.isEmpty()) {
            heading = false;
            continue;
        }
        const QStringList cells = line.split(QLatin1Char('\t'));
        rows.push_back({cells.value(0), cells.value(1).toInt(), cells.value(2).toInt(), cells.mid(3)});
        while (rows.back().values.size() < 10) rows.back().values << QString();
    }
    return rows;
}

}  // namespace velloq::test
