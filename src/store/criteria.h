#pragma once

#include <QString>
#include <QVariant>

#include <vector>

namespace velloq {

enum class Compare { Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual, IsNull, NotNull };

// One condition on a field. The value is always a bound parameter or compared in memory, never SQL text.
struct Criterion {
    QString field;
    Compare op = Compare::Equal;
    QVariant value;
};

// Conditions that must all hold.
using Criteria = std::vector<Criterion>;

inline Criterion equals(const QString& field, const QVariant& value) { return {field, Compare::Equal, value}; }
inline Criterion notNull(const QString& field) { return {field, Compare::NotNull, QVariant()}; }

// Null is a value of its own: an invalid QVariant. An empty text is a QString of length 0.
inline bool isNull(const QVariant& v) { return !v.isValid(); }

// Compares two field values the way the store's criteria do: numbers as numbers, texts case-insensitively.
// Returns <0, 0, >0; Null sorts before everything.
int compareValues(const QVariant& a, const QVariant& b);
// True when the value satisfies the condition.
bool matches(const QVariant& fieldValue, Compare op, const QVariant& value);

}  // namespace velloq
