#pragma once

#include <QString>

namespace velloq {

// The program's version (major.minor.patch) and the day it was built (YYYY-MM-DD), both set by the build.
QString programVersion();
QString buildDate();

}  // namespace velloq
