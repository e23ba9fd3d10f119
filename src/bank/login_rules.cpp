#include "bank/login_rules.h"

#include "platform/password_hash.h"
#include "store/record_set.h"
#include "store/schema.h"

namespace velloq {

LoginVerdict judgeLogin(const QString& typed, const QString& accessSwitch, const QString& controllerHash,
                        const QString& examineeHash) {
    const bool isExaminee = verifyPassword(typed, examineeHash);
    if (accessSwitch == QLatin1String("NOPASS") && isExaminee) return LoginVerdict::Ignored;
    if (isExaminee) return LoginVerdict::Examinee;
    if (verifyPassword(typed, controllerHash)) return LoginVerdict::Controller;
    return LoginVerdict::Wrong;
}

int levelIndexFor(const QString& studentClass, const QStringList& levelNames, int current) {
    int index = current;
    for (int k = 0; k < levelNames.size() && k < kLevelCount; ++k)
        if (levelNames[k] == studentClass) index = k;
    return index;
}

StoredExam readStoredExam(const RecordSet& domen) {
    StoredExam exam;
    if (domen.eof()) return exam;
    for (int i = 0; i < kExamPositions; ++i) {
        const QVariant v = domen.field(i);
        if (v.isValid()) exam.items << v.toString();
    }
    exam.hours = domen.text(QStringLiteral("TIMEH100"));
    exam.minutes = domen.text(QStringLiteral("TIMES100"));
    return exam;
}

}  // namespace velloq
