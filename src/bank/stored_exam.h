#pragma once

#include <QString>
#include <QStringList>

#include "platform/result.h"

namespace velloq {

class Bank;

// The exam a controller saved last (`DOMEN`, one record): what an examinee takes after logging in.
struct StoredExam {
    QStringList items;    // item numbers in exam order
    QString hours;        // `TIMEH100`
    QString minutes;      // `TIMES100`
    int shuffle = 0;      // `rand11`: 0 keep the order of choices, 1 shuffle them
    QString subjectCode;  // `Dsubject`: the subject's name code
};

class StoredExamRecord {
  public:
    explicit StoredExamRecord(Bank& bank) : m_bank(bank) {}

    // The stored exam: every non-Null item position, in order. No record gives an empty exam.
    Result<StoredExam> read() const;
    // Replaces the record by the exam, in one transaction. More item numbers than the record holds are refused.
    Status write(const StoredExam& exam);

  private:
    Bank& m_bank;
};

}  // namespace velloq
