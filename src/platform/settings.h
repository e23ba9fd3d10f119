#pragma once

#include <QString>

namespace velloq {

// Program-wide settings, read from an INI file that only its owner can read.
struct Settings {
    QString programFolder;     // holds the store and the content folder
    QString storeBackend;      // "sqlcipher" (embedded store file)
    QString storeFile;         // the encrypted store
    QString storePassword;     // key of the store file
    QString contentKey;        // key of the enciphered item content files
    QString analysisDatabase;  // item-analysis database read by the statistics import
    QString printFont;         // Thai font used for printed output
    QString settingsFile;      // where these settings were read from

    QString contentFolder() const;  // programFolder/emathpic

    static QString defaultStorePassword();
    static QString defaultContentKey();
};

struct LoadedSettings {
    Settings settings;
    QString warning;  // non-empty when the file was unreadable and the defaults are used
};

// Reads the settings. With an empty dataDir the settings file is the user's configuration file and the program
// folder defaults to the user's data location; with a dataDir both the settings file and the program folder lie
// in that folder. A missing file gives the defaults (and is written with them); a broken one gives the defaults
// and a warning, and is left untouched.
LoadedSettings loadSettings(const QString& dataDir);

// Creates the program folder and the content folder (readable only by their owner) when they are missing.
bool ensureFolders(const Settings& settings, QString* error);

}  // namespace velloq
