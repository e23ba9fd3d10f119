#pragma once

class QCoreApplication;

namespace velloq {

// Installs Thai for the texts of Qt's own dialogs and menus that the program shows: the buttons of message boxes
// and dialogs, the file, colour, font and print dialogs, the edit menus of text boxes. Qt ships no Thai, so the
// program carries its own translation (translations/velloq_th.ts, embedded at build time). Call it once, after the
// application object exists and before any dialog is made; false when the translation could not be installed.
bool installThaiTranslation(QCoreApplication& app);

}  // namespace velloq
