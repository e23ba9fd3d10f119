/*
 * Copies a whole store from a source database into a target database, and can also copy the bank's
 * content files. Before anything is written, run() refuses to go on if the target is read-only, if
 * the source has an unfinished bank change, if the target or its content folder already holds data
 * without --replace, or if a content folder is needed and was not given. It then counts the source
 * rows. Inside one target transaction it empties each store table and copies it, and checks the
 * counts on both sides. Content goes into the target's content table, or into a staged folder that
 * takes the place of the target content folder only after the commit. If any step fails before the
 * commit, the commit never happens, and StagedFolder's destructor removes the staged files.
 */
#include "bank/bank_copy.h"

#include <QDir>
#include <QFileInfo>
#include <QUuid>
#include <optional>

#include "bank/bank.h"
#include "bank/content_store.h"
#include "bank/legacy_import.h"
#include "platform/safe_file.h"
#include "store/database.h"

namespace velloq {

using namespace Qt::StringLiterals;

namespace {

// The tables of the store that are not a bank's contents but its work in progress: exams being taken and the
// answers of stored attempts.
const QStringList& workTables() {
    // These are the tables that bankCopyTargetHoldings checks in addition to the bank's own
    // holdings.
    static const QStringList tables{u"exam_run"_s, u"exam_run_answer"_s, u"result_answer"_s};
    return tables;
}

// A table or field name of the schema in SQL text.
QString quoted(const QString& name) { return u'"' + name + u'"'; }

// rowid comes first and the schema columns follow, which copyTable relies on when it puts
// ColumnKind::Integer first; for example, columns a and b give "rowid", "a", "b".
QString fieldList(const TableDef& table) {
    QStringList names{quoted(u"rowid"_s)};
    for (const ColumnDef& c : table.columns) names << quoted(c.name);
    return names.join(u", "_s);
}

// A bank change not yet completed on the source names files of the source's own folder: such a bank is opened by
// the program first, which completes it.
Status refuseUnfinishedChange(Database& source) {
    // A source without the journal table has nothing pending. If the table has any rows, the copy
    // is refused.
    const QString journal = u"MSysVelloqJournal"_s;
    if (!source.tableNames().contains(journal, Qt::CaseInsensitive)) return Status::ok();
    int pending = 0;
    Status s = source.query(u"SELECT COUNT(*) FROM \"MSysVelloqJournal\""_s, {},
                            [&](const QVariantList& row) { pending = row.value(0).toInt(); });
    if (!s) return s;
    if (pending > 0)
        return Status::error(
            u"คลังข้อสอบต้นทาง %1 มีการเปลี่ยนแปลงที่ยังทำไม่เสร็จ ให้เปิดคลังข้อสอบนี้ด้วยโปรแกรมก่อน "
            u"(โปรแกรมจะทำการเปลี่ยนแปลงนั้นให้เสร็จ) แล้วจึงคัดลอก"_s.arg(source.path()));
    return Status::ok();
}

// A server numbers new rows from its own counter: after rows came with their identities, it continues after the
// highest of them.
Status continueIdentity(Database& target, const TableDef& table) {
    // Only a server keeps a sequence. Because setval is called with false, the next row gets
    // MAX+1: after rowids up to 41 a new row gets 42, and an empty table starts again at 1.
    if (!target.isServer()) return Status::ok();
    return target.query(
        u"SELECT setval(pg_get_serial_sequence(?, 'rowid'), COALESCE(MAX(rowid), 0) + 1, false) "
        u"FROM %1"_s.arg(quoted(table.name)),
        {quoted(table.name)}, [](const QVariantList&) {});
}

// A new folder beside the target content folder that the copied files are written into; removed unless placed.
class StagedFolder {
  public:
    // The staged folder is a sibling of the target, named with a new UUID, so place() only renames
    // within one parent folder.
    explicit StagedFolder(QString target) : m_target(std::move(target)) {
        const QFileInfo info(m_target);
        m_path = info.absoluteDir().filePath(u".velloq-copy-"_s + QUuid::createUuid().toString(QUuid::WithoutBraces));
    }
    ~StagedFolder() {
        // The staged files are removed only if the folder was created and never placed.
        if (!m_placed && m_made) QDir(m_path).removeRecursively();
    }
    StagedFolder(const StagedFolder&) = delete;
    StagedFolder& operator=(const StagedFolder&) = delete;

    Status make() {
        // mkpath creates the parent folder, and mkdir fails if the staged folder already exists.
        if (!QDir().mkpath(QFileInfo(m_path).absolutePath()) || !QDir().mkdir(m_path))
            return Status::error(u"สร้างโฟลเดอร์ %1 ไม่ได้"_s.arg(m_path));
        m_made = true;
        QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return Status::ok();
    }
    Status write(const QString& name, const QByteArray& bytes) const {
        return writeFileAtomically(QDir(m_path).filePath(name), bytes);
    }
    // Counts the files, hidden ones included; the count check uses this as the target's number of
    // content files.
    int count() const { return static_cast<int>(QDir(m_path).entryList(QDir::Files | QDir::Hidden).size()); }

    // The copied folder takes the target's place; a folder there before goes (it was empty, or --replace).
    Status place() {
        // The old target is first renamed aside under a name taken from the staged path, then the
        // staged folder is renamed to the target, and only after that is the old folder deleted.
        const QString old = m_path + u".old"_s;
        const bool hadTarget = QFileInfo::exists(m_target);
        if (hadTarget && !QDir().rename(m_target, old))
            return Status::error(u"ย้ายโฟลเดอร์เนื้อหาข้อสอบเดิม %1 ออกไม่ได้ แฟ้มที่คัดลอกอยู่ในโฟลเดอร์ %2"_s.arg(m_target, m_path));
        if (!QDir().rename(m_path, m_target))
            return Status::error(u"ย้ายโฟลเดอร์ %1 ไปเป็น %2 ไม่ได้"_s.arg(m_path, m_target));
        m_placed = true;
        if (hadTarget) QDir(old).removeRecursively();
        return Status::ok();
    }

  private:
    QString m_target;
    QString m_path;
    bool m_made = false;
    bool m_placed = false;
};

// Counts every entry except . and .., including hidden and system ones.
bool holdsAnything(const QString& folder) {
    return !QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).isEmpty();
}

class Copier {
  public:
    Copier(Database& source, Database& target, const BankCopyOptions& options)
        : m_source(source), m_target(target), m_options(options) {}

    Result<BankCopyReport> run() {
        if (m_target.isReadOnly()) return Status::error(storemsg::readOnlyChange());
        if (Status s = refuseUnfinishedChange(m_source); !s) return s;
        // Without --replace, a target that holds anything stops the copy before any change is
        // made.
        if (!m_options.replace) {
            Result<QString> holdings = bankCopyTargetHoldings(m_target);
            if (!holdings) return holdings.status();
            if (!holdings->isEmpty())
                return Status::error(
                    u"คลังข้อสอบปลายทาง %1 มีข้อมูลอยู่แล้ว (%2)\nถ้าต้องการแทนที่ ให้สั่งใหม่พร้อม "
                    u"--replace ยังไม่ได้เปลี่ยนแปลงข้อมูลใด ๆ"_s.arg(m_target.path(), *holdings));
        }
        const bool withContent = m_options.content;
        // A server target keeps its content in its table, so no folder is staged.
        const bool contentToFolder = withContent && !m_target.isServer();
        // Each side that keeps its content in a folder must name that folder when content is
        // copied.
        for (const auto* side : {&m_source, &m_target})
            if (withContent && !side->isServer() &&
                (side == &m_source ? m_options.sourceContentFolder : m_options.targetContentFolder).isEmpty())
                return Status::error(u"ไม่ได้ระบุโฟลเดอร์เนื้อหาข้อสอบของคลังข้อสอบ %1"_s.arg(side->path()));
        if (contentToFolder && !m_options.replace && holdsAnything(m_options.targetContentFolder))
            return Status::error(
                u"โฟลเดอร์เนื้อหาข้อสอบปลายทาง %1 มีแฟ้มอยู่แล้ว\nถ้าต้องการแทนที่ ให้สั่งใหม่พร้อม "
                u"--replace ยังไม่ได้เปลี่ยนแปลงข้อมูลใด ๆ"_s.arg(m_options.targetContentFolder));
        // The locations are listed once and used both for the content count and for the copy.
        std::shared_ptr<ContentStore> sourceContent;
        QStringList locations;
        if (withContent) {
            sourceContent = ContentStore::forBank(m_source, m_options.sourceContentFolder);
            Result<QStringList> listed = sourceContent->locations();
            if (!listed) return listed.status();
            locations = std::move(listed).value();
        }
        // The progress total adds the rows of every table to the number of content files; for
        // example, tables of 10 and 5 rows with 3 files give 18.
        qint64 total = 0;
        for (const TableDef& t : storeTables()) {
            // The content table is counted by locations, whether the source keeps its content in a
            // table or a folder.
            if (withContent && t.name == QLatin1String(kContentTable)) {
                m_report.tables.push_back({t.name, static_cast<int>(locations.size()), 0});
                total += locations.size();
                continue;
            }
            const int n = m_source.countRows(t.name);
            if (n < 0) return Status::error(storemsg::engineError(m_source.lastError()));
            m_report.tables.push_back({t.name, n, 0});
            total += n;
        }
        m_total = total;

        // The folder is made before the transaction begins, so if it cannot be created nothing has
        // been written to the target.
        std::optional<StagedFolder> staged;
        if (contentToFolder) {
            staged.emplace(m_options.targetContentFolder);
            if (Status s = staged->make(); !s) return s;
        }
        Transaction transaction(m_target);
        if (!transaction.status()) return transaction.status();
        // Index i lines up with m_report.tables, because both follow storeTables(). Every table is
        // emptied first, the content table included.
        for (size_t i = 0; i < storeTables().size(); ++i) {
            const TableDef& t = storeTables()[i];
            if (Status s = m_target.deleteRows(t.name); !s) return s;
            if (withContent && t.name == QLatin1String(kContentTable)) {
                if (Status s = copyContent(*sourceContent, locations, staged ? &*staged : nullptr); !s) return s;
                continue;
            }
            if (Status s = copyTable(t, &m_report.tables[i]); !s) return s;
        }
        // The count check, on both sides, inside the transaction.
        for (BankCopyCount& c : m_report.tables) {
            if (withContent && c.table == QLatin1String(kContentTable)) {
                Result<QStringList> now = sourceContent->locations();
                if (!now) return now.status();
                const int source = static_cast<int>(now->size());
                c.target = staged ? staged->count() : m_target.countRows(c.table);
                if (c.target < 0) return Status::error(storemsg::engineError(m_target.lastError()));
                if (source != c.source || c.target != c.source) return countMismatch(c, source);
                continue;
            }
            const int source = m_source.countRows(c.table);
            c.target = m_target.countRows(c.table);
            if (source < 0 || c.target < 0) return Status::error(storemsg::engineError(m_target.lastError()));
            if (source != c.source || c.target != c.source) return countMismatch(c, source);
        }
        // The folder is placed only after the commit, so a failed commit leaves the target folder
        // as it was.
        if (Status s = transaction.commit(); !s) return s;
        if (staged)
            if (Status s = staged->place(); !s) return s;
        m_report.rows = m_done;
        return m_report;
    }

  private:
    static Status countMismatch(const BankCopyCount& c, int source) {
        return Status::error(
            u"จำนวนแถวของตาราง %1 ไม่ตรงกัน (ต้นทาง %2 แถว ปลายทาง %3 แถว) "
            u"จึงยกเลิกการคัดลอกทั้งหมด คลังข้อสอบปลายทางยังเป็นอย่างเดิม"_s.arg(c.table)
                .arg(source)
                .arg(c.target));
    }

    // Every content file of the source, byte for byte: into the target's table, or into the staged folder.
    Status copyContent(const ContentStore& source, const QStringList& locations, StagedFolder* folder) {
        // Each file is written under nameOf(location), either atomically into the staged folder or
        // as a name/data row, and progress is reported once per file.
        const QString table = QString::fromLatin1(kContentTable);
        for (const QString& location : locations) {
            Result<QByteArray> bytes = source.read(location);
            if (!bytes) return bytes.status();
            const QString name = ContentStore::nameOf(location);
            Status s = folder ? folder->write(name, *bytes)
                              : m_target.insertRow(table, {u"name"_s, u"data"_s}, {name, *bytes});
            if (!s) return s;
            ++m_done;
            if (m_options.progress) m_options.progress(m_done, m_total);
        }
        return Status::ok();
    }

    Status copyTable(const TableDef& t, BankCopyCount* count) {
        // The first kind belongs to rowid, and there is one placeholder for each kind, so the
        // number of values always matches the number of fields.
        std::vector<ColumnKind> kinds{ColumnKind::Integer};
        for (const ColumnDef& c : t.columns) kinds.push_back(c.kind);
        const QString fields = fieldList(t);
        QStringList marks;
        for (size_t i = 0; i < kinds.size(); ++i) marks << u"?"_s;
        const QString insert = u"INSERT INTO %1 (%2) VALUES (%3)"_s.arg(quoted(t.name), fields, marks.join(u", "_s));
        Status failed = Status::ok();
        int read = 0;
        Status s = m_source.query(u"SELECT %1 FROM %2 ORDER BY rowid"_s.arg(fields, quoted(t.name)), {}, kinds,
                                  [&](std::vector<QVariant>&& row) {
                                      ++read;
                                      // After the first failed insert the rest of the rows are
                                      // still read and counted but not inserted; that failure is
                                      // returned once the query ends.
                                      if (!failed) return;
                                      QVariantList values(row.begin(), row.end());
                                      failed = m_target.exec(insert, values);
                                      ++m_done;
                                      if (m_options.progress) m_options.progress(m_done, m_total);
                                  });
        if (!s) return s;
        if (!failed) return failed;
        // Rows added to the source while it was read are caught by the count check.
        count->source = std::max(count->source, read);
        // Rows were inserted with their rowids, so the server's numbering has to continue after
        // them.
        return continueIdentity(m_target, t);
    }

    Database& m_source;
    Database& m_target;
    const BankCopyOptions& m_options;
    BankCopyReport m_report;
    qint64 m_total = 0;
    qint64 m_done = 0;
};

}  // namespace

// Lists only tables that have rows on either side. The row total includes the copied content
// files.
QString BankCopyReport::text() const {
    QString out = u"คัดลอกตารางแล้ว (จำนวนแถวต้นทาง / ปลายทาง):\n"_s;
    int tablesWithRows = 0;
    for (const BankCopyCount& c : tables) {
        if (c.source == 0 && c.target == 0) continue;
        ++tablesWithRows;
        out += u"  %1: %2 / %3\n"_s.arg(c.table).arg(c.source).arg(c.target);
    }
    out += u"รวม %1 ตาราง (มีข้อมูล %2 ตาราง) %3 แถว\n"_s.arg(tables.size()).arg(tablesWithRows).arg(rows);
    return out;
}

Result<QString> bankCopyTargetHoldings(Database& target) {
    Bank bank(target, QString(), QString());
    Result<BankHoldings> holdings = bankHoldings(bank);
    if (!holdings) return holdings.status();
    QStringList parts;
    if (!holdings->isEmpty()) parts << holdings->describe();
    // Each work table must be empty, but a new store already holds one row in password1.
    for (const QString& table : workTables() + QStringList{u"password1"_s}) {
        const int n = target.countRows(table);
        if (n < 0) return Status::error(storemsg::engineError(target.lastError()));
        // A new store holds its one record of delivered passwords.
        if (n > (table == u"password1"_s ? 1 : 0)) parts << u"ตาราง %1 %2 แถว"_s.arg(table).arg(n);
    }
    // An empty string means the target holds nothing; run() relies on this.
    return parts.join(u", "_s);
}

// Only the last suffix is replaced: /x/bank.db gives /x/bank.emathpic, and a.b.db gives
// a.b.emathpic.
QString contentFolderBeside(const QString& storeFile) {
    const QFileInfo file(storeFile);
    return file.absoluteDir().filePath(file.completeBaseName() + u".emathpic"_s);
}

Result<BankCopyReport> copyBank(Database& source, Database& target, const BankCopyOptions& options) {
    return Copier(source, target, options).run();
}

}  // namespace velloq
