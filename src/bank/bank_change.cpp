#include "bank/bank_change.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QUuid>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "bank/content_store.h"
#include "content/content_file.h"
#include "content/item_cipher.h"
#include "store/database.h"

namespace velloq {

namespace {

const QString kJournalTable = QStringLiteral("MSysVelloqJournal");
// Every file of a change is named ".velloq-" + change name + ...: the state file ".lock" (".locking" while it is
// being created), the temporaries "." + n + ".tmp".
const QString kPrefix = QStringLiteral(".velloq-");
const QString kStateSuffix = QStringLiteral(".lock");
const QString kCreatingSuffix = QStringLiteral(".locking");

// How far the file work of a committed change has got, as kept in its state file (empty: as its journal row says).
enum Phase : char { Committed = '1', SourcesMoved = '2', Placed = '3' };

QString missingFileMessage(const QString& path) {
    return QStringLiteral("ไม่พบแฟ้ม %1 (%2) จึงยังไม่ได้เปลี่ยนแปลงข้อมูลใด ๆ").arg(describeContentFile(path), path);
}

QString fileErrorMessage(const QString& what, const QString& path, int error) {
    return QStringLiteral("%1แฟ้ม %2 ไม่ได้ เพราะ%3").arg(what, path, fileErrorReason(error));
}

QString sharedTargetMessage(const QString& path) {
    return QStringLiteral("ข้อสอบสองข้อจะใช้แฟ้ม %1 ร่วมกัน จึงยังไม่ได้เปลี่ยนแปลงข้อมูลใด ๆ\n"
                          "กรุณาตรวจสอบหมายเลขข้อที่ซ้ำกันในวิชานี้")
        .arg(path);
}

QByteArray encoded(const QString& path) { return QFile::encodeName(path); }

// Makes the renames in a folder durable.
void syncFolder(const QString& folder) {
    const int fd = ::open(encoded(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool renameOver(const QString& from, const QString& to) {
    return ::rename(encoded(from).constData(), encoded(to).constData()) == 0;
}

// Writes the bytes to a new file (its data reaches the disk with the next flush of the folder's file system, see
// flushFileSystem); on failure the file is gone and the reason is returned.
Status writeNewFile(const QString& path, const QByteArray& bytes, const QString& shownName) {
    const QByteArray name = encoded(path);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return Status::error(fileErrorMessage(QStringLiteral("เขียน"), shownName, errno));
    qint64 done = 0;
    int error = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = n < 0 ? errno : ENOSPC;
            break;
        }
        done += n;
    }
    if (::close(fd) != 0 && !error) error = errno;
    if (!error) return Status::ok();
    ::unlink(name.constData());
    return Status::error(fileErrorMessage(QStringLiteral("เขียน"), shownName, error));
}

// Makes every file written in the folder's file system durable with one call, however many there are (one fsync
// per file makes a change of thousands of files wait on the disk thousands of times).
Status flushFileSystem(const QString& folder) {
    const int fd = ::open(encoded(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return Status::error(fileErrorMessage(QStringLiteral("เขียน"), folder, errno));
    const int error = ::syncfs(fd) == 0 ? 0 : errno;
    ::close(fd);
    if (!error) return Status::ok();
    return Status::error(fileErrorMessage(QStringLiteral("เขียน"), folder, error));
}

// The name of the change a file of the content folder belongs to, or "" when it is no change's file.
QString changeOf(const QString& fileName) {
    if (!fileName.startsWith(kPrefix)) return QString();
    const QString rest = fileName.mid(kPrefix.size());
    return rest.section(u'.', 0, 0);
}

QString stateFile(const QString& folder, const QString& change) {
    return QDir(folder).filePath(kPrefix + change + kStateSuffix);
}

// Whether a running program holds the lock of the change.
bool changeIsRunning(const QString& folder, const QString& change) {
    for (const QString& suffix : {kStateSuffix, kCreatingSuffix}) {
        const QString path = QDir(folder).filePath(kPrefix + change + suffix);
        const int fd = ::open(encoded(path).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) continue;
        const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
        ::close(fd);
        if (held) return true;
    }
    return false;
}

void writePhase(int fd, Phase phase) {
    if (fd < 0) return;
    const char c = phase;
    if (::pwrite(fd, &c, 1, 0) == 1) ::fdatasync(fd);
}

char readPhase(int fd) {
    char c = 0;
    if (fd < 0 || ::pread(fd, &c, 1, 0) != 1) return 0;
    return c;
}

struct Journal {
    QString change;  // empty for a journal written before changes had names
    std::vector<BankChange::FileOp> ops;
};

QByteArray toJson(const QString& change, const std::vector<BankChange::FileOp>& ops) {
    QJsonArray array;
    for (const auto& op : ops) {
        QJsonObject o;
        o[QStringLiteral("k")] = static_cast<int>(op.kind);
        o[QStringLiteral("f")] = op.from;
        o[QStringLiteral("t")] = op.temp;
        o[QStringLiteral("d")] = op.to;
        array.append(o);
    }
    QJsonObject top;
    top[QStringLiteral("change")] = change;
    top[QStringLiteral("ops")] = array;
    return QJsonDocument(top).toJson(QJsonDocument::Compact);
}

Journal fromJson(const QByteArray& text) {
    Journal j;
    const QJsonDocument doc = QJsonDocument::fromJson(text);
    QJsonArray array = doc.array();
    if (doc.isObject()) {
        j.change = doc.object()[QStringLiteral("change")].toString();
        array = doc.object()[QStringLiteral("ops")].toArray();
    }
    for (const QJsonValue& v : array) {
        const QJsonObject o = v.toObject();
        j.ops.push_back({static_cast<BankChange::FileOp::Kind>(o[QStringLiteral("k")].toInt()),
                         o[QStringLiteral("f")].toString(), o[QStringLiteral("t")].toString(),
                         o[QStringLiteral("d")].toString()});
    }
    return j;
}

Status ensureJournal(Database& db) {
    return db.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS \"MSysVelloqJournal\" "
                                  "(%1, phase INTEGER NOT NULL, ops TEXT NOT NULL)")
                       .arg(db.identityColumn(QStringLiteral("id"))));
}

// Phase 1: every source to its temporary name. Nothing takes a final name in this phase, so a source that is
// still there has not been moved yet.
Status moveSources(const std::vector<BankChange::FileOp>& ops, const BankChange::Progress& progress) {
    int done = 0;
    for (const auto& op : ops) {
        if (op.kind != BankChange::FileOp::Place && QFileInfo::exists(op.from) && !QFileInfo::exists(op.temp)) {
            if (!renameOver(op.from, op.temp))
                return Status::error(fileErrorMessage(QStringLiteral("ย้าย"), op.from, errno));
        }
        if (progress) progress(BankChange::Stage::Sources, ++done, static_cast<int>(ops.size()));
    }
    return Status::ok();
}

// Phase 2: every temporary name to its final name; then what was removed goes away.
Status moveTargets(const std::vector<BankChange::FileOp>& ops, const BankChange::Progress& progress) {
    int done = 0;
    for (const auto& op : ops) {
        if (op.kind != BankChange::FileOp::Remove && QFileInfo::exists(op.temp)) {
            if (!renameOver(op.temp, op.to))
                return Status::error(fileErrorMessage(QStringLiteral("ย้าย"), op.temp, errno));
        }
        if (progress) progress(BankChange::Stage::Targets, ++done, static_cast<int>(ops.size()));
    }
    for (const auto& op : ops)
        if (op.kind == BankChange::FileOp::Remove) QFile::remove(op.temp);
    return Status::ok();
}

QStringList foldersOf(const std::vector<BankChange::FileOp>& ops) {
    QStringList folders;
    for (const auto& op : ops) {
        for (const QString& p : {op.from, op.temp, op.to}) {
            if (p.isEmpty()) continue;
            const QString f = QFileInfo(p).absolutePath();
            if (!folders.contains(f)) folders << f;
        }
    }
    return folders;
}

// Does the file work of a committed change from `phase` on, noting each finished phase in the state file (or,
// for a journal without one, in the journal row).
Status finishFiles(Database& db, qint64 id, char phase, int stateFd, const std::vector<BankChange::FileOp>& ops,
                   const BankChange::Progress& progress) {
    const QStringList folders = foldersOf(ops);
    if (phase < SourcesMoved) {
        Status s = moveSources(ops, progress);
        if (!s) return s;
        for (const QString& f : folders) syncFolder(f);
        if (stateFd >= 0) {
            writePhase(stateFd, SourcesMoved);
        } else if (Status u = db.exec(QStringLiteral("UPDATE \"MSysVelloqJournal\" SET phase = 2 WHERE id = ?"), {id});
                   !u) {
            return u;
        }
    }
    if (phase < Placed) {
        Status s = moveTargets(ops, progress);
        if (!s) return s;
        for (const QString& f : folders) syncFolder(f);
        writePhase(stateFd, Placed);
    }
    return Status::ok();
}

// Holds the lock that lets one recovery at a time work on a content folder: a lock on the folder itself.
class RecoveryLock {
public:
    explicit RecoveryLock(const QString& folder)
        : m_fd(::open(encoded(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        if (m_fd >= 0) ::flock(m_fd, LOCK_EX);
    }
    ~RecoveryLock() {
        if (m_fd >= 0) ::close(m_fd);
    }
    RecoveryLock(const RecoveryLock&) = delete;
    RecoveryLock& operator=(const RecoveryLock&) = delete;

private:
    int m_fd;
};

}  // namespace

QString fileErrorReason(int error) {
    switch (error) {
        case ENOSPC: return QStringLiteral("ที่ว่างในดิสก์เต็ม");
        case EDQUOT: return QStringLiteral("ใช้พื้นที่ดิสก์เกินโควตาของผู้ใช้");
        case EACCES:
        case EPERM: return QStringLiteral("ไม่มีสิทธิ์เขียนในโฟลเดอร์นี้");
        case EROFS: return QStringLiteral("ดิสก์นี้อ่านได้อย่างเดียว");
        case ENOENT:
        case ENOTDIR: return QStringLiteral("ไม่มีโฟลเดอร์ที่เก็บแฟ้ม");
        case EFBIG: return QStringLiteral("แฟ้มใหญ่เกินขีดจำกัดของระบบ");
        case EIO: return QStringLiteral("อ่านหรือเขียนดิสก์ผิดพลาด");
        default: return QStringLiteral("ระบบแจ้งว่า %1").arg(QString::fromLocal8Bit(std::strerror(error)));
    }
}

BankChange::BankChange(Database& db, QString contentFolder)
    : m_db(db), m_folder(std::move(contentFolder)), m_id(QUuid::createUuid().toString(QUuid::WithoutBraces)) {}

BankChange::BankChange(Database& db, const ContentStore& content) : BankChange(db, content.paths().folder()) {
    m_table = content.database();
}

BankChange::~BankChange() {
    if (!m_committed) abandon();
    if (m_stateFd >= 0) ::close(m_stateFd);
}

int BankChange::own() {
    if (m_stateFd >= 0) return 0;
    // The state file is created and locked under a name of its own and only then given the name recovery looks
    // for, so no recovery ever sees it unlocked while this change runs.
    // A recovery that looked at the new file before it was locked took it for an abandoned change's and removed
    // it; the rename then finds nothing, and the file is made again.
    const QString creating = QDir(m_folder).filePath(kPrefix + m_id + kCreatingSuffix);
    int error = 0;
    for (int attempt = 0; attempt < 10; ++attempt) {
        const int fd = ::open(encoded(creating).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) return errno;
        if (::flock(fd, LOCK_EX) == 0 && renameOver(creating, stateFile(m_folder, m_id))) {
            m_stateFd = fd;
            return 0;
        }
        error = errno;
        ::close(fd);
        ::unlink(encoded(creating).constData());
        if (error != ENOENT) break;
    }
    return error;
}

QString BankChange::tempName() {
    if (m_table) return kPrefix + m_id + u'.' + QString::number(++m_temps) + QStringLiteral(".tmp");
    return QDir(m_folder).filePath(kPrefix + m_id + u'.' + QString::number(++m_temps) + QStringLiteral(".tmp"));
}

Status BankChange::stage(const QString& finalPath, const QByteArray& content, const QString& key) {
    if (m_table) {
        QByteArray bytes = content;
        if (!key.isEmpty()) ItemCipher().apply(bytes, key);
        m_ops.push_back({FileOp::Place, QString(), tempName(), finalPath});
        m_staged.push_back(std::move(bytes));
        if (m_progress) m_progress(Stage::Staging, static_cast<int>(m_ops.size()), 0);
        return Status::ok();
    }
    if (const int error = own()) return Status::error(fileErrorMessage(QStringLiteral("เขียน"), finalPath, error));
    const QString temp = tempName();
    QByteArray bytes = content;
    if (!key.isEmpty()) ItemCipher().apply(bytes, key);
    if (Status s = writeNewFile(temp, bytes, finalPath); !s) return s;
    m_ops.push_back({FileOp::Place, QString(), temp, finalPath});
    m_unflushed = true;
    if (m_progress) m_progress(Stage::Staging, static_cast<int>(m_ops.size()), 0);
    return Status::ok();
}

void BankChange::move(const QString& from, const QString& to) {
    if (from == to) return;
    m_ops.push_back({FileOp::Move, from, tempName(), to});
}

void BankChange::remove(const QString& path) { m_ops.push_back({FileOp::Remove, path, tempName(), QString()}); }

void BankChange::abandon() {
    if (m_table) {  // nothing of it left memory
        m_ops.clear();
        m_staged.clear();
        return;
    }
    for (const FileOp& op : m_ops)
        if (op.kind == FileOp::Place) QFile::remove(op.temp);
    m_ops.clear();
    if (m_stateFd >= 0) QFile::remove(stateFile(m_folder, m_id));
}

Status BankChange::commit(const std::function<Status()>& recordChanges) {
    if (m_table) return commitInTable(recordChanges);
    // The staged files are on the disk before any record names them.
    if (m_unflushed) {
        if (Status s = flushFileSystem(m_folder); !s) return s;
        m_unflushed = false;
    }
    qint64 id = 0;
    {
        Transaction tx(m_db);
        if (!tx.status()) return tx.status();
        if (m_progress) m_progress(Stage::Records, 0, 1);
        Status s = recordChanges ? recordChanges() : Status::ok();
        if (!s) return s;
        // The record changes may have added file work: every file to move or remove must be there, and no two
        // files may take one name.
        QSet<QString> targets;
        for (const FileOp& op : m_ops) {
            if (op.kind != FileOp::Place && !QFileInfo::exists(op.from)) return Status::error(missingFileMessage(op.from));
            if (op.kind == FileOp::Remove) continue;
            const QString target = QFileInfo(op.to).absoluteFilePath();
            if (targets.contains(target)) return Status::error(sharedTargetMessage(op.to));
            targets.insert(target);
        }
        if (!m_ops.empty()) {
            if (const int error = own())
                return Status::error(
                    QStringLiteral("เขียนแฟ้มในโฟลเดอร์ %1 ไม่ได้ เพราะ%2").arg(m_folder, fileErrorReason(error)));
            s = ensureJournal(m_db);
            if (!s) return s;
            auto added = m_db.insert(QStringLiteral("INSERT INTO \"MSysVelloqJournal\" (phase, ops) VALUES (1, ?)"),
                                     {QString::fromUtf8(toJson(m_id, m_ops))}, QStringLiteral("id"));
            if (!added) return added.status();
            id = added.value();
        }
        if (m_unflushed) {  // files the record changes staged
            if (s = flushFileSystem(m_folder); !s) return s;
            m_unflushed = false;
        }
        s = tx.commit();
        if (!s) return s;
    }
    // The change is made: from here on nothing is reported as its failure. File work that cannot be done now stays
    // in the journal, and the state file says how far it got, for the next recovery.
    m_committed = true;
    if (m_progress) m_progress(Stage::Records, 1, 1);
    if (!m_ops.empty() && finishFiles(m_db, id, Committed, m_stateFd, m_ops, m_progress)) {
        // The journal row goes before the state file, so a journal row always has its state file.
        if (m_db.exec(QStringLiteral("DELETE FROM \"MSysVelloqJournal\" WHERE id = ?"), {id}))
            QFile::remove(stateFile(m_folder, m_id));
    } else if (m_ops.empty() && m_stateFd >= 0) {
        QFile::remove(stateFile(m_folder, m_id));
    }
    if (m_progress) m_progress(Stage::Done, 1, 1);
    return Status::ok();
}

Status BankChange::commitInTable(const std::function<Status()>& recordChanges) {
    Database& db = *m_table;
    const QString table = QString::fromLatin1(kContentTable);
    const QString name = QStringLiteral("name");
    {
        Transaction tx(db);
        if (!tx.status()) return tx.status();
        if (m_progress) m_progress(Stage::Records, 0, 1);
        Status s = recordChanges ? recordChanges() : Status::ok();
        if (!s) return s;
        QSet<QString> targets;
        for (const FileOp& op : m_ops) {
            if (op.kind != FileOp::Place) {
                const int n = db.countRows(table, {equals(name, op.from)});
                if (n < 0) return Status::error(storemsg::engineError(db.lastError()));
                if (n == 0) return Status::error(missingFileMessage(op.from));
            }
            if (op.kind == FileOp::Remove) continue;
            const QString target = op.to.toLower();  // the table's names compare ignoring case
            if (targets.contains(target)) return Status::error(sharedTargetMessage(op.to));
            targets.insert(target);
        }
        const int total = static_cast<int>(m_ops.size());
        // Phase 1: every source to its temporary name, so that any permutation of names works.
        int done = 0;
        for (const FileOp& op : m_ops) {
            if (op.kind != FileOp::Place)
                if (s = db.updateRows(table, {name}, {op.temp}, {equals(name, op.from)}); !s) return s;
            if (m_progress) m_progress(Stage::Sources, ++done, total);
        }
        // Phase 2: every temporary name (and every staged content) to its final name, over what was there; then what
        // was removed goes away.
        done = 0;
        size_t staged = 0;
        for (const FileOp& op : m_ops) {
            if (op.kind != FileOp::Remove) {
                if (s = db.deleteRows(table, {equals(name, op.to)}); !s) return s;
                if (op.kind == FileOp::Place)
                    s = db.insertRow(table, {name, QStringLiteral("data")}, {op.to, m_staged[staged++]});
                else
                    s = db.updateRows(table, {name}, {op.to}, {equals(name, op.temp)});
                if (!s) return s;
            }
            if (m_progress) m_progress(Stage::Targets, ++done, total);
        }
        for (const FileOp& op : m_ops)
            if (op.kind == FileOp::Remove)
                if (s = db.deleteRows(table, {equals(name, op.temp)}); !s) return s;
        if (s = tx.commit(); !s) return s;
    }
    m_committed = true;
    m_ops.clear();
    m_staged.clear();
    if (m_progress) m_progress(Stage::Records, 1, 1);
    if (m_progress) m_progress(Stage::Done, 1, 1);
    return Status::ok();
}

Status recoverBankChanges(Database& db, const QString& contentFolder) {
    RecoveryLock serialised(contentFolder);
    QSet<QString> keep;  // changes whose files stay: running, or not yet completed
    if (db.tableNames().contains(kJournalTable)) {
        struct Pending {
            qint64 id;
            char phase;
            Journal journal;
        };
        std::vector<Pending> pending;
        Status s = db.query(QStringLiteral("SELECT id, phase, ops FROM \"MSysVelloqJournal\" ORDER BY id"), {},
                            [&pending](const QVariantList& row) {
                                pending.push_back({row[0].toLongLong(), row[1].toInt() >= 2 ? SourcesMoved : Committed,
                                                   fromJson(row[2].toString().toUtf8())});
                            });
        if (!s) return s;
        for (const Pending& p : pending) {
            const QString change = p.journal.change;
            if (!change.isEmpty() && changeIsRunning(contentFolder, change)) {
                keep.insert(change);
                continue;
            }
            // The owner is gone: this recovery takes the change over, holding its lock while it works.
            int fd = -1;
            char phase = p.phase;
            if (!change.isEmpty()) {
                fd = ::open(encoded(stateFile(contentFolder, change)).constData(), O_RDWR | O_CLOEXEC);
                if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
                    ::close(fd);  // its owner took it up again meanwhile: impossible, but never work beside it
                    keep.insert(change);
                    continue;
                }
                phase = std::max(phase, readPhase(fd));
            }
            s = finishFiles(db, p.id, phase, fd, p.journal.ops, {});
            if (s) s = db.exec(QStringLiteral("DELETE FROM \"MSysVelloqJournal\" WHERE id = ?"), {p.id});
            if (s && fd >= 0) QFile::remove(stateFile(contentFolder, change));
            if (fd >= 0) ::close(fd);
            if (!s) return s;
        }
    }
    // With every journal completed, the files left are those of changes that never committed (no record names
    // them) and of changes that are still running elsewhere, which stay.
    const QDir folder(contentFolder);
    const QStringList files = folder.entryList({kPrefix + u'*'}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : files) {
        const QString change = changeOf(name);
        if (change.isEmpty() || keep.contains(change) || changeIsRunning(contentFolder, change)) continue;
        QFile::remove(folder.filePath(name));
    }
    return Status::ok();
}

}  // namespace velloq
