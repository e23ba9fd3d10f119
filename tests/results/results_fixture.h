#pragma once

// A bank with one subject and its items, and the shared state as the answer sheets leave it after scoring: what the
// result screens start from.
#include <QStringList>
#include <QVariant>
#include <QtTest>
#include <vector>

#include "app_fixture.h"
#include "store/database.h"
#include "ui/shared_state.h"

namespace velloq::test {

inline const QString kSubject = QStringLiteral("ค21101");
inline constexpr int kSubjectNo = 3;  // item table answer2

struct ExamItem {
    QString number;      // "001"
    QVariant objective;  // nonum; Null: none
    QString objectiveText;
    QStringList statistics;  // pbi1, p1, … pbi5, p5
};

inline QString itemNumber(int n) { return QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0')); }

// Levels ม.1 … ม.3 (ม.1 with rooms ม.1 and ม.1/1), the plain-text subject and its items.
inline void fillBank(AppFixture& app, const std::vector<ExamItem>& items) {
    app.store.addLevel(QStringLiteral("ม.1"), QStringLiteral("ม.1"));
    app.store.addLevel(QStringLiteral("ม.2"), QStringLiteral("ม.2"));
    app.store.addLevel(QStringLiteral("ม.3"), QStringLiteral("ม.3"));
    app.store.addSubject(kSubjectNo, kSubject, QStringLiteral("ม.1"), QStringLiteral("X"));
    for (const ExamItem& it : items) {
        QStringList fields{QStringLiteral("no1"), QStringLiteral("stem"), QStringLiteral("nonum"),
                           QStringLiteral("objtext")};
        QVariantList values{it.number, QStringLiteral("โจทย์ข้อ ") + it.number, it.objective, it.objectiveText};
        const char* stats[] = {"pbi1", "p1", "pbi2", "p2", "pbi3", "p3", "pbi4", "p4", "pbi5", "p5"};
        for (int k = 0; k < it.statistics.size() && k < 10; ++k) {
            fields << QLatin1String(stats[k]);
            values << it.statistics[k];
        }
        const Status s = app.db().insertRow(QStringLiteral("answer2"), fields, values);
        if (!s) qFatal("item %s: %s", qPrintable(it.number), qPrintable(s.message()));
    }
}

// The examinee of the login: code 10001, ด.ญ. สมศรี ใจดี, number 12, class ม.1 (level 1).
inline void logInExaminee(SharedState& st, const QString& klass = QStringLiteral("ม.1")) {
    st.user_role = false;
    st.student_code = QStringLiteral("10001");
    st.student_title = QStringLiteral("ด.ญ.");
    st.student_name = QStringLiteral("สมศรี ใจดี");
    st.student_number = QStringLiteral("12");
    st.student_class = klass;
    st.level_names = QStringList{
        QStringLiteral("ม.1"), QStringLiteral("ม.2"), QStringLiteral("ม.3"), QString(), QString(), QString()};
    st.level_index = 0;
    st.subject_no = kSubjectNo;
    st.subject_code = st.exam_subject_code = kSubject;
}

// The shared state after scoring: `keys` the correct box (0-based, -1 none) and `given` the box marked ("1" … "5",
// empty: none) per position; the verdicts and the count follow from them as the answer sheets score them.
inline void scoreExam(SharedState& st, const std::vector<ExamItem>& items, const std::vector<int>& keys,
                      const QStringList& given) {
    const int n = static_cast<int>(keys.size());
    st.exam_items.clear();
    st.answer_key.clear();
    st.choice_statistics.clear();
    st.given_answers = QStringList(n + 1);
    st.answered_item_numbers = QStringList(n + 1);
    st.item_verdicts = QStringList(n + 1);
    st.correct_count = 0;
    for (int p = 1; p <= n; ++p) {
        const ExamItem& item = items[static_cast<size_t>(p - 1) % items.size()];
        st.exam_items << item.number;
        const int key = keys[static_cast<size_t>(p - 1)];
        st.answer_key << (key >= 0 ? QString::number(key) : QString());
        QStringList stats = item.statistics;
        while (stats.size() < 10) stats << QString();
        st.choice_statistics << stats;
        const QString g = given.value(p - 1);
        st.given_answers[p] = g.isEmpty() ? QStringLiteral(" ") : g;
        st.answered_item_numbers[p] = QString::number(item.number.toInt());
        QString verdict;
        if (g.isEmpty())
            verdict = QStringLiteral("ไม่ได้ทำ");
        else if (g.toInt() - 1 == key)
            verdict = QStringLiteral("ถูกต้อง");
        else
            verdict = QStringLiteral("ไม่ถูกต้อง");
        st.item_verdicts[p] = QStringLiteral("ข้อ%1.").arg(p) + verdict;
        if (verdict == QStringLiteral("ถูกต้อง")) ++st.correct_count;
    }
    st.exam_item_count = n;
}

}  // namespace velloq::test
