#include "platform/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QStringDecoder>

namespace velloq {

namespace {

const QString kGroup = QStringLiteral("velloq/");

QString defaultProgramFolder() {
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return QDir(base).filePath(QStringLiteral("velloq"));
}

QString defaultSettingsFile() {
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QDir(base).filePath(QStringLiteral("velloq/velloq.ini"));
}

Settings defaults(const QString& programFolder, const QString& settingsFile) {
    Settings s;
    s.programFolder = programFolder;
    s.storeBackend = QStringLiteral("sqlcipher");
    s.storeFile = QDir(programFolder).filePath(QStringLiteral("book5.db"));
    s.storePassword = Settings::defaultStorePassword();
    s.contentKey = Settings::defaultContentKey();
    s.analysisDatabase = QDir(programFolder).filePath(QStringLiteral("analysis/analysis1.mdb"));
    s.printFont = QStringLiteral("TlwgTypo");
    s.settingsFile = settingsFile;
    return s;
}

// Whether the bytes read as a settings file: UTF-8 text whose lines are comments, "[section]" headings or
// "key=value" pairs inside a section.
bool looksLikeSettings(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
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
        if (!inSection || !line.contains(u'=')) return false;
    }
    return true;
}

void restrictToOwner(const QString& path) {
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

void writeDefaults(const Settings& s, bool withProgramFolder) {
    QDir().mkpath(QFileInfo(s.settingsFile).absolutePath());
    {
        QSettings ini(s.settingsFile, QSettings::IniFormat);
        if (withProgramFolder) ini.setValue(kGroup + QStringLiteral("ProgramFolder"), s.programFolder);
        ini.setValue(kGroup + QStringLiteral("StoreBackend"), s.storeBackend);
        ini.setValue(kGroup + QStringLiteral("StoreFile"), s.storeFile);
        ini.setValue(kGroup + QStringLiteral("StorePassword"), s.storePassword);
        ini.setValue(kGroup + QStringLiteral("ContentKey"), s.contentKey);
        ini.setValue(kGroup + QStringLiteral("AnalysisDatabase"), s.analysisDatabase);
        ini.setValue(kGroup + QStringLiteral("PrintFont"), s.printFont);
        ini.sync();
    }
    restrictToOwner(s.settingsFile);
}

}  // namespace

QString Settings::contentFolder() const { return QDir(programFolder).filePath(QStringLiteral("emathpic")); }

QString Settings::defaultStorePassword() { return QStringLiteral("wexa738"); }
QString Settings::defaultContentKey() { return QStringLiteral("Lanterns"); }

LoadedSettings loadSettings(const QString& dataDir) {
    const bool fixedFolder = !dataDir.isEmpty();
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
    const QByteArray bytes = readable ? raw.read(1 << 20) : QByteArray();
    QSettings ini(file, QSettings::IniFormat);
    if (!readable || !looksLikeSettings(bytes) || ini.status() != QSettings::NoError) {
        out.warning = QStringLiteral("แฟ้มค่าตั้งของโปรแกรม %1 เสียหายหรืออ่านไม่ได้ โปรแกรมจะใช้ค่าเริ่มต้นแทน").arg(file);
        return out;
    }
    Settings& s = out.settings;
    auto read = [&ini](const char* key, const QString& fallback) {
        QString v = ini.value(kGroup + QLatin1String(key), fallback).toString();
        return v.isEmpty() ? fallback : v;
    };
    if (!fixedFolder) {
        s.programFolder = read("ProgramFolder", s.programFolder);
        Settings d = defaults(s.programFolder, file);
        s.storeFile = d.storeFile;
        s.analysisDatabase = d.analysisDatabase;
    }
    s.storeBackend = read("StoreBackend", s.storeBackend);
    s.storeFile = read("StoreFile", s.storeFile);
    s.storePassword = read("StorePassword", s.storePassword);
    s.contentKey = read("ContentKey", s.contentKey);
    s.analysisDatabase = read("AnalysisDatabase", s.analysisDatabase);
    s.printFont = read("PrintFont", s.printFont);
    restrictToOwner(file);
    return out;
}

bool ensureFolders(const Settings& settings, QString* error) {
    const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    for (const QString& path : {settings.programFolder, settings.contentFolder()}) {
        if (!QDir().mkpath(path)) {
            if (error) *error = QStringLiteral("สร้างโฟลเดอร์ %1 ไม่ได้").arg(path);
            return false;
        }
        QFile::setPermissions(path, ownerOnly);
    }
    return true;
}

}  // namespace velloq
