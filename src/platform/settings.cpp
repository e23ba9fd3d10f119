/*
 * Finds, reads and first writes the program's INI settings file. loadSettings picks the program
 * folder and the settings file from dataDir and fills a Settings with defaults. When the file is
 * missing it writes those defaults out; otherwise it checks the file's bytes with
 * looksLikeSettings and then reads each key under the velloq group on top of the defaults. Paths
 * go through resolveIn when read and keptIn when written, so places inside the program folder are
 * stored relative to it. Writing the defaults and a successful read both end by restricting the
 * file to its owner; ensureFolders is a separate call.
 */
#include "platform/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QStringDecoder>

namespace velloq {

namespace {

// QSettings stores a key "velloq/Name" as Name in the [velloq] section of the INI file.
const QString kGroup = QStringLiteral("velloq/");

QString defaultProgramFolder() {
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return QDir(base).filePath(QStringLiteral("velloq"));
}

QString defaultSettingsFile() {
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QDir(base).filePath(QStringLiteral("velloq/velloq.ini"));
}

// Places inside the program folder, as the settings file names them.
const QString kStoreName = QStringLiteral("book5.db");
const QString kContentName = QStringLiteral("emathpic");
const QString kAnalysisName = QStringLiteral("analysis/analysis1.mdb");

// A path of the settings file: relative ones lie in the program folder.
QString resolveIn(const QString& folder, const QString& value) {
    // A relative value is joined to the folder: "analysis/analysis1.mdb" in /d/v gives
    // /d/v/analysis/analysis1.mdb. cleanPath folds "." and ".." in both cases.
    return QDir::cleanPath(QDir::isAbsolutePath(value) ? value : QDir(folder).filePath(value));
}

// The path as the settings file keeps it: relative to the program folder when it lies inside it.
QString keptIn(const QString& folder, const QString& path) {
    // With folder /d/v, /d/v/book5.db gives "book5.db". /x/y gives "../../x/y", which is returned
    // unchanged as /x/y because it lies outside. A relative result that is still absolute, as for
    // another drive, is also kept in full.
    const QString relative = QDir(folder).relativeFilePath(path);
    if (relative.isEmpty() || relative == QLatin1String("..") || relative.startsWith(QLatin1String("../")) ||
        QDir::isAbsolutePath(relative))
        return path;
    return relative;
}

// contentPath stays empty here, so contentFolder() falls back to the emathpic folder inside
// programFolder.
Settings defaults(const QString& programFolder, const QString& settingsFile) {
    Settings s;
    s.programFolder = programFolder;
    s.storeBackend = QStringLiteral("sqlcipher");
    s.storeFile = resolveIn(programFolder, kStoreName);
    s.storePassword = Settings::defaultStorePassword();
    s.contentKey = Settings::defaultContentKey();
    s.analysisDatabase = resolveIn(programFolder, kAnalysisName);
    s.printFont = QStringLiteral("Laksaman");  // fonts-thai-tlwg; metric-compatible with the font Thai schools print in
    s.settingsFile = settingsFile;
    return s;
}

// Whether the bytes read as a settings file: UTF-8 text whose lines are comments, "[section]" headings or
// "key=value" pairs inside a section.
bool looksLikeSettings(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    // Bytes that are not valid UTF-8, or that contain a NUL, are not taken as a settings file, so
    // a binary file is refused here.
    if (utf8.hasError() || text.contains(QChar(u'\0'))) return false;
    bool inSection = false;
    for (const QString& raw : text.split(u'\n')) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#')) continue;
        if (line.startsWith(u'[')) {
            if (!line.endsWith(u']')) return false;
            inSection = true;
            continue;
        }
        // Any other line must be a key=value pair after a heading: "a=b" before the first
        // "[section]" fails, and so does a bare word inside a section.
        if (!inSection || !line.contains(u'=')) return false;
    }
    return true;
}

// The settings file holds the store password: a new file is readable only by its owner, and an existing one loses
// any reading or writing by others (its owner's own permissions are left as they are).
void restrictToOwner(const QString& path, bool created) {
    const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                        QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    // A file that was just created gets exactly owner read and write, whatever the umask gave it.
    if (created) {
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        return;
    }
    const QFileDevice::Permissions now = QFile::permissions(path);
    // Only the owner's bits are kept: the "user" flags say what the running user may do, not the file's mode.
    const auto owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    // The permissions are rewritten only when some group or other bit is set: rw-r--r-- becomes
    // rw-------, and a file already owner-only is not touched.
    if (now & others) QFile::setPermissions(path, now & owner);
}

void writeDefaults(const Settings& s, bool withProgramFolder) {
    // QSettings does not create missing folders, so the settings file's folder is made first.
    QDir().mkpath(QFileInfo(s.settingsFile).absolutePath());
    {
        QSettings ini(s.settingsFile, QSettings::IniFormat);
        // With a dataDir the program folder is that folder itself, so ProgramFolder is written
        // only for the user's own configuration file.
        if (withProgramFolder) ini.setValue(kGroup + QStringLiteral("ProgramFolder"), s.programFolder);
        ini.setValue(kGroup + QStringLiteral("StoreBackend"), s.storeBackend);
        ini.setValue(kGroup + QStringLiteral("StoreFile"), keptIn(s.programFolder, s.storeFile));
        // contentFolder() is written rather than contentPath, which is still empty in the
        // defaults, so the file names the folder explicitly.
        ini.setValue(kGroup + QStringLiteral("ContentFolder"), keptIn(s.programFolder, s.contentFolder()));
        ini.setValue(kGroup + QStringLiteral("StorePassword"), s.storePassword);
        ini.setValue(kGroup + QStringLiteral("ContentKey"), s.contentKey);
        ini.setValue(kGroup + QStringLiteral("AnalysisDatabase"), keptIn(s.programFolder, s.analysisDatabase));
        ini.setValue(kGroup + QStringLiteral("PrintFont"), s.printFont);
        ini.setValue(kGroup + QStringLiteral("PasswordHashOpsLimit"), QString::number(s.passwordHashCost.opsLimit));
        ini.setValue(kGroup + QStringLiteral("PasswordHashMemLimit"), QString::number(s.passwordHashCost.memLimit));
        // The QSettings is closed at the end of this block, so the file exists on disk before its
        // permissions are set below.
        ini.sync();
    }
    restrictToOwner(s.settingsFile, true);
}

// The [postgresql] group: host, port, database, user, sslmode and, when the owner keeps it here, password.
void readServer(QSettings& ini, ServerSettings* server) {
    const QString group = QStringLiteral("postgresql/");
    auto read = [&](const char* key, const QString& fallback) {
        const QString v = ini.value(group + QLatin1String(key)).toString().trimmed();
        return v.isEmpty() ? fallback : v;
    };
    // Each entry that is blank after trimming keeps the value already in server, which holds the
    // struct's defaults here.
    server->host = read("host", server->host);
    bool ok = false;
    const int port = read("port", QString()).toInt(&ok);
    // Only a whole number in 1 to 65535 replaces the port; "abc", "0" or "70000" keep the previous
    // port.
    if (ok && port > 0 && port < 65536) server->port = port;
    server->database = read("database", server->database);
    server->user = read("user", server->user);
    server->sslmode = read("sslmode", server->sslmode);
    // The password is read as it stands, without trimming and without a fallback, so a missing
    // entry leaves it empty.
    server->password = ini.value(group + QStringLiteral("password")).toString();
}

}  // namespace

QString ServerSettings::display() const {
    // With no user and no host, port 5432 and database velloq, this gives "localhost:5432/velloq".
    QString out = user.isEmpty() ? QString() : user + u'@';
    out += host.isEmpty() ? QStringLiteral("localhost") : host;
    return out + u':' + QString::number(port) + u'/' + database;
}

QString Settings::contentFolder() const {
    return contentPath.isEmpty() ? QDir(programFolder).filePath(kContentName) : contentPath;
}

QString Settings::backupFolder() const { return QDir(programFolder).filePath(QStringLiteral("backups")); }

QString Settings::defaultStorePassword() { return QStringLiteral("wexa738"); }
QString Settings::defaultContentKey() { return QStringLiteral("Lanterns"); }

LoadedSettings loadSettings(const QString& dataDir) {
    const bool fixedFolder = !dataDir.isEmpty();
    // The dataDir is made absolute, so the paths derived from it do not depend on the working
    // directory at a later time.
    const QString folder = fixedFolder ? QDir(dataDir).absolutePath() : defaultProgramFolder();
    const QString file = fixedFolder ? QDir(folder).filePath(QStringLiteral("velloq.ini")) : defaultSettingsFile();

    LoadedSettings out;
    out.settings = defaults(folder, file);
    if (!QFileInfo::exists(file)) {
        writeDefaults(out.settings, !fixedFolder);
        return out;
    }
    QFile raw(file);
    const bool readable = raw.open(QIODevice::ReadOnly);
    // Only the first MiB is read for the sniff in looksLikeSettings; QSettings still parses the
    // whole file below.
    const QByteArray bytes = readable ? raw.read(1 << 20) : QByteArray();
    QSettings ini(file, QSettings::IniFormat);
    // A broken file is neither rewritten nor restricted: the defaults are returned with a warning
    // that names the file.
    if (!readable || !looksLikeSettings(bytes) || ini.status() != QSettings::NoError) {
        out.warning = QStringLiteral("แฟ้มค่าตั้งของโปรแกรม %1 เสียหายหรืออ่านไม่ได้ โปรแกรมจะใช้ค่าเริ่มต้นแทน").arg(file);
        return out;
    }
    Settings& s = out.settings;
    auto read = [&ini](const char* key, const QString& fallback) {
        // An entry that is present but empty also falls back to the default, not only a missing
        // one.
        QString v = ini.value(kGroup + QLatin1String(key), fallback).toString();
        return v.isEmpty() ? fallback : v;
    };
    // The program folder is read before the places below, because they are resolved against it.
    if (!fixedFolder) s.programFolder = QDir::cleanPath(read("ProgramFolder", s.programFolder));
    // A place in the program folder: read relative to it; one named in full inside it is kept relative from now on.
    bool rewrite = false;
    auto place = [&](const char* key, const QString& fallback) {
        const QString value = read(key, fallback);
        const QString path = resolveIn(s.programFolder, value);
        // Only an absolute value that lies inside the program folder is rewritten. With folder
        // /d/v, StoreFile=/d/v/book5.db is stored back as "book5.db"; a relative value or one
        // outside the folder is left alone.
        if (QDir::isAbsolutePath(value) && keptIn(s.programFolder, path) != path) {
            ini.setValue(kGroup + QLatin1String(key), keptIn(s.programFolder, path));
            rewrite = true;
        }
        return path;
    };
    s.storeFile = place("StoreFile", kStoreName);
    s.contentPath = place("ContentFolder", kContentName);
    s.analysisDatabase = place("AnalysisDatabase", kAnalysisName);
    // The value is compared trimmed and in lower case, so " PostgreSQL " is accepted as
    // postgresql.
    s.storeBackend = read("StoreBackend", s.storeBackend).trimmed().toLower();
    if (s.storeBackend != QLatin1String("sqlcipher") && s.storeBackend != QLatin1String("postgresql")) {
        out.warning = QStringLiteral(
                          "ค่า StoreBackend=%1 ในแฟ้มค่าตั้งของโปรแกรม %2 ไม่ถูกต้อง (ใช้ได้เฉพาะ sqlcipher หรือ "
                          "postgresql) โปรแกรมจะใช้แฟ้มฐานข้อมูลในเครื่อง (sqlcipher) แทน")
                          .arg(s.storeBackend, file);
        // An unknown backend falls back to sqlcipher, with a warning that quotes the value as it
        // was read.
        s.storeBackend = QStringLiteral("sqlcipher");
    }
    readServer(ini, &s.server);
    s.storePassword = read("StorePassword", s.storePassword);
    s.contentKey = read("ContentKey", s.contentKey);
    s.printFont = read("PrintFont", s.printFont);
    PasswordHashCost cost;
    // A missing or non-numeric entry parses as 0; bounded() is given the parsed numbers as they
    // are.
    cost.opsLimit = read("PasswordHashOpsLimit", QString()).toULongLong();
    cost.memLimit = static_cast<std::size_t>(read("PasswordHashMemLimit", QString()).toULongLong());
    s.passwordHashCost = cost.bounded();
    // The file is written back only when a path was made relative, so an ordinary load leaves its
    // contents as they were.
    if (rewrite) ini.sync();
    restrictToOwner(file, false);
    return out;
}

bool ensureFolders(const Settings& settings, QString* error) {
    const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    for (const QString& path : {settings.programFolder, settings.contentFolder()}) {
        // A folder that already exists is skipped and keeps its permissions. A plain file at that
        // path makes mkpath fail and gives the error.
        if (QFileInfo(path).isDir()) continue;
        if (!QDir().mkpath(path)) {
            if (error) *error = QStringLiteral("สร้างโฟลเดอร์ %1 ไม่ได้").arg(path);
            return false;
        }
        QFile::setPermissions(path, ownerOnly);
    }
    return true;
}

}  // namespace velloq
