#pragma once

#include <QString>
#include <QTemporaryDir>
#include <memory>

#include "lab_load.h"
#include "platform/result.h"
#include "platform/settings.h"
#include "store/database.h"

namespace velloq::lab {

// The bank the stations work on, in a temporary program folder: one store file shared by every station, or a new
// database on a PostgreSQL server (a throwaway server of its own unless one is named), removed at the end unless
// kept.
class LabBank {
  public:
    LabBank() = default;
    ~LabBank();
    LabBank(const LabBank&) = delete;
    LabBank& operator=(const LabBank&) = delete;

    // Prepares the program folder and the store with a subject of `items` items, the stored exam of them all, the
    // examinee password (the cheapest hash) and one examinee per station. `skip` is set, with the reason in the
    // message, when the server was asked for and cannot be had.
    Status create(const Options& options, bool* skip);

    const QString& folder() const { return m_folder; }
    Database& db() { return *m_db; }
    QString describe() const;

  private:
    Status startServer(const Options& options, bool* skip);
    Status readServer(const QString& state, ServerSettings* server);
    Status fill(const Options& options);

    QTemporaryDir m_dir;
    QString m_folder;
    Settings m_settings;
    std::unique_ptr<Database> m_db;
    QString m_ownServerState;  // the server this run started, to be stopped
    bool m_dropDatabase = false;
    bool m_keep = false;
};

}  // namespace velloq::lab
