#pragma once

#include <QString>
#include <QVariantList>
#include <functional>
#include <optional>
#include <vector>

#include "platform/result.h"

namespace velloq {

class Bank;

// One examinee of the roster (`allstu1`). Read from the store, a Null field is a null text (isNull()), an empty
// field an empty one; written, a null text stores Null.
struct Examinee {
    QString code;    // `stud_code`, typed at login
    QString title;   // `stud_prename`
    QString name;    // `stud_name`
    QString number;  // `stud_no1`
    QString room;    // `stud_room`
};

// The examinee roster of the bank.
class Roster {
  public:
    // done out of total; returning false stops the work (nothing is changed then).
    using Progress = std::function<bool(qint64 done, qint64 total)>;

    explicit Roster(Bank& bank) : m_bank(bank) {}

    // The first examinee with that code (compared as the store compares texts); nullopt when there is none.
    Result<std::optional<Examinee>> find(const QString& code) const;
    // Every examinee, in the order of the roster grid (room, number, code).
    Result<std::vector<Examinee>> all() const;
    Result<int> count() const;
    // Whether an examinee has the code.
    Result<bool> codeTaken(const QString& code) const;

    // Replaces the whole roster, in one transaction: when anything fails or progress stops it, the old roster is
    // kept as it was. On a failure at an examinee, *failedAt is its index in `examinees` (-1 otherwise).
    Status replaceAll(const std::vector<Examinee>& examinees, const Progress& progress = {}, int* failedAt = nullptr);
    // Deletes every examinee, in one transaction.
    Status removeAll();

  private:
    Bank& m_bank;
};

// Checks a roster row about to be stored from the roster grid (values by field ordinal): login finds the examinee
// by code, so a code typed or changed (not blank) must not be another examinee's. Returns the refusal message, or
// an empty text.
QString checkRosterRow(Bank& bank, const QVariantList& before, const QVariantList& after, bool isNew);

namespace rostermsg {
QString codeTaken(const QString& code);
// The questions before the whole roster goes, and their title.
QString deleteAllQuestion(int count);
QString replaceQuestion(int oldCount, int newCount, const QString& sheet);
QString nothingToDelete();
QString stopped();  // the work was stopped on request
}  // namespace rostermsg

}  // namespace velloq
