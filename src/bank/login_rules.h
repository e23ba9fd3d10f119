#pragma once

#include <QString>
#include <QStringList>

namespace velloq {

class RecordSet;

// What a password typed at login does.
enum class LoginVerdict {
    Ignored,     // the examinee password while examinee access is closed: nothing happens
    Wrong,       // neither password
    Controller,
    Examinee,    // also when both passwords are the same
};

// Judges the typed password against the stored hashes of the controller and examinee passwords and the
// examinee access switch ("PASS" / "NOPASS").
LoginVerdict judgeLogin(const QString& typed, const QString& accessSwitch, const QString& controllerHash,
                        const QString& examineeHash);

// The level index of a class text: the position (0-based) of the last level name equal to it, or `current`
// when none is.
int levelIndexFor(const QString& studentClass, const QStringList& levelNames, int current);

// The stored exam of the DOMEN record: every non-Null item position, in order.
struct StoredExam {
    QStringList items;
    QString hours;
    QString minutes;
};
StoredExam readStoredExam(const RecordSet& domen);

}  // namespace velloq
