#pragma once

#include "bank/bank_change.h"
#include "bank/subject.h"
#include "platform/result.h"

namespace velloq {

class ContentStore;
class Database;

// Renumbers every item of the subject 001 … N in the order of objective number (`nonum`), keeping the previous
// order by number within one objective. Stem, choice and content-folder passage files move with their items and
// answer paths keep their choice digit; outside passages and pictures stay. Before anything changes, every content
// file to move must exist; otherwise nothing changes and the message names the item and the file. All or nothing.
// Returns the number of items.
Result<int> orderItemsByObjective(Database& db, const Subject& subject, const ContentStore& content,
                                  const BankChange::Progress& progress = {});

}  // namespace velloq
