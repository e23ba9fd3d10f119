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

// The result tables, one per class level index 0 … 5.
class ResultTables {
  public:
    explicit ResultTables(Bank& bank) : m_bank(bank) {}

    // The rows of the level's table, in table order.
    Result<std::vector<ResultRow>> rows(int levelIndex) const;
    Result<int> count(int levelIndex) const;
    Status insert(int levelIndex, const ResultRow& row);

  private:
    Bank& m_bank;
};

}  // namespace velloq
