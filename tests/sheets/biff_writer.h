#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace velloq::test {

// Writes genuine minimal .xls files for the tests: a BIFF8 workbook stream (globals with code page, sheet list and
// shared-string table; one substream per worksheet with its dimensions and cells) inside a compound file with
// 512-byte sectors. Text cells go through the shared-string table (LABELSST) or stand in the cell (LABEL); numbers
// are NUMBER or RK records.
class BiffWriter {
public:
    enum class TextKind { Shared, Label };
    enum class NumberKind { Double, Rk };

    // Starts a new worksheet; later cells go into it.
    void addSheet(const QString& name);
    void setText(int row, int column, const QString& text, TextKind kind = TextKind::Shared);
    void setNumber(int row, int column, double value, NumberKind kind = NumberKind::Double);
    // Adds a record of any type as it stands: to the globals before the sheet list, or to the current sheet after
    // its cells.
    void addGlobalRecord(quint16 type, const QByteArray& payload);
    void addSheetRecord(quint16 type, const QByteArray& payload);
    // Leaves the current sheet's DIMENSION record out (the reader must then find the extent from the cells).
    void omitDimension();

    // The workbook stream alone, and the whole file.
    QByteArray workbookStream() const;
    QByteArray build() const;

    // Wraps a stream into a compound file, as spreadsheet programs do: padded to 4096 bytes so that it lives in
    // ordinary sectors.
    static QByteArray compoundFile(const QByteArray& stream, const QString& name = QStringLiteral("Workbook"));
    // Wraps a stream of under 4096 bytes into the mini stream of a compound file, as some other writers do.
    static QByteArray compoundFileWithMiniStream(const QByteArray& stream);
    static QByteArray record(quint16 type, const QByteArray& payload);

private:
    struct Sheet {
        QString name;
        QByteArray cells;
        QByteArray extra;
        int rows = 0;
        int columns = 0;
        bool dimension = true;
    };
    Sheet& current();
    void grow(int row, int column);

    std::vector<Sheet> m_sheets;
    QStringList m_strings;
    int m_stringUses = 0;
    QByteArray m_globalExtra;
};

}  // namespace velloq::test
