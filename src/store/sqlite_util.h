#pragma once

#include <QString>
#include <QVariant>

#include "store/schema.h"

struct sqlite3;
struct sqlite3_stmt;

namespace velloq::sqlite {

// Quotes a schema-checked identifier for SQL text.
QString quoted(const QString& identifier);
// Binds a value to parameter index (1-based). Null (invalid QVariant) binds NULL.
int bind(sqlite3_stmt* stmt, int index, const QVariant& value);
// Reads column i of the current result row as the value of a field of that kind.
QVariant column(sqlite3_stmt* stmt, int i, ColumnKind kind);
// Prepares SQL text; nullptr on error.
sqlite3_stmt* prepare(sqlite3* db, const QString& sql);
// The engine's message for the connection.
QString errorText(sqlite3* db);

}  // namespace velloq::sqlite
