#pragma once

#include <QString>

#include "platform/password_hash.h"

namespace velloq {

// Where a bank kept on a PostgreSQL server is found. The password, when the settings file does not hold it, comes
// from the user's ~/.pgpass; it is never passed on a command line nor written to a log.
struct ServerSettings {
    QString host;  // server name or address, or the folder of its socket; empty: local
    int port = 5432;
    QString database = QStringLiteral("velloq");
    QString user;  // empty: the user's login name
    QString sslmode = QStringLiteral("prefer");
    QString password;  // empty: from ~/.pgpass (or the server asks for none)

    // "user@host:port/database" for messages; never the password.
    QString display() const;
};

// Program-wide settings, read from an INI file that only its owner can read. The store file, the content folder
// and the analysis database are kept in the file relative to the program folder when they lie inside it, so a
// copied program folder uses its own files; here they are absolute paths.
struct Settings {
    QString programFolder;     // holds the store, the content folder and the backups
    QString storeBackend;      // "sqlcipher" (embedded store file, the default) or "postgresql" (a server)
    ServerSettings server;     // the server, for "postgresql"
    QString storeFile;         // the encrypted store
    QString storePassword;     // key of the store file
    QString contentKey;        // key of the enciphered item content files
    QString analysisDatabase;  // item-analysis database read by the statistics import
    QString printFont;         // Thai font used for printed output
    QString contentPath;       // the content folder; empty: "emathpic" in the program folder
    PasswordHashCost passwordHashCost = PasswordHashCost::interactive();  // cost of new password hashes
    QString settingsFile;      // where these settings were read from

    QString contentFolder() const;  // contentPath, or programFolder/emathpic
    QString backupFolder() const;   // programFolder/backups

    bool usesServer() const { return storeBackend == QLatin1String("postgresql"); }

    static QString defaultStorePassword();
    static QString defaultContentKey();
};

struct LoadedSettings {
    Settings settings;
    QString warning;  // non-empty when the file was unreadable and the defaults are used
};

// Reads the settings. With an empty dataDir the settings file is the user's configuration file and the program
// folder defaults to the user's data location; with a dataDir both the settings file and the program folder lie
// in that folder. A missing file gives the defaults (and is written with them, readable only by its owner); a
// broken one gives the defaults and a warning, and is left untouched. A path of an older file that names a place
// inside the program folder in full is written back relative to it.
LoadedSettings loadSettings(const QString& dataDir);

// Creates the program folder and the content folder when they are missing, readable only by their owner.
// Folders that exist keep their permissions.
bool ensureFolders(const Settings& settings, QString* error);

}  // namespace velloq
