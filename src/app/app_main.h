#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

#include "platform/settings.h"
#include "store/database.h"

namespace velloq {

class Clock;
class Dialogs;

struct CommandLine {
    QString dataDir;  // --data-dir DIR
    bool demo = false;  // --demo
    bool version = false;  // --version: print the version and the build date, then end
    bool help = false;     // --help, -h: print the options, then end
    QString error;
};

CommandLine parseCommandLine(const QStringList& arguments);

// What --version prints: the program's name, version and build date.
QString versionText();
// What --help prints: how the program is started and its options, in Thai and in English.
QString helpText();

// The store the program works on, with the settings it was opened by.
struct ProgramStore {
    Settings settings;
    std::unique_ptr<Database> db;
};

// Everything before the first screen: the settings (a broken file is reported), the cost of new password hashes,
// the folders, the store (created on the first start; a damaged one is replaced by its latest backup when the user
// agrees; one that cannot be written opens for reading only, with a notice), the completion of an interrupted bank
// change, and the day's backup. Nothing when the program cannot go on; the user has been told why.
std::optional<ProgramStore> openProgramStore(const CommandLine& options, Dialogs& dialogs, const Clock& clock);

// Runs the program: the store, then the intro screen. Returns the exit code.
int runProgram(const CommandLine& options);

}  // namespace velloq
