#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace velloq::test {

// What a run of the built velloq-admin program gave.
struct AdminProcess {
    int exitCode = -1;  // -1 when it crashed or did not end in time
    QString out;
    QString err;
};

// Runs the built velloq-admin with the arguments and waits for it to end.
inline AdminProcess runAdmin(const QStringList& arguments, int timeoutMs = 300000) {
    QProcess p;
    p.start(QStringLiteral(VELLOQ_ADMIN), arguments);
    if (!p.waitForFinished(timeoutMs)) return {};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

}  // namespace velloq::test
