/*
 * Reads and changes the `book` subject list: lookup by number or name code, name codes of a level,
 * item counts, and removing a subject. entryOf copies the current `book` record into a
 * SubjectEntry. remove works inside one BankChange: it deletes the `book` row and, only when no
 * other row keeps the number, the content files of a file-mode subject and the rows of its item
 * table.
 */
#include "bank/subjects.h"

#include <QFileInfo>
#include <QSet>

#include "bank/bank.h"
#include "bank/item_numbers.h"
#include "store/database.h"
#include "store/record_set.h"
#include "store/schema.h"

namespace velloq {

namespace {
// Reads the record set's current record; callers check eof first.
SubjectEntry entryOf(const RecordSet& b) {
    SubjectEntry e;
    e.no = b.field(book::code).toInt();
    e.nameCode = b.text(book::name_code);
    e.level = b.text(book::klass);
    e.kind = b.text(book::tag1);
    e.permission = b.text(book::tag2);
    e.choices = b.text(book::tag3);
    return e;
}

QString noItemTable(int no) {
    return QStringLiteral("เลขที่วิชา %1 ไม่อยู่ระหว่าง 1 ถึง %2 จึงไม่มีตารางข้อสอบ").arg(no).arg(kSubjectCount);
}

// The content files an item of a file-mode subject names that are there now: stem, choices and a passage the
// passage window wrote into the content folder. Pictures and outside passages belong to nobody else's bank.
void addItemFiles(const RecordSet& items, const Subject& subject, const ContentStore& content, QSet<QString>& files) {
    // Empty references are skipped; a file counts only when the content store reports it present,
    // and the set keeps files shared by several items once.
    auto add = [&](const QString& stored) {
        if (stored.isEmpty()) return;
        const QString location = content.locate(stored);
        const Result<bool> there = content.contains(location);
        if (there && there.value()) files.insert(location);
    };
    // The stem and the five choice fields each may name a content file.
    for (int f : {int(item::stem), int(item::ans0), int(item::ans1), int(item::ans2), int(item::ans3), int(item::ans4)})
        add(items.text(f));
    const QString passage = items.text(item::richt);
    // A passage is added only when isContentFolderPassage places it in this subject's content
    // folder.
    if (!passage.isEmpty() && isContentFolderPassage(passage, subject.no, items.text(item::no1))) add(passage);
}
}  // namespace

// Only a trimmed, upper-cased "F" in tag2 bars the subject.
bool SubjectEntry::barred() const { return permission.trimmed().toUpper() == QLatin1String("F"); }

Subject SubjectEntry::subject() const { return Subject{no, nameCode, kind, choices}; }

Result<std::optional<SubjectEntry>> Subjects::first(const QString& field, const QVariant& value) const {
    auto rs = m_bank.store().openTable(QStringLiteral("book"), {equals(field, value)});
    if (!rs) return rs.status();
    // Only the first matching row is used; no match gives an empty optional, a failed open gives
    // its status.
    if (rs.value()->eof()) return std::optional<SubjectEntry>();
    return std::optional<SubjectEntry>(entryOf(*rs.value()));
}

Result<std::optional<SubjectEntry>> Subjects::byNo(int no) const { return first(QStringLiteral("code"), no); }

Result<std::optional<SubjectEntry>> Subjects::byNameCode(const QString& nameCode) const {
    return first(QStringLiteral("name_code"), nameCode);
}

Result<QStringList> Subjects::nameCodesOfLevel(const QString& level) const {
    QStringList out;
    // An empty level returns an empty list without querying.
    if (level.isEmpty()) return out;
    auto rs = m_bank.store().openTable(QStringLiteral("book"), {equals(QStringLiteral("class"), level)});
    if (!rs) return rs.status();
    for (RecordSet& b = *rs.value(); !b.eof(); b.moveNext()) out << b.text(book::name_code);
    return out;
}

Result<std::optional<QString>> Subjects::firstChoiceCount() const {
    auto rs = m_bank.store().openTable(QStringLiteral("book"));
    if (!rs) return rs.status();
    // The first row as the table opens; an empty table gives an empty optional.
    if (rs.value()->eof()) return std::optional<QString>();
    return std::optional<QString>(rs.value()->text(book::tag3));
}

Result<int> Subjects::itemCount(int no) const {
    const QString table = itemTableName(no);
    if (table.isEmpty()) return Result<int>::error(noItemTable(no));
    // countRows signals a failed read with a negative count.
    const int n = m_bank.store().countRows(table);
    if (n < 0) return Result<int>::error(storemsg::engineError(m_bank.store().lastError()));
    return n;
}

Result<int> Subjects::itemsGoingWith(int no) const {
    // A number out of range owns no table, so 0.
    if (itemTableName(no).isEmpty()) return 0;  // a row with a number out of range owns no table
    const int rows = m_bank.store().countRows(QStringLiteral("book"), {equals(QStringLiteral("code"), no)});
    if (rows < 0) return Result<int>::error(storemsg::engineError(m_bank.store().lastError()));
    // When more than one row shares the number, the items stay with the other row, so none go with
    // this one; two rows with code 5 give 0.
    if (rows > 1) return 0;
    return itemCount(no);
}

Status Subjects::remove(int no, const QString& nameCode, const BankChange::Progress& progress) {
    Database& db = m_bank.store();
    // The row is identified by both its number and its name code; an empty name code is matched
    // with IS NULL.
    const Criteria row{equals(QStringLiteral("code"), no),
                       nameCode.isEmpty() ? Criterion{QStringLiteral("name_code"), Compare::IsNull, QVariant()}
                                          : equals(QStringLiteral("name_code"), nameCode)};
    BankChange change(db, m_bank.content());
    change.setProgress(progress);
    return change.commit([&]() -> Status {
        auto subject = db.openTable(QStringLiteral("book"), row);
        if (!subject) return subject.status();
        // A row already gone fails the change with a message naming it.
        if (subject.value()->eof())
            return Status::error(QStringLiteral("ไม่พบวิชา %1 (เลขที่วิชา %2) ในรายชื่อวิชาแล้ว อาจมีผู้อื่นลบไปก่อน")
                                     .arg(nameCode, QString::number(no)));
        // The owner is read before deletion so its kind is still known.
        const Subject owner = entryOf(*subject.value()).subject();
        if (Status s = db.deleteRows(QStringLiteral("book"), row); !s) return s;
        const QString table = itemTableName(no);
        // Counted after the deletion: when another row still has the number, the items and files
        // are kept.
        if (table.isEmpty() || db.countRows(QStringLiteral("book"), {equals(QStringLiteral("code"), no)}) != 0)
            return Status::ok();  // another row keeps the number and its items
        if (owner.fileMode()) {
            auto items = db.openTable(table);
            if (!items) return items.status();
            QSet<QString> files;
            // Files are collected from every item before the rows are deleted, and handed to the
            // change for removal.
            for (RecordSet& r = *items.value(); !r.eof(); r.moveNext()) addItemFiles(r, owner, m_bank.content(), files);
            for (const QString& f : files) change.remove(f);
        }
        return db.deleteRows(table);
    });
}

}  // namespace velloq
