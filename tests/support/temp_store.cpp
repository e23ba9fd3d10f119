#include "temp_store.h"

#include <QSettings>
#include <QtTest>

#include "platform/password_hash.h"

namespace velloq::test {

void useCheapPasswordHashes(const QString& settingsFile) {
    const PasswordHashCost cost = PasswordHashCost::minimum();
    QSettings ini(settingsFile, QSettings::IniFormat);
    ini.setValue(QStringLiteral("velloq/PasswordHashOpsLimit"), QString::number(cost.opsLimit));
    ini.setValue(QStringLiteral("velloq/PasswordHashMemLimit"), QString::number(cost.memLimit));
}

TempStore::TempStore() {
    // Tests hash many passwords: the settings ask for the cheapest hashes, as a slow machine's settings could.
    useCheapPasswordHashes(m_dir.filePath(QStringLiteral("velloq.ini")));
    m_settings = loadSettings(m_dir.path()).settings;
    setPasswordHashCost(m_settings.passwordHashCost);
    QString err;
    if (!ensureFolders(m_settings, &err)) {
        m_error = err;
        return;
    }
    auto db = Database::open(m_settings.storeFile, m_settings.storePassword, Database::OpenMode::CreateIfMissing);
    if (!db) {
        m_error = db.message();
        return;
    }
    m_db = std::move(db.value());
}

void TempStore::addSubject(int code, const QString& nameCode, const QString& level, const QString& tag1,
                           const QVariant& tag2, const QString& tag3) {
    Status s = m_db->insertRow(QStringLiteral("book"),
                               {QStringLiteral("code"), QStringLiteral("name_code"), QStringLiteral("class"),
                                QStringLiteral("tag1"), QStringLiteral("tag2"), QStringLiteral("tag3")},
                               {code, nameCode, level, tag1, tag2, tag3});
    QVERIFY2(s.isOk(), qPrintable(s.message()));
}

void TempStore::addLevel(const QString& subclass, const QString& level) {
    const int id = m_db->countRows(QStringLiteral("level1")) + 1;
    Status s = m_db->insertRow(QStringLiteral("level1"),
                               {QStringLiteral("id_no"), QStringLiteral("subclass"), QStringLiteral("class")},
                               {id, subclass, level});
    QVERIFY2(s.isOk(), qPrintable(s.message()));
}

void TempStore::addStudent(const QString& code, const QString& title, const QString& name, const QString& number,
                           const QString& room) {
    Status s = m_db->insertRow(QStringLiteral("allstu1"),
                               {QStringLiteral("stud_code"), QStringLiteral("stud_prename"),
                                QStringLiteral("stud_name"), QStringLiteral("stud_no1"), QStringLiteral("stud_room")},
                               {code, title, name, number, room});
    QVERIFY2(s.isOk(), qPrintable(s.message()));
}

}  // namespace velloq::test
