/*
 * Builds the bank a load-test run works on, inside a temporary folder: it writes an INI file with
 * the cheapest password-hash cost and, for PostgreSQL, the server settings, then opens the store
 * and fills it. `create` must run first. It calls `startServer` and `readServer` to fill
 * `m_settings.server` before the INI is written. It then reads the settings back from the file,
 * opens the database and hands it to `fill`, which adds the book, a class level, the passwords, a
 * subject of items, the stored exam and one roster row per station. The destructor works
 * backwards: it closes the database, drops the server database, stops a server this run started,
 * and keeps the folder only on request.
 */
#include "lab_bank.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <cstdio>

#include "bank/bank.h"
#include "bank/item_writer.h"
#include "bank/passwords.h"
#include "bank/stored_exam.h"
#include "bank/subject.h"
#include "content/content_paths.h"
#include "platform/password_hash.h"

namespace velloq::lab {

namespace {

// The path is built at compile time from VELLOQ_SOURCE_DIR, so the script is taken from the source
// tree, not from beside the binary.
QString serverScript() { return QStringLiteral(VELLOQ_SOURCE_DIR "/scripts/pg-test-server.sh"); }

// Gives the trimmed UTF-8 text, or an empty string when the file cannot be opened; callers treat
// an empty result as "not there".
QString readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QString();
}

// Item `number` of a multiple-choice subject: a stem and four choices in enciphered content files; choice 1 is
// the correct one.
ItemWrite labItem(const Subject& subject, const ContentPaths& paths, const QString& number) {
    // The fields hold content paths taken from `paths`, not text; the text goes into `files`, one
    // entry per path, so the stem and the four choices are written as content files. For number
    // "007" the stem text reads "item 007".
    ItemWrite w;
    w.number = number;
    w.fields[item::no1] = number;
    w.fields[item::stem] = paths.stem(subject.no, number);
    w.files.push_back(
        {paths.stem(subject.no, number), QStringLiteral("{\\rtf1\\ansi item %1\\par}").arg(number).toUtf8(), true});
    // Maps choice k (1…4) to field ans0…ans3, so choice k lands in `choiceFields[k - 1]`.
    const int choiceFields[] = {item::ans0, item::ans1, item::ans2, item::ans3};
    for (int k = 1; k <= 4; ++k) {
        w.fields[choiceFields[k - 1]] = paths.choice(subject.no, number, k);
        w.files.push_back({paths.choice(subject.no, number, k),
                           QStringLiteral("{\\rtf1\\ansi choice %1 of %2\\par}").arg(k).arg(number).toUtf8(), true});
    }
    // The key names choice 1's path, the one stored in ans0; the station scores by finding
    // item::ans0 in each shown order.
    w.fields[item::correct] = paths.choice(subject.no, number, 1);
    return w;
}

}  // namespace

// The connection is closed first, before the database it uses is dropped and the server under it
// is stopped.
LabBank::~LabBank() {
    m_db.reset();
    // The database is dropped only when `create` made it and `--keep` was not given; with `--keep`
    // it stays next to the kept folder.
    if (m_dropDatabase && !m_keep) Database::dropServerDatabase(m_settings.server);
    // Only a server this run started is stopped; a server named with `--server-state` is left
    // running.
    if (!m_ownServerState.isEmpty())
        QProcess::execute(QStringLiteral("bash"), {serverScript(), QStringLiteral("stop"), m_ownServerState});
    if (m_keep) {
        // QTemporaryDir deletes its folder on destruction unless auto-remove is turned off, which
        // is what keeps it here.
        m_dir.setAutoRemove(false);
        std::printf("kept: %s\n", qPrintable(m_dir.path()));
    }
}

QString LabBank::describe() const {
    return m_settings.usesServer() ? QStringLiteral("postgresql %1").arg(m_settings.server.display())
                                   : QStringLiteral("sqlcipher, one store file shared by every station");
}

// Reads KEY=VALUE lines. Lines with no '=', or with '=' as their first character, are skipped, and
// a later line overrides an earlier one. "VELLOQ_PG_PORT=5433" sets the port to 5433, and a value
// that is not a number gives 0.
Status LabBank::readServer(const QString& state, ServerSettings* server) {
    const QString env = readFile(state + QStringLiteral("/server.env"));
    if (env.isEmpty()) return Status::error(QStringLiteral("no server.env in %1").arg(state));
    for (const QString& line : env.split(u'\n')) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq <= 0) continue;
        const QString key = line.left(eq);
        const QString value = line.mid(eq + 1).trimmed();
        if (key == QLatin1String("VELLOQ_PG_PORT")) server->port = value.toInt();
        if (key == QLatin1String("VELLOQ_PG_USER")) server->user = value;
    }
    // The stations reach the server over TCP with the user's password, as a computer room's stations do.
    server->host = QStringLiteral("127.0.0.1");
    server->sslmode = QStringLiteral("disable");
    server->password = readFile(state + QStringLiteral("/password"));
    // The name carries this process's id, so two runs against the same server at the same time get
    // different databases.
    server->database = QStringLiteral("velloq_lab_%1").arg(QCoreApplication::applicationPid());
    return Status::ok();
}

// Without `options.serverState` it starts a server in "pg-state" under the temporary folder. It
// records that folder so the destructor stops the server.
Status LabBank::startServer(const Options& options, bool* skip) {
    QString state = options.serverState;
    if (state.isEmpty()) {
        state = m_dir.filePath(QStringLiteral("pg-state"));
        m_ownServerState = state;
        if (QProcess::execute(QStringLiteral("bash"), {serverScript(), QStringLiteral("start"), state}) != 0)
            return Status::error(QStringLiteral("the throwaway server did not start"));
    }
    // A non-empty "unavailable" file means the server cannot be used. `skip` is set so that the
    // parent prints SKIP and exits with 77 rather than 1.
    if (const QString why = readFile(state + QStringLiteral("/unavailable")); !why.isEmpty()) {
        *skip = true;
        return Status::error(why);
    }
    return readServer(state, &m_settings.server);
}

// `skip` is cleared first, so it can only be true when `startServer` sets it.
Status LabBank::create(const Options& options, bool* skip) {
    *skip = false;
    m_keep = options.keep;
    // `m_dir` is valid only when QTemporaryDir managed to create its folder.
    if (!m_dir.isValid()) return Status::error(QStringLiteral("no temporary folder"));
    m_folder = m_dir.filePath(QStringLiteral("program"));
    QDir().mkpath(m_folder);
    const QString iniFile = m_folder + QStringLiteral("/velloq.ini");
    {
        // The cheapest password hashes, as the tests use, so that a login costs the store's work and not the hash.
        const PasswordHashCost cost = PasswordHashCost::minimum();
        QSettings ini(iniFile, QSettings::IniFormat);
        ini.setValue(QStringLiteral("velloq/PasswordHashOpsLimit"), QString::number(cost.opsLimit));
        ini.setValue(QStringLiteral("velloq/PasswordHashMemLimit"), QString::number(cost.memLimit));
        if (options.engine == QLatin1String("postgresql")) {
            if (Status s = startServer(options, skip); !s) return s;
            // `m_dropDatabase` is set only after the database exists, so a failure before this
            // point leaves nothing for the destructor to drop.
            if (Status s = Database::createServerDatabase(m_settings.server); !s) return s;
            m_dropDatabase = true;
            const ServerSettings& server = m_settings.server;
            ini.setValue(QStringLiteral("velloq/StoreBackend"), QStringLiteral("postgresql"));
            ini.setValue(QStringLiteral("postgresql/host"), server.host);
            ini.setValue(QStringLiteral("postgresql/port"), server.port);
            ini.setValue(QStringLiteral("postgresql/database"), server.database);
            ini.setValue(QStringLiteral("postgresql/user"), server.user);
            ini.setValue(QStringLiteral("postgresql/sslmode"), server.sslmode);
            ini.setValue(QStringLiteral("postgresql/password"), server.password);
        }
    }
    // The INI was written to disk when `ini` went out of scope at the closing brace above, so it
    // is read back here. This replaces all of `m_settings`, including the server fields
    // `readServer` filled, with what the file says.
    m_settings = loadSettings(m_folder).settings;
    // The cost read from the INI has to be in force before `fill` hashes the examinee password.
    setPasswordHashCost(m_settings.passwordHashCost);
    QString err;
    if (!ensureFolders(m_settings, &err)) return Status::error(err);
    // CreateIfMissing lets the store be created here; the stations later open it with
    // OpenMode::Existing.
    auto db = Database::open(m_settings, Database::OpenMode::CreateIfMissing);
    if (!db) return db.status();
    m_db = std::move(db.value());
    return fill(options);
}

// The book row with code kSubjectNo and the level row go in before `loadSubject` reads subject
// kSubjectNo. The roster rows come last and use the same level text as the book and level rows.
Status LabBank::fill(const Options& options) {
    Database& db = *m_db;
    Bank bank(db, m_settings.contentFolder(), m_settings.contentKey);
    const QString level = QString::fromUtf8(kLevel);
    if (Status s = db.insertRow(QStringLiteral("book"),
                                {QStringLiteral("code"), QStringLiteral("name_code"), QStringLiteral("class"),
                                 QStringLiteral("tag1"), QStringLiteral("tag2"), QStringLiteral("tag3")},
                                {kSubjectNo, QString::fromLatin1(kSubjectCode), level, QStringLiteral("O"),
                                 QStringLiteral("T"), QStringLiteral("4")});
        !s)
        return s;
    if (Status s = db.insertRow(QStringLiteral("level1"),
                                {QStringLiteral("id_no"), QStringLiteral("subclass"), QStringLiteral("class")},
                                {1, level, level});
        !s)
        return s;
    Passwords passwords(bank);
    if (Status s = passwords.setHash(PasswordOwner::Examinee, hashPassword(QString::fromLatin1(kExamineePassword))); !s)
        return s;
    if (Status s = passwords.setAccessSwitch(QString::fromLatin1(kAccessOpen)); !s) return s;

    auto subject = loadSubject(bank, kSubjectNo);
    if (!subject) return subject.status();
    StoredExam exam;
    for (int i = 1; i <= options.items; ++i) {
        // The number is padded to three digits, so i = 7 gives "007". parseOptions caps items at
        // 100, so the widest number is "100".
        const QString number = QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0'));
        if (Status s = addItem(db, subject.value(), bank.content(), bank.contentKey(),
                               labItem(subject.value(), bank.paths(), number));
            !s)
            return s;
        exam.items << number;
    }
    exam.hours = QStringLiteral("1");
    exam.minutes = QStringLiteral("0");
    exam.shuffle = 1;
    exam.subjectCode = QString::fromLatin1(kSubjectCode);
    // The stored exam lists every item in order, with a one-hour limit and shuffling on.
    if (Status s = StoredExamRecord(bank).write(exam); !s) return s;

    // The roster rows are written in one transaction; a failed insert returns before `commit`.
    Transaction tx(db);
    if (!tx.status()) return tx.status();
    for (int i = 0; i < options.stations; ++i) {
        // Each examinee's room is the class level, which the station's login turns into a level
        // index.
        if (Status s =
                db.insertRow(QStringLiteral("allstu1"),
                             {QStringLiteral("stud_code"), QStringLiteral("stud_prename"), QStringLiteral("stud_name"),
                              QStringLiteral("stud_no1"), QStringLiteral("stud_room")},
                             {examineeCode(i), QStringLiteral("ด.ช."), QStringLiteral("นักเรียน %1").arg(i + 1),
                              QString::number(i + 1), level});
            !s)
            return s;
    }
    return tx.commit();
}

}  // namespace velloq::lab
