/*
 * Moves values between Qt and the SQLite C interface: it quotes identifiers, binds QVariants to
 * statement parameters and reads result columns back as QVariants, using the field kinds from the
 * schema. Dates are written as ISO text and times as HH:mm:ss text, and column() parses these same
 * formats back when the kind asks for them. prepare() and errorText() are thin wrappers that keep
 * statement handles and messages in Qt terms.
 */
#include "store/sqlite_util.h"

#include <sqlite3.h>

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace velloq::sqlite {

// Doubles every double quote inside the name and wraps the whole name in quotes, so a"b becomes
// "a""b" and reads as one identifier.
QString quoted(const QString& identifier) {
    QString s = identifier;
    s.replace(u'"', QStringLiteral("\"\""));
    return u'"' + s + u'"';
}

// Chooses the SQLite storage class from the QVariant's type. Every text and blob is bound with
// SQLITE_TRANSIENT, so SQLite copies the bytes before the local QByteArray goes out of scope.
int bind(sqlite3_stmt* stmt, int index, const QVariant& value) {
    if (!value.isValid()) return sqlite3_bind_null(stmt, index);
    switch (value.typeId()) {
        // All these whole-number types, Bool included, go in as 64-bit integers, so true is stored
        // as 1.
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::Short:
        case QMetaType::Bool:
            return sqlite3_bind_int64(stmt, index, value.toLongLong());
        case QMetaType::Double:
        case QMetaType::Float:
            return sqlite3_bind_double(stmt, index, value.toDouble());
        // A date is bound as ISO text such as 2024-05-31, the form column() reads back for a Date
        // field.
        case QMetaType::QDate: {
            const QByteArray t = value.toDate().toString(Qt::ISODate).toUtf8();
            return sqlite3_bind_text(stmt, index, t.constData(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
        }
        case QMetaType::QTime: {
            const QByteArray t = value.toTime().toString(QStringLiteral("HH:mm:ss")).toUtf8();
            return sqlite3_bind_text(stmt, index, t.constData(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
        }
        case QMetaType::QDateTime: {
            const QByteArray t = value.toDateTime().toString(Qt::ISODate).toUtf8();
            return sqlite3_bind_text(stmt, index, t.constData(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
        }
        case QMetaType::QByteArray: {
            const QByteArray b = value.toByteArray();
            // An empty array passes "" rather than a null pointer, because SQLite binds NULL for a
            // null blob pointer. The value therefore stays a zero-length blob.
            return sqlite3_bind_blob64(stmt, index, b.isEmpty() ? "" : b.constData(),
                                       static_cast<sqlite3_uint64>(b.size()), SQLITE_TRANSIENT);
        }
        default: {
            const QByteArray t = value.toString().toUtf8();
            // An empty text is bound as text of length 0, never as NULL.
            return sqlite3_bind_text(stmt, index, t.isEmpty() ? "" : t.constData(), static_cast<int>(t.size()),
                                     SQLITE_TRANSIENT);
        }
    }
}

// Returns an invalid QVariant for SQL NULL. Otherwise the stored type, together with the expected
// kind, picks the result, so a Text field holding the integer 42 reads as "42".
QVariant column(sqlite3_stmt* stmt, int i, ColumnKind kind) {
    const int type = sqlite3_column_type(stmt, i);
    if (type == SQLITE_NULL) return QVariant();
    if (type == SQLITE_INTEGER) {
        const qlonglong v = sqlite3_column_int64(stmt, i);
        if (kind == ColumnKind::Text) return QString::number(v);
        // Values that fit in an int come back as int, and larger ones as qlonglong.
        if (v >= INT_MIN && v <= INT_MAX) return QVariant(static_cast<int>(v));
        return QVariant(v);
    }
    if (type == SQLITE_FLOAT) {
        const double v = sqlite3_column_double(stmt, i);
        if (kind == ColumnKind::Text) return QString::number(v);
        return QVariant(v);
    }
    // A blob is returned as bytes even when the field's kind is not Bytes, and a Bytes field
    // holding text is returned as that text's raw bytes.
    if (type == SQLITE_BLOB || kind == ColumnKind::Bytes) {
        const void* blob = sqlite3_column_blob(stmt, i);
        return QByteArray(static_cast<const char*>(blob), sqlite3_column_bytes(stmt, i));
    }
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
    const int n = sqlite3_column_bytes(stmt, i);
    QString text = QString::fromUtf8(bytes, n);
    if (kind == ColumnKind::Date) {
        // Only the first ten characters are parsed, so stored text such as 2024-05-31T10:00:00
        // still reads as the date. Text that does not parse falls through and is returned as plain
        // text.
        const QDate d = QDate::fromString(text.left(10), Qt::ISODate);
        if (d.isValid()) return d;
    } else if (kind == ColumnKind::Time) {
        const QTime t = QTime::fromString(text, QStringLiteral("HH:mm:ss"));
        if (t.isValid()) return t;
    }
    return text;
}

sqlite3_stmt* prepare(sqlite3* db, const QString& sql) {
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, utf8.constData(), static_cast<int>(utf8.size()), &stmt, nullptr) != SQLITE_OK) {
        // On failure the statement, if one was made, is finalized here, so the caller only has to
        // deal with nullptr.
        sqlite3_finalize(stmt);
        return nullptr;
    }
    return stmt;
}

QString errorText(sqlite3* db) { return QString::fromUtf8(sqlite3_errmsg(db)); }

}  // namespace velloq::sqlite
