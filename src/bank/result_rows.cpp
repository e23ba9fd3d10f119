/*
 * Reads and writes exam results: one result table per class level, picked by tableOf, plus the
 * shared result_answer table. result_answer holds each attempt's per-position answers, keyed by
 * level, examinee code, subject and attempt number (tota). store numbers a new attempt one above
 * the highest stored for that examinee and subject. It writes the row and its answers in one
 * transaction and numbers the attempt again when the unique key refuses a duplicate. The remove
 * methods delete from both tables in one transaction, so rows and their answers go together. Every
 * method except answersOf fails through tableOf on a level index with no table.
 */
#include "bank/result_rows.h"

#include <QStringList>
#include <QVariant>

#include "bank/bank.h"
#include "store/database.h"
#include "store/record_set.h"
#include "store/schema.h"

namespace velloq {

namespace {
// An empty name means the index has no result table. The message shows the 1-based level, so index
// 6 is reported as level 7 out of kLevelCount.
Result<QString> tableOf(int levelIndex) {
    const QString table = resultTableName(levelIndex);
    if (table.isEmpty())
        return Result<QString>::error(
            QStringLiteral("ระดับชั้นลำดับที่ %1 ไม่มีตารางเก็บผลสอบ (มีเพียง %2 ระดับ)").arg(levelIndex + 1).arg(kLevelCount));
    return table;
}
}  // namespace

Result<std::vector<ResultRow>> ResultTables::rows(int levelIndex) const {
    auto table = tableOf(levelIndex);
    if (!table) return table.status();
    auto rs = m_bank.store().openTable(table.value());
    if (!rs) return rs.status();
    std::vector<ResultRow> out;
    // The record set is bound in the loop header and walked in table order, one ResultRow per
    // record.
    for (RecordSet& r = *rs.value(); !r.eof(); r.moveNext()) {
        using namespace results;
        out.push_back(ResultRow{r.text(std_code), r.text(std_title), r.text(std_name), r.text(std_no),
                                r.text(std_class), r.text(std_subject), r.text(std_score), r.text(std_full),
                                r.field(tota).toInt(), r.field(std_date).toDate(), r.field(std_time).toTime(),
                                r.text(std_objective)});
    }
    return out;
}

Result<int> ResultTables::count(int levelIndex) const {
    auto table = tableOf(levelIndex);
    if (!table) return table.status();
    // countRows signals an engine failure with a negative count, turned here into an error
    // carrying the store's last error.
    const int n = m_bank.store().countRows(table.value());
    if (n < 0) return Result<int>::error(storemsg::engineError(m_bank.store().lastError()));
    return n;
}

namespace {
// This order must match the values built in store: level, code, subject, attempt, position, item
// number, key, answer, correct as 1 or 0, and shown order.
const QStringList kAnswerFields{QStringLiteral("level"),    QStringLiteral("std_code"),   QStringLiteral("std_subject"),
                                QStringLiteral("tota"),     QStringLiteral("position"),   QStringLiteral("item_no"),
                                QStringLiteral("answer_key"), QStringLiteral("answer"), QStringLiteral("correct"),
                                QStringLiteral("shown")};

// The shown order as stored: the fields of boxes 1 … 5 joined by commas; Null when not known.
QVariant shownText(const std::vector<int>& shown) {
    // An empty order is stored as Null, so answersOf returns an empty list again and an unknown
    // order stays apart from a known one.
    if (shown.empty()) return QVariant();
    QStringList parts;
    for (int f : shown) parts << QString::number(f);
    return parts.join(u',');
}

// Inverse of shownText: "2,4,x" gives {2, 4, -1}. Unreadable parts become -1 so later entries keep
// their box positions. Null or empty text gives an empty vector.
std::vector<int> shownOrder(const QVariant& stored) {
    std::vector<int> out;
    const QString text = stored.toString();
    if (text.isEmpty()) return out;
    for (const QString& part : text.split(u',')) {
        bool ok = false;
        const int f = part.trimmed().toInt(&ok);
        out.push_back(ok ? f : -1);
    }
    return out;
}

// How often a result is numbered again after another station stored the same attempt number first.
constexpr int kAttemptTries = 100;

// One examinee's results in one subject (the code and the subject compared ignoring the case of ASCII letters).
Criteria resultsOf(const QString& code, const QString& subject) {
    return {equals(QStringLiteral("std_code"), code), equals(QStringLiteral("std_subject"), subject)};
}
}  // namespace

Result<int> ResultTables::store(int levelIndex, ResultRow row, const std::vector<AttemptAnswer>& answers) {
    auto table = tableOf(levelIndex);
    if (!table) return table.status();
    Database& db = m_bank.store();
    // The attempt is numbered one above the highest stored. Two stations may read the same highest number at once
    // (on the server; the store file's write lock lets one station at a time): the unique key refuses the second
    // row, and that station numbers its attempt again.
    for (int tries = 1;; ++tries) {
        // Each try has its own Transaction, so the max read, the row insert and the answer inserts
        // of that try all run inside it.
        Transaction tx(db);
        if (!tx.status()) return tx.status();
        auto highest = db.maxOf(table.value(), QStringLiteral("tota"), resultsOf(row.code, row.subject));
        if (!highest) return highest.status();
        // With highest stored attempt 2 this one becomes 3; if maxOf yields Null when nothing
        // matches, toInt gives 0 and the first attempt is 1.
        row.attempt = highest.value().toInt() + 1;
        if (Status i = insert(levelIndex, row); !i) {
            // Only a duplicate-key refusal is tried again, and only while tries is below
            // kAttemptTries; any other failure is returned.
            if (db.lastFailedOnDuplicate() && tries < kAttemptTries) continue;
            return i;
        }
        std::vector<QVariantList> rows;
        rows.reserve(answers.size());
        for (const AttemptAnswer& a : answers)
            rows.push_back({levelIndex, row.code, row.subject, row.attempt, a.position, a.itemNumber, a.key, a.answer,
                            a.correct ? 1 : 0, shownText(a.shown)});
        // Answers are written only after the row was accepted, under its final attempt number.
        if (Status i = db.insertRows(QStringLiteral("result_answer"), kAnswerFields, rows); !i) return i;
        if (Status c = tx.commit(); !c) return c;
        return row.attempt;
    }
}

// Takes the highest attempt among rows matching code, subject, date, time and score, so several
// identical rows still give one number.
Result<int> ResultTables::storedAttempt(int levelIndex, const ResultRow& row) const {
    auto table = tableOf(levelIndex);
    if (!table) return table.status();
    Criteria which = resultsOf(row.code, row.subject);
    which.push_back(equals(QStringLiteral("std_date"), row.date));
    which.push_back(equals(QStringLiteral("std_time"), row.time));
    which.push_back(equals(QStringLiteral("std_score"), row.score));
    auto highest = m_bank.store().maxOf(table.value(), QStringLiteral("tota"), which);
    if (!highest) return highest.status();
    return highest.value().toInt();
}

Result<std::vector<AttemptAnswer>> ResultTables::answersOf(int levelIndex, const QString& code, const QString& subject,
                                                           int attempt) const {
    Criteria which = resultsOf(code, subject);
    // result_answer is shared by all levels, so the level must be matched as well; rows come back
    // ordered by position.
    which.push_back(equals(QStringLiteral("level"), levelIndex));
    which.push_back(equals(QStringLiteral("tota"), attempt));
    auto rs = m_bank.store().openTable(QStringLiteral("result_answer"), which, {QStringLiteral("position")});
    if (!rs) return rs.status();
    std::vector<AttemptAnswer> out;
    for (RecordSet& r = *rs.value(); !r.eof(); r.moveNext()) {
        out.push_back({r.field(QStringLiteral("position")).toInt(), r.text(QStringLiteral("item_no")),
                       r.field(QStringLiteral("answer_key")).toInt(), r.text(QStringLiteral("answer")),
                       r.field(QStringLiteral("correct")).toInt() != 0, shownOrder(r.field(QStringLiteral("shown")))});
    }
    return out;
}

Result<bool> ResultTables::setObjectiveSummary(int levelIndex, const QString& code, const QString& subject,
                                               int attempt, const QString& summary) {
    auto table = tableOf(levelIndex);
    if (!table) return table.status();
    Database& db = m_bank.store();
    Criteria which = resultsOf(code, subject);
    which.push_back(equals(QStringLiteral("tota"), attempt));
    if (Status s = db.updateRows(table.value(), {QStringLiteral("std_objective")}, {summary}, which); !s) return s;
    // changes() counts the rows the update touched; zero means no row had that attempt, which is
    // reported as false rather than as an error.
    return db.changes() > 0;
}

Result<int> ResultTables::countOf(int levelIndex, const QString& code, const QString& subject) const {
    auto table = tableOf(levelIndex);
    if (!table) return table.status();
    const int n = m_bank.store().countRows(table.value(), resultsOf(code, subject));
    if (n < 0) return Result<int>::error(storemsg::engineError(m_bank.store().lastError()));
    return n;
}

Result<int> ResultTables::removeLevel(int levelIndex) {
    auto table = tableOf(levelIndex);
    if (!table) return table.status();
    Database& db = m_bank.store();
    Transaction tx(db);
    if (!tx.status()) return tx.status();
    if (Status s = db.deleteRows(table.value()); !s) return s;
    // Taken right after the level-table delete, before the answer delete changes what changes()
    // reports.
    const int removed = db.changes();
    if (Status s = db.deleteRows(QStringLiteral("result_answer"), {equals(QStringLiteral("level"), levelIndex)}); !s)
        return s;
    if (Status c = tx.commit(); !c) return c;
    return removed;
}

Result<int> ResultTables::removeOf(int levelIndex, const QString& code, const QString& subject) {
    auto table = tableOf(levelIndex);
    if (!table) return table.status();
    Database& db = m_bank.store();
    Transaction tx(db);
    if (!tx.status()) return tx.status();
    const Criteria who = resultsOf(code, subject);
    if (Status s = db.deleteRows(table.value(), who); !s) return s;
    const int removed = db.changes();
    Criteria answers = who;
    // Answers of the same code and subject in other levels live in the same table, so the level
    // limits the delete.
    answers.push_back(equals(QStringLiteral("level"), levelIndex));
    if (Status s = db.deleteRows(QStringLiteral("result_answer"), answers); !s) return s;
    if (Status c = tx.commit(); !c) return c;
    return removed;
}

// Writes the row exactly as given, attempt included, with no numbering; store uses it after
// choosing the attempt.
Status ResultTables::insert(int levelIndex, const ResultRow& row) {
    auto table = tableOf(levelIndex);
    if (!table) return table.status();
    const QStringList fields{QStringLiteral("std_code"),  QStringLiteral("std_title"), QStringLiteral("std_name"),
                             QStringLiteral("std_no"),    QStringLiteral("std_class"), QStringLiteral("std_subject"),
                             QStringLiteral("std_score"), QStringLiteral("std_full"),  QStringLiteral("tota"),
                             QStringLiteral("std_date"),  QStringLiteral("std_time"),  QStringLiteral("std_objective")};
    return m_bank.store().insertRow(table.value(), fields,
                                    {row.code, row.title, row.name, row.number, row.klass, row.subject, row.score,
                                     row.full, row.attempt, row.date, row.time, row.objective});
}

}  // namespace velloq
