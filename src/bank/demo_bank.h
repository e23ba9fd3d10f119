#pragma once

#include <QString>

#include "platform/result.h"

namespace velloq {

class Database;
struct Settings;

// A small sample bank for newcomers, run with `velloq --demo` in a folder of its own: two subjects (multiple
// choice with Thai text, mathematical symbols, a picture and a passage; true/false), class levels, categories and a
// few examinees. Items are written the way the add screen writes them (enciphered content files and their record,
// all or nothing), reference data through the store's statements.

// The folder of the demo: DIR/demo when the program runs with --data-dir DIR, otherwise "velloq-demo" in the
// user's data location (beside the program's own folder).
QString demoFolder(const QString& dataDir);

// Fills the demo bank on its first use and does nothing afterwards. A fill that was interrupted is done again.
Status prepareDemoBank(Database& db, const Settings& settings);

// Fills the demo bank now: its reference data and the items of its two subjects replace what the store held.
Status fillDemoBank(Database& db, const Settings& settings);

// Subject numbers and codes of the demo.
inline constexpr int kDemoChoiceSubject = 1;
inline constexpr int kDemoTrueFalseSubject = 2;

}  // namespace velloq
