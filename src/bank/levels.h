#pragma once

#include <QString>
#include <QStringList>

#include "platform/result.h"

namespace velloq {

class Bank;

// The class levels and rooms of the bank (`level1`).
class ClassLevels {
  public:
    // The levels that count: each has its own result table.
    static constexpr int kCount = 6;

    explicit ClassLevels(Bank& bank) : m_bank(bank) {}

    // The first six distinct level names (`class`), ascending, Nulls left out; fewer when there are fewer levels.
    Result<QStringList> levelNames() const;
    // Every room (`subclass`) in table order, Nulls left out.
    Result<QStringList> rooms() const;
    // The record number for a new row: one more than the highest.
    Result<int> nextRecordNumber() const;

  private:
    Bank& m_bank;
};

// The level index of a class text: the position (0-based) of the last of the six level names equal to it, or
// `current` when none is. An empty class text, and the empty entries of `levelNames` (fewer than six levels),
// never match.
int levelIndexFor(const QString& studentClass, const QStringList& levelNames, int current);

}  // namespace velloq
