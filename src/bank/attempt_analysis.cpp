/*
 * Turns stored exam results into item-analysis input, and writes the computed statistics back into
 * the subject's item table. storedAttempts reads the result rows of every level, filters them by
 * subject and date, and gathers each attempt's answers along with the first known correct choice
 * of every item. It then lays the items out in map order and fills one ExamineeAnswers per
 * attempt. statisticsChanges pairs each item's stored values with the new texts, and
 * writeStatistics applies them in one transaction. statisticsFields fixes the column order that
 * both of them use.
 */
#include "bank/attempt_analysis.h"

#include <map>

#include "bank/bank.h"
#include "bank/result_rows.h"
#include "store/database.h"
#include "store/schema.h"

namespace velloq {

using namespace Qt::StringLiterals;

namespace {

// Levels 0 … 5 are read.
constexpr int kLevels = 6;

// Maps a stored choice field to its choice number 1 … 5. Any other field gives 0.
int choiceOfField(int field) {
    switch (field) {
        case item::ans0:
            return 1;
        case item::ans1:
            return 2;
        case item::ans2:
            return 3;
        case item::ans3:
            return 4;
        case item::ans4:
            return 5;
        default:
            return 0;
    }
}

// shown[box] is the field shown in that box: if shown[1] is item::ans3, box 1 shows choice 4.
int choiceInBox(const AttemptAnswer& a, int box) {  // box 0 … 4
    if (box < 0 || box >= static_cast<int>(a.shown.size())) return 0;
    return choiceOfField(a.shown[static_cast<size_t>(box)]);
}

}  // namespace

int storedChoiceOf(const AttemptAnswer& answer) {
    bool ok = false;
    // An answer of " 2" is trimmed to box 2, looked up as index 1.
    const int box = answer.answer.trimmed().toInt(&ok);
    if (!ok || box < 1 || box > 5) return 0;
    return choiceInBox(answer, box - 1);
}

// key is already a 0-based box index.
int correctChoiceOf(const AttemptAnswer& answer) { return choiceInBox(answer, answer.key); }

Result<AnalysisInput> storedAttempts(Bank& bank, const QString& subjectCode, QDate from, QDate to) {
    ResultTables results(bank);
    struct Attempt {
        std::vector<AttemptAnswer> answers;
    };
    std::vector<Attempt> attempts;
    std::map<QString, int> correct;  // item number → correct choice (0 while unknown)
    for (int level = 0; level < kLevels; ++level) {
        Result<std::vector<ResultRow>> rows = results.rows(level);
        if (!rows) return rows.status();
        for (const ResultRow& row : *rows) {
            if (row.subject.compare(subjectCode, Qt::CaseInsensitive) != 0) continue;
            // Rows with an invalid date are skipped. Both bounds are included.
            if (!row.date.isValid() || row.date < from || row.date > to) continue;
            Result<std::vector<AttemptAnswer>> answers = results.answersOf(level, row.code, row.subject, row.attempt);
            if (!answers) return answers.status();
            if (answers->empty()) continue;
            for (const AttemptAnswer& a : *answers) {
                int& known = correct[a.itemNumber];
                // 0 means unknown, so a later attempt can still supply the correct choice.
                if (known == 0) known = correctChoiceOf(a);
            }
            attempts.push_back({std::move(answers).value()});
        }
    }
    AnalysisInput input;
    std::map<QString, size_t> index;
    // std::map orders item numbers as strings, so "10" comes before "2".
    for (const auto& [number, choice] : correct) {
        index[number] = input.itemNumbers.size();
        input.itemNumbers.push_back(number);
        input.correctChoices.push_back(choice);
    }
    for (const Attempt& attempt : attempts) {
        ExamineeAnswers e;
        // -1 marks an item this attempt has no answer for. It is kept apart from 0, which means
        // nothing was marked.
        e.choices.assign(input.itemNumbers.size(), -1);
        e.correct.assign(input.itemNumbers.size(), false);
        for (const AttemptAnswer& a : attempt.answers) {
            // Every item number here already has an index, because the first pass entered each one
            // into `correct`.
            const size_t i = index[a.itemNumber];
            e.choices[i] = storedChoiceOf(a);
            e.correct[i] = a.correct;
        }
        input.examinees.push_back(std::move(e));
    }
    return input;
}

const std::vector<int>& statisticsFields() {
    static const std::vector<int> fields{item::pbi1, item::p1, item::pbi2, item::p2, item::pbi3, item::p3,
                                         item::pbi4, item::p4, item::pbi5, item::p5, item::pbi6, item::p6};
    return fields;
}

Result<std::vector<StatisticsChange>> statisticsChanges(Bank& bank, const Subject& subject,
                                                        const ItemAnalysis& analysis) {
    const TableDef* table = findTable(subject.table());
    if (!table) return Status::error(u"ไม่พบตารางข้อสอบของวิชา %1"_s.arg(subject.nameCode));
    QStringList names;
    for (int f : statisticsFields()) names << table->columns[static_cast<size_t>(f)].name;
    std::vector<StatisticsChange> changes;
    for (const ItemStatistics& s : analysis.items) {
        // Items that cannot be stored, or have no R, are left out.
        if (!s.storable || !s.r) continue;
        StatisticsChange change;
        change.itemNumber = s.itemNumber;
        bool found = false;
        Status q = bank.store().query(u"SELECT %1 FROM %2 WHERE no1 = ?"_s.arg(names.join(u", "_s), subject.table()),
                                      {s.itemNumber}, [&](const QVariantList& r) {
                                          // Only the first matching row is taken.
                                          if (found) return;
                                          found = true;
                                          for (const QVariant& v : r)
                                              change.before << (v.isNull() ? QString() : v.toString());
                                      });
        if (!q) return q;
        if (!found) continue;  // an item of an earlier exam that the bank no longer holds
        // Texts follow the order item R, item p, then R (empty when absent) and p for each choice,
        // which matches statisticsFields.
        change.after << statisticText(*s.r) << statisticText(s.p);
        for (const ChoiceStatistics& c : s.choices)
            change.after << (c.r ? statisticText(*c.r) : QString()) << statisticText(c.p);
        changes.push_back(std::move(change));
    }
    return changes;
}

Status writeStatistics(Bank& bank, const Subject& subject, const std::vector<StatisticsChange>& changes, QDate today) {
    const TableDef* table = findTable(subject.table());
    if (!table) return Status::error(u"ไม่พบตารางข้อสอบของวิชา %1"_s.arg(subject.nameCode));
    QStringList sets;
    for (int f : statisticsFields()) sets << table->columns[static_cast<size_t>(f)].name + u" = ?"_s;
    sets << table->columns[item::anadate].name + u" = ?"_s;
    const QString sql = u"UPDATE %1 SET %2 WHERE no1 = ?"_s.arg(subject.table(), sets.join(u", "_s));
    Database& db = bank.store();
    Transaction tx(db);
    if (!tx.status()) return tx.status();
    for (const StatisticsChange& change : changes) {
        QVariantList values;
        // Empty text is written as Null.
        for (const QString& v : change.after) values << (v.isEmpty() ? QVariant() : QVariant(v));
        // Twelve statistics, then the analysis date, then the item number for the WHERE clause.
        values << today << change.itemNumber;
        if (Status s = db.exec(sql, values); !s) return s;
        // Any count other than one returns before commit(), so the transaction is not committed.
        if (db.changes() != 1)
            return Status::error(u"ไม่พบข้อ %1 ในคลังข้อสอบวิชา %2 (อาจถูกลบหรือเปลี่ยนเลขข้อไปแล้ว) จึงไม่ได้บันทึกค่าใดเลย"_s.arg(
                change.itemNumber, subject.nameCode));
    }
    return tx.commit();
}

}  // namespace velloq
