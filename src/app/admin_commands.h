#pragma once

#include <QHash>
#include <QIODevice>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "platform/result.h"
#include "platform/settings.h"
#include "store/database.h"

namespace velloq {

// Exit codes of velloq-admin.
enum AdminExit : int {
    kAdminOk = 0,
    kAdminFailed = 1,  // the work could not be done; the reason is on standard error
    kAdminUsage = 2,   // the command line is wrong
};

// What a subcommand is given: its own arguments (after the subcommand's name), where to write, and the common
// options already taken out (--data-dir).
class AdminRun {
  public:
    AdminRun(QStringList arguments, QString dataDir, QIODevice& out, QIODevice& err)
        : m_arguments(std::move(arguments)), m_dataDir(std::move(dataDir)), m_out(out), m_err(err) {}

    const QStringList& arguments() const { return m_arguments; }
    const QString& dataDir() const { return m_dataDir; }

    void print(const QString& text) { m_out.write(text.toUtf8()); }
    void say(const QString& message) { m_err.write((message + u'\n').toUtf8()); }
    int fail(const QString& message) {
        say(message);
        return kAdminFailed;
    }
    int usage(const QString& problem);  // the problem, then the program's usage, on standard error

    // The options of a subcommand: "--name value" pairs and "--flag" switches. Unknown options and missing values
    // are usage errors (the message is set and false returned).
    struct Options {
        QHash<QString, QString> values;
        QSet<QString> flags;
    };
    bool parse(const QStringList& valueOptions, const QStringList& flagOptions, Options* options,
               QString* problem) const;

    // The settings of the program folder (--data-dir, or the user's) and its store, opened as the program opens
    // it: the folders and a new store are made on first use, and an interrupted bank change is completed.
    struct Store {
        Settings settings;
        std::unique_ptr<Database> db;
    };
    Result<Store> openStore();

  private:
    QStringList m_arguments;
    QString m_dataDir;
    QIODevice& m_out;
    QIODevice& m_err;
};

// One subcommand: its name, its synopsis and one line of what it does (Thai), and the function that runs it.
struct AdminCommand {
    QString name;
    QString synopsis;
    QString summary;
    std::function<int(AdminRun&)> run;
};

// The subcommands, in the order --help lists them. A new subcommand is one entry here.
const std::vector<AdminCommand>& adminCommands();

// The usage text --help prints.
QString adminUsage();

// Runs velloq-admin on its arguments (without the program name).
int runAdmin(const QStringList& arguments, QIODevice& out, QIODevice& err);

// The subcommands.
int runImportLegacy(AdminRun& run);
int runCopyBank(AdminRun& run);
int runCheckBank(AdminRun& run);
int runCreateDatabase(AdminRun& run);

}  // namespace velloq
