#pragma once

// The exam of the kill test, the same in the child that is killed and in the test that resumes it.
#include <QDateTime>
#include <QList>
#include <QStringList>

#include "bank/subject.h"
#include "exam_setup.h"

namespace velloq::test::kill {

inline constexpr int kItems = 30;
inline constexpr int kUsedSeconds = 437;  // what the child has used when it is killed

inline Subject subject() {
    Subject s;
    s.no = 4;
    s.nameCode = QStringLiteral("ค21102");
    s.kind = QStringLiteral("O");
    s.choices = QStringLiteral("5");
    return s;
}

// 25 positions drawn out of the table's order.
inline QStringList examNumbers() {
    QStringList out;
    for (int i = 0; i < 25; ++i) out << itemNumber(((i * 7) % kItems) + 1);
    return out;
}

// The 17 positions the child answers, and the box it marks at each.
inline QList<int> answeredPositions() {
    QList<int> out;
    for (int p = 1; p <= 25; ++p)
        if (p % 3 != 0) out << p;
    return out.mid(0, 17);
}
inline QString answerAt(int position) { return QString::number((position % 5) + 1); }

inline QDateTime start() { return QDateTime(QDate(2026, 12, 14), QTime(13, 0, 0)); }

}  // namespace velloq::test::kill
