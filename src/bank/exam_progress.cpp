/*
 * Keeps exam runs in the store as rows of exam_run, plus one exam_run_answer row per given answer,
 * keyed by the run's rowid and the position. start replaces any earlier run of the same examinee
 * and subject. recordAnswer and recordTime update the run as the exam goes, and unfinished reads
 * it back after a restart. finish deletes the run with its answers. Choice orders are stored as
 * text, written by ordersText and read by ordersFromText.
 */
#include "bank/exam_progress.h"

#include "bank/bank.h"
#include "store/database.h"

namespace velloq {

namespace {
const QString kRuns = QStringLiteral("exam_run");
const QString kAnswers = QStringLiteral("exam_run_answer");

// Opens no transaction of its own. start and finish call it inside theirs, so a run and its
// answers are removed together.
Status endRun(Database& db, qint64 run) {
    if (Status s = db.exec(QStringLiteral("DELETE FROM exam_run_answer WHERE run_id = ?"), {run}); !s) return s;
    return db.exec(QStringLiteral("DELETE FROM exam_run WHERE rowid = ?"), {run});
}
}  // namespace

// Positions are joined by ';' and fields by ','; two orders {a,b} and {c,d} give "a,b;c,d". An
// empty list and a list of one empty order both give "".
QString ExamProgress::ordersText(const QVector<ChoiceOrder>& orders) {
    QStringList positions;
    for (const ChoiceOrder& o : orders) {
        QStringList fields;
        for (int f : o) fields << QString::number(f);
        positions << fields.join(u',');
    }
    return positions.join(u';');
}

QVector<ChoiceOrder> ExamProgress::ordersFromText(const QString& text) {
    QVector<ChoiceOrder> out;
    if (text.isEmpty()) return out;
    for (const QString& position : text.split(u';')) {
        ChoiceOrder o;
        // A field that is not a number reads as 0. An order of the wrong length is later replaced
        // by the unshuffled one in examPositions.
        for (const QString& f : position.split(u',')) o << f.toInt();
        out << o;
    }
    return out;
}

Result<qint64> ExamProgress::start(const ExamRun& run) {
    Database& db = m_bank.store();
    Transaction tx(db);
    if (!tx.status()) return tx.status();
    QVector<qint64> earlier;
    // The earlier rowids are collected first and ended after the query finishes, not from inside
    // its callback.
    Status found = db.query(QStringLiteral("SELECT rowid FROM exam_run WHERE stud_code = ? AND subject_code = ?"),
                            {run.studentCode, run.subjectCode},
                            [&](const QVariantList& row) { earlier << row[0].toLongLong(); });
    if (!found) return found;
    for (qint64 id : earlier)
        if (Status s = endRun(db, id); !s) return s;
    Status s = db.insertRow(kRuns,
                            {QStringLiteral("stud_code"), QStringLiteral("subject_code"), QStringLiteral("items"),
                             QStringLiteral("orders"), QStringLiteral("limit_s"), QStringLiteral("elapsed_s"),
                             QStringLiteral("started"), QStringLiteral("station")},
                            {run.studentCode, run.subjectCode, run.items.join(u','), ordersText(run.orders),
                             run.limitSeconds, run.usedSeconds, run.started, run.station});
    if (!s) return s;
    // Read right after the run's insert, before the answer inserts that follow.
    const qint64 id = db.lastInsertRowId();
    for (auto it = run.answers.cbegin(); it != run.answers.cend(); ++it) {
        // Empty answers are skipped, matching recordAnswer, which stores none.
        if (it.value().isEmpty()) continue;
        if (Status a = db.insertRow(kAnswers, {QStringLiteral("run_id"), QStringLiteral("position"), QStringLiteral("answer")},
                                    {id, it.key(), it.value()});
            !a)
            return a;
    }
    // Every return before this point leaves the transaction uncommitted.
    if (Status c = tx.commit(); !c) return c;
    return id;
}

Result<std::optional<ExamRun>> ExamProgress::unfinished(const QString& studentCode, const QString& subjectCode) const {
    Database& db = m_bank.store();
    std::optional<ExamRun> run;
    Status s = db.query(
        QStringLiteral("SELECT rowid, items, orders, limit_s, elapsed_s, started, station FROM exam_run "
                       "WHERE stud_code = ? AND subject_code = ? ORDER BY rowid DESC LIMIT 1"),
        {studentCode, subjectCode}, [&](const QVariantList& row) {
            ExamRun r;
            r.id = row[0].toLongLong();
            r.studentCode = studentCode;
            r.subjectCode = subjectCode;
            const QString items = row[1].toString();
            // Splitting an empty string would give one empty item number, so an empty column gives
            // an empty list instead.
            r.items = items.isEmpty() ? QStringList() : items.split(u',');
            r.orders = ordersFromText(row[2].toString());
            r.limitSeconds = row[3].toInt();
            r.usedSeconds = row[4].toInt();
            r.started = row[5].toString();
            r.station = row[6].toString();
            run = r;
        });
    if (!s) return s;
    // With no matching row, this returns success with nullopt and makes no answer query.
    if (!run) return run;
    s = db.query(QStringLiteral("SELECT position, answer FROM exam_run_answer WHERE run_id = ?"), {run->id},
                 [&](const QVariantList& row) { run->answers.insert(row[0].toInt(), row[1].toString()); });
    if (!s) return s;
    return run;
}

Status ExamProgress::recordAnswer(qint64 run, int position, const QString& answer) {
    Database& db = m_bank.store();
    Transaction tx(db);
    if (!tx.status()) return tx.status();
    // Deleting and then inserting in one transaction replaces the earlier answer. An empty answer
    // leaves only the delete, so the position reads as unanswered.
    if (Status s = db.exec(QStringLiteral("DELETE FROM exam_run_answer WHERE run_id = ? AND position = ?"),
                           {run, position});
        !s)
        return s;
    if (!answer.isEmpty()) {
        if (Status s = db.insertRow(kAnswers, {QStringLiteral("run_id"), QStringLiteral("position"), QStringLiteral("answer")},
                                    {run, position, answer});
            !s)
            return s;
    }
    return tx.commit();
}

Status ExamProgress::recordTime(qint64 run, int usedSeconds) {
    // A single statement without a transaction; an unknown run id changes no row.
    return m_bank.store().exec(QStringLiteral("UPDATE exam_run SET elapsed_s = ? WHERE rowid = ?"), {usedSeconds, run});
}

Status ExamProgress::finish(qint64 run) {
    Database& db = m_bank.store();
    Transaction tx(db);
    if (!tx.status()) return tx.status();
    if (Status s = endRun(db, run); !s) return s;
    return tx.commit();
}

}  // namespace velloq
