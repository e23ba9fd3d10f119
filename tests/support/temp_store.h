#pragma once

#include <QString>
#include <QTemporaryDir>

#include <memory>

#include "platform/settings.h"
#include "store/database.h"

namespace velloq::test {

// A fresh program folder in a temporary directory, with its settings and a new encrypted store. Its settings ask
// for the cheapest password hashes, and the process makes its new hashes with them from then on.
class TempStore {
public:
    TempStore();
    bool isValid() const { return m_db != nullptr; }
    QString error() const { return m_error; }
    Database& db() { return *m_db; }
    Settings& settings() { return m_settings; }
    QString folder() const { return m_dir.path(); }
    QString path(const QString& name) const { return m_dir.filePath(name); }

    // Convenience fills.
    void addSubject(int code, const QString& nameCode, const QString& level, const QString& tag1 = QStringLiteral("O"),
                    const QVariant& tag2 = QStringLiteral("T"), const QString& tag3 = QStringLiteral("4"));
    void addLevel(const QString& subclass, const QString& level);
    void addStudent(const QString& code, const QString& title, const QString& name, const QString& number,
                    const QString& room);

private:
    QTemporaryDir m_dir;
    Settings m_settings;
    std::unique_ptr<Database> m_db;
    QString m_error;
};

// Writes into a settings file (new or not) that new password hashes take the smallest cost libsodium allows.
void useCheapPasswordHashes(const QString& settingsFile);

}  // namespace velloq::test
