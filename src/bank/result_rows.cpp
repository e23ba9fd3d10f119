#include "bank/result_rows.h"

#include <QStringList>
#include <QVariant>

#include "bank/bank.h"
#include "store/database.h"
#include "store/record_set.h"
#include "store/schema.h"

namespace velloq {

namespace {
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
    const int n = m_bank.store().countRows(table.value());
    if (n < 0) return Result<int>::error(storemsg::engineError(m_bank.store().lastError()));
    return n;
}

namespace {
const QStringList kAnswerFields{QStringLiteral("level"),    QStringLiteral("std_code"),   QStringLiteral("std_subject"),
                                QStringLiteral("tota"),     QStringLiteral("position"),   QStringLiteral("item_no"),
                                QStringLiteral("answer_key"), QStringLiteral("answer"), QStringLiteral("correct"),
                                QStringLiteral("shown")};

// The shown order as stored: the fields of boxes 1 … 5 joined by commas; Null when not known.
QVariant shownText(const std::vector<int>& shown) {
    if (shown.empty()) return QVariant();
    QStringList parts;
    for (int f : shown) parts << QString::number(f);
    return parts.join(u',');
}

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

// Table names come from the schema (class1 … class6), never from outside input.
QString quoted(const QString& table) { return u'"' + table + u'"'; }
}  // namespace

Result<int> ResultTables::store(int levelIndex, ResultRow row, const std::vector<AttemptAnswer>& answers) {
    auto table = tableOf(levelIndex);
    if (!table) return table.status();
    Database& db = m_bank.store();
    // The transaction takes the write lock before the highest number is read: a second station waits for it.
    Transaction tx(db);
    if (!tx.status()) return tx.status();
    int highest = 0;
    Status s = db.query(QStringLiteral("SELECT max(tota) FROM %1 WHERE std_code = ? COLLATE NOCASE AND std_subject = ? COLLATE NOCASE").arg(quoted(table.value())),
                        {row.code, row.subject}, [&](const QVariantList& r) { highest = r[0].toInt(); });
    if (!s) return s;
    row.attempt = highest + 1;
    if (Status i = insert(levelIndex, row); !i) return i;
    for (const AttemptAnswer& a : answers) {
        if (Status i = db.insertRow(QStringLiteral("result_answer"), kAnswerFields,
                                    {levelIndex, row.code, row.subject, row.attempt, a.position, a.itemNumber,
                                     a.key, a.answer, a.correct ? 1 : 0, shownText(a.shown)});
            !i)
            return i;
    }
    if (Status c = tx.commit(); !c) return c;
    return row.attempt;
}

Result<std::vector<AttemptAnswer>> ResultTables::answersOf(int levelIndex, const QString& code, const QString& subject,
                                                           int attempt) const {
    std::vector<AttemptAnswer> out;
    Status s = m_bank.store().query(
        QStringLiteral("SELECT position, item_no, answer_key, answer, correct, shown FROM result_answer "
                       "WHERE level = ? AND std_code = ? COLLATE NOCASE AND std_subject = ? COLLATE NOCASE AND tota = ? "
                       "ORDER BY position"),
        {levelIndex, code, subject, attempt}, [&](const QVariantList& r) {
            out.push_back({r[0].toInt(), r[1].toString(), r[2].toInt(), r[3].toString(), r[4].toInt() != 0,
                           shownOrder(r[5])});
        });
    if (!s) return s;
    return out;
}

Result<bool> ResultTables::setObjectiveSummary(int levelIndex, const QString& code, const QString& subject,
                                               int attempt, const QString& summary) {
    auto table = tableOf(levelIndex);
    if (!table) return table.status();
    Database& db = m_bank.store();
    Status s = db.exec(QStringLiteral("UPDATE %1 SET std_objective = ? WHERE std_code = ? COLLATE NOCASE AND std_subject = ? COLLATE NOCASE "
                                      "AND tota = ?")
                           .arg(quoted(table.value())),
                       {summary, code, subject, attempt});
    if (!s) return s;
    return db.changes() > 0;
}

Result<int> ResultTables::countOf(int levelIndex, const QString& code, const QString& subject) const {
    auto table = tableOf(levelIndex);
    if (!table) return table.status();
    const int n = m_bank.store().countRows(table.value(), {equals(QStringLiteral("std_code"), code),
                                                           equals(QStringLiteral("std_subject"), subject)});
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
    const Criteria who{equals(QStringLiteral("std_code"), code), equals(QStringLiteral("std_subject"), subject)};
    if (Status s = db.deleteRows(table.value(), who); !s) return s;
    const int removed = db.changes();
    Criteria answers = who;
    answers.push_back(equals(QStringLiteral("level"), levelIndex));
    if (Status s = db.deleteRows(QStringLiteral("result_answer"), answers); !s) return s;
    if (Status c = tx.commit(); !c) return c;
    return removed;
}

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
