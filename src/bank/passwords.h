#pragma once

#include <QString>

#include <optional>

#include "platform/result.h"

namespace velloq {

class Bank;

// The one record of passwords and settings (`password1`, its first row). The passwords are stored as salted
// hashes. A Null field reads as a null text (isNull()).
struct PasswordRecord {
    QString controllerHash;  // field 0
    QString accessSwitch;    // field 1: "PASS" examinees may log in, "NOPASS" they may not
    QString keyFile;         // field 2: the answer-key file written after each exam
    QString responseFile;    // field 3: the given-answers file
    QString examineeHash;    // field 4
    QString statisticsFile;  // field 5: the item-statistics file

    // The item-analysis files are written only when the key and response files are both set (not Null).
    bool analysisFilesSet() const { return !keyFile.isNull() && !responseFile.isNull(); }
};

// Whose password.
enum class PasswordOwner { Examinee, Controller };

// The examinee access switch values.
inline constexpr const char* kAccessOpen = "PASS";
inline constexpr const char* kAccessClosed = "NOPASS";

// The password a new store is delivered with.
QString deliveredPassword(PasswordOwner owner);

class Passwords {
  public:
    explicit Passwords(Bank& bank) : m_bank(bank) {}

    // The record; a store without it gives a clear message.
    Result<PasswordRecord> read() const;
    // Stores a new hash as the owner's password.
    Status setHash(PasswordOwner owner, const QString& hash);
    // Whether the owner's password is still the one a new store is delivered with.
    bool deliveredInForce(PasswordOwner owner) const;
    Result<QString> accessSwitch() const;
    Status setAccessSwitch(const QString& value);
    // The item-analysis file paths (fields 2, 3 and 5) in one change: each path given is written, nullopt leaves
    // its field as it is.
    Status setAnalysisFiles(const std::optional<QString>& keyFile, const std::optional<QString>& responseFile,
                            const std::optional<QString>& statisticsFile);
    // Sets the three paths to Null: no item-analysis files are written after exams.
    Status clearAnalysisFiles();

  private:
    Status storeField(int field, const QString& value);
    Bank& m_bank;
};

}  // namespace velloq
