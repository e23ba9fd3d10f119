#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace velloq::test {

using Parts = std::vector<std::pair<QString, QByteArray>>;

// Writes bytes to path through QSaveFile; false when that fails.
bool writeFile(const QString& path, const QByteArray& bytes);

// A zip archive (deflated entries) holding the parts in order, built with libzip in memory.
QByteArray zipArchive(const Parts& parts);

// An .xlsx package put together from XML written by the test: the content types, the package and workbook
// relationships and the workbook part are generated from the sheets added; any part can be replaced or removed.
class XlsxFixture {
public:
    // Adds a worksheet whose <sheetData> holds rowsXml.
    void addSheet(const QString& name, const QString& rowsXml);
    // Adds a chart sheet (listed in the workbook, not a table).
    void addChartSheet(const QString& name);
    // The shared-string table: plain strings, or the <si> items written out.
    void setSharedStrings(const QStringList& strings);
    void setSharedStringsXml(const QString& items);
    void setPart(const QString& name, const QByteArray& content);
    void removePart(const QString& name);

    Parts parts() const;
    QByteArray bytes() const { return zipArchive(parts()); }

private:
    struct Entry {
        QString name;
        bool chart;
        QString rowsXml;
    };
    std::vector<Entry> m_sheets;
    QString m_sharedStrings;
    bool m_hasSharedStrings = false;
    Parts m_overrides;
    QStringList m_removed;
};

// XML escaping for text put into fixture parts.
QString xmlText(const QString& text);
// A shared-string cell, an inline-string cell and a number cell of sheet XML.
QString sharedCell(const QString& reference, int index);
QString inlineCell(const QString& reference, const QString& text);
QString numberCell(const QString& reference, const QString& number);

// Thai text in code page 874 (the test's own encoder, independent of the reader's decoder).
QByteArray toCp874(const QString& text);

// The roster every format is tested with: a heading row, Thai names, a number cell left empty, a name cell left
// empty, names with a double and a single quote, whole and fractional numbers. Text cells are text; the code and
// number columns are numbers in the workbooks and digits in the CSV.
std::vector<QStringList> rosterRows();
QByteArray rosterXlsx();
QByteArray rosterXls(bool sharedStrings);
QString rosterCsvText(const QString& lineEnd);

}  // namespace velloq::test
