#pragma once

#include <QString>
#include <QStringList>

#include "platform/result.h"

namespace velloq {

class Bank;

// The cognitive-domain categories of the bank (`Osubject`).
class Categories {
  public:
    explicit Categories(Bank& bank) : m_bank(bank) {}

    // Every category name in table order, Nulls left out.
    Result<QStringList> names() const;
    Status add(const QString& name);

  private:
    Bank& m_bank;
};

}  // namespace velloq
