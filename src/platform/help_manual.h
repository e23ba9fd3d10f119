#pragma once

#include <QString>
#include <QUrl>

#include "platform/result.h"

namespace velloq {

// The Thai user manual: HTML pages installed with the program (share/velloq/manual beside the program's bin
// folder) or, when the program runs from a build, the copy the build keeps. Empty when neither is there.
QString manualFolder();

// The address of one page of the manual, such as "bank.html#items". An error names the page or folder missing.
Result<QUrl> manualPage(const QString& page);

// Opens a page of the manual in the system's web browser.
Status openManual(const QString& page);

}  // namespace velloq
