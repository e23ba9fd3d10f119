#pragma once

#include <QDate>
#include <QString>
#include <QTime>
#include <vector>

#include "platform/result.h"

namespace velloq {

class Bank;

// One exam result, as stored in the result table of the examinee's class level (`class1` … `class6`).
struct ResultRow {
    QString code;       // `std_code`
    QString title;      // `std_title`
    QString name;       // `std_name`
    QString number;     // `std_no`
    QString klass;      // `std_class`: the class as chosen at login
    QString subject;    // `std_subject`: the subject's name code
    QString score;      // `std_score`
    QString full;       // `std_full`
    int attempt = 0;    // `tota`
    QDate date;         // `std_date`
    QTime time;         // `std_time`
    QString objective;  // `std_objective`
};

// One position of a stored attempt: what the item-analysis files carry, kept in the store as well.
struct AttemptAnswer {
    int position = 0;    // 1 … N
    QString itemNumber;  // as the exam stores it ("007")
    int key = -1;        // the box (0-based) that showed the correct choice; -1 none
    QString answer;      // the box marked ("1" … "5") or the text typed; empty when none
    bool correct = false;
    // The item field shown in box 1 … 5 (item::ans0 … ans3, ans4; -1 none); empty when not known (answers stored
    // before the order was kept).
    std::vector<int> shown = {};
};

// The result tables, one per class level index 0 … 5.
class ResultTables {
  public:
    explicit ResultTables(Bank& bank) : m_bank(bank) {}

    // The rows of the level's table, in table order.
    Result<std::vector<ResultRow>> rows(int levelIndex) const;
    Result<int> count(int levelIndex) const;
    Status insert(int levelIndex, const ResultRow& row);

    // Stores an attempt: the row with the next attempt number of this examinee in this subject (the highest stored
    // + 1, so numbers stay unique and increasing even when two stations store at the same moment) and its answers,
    // all in one transaction. Returns the attempt number given.
    Result<int> store(int levelIndex, ResultRow row, const std::vector<AttemptAnswer>& answers);
    // The attempt number of a stored row of this examinee in this subject with the row's date, time and score; 0
    // when there is none. A store whose reply the server never sent may still have been committed: this tells
    // before it is tried again, so that one exam is never stored twice.
    Result<int> storedAttempt(int levelIndex, const ResultRow& row) const;
    // The answers stored with an attempt, by position.
    Result<std::vector<AttemptAnswer>> answersOf(int levelIndex, const QString& code, const QString& subject,
                                                 int attempt) const;
    // Writes the per-objective summary into the attempt's row; false when there is no such row.
    Result<bool> setObjectiveSummary(int levelIndex, const QString& code, const QString& subject, int attempt,
                                     const QString& summary);
    // Number of rows of the level, or of one examinee in one subject there.
    Result<int> countOf(int levelIndex, const QString& code, const QString& subject) const;
    // Deletes every row of the level, or one examinee's rows in one subject, with their answers; returns how many
    // rows went.
    Result<int> removeLevel(int levelIndex);
    Result<int> removeOf(int levelIndex, const QString& code, const QString& subject);

  private:
    Bank& m_bank;
};

}  // namespace velloq
