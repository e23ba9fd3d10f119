#include "bank/bank_change.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>

#include <fcntl.h>
#include <unistd.h>

#include "content/content_file.h"
#include "content/item_cipher.h"
#include "platform/safe_file.h"
#include "store/database.h"
#include "store/record_set.h"

namespace velloq {

namespace {

const QString kJournalTable = QStringLiteral("MSysVelloqJournal");
const QString kTempPrefix = QStringLiteral(".velloq-");
const QString kTempSuffix = QStringLiteral(".tmp");

QString missingFileMessage(const QString& path) {
    return QStringLiteral("ไม่พบแฟ้ม %1 (%2) จึงยังไม่ได้เปลี่ยนแปลงข้อมูลใด ๆ").arg(describeContentFile(path), path);
}

QString fileErrorMessage(const QString& what, const QString& path) {
    return QStringLiteral("%1แฟ้ม %2 ไม่ได้").arg(what, path);
}

// Makes the renames in a folder durable.
void syncFolder(const QString& folder) {
    const QByteArray name = QFile::encodeName(folder);
    const int fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool renameOver(const QString& from, const QString& to) {
    const QByteArray a = QFile::encodeName(from);
    const QByteArray b = QFile::encodeName(to);
    return ::rename(a.constData(), b.constData()) == 0;
}

QJsonArray toJson(const std::vector<BankChange::FileOp>& ops) {
    QJsonArray out;
    for (const auto& op : ops) {
        QJsonObject o;
        o[QStringLiteral("k")] = static_cast<int>(op.kind);
        o[QStringLiteral("f")] = op.from;
        o[QStringLiteral("t")] = op.temp;
        o[QStringLiteral("d")] = op.to;
        out.append(o);
    }
    return out;
}

std::vector<BankChange::FileOp> fromJson(const QByteArray& text) {
    std::vector<BankChange::FileOp> ops;
    const QJsonArray array = QJsonDocument::fromJson(text).array();
    for (const QJsonValue& v : array) {
        const QJsonObject o = v.toObject();
        ops.push_back({static_cast<BankChange::FileOp::Kind>(o[QStringLiteral("k")].toInt()),
                       o[QStringLiteral("f")].toString(), o[QStringLiteral("t")].toString(),
                       o[QStringLiteral("d")].toString()});
    }
    return ops;
}

Status ensureJournal(Database& db) {
    return db.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS \"MSysVelloqJournal\" "
                                  "(id INTEGER PRIMARY KEY, phase INTEGER NOT NULL, ops TEXT NOT NULL)"));
}

// Phase 1: every source to its temporary name. Nothing takes a final name in this phase, so a source that is
// still there has not been moved yet.
Status moveSources(const std::vector<BankChange::FileOp>& ops, const BankChange::Progress& progress) {
    int done = 0;
    for (const auto& op : ops) {
        if (op.kind != BankChange::FileOp::Place && QFileInfo::exists(op.from) && !QFileInfo::exists(op.temp)) {
            if (!renameOver(op.from, op.temp)) return Status::error(fileErrorMessage(QStringLiteral("ย้าย"), op.from));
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
            if (!renameOver(op.temp, op.to)) return Status::error(fileErrorMessage(QStringLiteral("ย้าย"), op.temp));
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

Status finish(Database& db, qint64 id, int phase, const std::vector<BankChange::FileOp>& ops,
              const BankChange::Progress& progress) {
    const QStringList folders = foldersOf(ops);
    if (phase <= 1) {
        Status s = moveSources(ops, progress);
        if (!s) return s;
        for (const QString& f : folders) syncFolder(f);
        s = db.exec(QStringLiteral("UPDATE \"MSysVelloqJournal\" SET phase = 2 WHERE id = ?"), {id});
        if (!s) return s;
    }
    Status s = moveTargets(ops, progress);
    if (!s) return s;
    for (const QString& f : folders) syncFolder(f);
    return db.exec(QStringLiteral("DELETE FROM \"MSysVelloqJournal\" WHERE id = ?"), {id});
}

}  // namespace

BankChange::BankChange(Database& db, QString contentFolder) : m_db(db), m_folder(std::move(contentFolder)) {}

BankChange::~BankChange() {
    if (!m_committed) abandon();
}

QString BankChange::tempName() {
    return QDir(m_folder).filePath(kTempPrefix + QUuid::createUuid().toString(QUuid::WithoutBraces) + kTempSuffix);
}

Status BankChange::stage(const QString& finalPath, const QByteArray& content, const QString& key) {
    const QString temp = tempName();
    QByteArray bytes = content;
    if (!key.isEmpty()) ItemCipher().apply(bytes, key);
    if (!writeFileAtomically(temp, bytes)) return Status::error(fileErrorMessage(QStringLiteral("เขียน"), finalPath));
    m_ops.push_back({FileOp::Place, QString(), temp, finalPath});
    if (m_progress) m_progress(Stage::Staging, static_cast<int>(m_ops.size()), 0);
    return Status::ok();
}

void BankChange::move(const QString& from, const QString& to) {
    if (from == to) return;
    m_ops.push_back({FileOp::Move, from, tempName(), to});
}

void BankChange::remove(const QString& path) { m_ops.push_back({FileOp::Remove, path, tempName(), QString()}); }

void BankChange::abandon() {
    for (const FileOp& op : m_ops)
        if (op.kind == FileOp::Place) QFile::remove(op.temp);
    m_ops.clear();
}

Status BankChange::commit(const std::function<Status()>& recordChanges) {
    qint64 id = 0;
    {
        Transaction tx(m_db);
        if (!tx.status()) return tx.status();
        if (m_progress) m_progress(Stage::Records, 0, 1);
        Status s = recordChanges ? recordChanges() : Status::ok();
        if (!s) return s;
        // The record changes may have added file work: every file to move or remove must be there.
        for (const FileOp& op : m_ops)
            if (op.kind != FileOp::Place && !QFileInfo::exists(op.from))
                return Status::error(missingFileMessage(op.from));
        if (!m_ops.empty()) {
            s = ensureJournal(m_db);
            if (s) {
                const QByteArray ops = QJsonDocument(toJson(m_ops)).toJson(QJsonDocument::Compact);
                s = m_db.exec(QStringLiteral("INSERT INTO \"MSysVelloqJournal\" (phase, ops) VALUES (1, ?)"),
                              {QString::fromUtf8(ops)});
            }
            if (!s) return s;
            id = m_db.lastInsertRowId();
        }
        s = tx.commit();
        if (!s) return s;
    }
    m_committed = true;
    if (m_progress) m_progress(Stage::Records, 1, 1);
    Status s = m_ops.empty() ? Status::ok() : finish(m_db, id, 1, m_ops, m_progress);
    if (m_progress) m_progress(Stage::Done, 1, 1);
    return s;
}

Status recoverBankChanges(Database& db, const QString& contentFolder) {
    if (db.tableNames().contains(kJournalTable)) {
        struct Pending {
            qint64 id;
            int phase;
            std::vector<BankChange::FileOp> ops;
        };
        std::vector<Pending> pending;
        Status s = db.query(QStringLiteral("SELECT id, phase, ops FROM \"MSysVelloqJournal\" ORDER BY id"), {},
                            [&pending](const QVariantList& row) {
                                pending.push_back({row[0].toLongLong(), row[1].toInt(),
                                                   fromJson(row[2].toString().toUtf8())});
                            });
        if (!s) return s;
        for (const Pending& p : pending) {
            s = finish(db, p.id, p.phase, p.ops, {});
            if (!s) return s;
        }
    }
    // With every journal completed, the temporaries left are those of changes that never committed: no record
    // names them.
    const QStringList strays = QDir(contentFolder).entryList({kTempPrefix + u'*' + kTempSuffix},
                                                             QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : strays) QFile::remove(QDir(contentFolder).filePath(name));
    return Status::ok();
}

}  // namespace velloq
