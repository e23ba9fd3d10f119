#pragma once

#include <QString>

namespace velloq {

// The passwords a new store is delivered with (stored only as hashes; the intro shows them while in force).
inline QString deliveredControllerPassword() { return QStringLiteral("teacher"); }
inline QString deliveredExamineePassword() { return QStringLiteral("student"); }

}  // namespace velloq
