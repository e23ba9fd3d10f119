#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

#include "platform/result.h"

namespace velloq {

// Access files (.mdb, .accdb) read through mdbtools, always from a copy in memory: the file itself is opened for
// reading only, whole, and never written. Everything mdbtools relies on and cannot check for itself (the header,
// the page size, the length) is checked before it sees the bytes, and every count it reports is bounded before it
// is used.

// The largest Access file read.
inline constexpr qint64 kMaxAccessFileBytes = 256LL * 1024 * 1024;
// The most records read from one table.
inline constexpr int kMaxAccessRecords = 200000;

// The Access type of a column, as mdbtools names the kinds.
enum class AccessType {
    Boolean,
    Byte,
    Integer,
    LongInteger,
    Currency,
    Single,
    Double,
    DateTime,
    Binary,
    Text,
    Ole,
    Memo,
    ReplicationId,
    Numeric,
    Other
};

struct AccessColumn {
    QString name;
    AccessType type = AccessType::Other;
    int size = 0;  // bytes the column holds (characters × 2 for text in Jet 4)
};

// One table with typed values: text and memo as QString, Byte/Integer/Long Integer as int, Boolean as bool,
// Single/Double/Currency/Numeric as double, Date/Time as QDateTime (a time-only value has the date 1899-12-30),
// binary and OLE as QByteArray. A Null field, and a text of no characters (mdbtools does not tell them apart), is an
// invalid QVariant.
struct AccessTable {
    QString name;
    std::vector<AccessColumn> columns;
    std::vector<QVariantList> rows;  // every row with one value per column

    // The position of the column of that name (case-insensitive), or -1.
    int columnIndex(const QString& column) const;
    QStringList columnNames() const;
};

// The Access type's name as the engine's own tools print it ("Long Integer", "Text").
QString accessTypeName(AccessType type);

// Messages name the file by what it is for the user ("แฟ้มฐานข้อมูลวิเคราะห์ข้อสอบ"), then its name.
class AccessFile {
  public:
    ~AccessFile();
    AccessFile(AccessFile&&) noexcept;
    AccessFile& operator=(AccessFile&&) noexcept;

    // Opens the bytes of an Access file. Fails with a Thai message ("อ่าน<what> <fileName> ไม่ได้: …") when the bytes
    // are not a whole, readable Access file.
    static Result<AccessFile> open(QByteArray bytes, const QString& fileName, const QString& what);
    // Reads the whole file at `path` (missing, unreadable, empty or oversized files give a Thai message) and opens it.
    static Result<AccessFile> openPath(const QString& path, const QString& what);

    // The user tables in the order the file lists them; the engine's own ("MSys…") are left out.
    QStringList tableNames() const;
    // One user table with its columns and all its rows. A table that is not there gives
    // "ไม่พบตาราง "<name>" ในแฟ้ม <fileName>".
    Result<AccessTable> readTable(const QString& tableName) const;

    // The message for damaged content: "อ่าน<what> <fileName> ไม่ได้: <detail>".
    QString damagedMessage(const QString& detail) const;

  private:
    struct Open;
    explicit AccessFile(std::unique_ptr<Open> open);
    std::unique_ptr<Open> m_open;
};

}  // namespace velloq
