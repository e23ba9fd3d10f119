#pragma once

#include <QStringList>
#include <functional>

#include "platform/result.h"

namespace velloq {

class Bank;

// The subjects that hold items: for each subject number 1 … 219 whose item table has an item with choice 1 content
// (`ans0` not Null), the line "name_code" + two spaces + "class" of the subject with that `book`.`code`, in subject
// number order. A subject number with items but no `book` row is listed by its number, so that its items are not
// forgotten. progress(done, total) is told after each item table. A missing item table stops the check with a
// message naming it.
Result<QStringList> subjectsWithItems(Bank& bank, const std::function<void(int done, int total)>& progress = {});

}  // namespace velloq
