/*
 * Gives the Beeper interface the system beep through QApplication.
 */
#include <QApplication>

#include "platform/services.h"

namespace velloq {

void SystemBeeper::beep() { QApplication::beep(); }

}  // namespace velloq
