/*
 * Compares a field's value with a criterion's value. compareValues puts nulls first, then orders
 * by number when either side is a numeric type and both texts parse, otherwise by case-insensitive
 * text. matches maps a Compare operator onto that order.
 */
#include "store/criteria.h"

#include <QDate>
#include <QTime>

namespace velloq {

namespace {
// Only the type is checked here; the value's text must still parse as a number in compareValues.
bool isNumber(const QVariant& v) {
    switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
        case QMetaType::Double:
        case QMetaType::Float:
        case QMetaType::Short:
        case QMetaType::Bool: return true;
        default: return false;
    }
}

QString asText(const QVariant& v) {
    // ISO dates and zero-padded times compare as text in the same order as in time.
    if (v.typeId() == QMetaType::QDate) return v.toDate().toString(Qt::ISODate);
    if (v.typeId() == QMetaType::QTime) return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    return v.toString();
}
}  // namespace

int compareValues(const QVariant& a, const QVariant& b) {
    const bool an = isNull(a), bn = isNull(b);
    if (an || bn) return an == bn ? 0 : (an ? -1 : 1);
    if (isNumber(a) || isNumber(b)) {
        bool okA = false, okB = false;
        const double x = a.toString().trimmed().toDouble(&okA);
        const double y = b.toString().trimmed().toDouble(&okB);
        // Int 10 against text "9" gives 1 here, where text order would put "10" first. Text that
        // does not parse, such as "abc", falls through to the text comparison.
        if (okA && okB) return x < y ? -1 : (x > y ? 1 : 0);
    }
    return asText(a).compare(asText(b), Qt::CaseInsensitive);
}

bool matches(const QVariant& fieldValue, Compare op, const QVariant& value) {
    switch (op) {
        case Compare::IsNull: return isNull(fieldValue);
        case Compare::NotNull: return !isNull(fieldValue);
        default: break;
    }
    // A comparison with Null is never true.
    if (isNull(fieldValue) || isNull(value)) return false;
    const int c = compareValues(fieldValue, value);
    switch (op) {
        case Compare::Equal: return c == 0;
        case Compare::NotEqual: return c != 0;
        case Compare::Less: return c < 0;
        case Compare::LessOrEqual: return c <= 0;
        case Compare::Greater: return c > 0;
        case Compare::GreaterOrEqual: return c >= 0;
        default: return false;
    }
}

}  // namespace velloq
