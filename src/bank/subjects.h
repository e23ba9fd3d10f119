#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "bank/bank_change.h"
#include "bank/subject.h"
#include "platform/result.h"

namespace velloq {

class Bank;

// A subject's row in `book`, as the menus and the reference screens see it.
struct SubjectEntry {
    int no = 0;          // `code`: 1 … 219, selects the item table
    QString nameCode;    // the key by which screens find the subject
    QString level;       // `class`: the class level the subject is listed under
    QString kind;        // `tag1` as stored: "O", "S", "T" (any case) or anything else
    QString permission;  // `tag2` as stored; a Null reads as an empty text
    QString choices;     // `tag3`: "4" or "5"

    // "F" in any case bars examinees and controllers alike from taking the subject's exam.
    bool barred() const;
    // The subject as the item screens use it.
    Subject subject() const;
};

// The subjects of the bank (`book`) and what goes with them.
class Subjects {
  public:
    explicit Subjects(Bank& bank) : m_bank(bank) {}

    // The first subject (table order) with that number or name code (compared as the store compares texts);
    // nullopt when there is none.
    Result<std::optional<SubjectEntry>> byNo(int no) const;
    Result<std::optional<SubjectEntry>> byNameCode(const QString& nameCode) const;
    // The name codes of the subjects listed under a class level, in table order. An empty level lists nothing.
    Result<QStringList> nameCodesOfLevel(const QString& level) const;
    // `tag3` of the first subject in table order; nullopt when there is no subject.
    Result<std::optional<QString>> firstChoiceCount() const;

    // The number of items in the subject's item table.
    Result<int> itemCount(int no) const;
    // The items a removal of this subject row takes with it: those of its item table, unless another `book` row
    // has the same number (the items then stay with that one).
    Result<int> itemsGoingWith(int no) const;
    // Removes the subject row (number and name code; an empty name code: a row without one) and, when no other row
    // keeps the number, every item of its item table with their content files (stem, choices, content-folder passages),
    // all or nothing.
    Status remove(int no, const QString& nameCode, const BankChange::Progress& progress = {});

  private:
    Result<std::optional<SubjectEntry>> first(const QString& field, const QVariant& value) const;
    Bank& m_bank;
};

}  // namespace velloq
