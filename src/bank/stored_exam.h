#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "platform/result.h"

namespace velloq {

class Bank;

// The exam a controller saved last (`DOMEN`, one record): what an examinee takes after logging in.
struct StoredExam {
    QStringList items;  // item numbers in exam order
    QString hours;      // `TIMEH100`; a Null reads as an empty text
    QString minutes;    // `TIMES100`; a Null reads as an empty text
    // `rand11`: 0 keep the order of choices, 1 shuffle them. None (Null) for a fill-in exam.
    std::optional<int> shuffle;
    // `Dsubject`: the name code of the subject it was saved for. None (Null) for a fill-in exam, which an examinee
    // may start from any subject.
    std::optional<QString> subjectCode;
};

// The time limit of an exam as the countdown needs it: whole hours and minutes.
struct ExamTime {
    int hours = 0;    // 0 … 12
    int minutes = 0;  // 0 … 59

    QString hoursText() const { return QString::number(hours); }
    QString minutesText() const { return QString::number(minutes); }
};

inline constexpr int kExamMaxHours = 12;

// The time limit typed on the settings screen: hours from the list ("0" … "12") and minutes as a whole number
// 0 … 59 (blanks around it allowed, Thai digits too). A time of no minutes at all is refused. The message says
// what to type instead.
Result<ExamTime> checkExamTime(const QString& hours, const QString& minutes);

class StoredExamRecord {
  public:
    explicit StoredExamRecord(Bank& bank) : m_bank(bank) {}

    // The stored exam: every non-Null item position, in order. No record gives an empty exam.
    Result<StoredExam> read() const;
    // Replaces the record by the exam, in one transaction: either the new exam is stored whole or the previous one
    // stays as it was. An exam without items, or with more item numbers than the record holds, is refused.
    Status write(const StoredExam& exam);

  private:
    Bank& m_bank;
};

}  // namespace velloq
