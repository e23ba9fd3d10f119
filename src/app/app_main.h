#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace velloq {

struct CommandLine {
    QString dataDir;  // --data-dir DIR
    bool demo = false;  // --demo
    QString error;
};

CommandLine parseCommandLine(const QStringList& arguments);

// Runs the program: settings, folders, store, then the intro screen. Returns the exit code.
int runProgram(const CommandLine& options);

}  // namespace velloq
