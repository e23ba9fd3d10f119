/*
 * Checks a whole bank and gathers what is wrong as report lines instead of stopping on the first
 * bad item. run() goes through each subject's item table and then each class level's result table,
 * and every check adds to the one BankCheckReport that the Checker holds. Only a failing store
 * query, or class level names that cannot be read, ends the check with an error. Every other
 * finding (a subject that cannot be loaded, content that does not decipher, a missing file, a
 * result row in the wrong table) becomes one Thai line in the report, and the check goes on.
 */
#include "bank/bank_check.h"

#include <QFileInfo>

#include "bank/bank.h"
#include "bank/levels.h"
#include "bank/subject.h"
#include "content/content_file.h"
#include "content/content_paths.h"
#include "store/database.h"

namespace velloq {

using namespace Qt::StringLiterals;

namespace {

// The item fields read here, in this order.
const QStringList& itemFields() {
    // The order here must match the index constants below: 0 is the item number, 1 to 6 are the
    // stem and the five choices, 7 is the passage, and 8 to 12 are the five pictures.
    static const QStringList fields{u"no1"_s,   u"stem"_s, u"ans0"_s, u"ans1"_s, u"ans2"_s, u"ans3"_s, u"ans4"_s,
                                    u"richt"_s, u"pic1"_s, u"pic2"_s, u"pic3"_s, u"pic4"_s, u"pic5"_s};
    return fields;
}
constexpr int kNumber = 0, kStem = 1, kLastChoice = 6, kPassage = 7, kFirstPicture = 8;

// Quotes every field and sorts by rowid, so rows come in the order they were stored; for example,
// {a, b} and table T give SELECT "a", "b" FROM "T" ORDER BY rowid.
QString selectOf(const QStringList& fields, const QString& table) {
    QStringList quoted;
    for (const QString& f : fields) quoted << u'"' + f + u'"';
    return u"SELECT %1 FROM \"%2\" ORDER BY rowid"_s.arg(quoted.join(u", "_s), table);
}

class Checker {
  public:
    explicit Checker(Bank& bank) : m_bank(bank), m_db(bank.store()) {}

    Result<BankCheckReport> run() {
        for (int n = 1; n <= kSubjectCount; ++n)
            if (Status s = checkItems(n); !s) return s;
        Result<QStringList> levels = ClassLevels(m_bank).levelNames();
        if (!levels) return levels.status();
        for (int k = 0; k < kLevelCount; ++k)
            if (Status s = checkResults(k, *levels); !s) return s;
        return m_report;
    }

  private:
    Status checkItems(int subjectNo) {
        const QString table = itemTableName(subjectNo);
        // A negative count is how the store reports an engine error.
        const int count = m_db.countRows(table);
        if (count < 0) return Status::error(storemsg::engineError(m_db.lastError()));
        // An empty item table is skipped without loading its subject, so it does not add to the
        // subject count.
        if (count == 0) return Status::ok();
        Result<Subject> subject = loadSubject(m_bank, subjectNo);
        if (!subject) {
            // The subject cannot be loaded but its table has items, so the report gets a problem
            // line and the other subjects are still checked.
            m_report.problems << u"ตาราง %1 มีข้อสอบ %2 ข้อ แต่%3"_s.arg(table).arg(count).arg(subject.message());
            return Status::ok();
        }
        ++m_report.subjects;
        const bool fileMode = subject->fileMode();
        return m_db.query(selectOf(itemFields(), table), {}, [&](const QVariantList& row) {
            ++m_report.items;
            const QString number = row.value(kNumber).toString();
            // Only file-mode subjects keep their stems and choices as enciphered content, and for
            // those the content is read in full with the bank's key.
            if (fileMode)
                for (int f = kStem; f <= kLastChoice; ++f) checkEnciphered(row.value(f).toString());
            const QString passage = storedFileName(row.value(kPassage).toString());
            // The passage's presence is checked only when its stored value converts to a content
            // file name; checkPresent still receives the raw stored value.
            if (isContentFileName(passage)) checkPresent(subjectNo, number, row.value(kPassage).toString());
            for (int f = kFirstPicture; f < itemFields().size(); ++f)
                checkPresent(subjectNo, number, row.value(f).toString());
        });
    }

    // An empty or blank field names no content and is not counted; a read that fails adds the
    // store's own message as the problem line.
    void checkEnciphered(const QString& stored) {
        if (stored.trimmed().isEmpty()) return;
        ++m_report.contentFiles;
        Result<QByteArray> rtf = m_bank.content().readContent(stored, m_bank.contentKey());
        if (!rtf) m_report.problems << rtf.message();
    }

    void checkPresent(int subjectNo, const QString& number, const QString& stored) {
        if (stored.trimmed().isEmpty()) return;
        ++m_report.contentFiles;
        // A failed lookup adds the store's message, and a lookup that finds nothing adds a line
        // naming the subject, the item number and the location.
        const QString location = m_bank.content().locate(stored);
        const Result<bool> there = m_bank.content().contains(location);
        if (!there)
            m_report.problems << there.message();
        else if (!there.value())
            m_report.problems << u"วิชาที่ %1 ข้อ %2: ไม่พบแฟ้ม %3"_s.arg(subjectNo).arg(number, location);
    }

    Status checkResults(int levelIndex, const QStringList& levels) {
        const QString table = resultTableName(levelIndex);
        // The row indexes below follow this select list: 0 code, 1 name, 2 class, 3 subject, 4
        // tota.
        return m_db.query(selectOf({u"std_code"_s, u"std_name"_s, u"std_class"_s, u"std_subject"_s, u"tota"_s}, table),
                          {}, [&](const QVariantList& row) {
                              ++m_report.results;
                              const QString klass = row.value(2).toString();
                              // Gives -1 for a class that is not in the level names, so a row
                              // whose class is unknown is told apart from a row that belongs to
                              // another level's table.
                              const int belongs = levelIndexFor(klass, levels, -1);
                              if (belongs == levelIndex) return;
                              const QString whose = u"ตาราง %1: ผลสอบของ %2 %3 วิชา %4 ครั้งที่ %5"_s.arg(
                                  table, row.value(0).toString(), row.value(1).toString(), row.value(3).toString(),
                                  row.value(4).toString());
                              if (belongs < 0)
                                  m_report.problems << u"%1 มีระดับชั้น \"%2\" ที่ไม่อยู่ในรายชื่อระดับชั้น"_s.arg(whose, klass);
                              else
                                  m_report.problems << u"%1 มีระดับชั้น \"%2\" ซึ่งเป็นของตาราง %3 ไม่ใช่ตารางนี้"_s.arg(
                                      whose, klass, resultTableName(belongs));
                          });
    }

    Bank& m_bank;
    Database& m_db;
    BankCheckReport m_report;
};

}  // namespace

// Puts the four counts on the first line, followed either by the no-problems line or by the number
// of problems and one indented line for each.
QString BankCheckReport::text() const {
    QString out = u"วิชาที่มีข้อสอบ %1 วิชา ข้อสอบ %2 ข้อ แฟ้มเนื้อหาที่ตรวจ %3 แฟ้ม ผลสอบ %4 แถว\n"_s.arg(subjects)
                      .arg(items)
                      .arg(contentFiles)
                      .arg(results);
    if (problems.isEmpty()) return out + u"ไม่พบปัญหา\n"_s;
    out += u"พบปัญหา %1 รายการ:\n"_s.arg(problems.size());
    for (const QString& p : problems) out += u"  - "_s + p + u'\n';
    return out;
}

// Each call builds a new Checker, so every report starts from zero counts.
Result<BankCheckReport> checkBank(Bank& bank) { return Checker(bank).run(); }

}  // namespace velloq
