#include "bank/bank.h"

#include <utility>

namespace velloq {

Bank::Bank(Database& store, QString contentFolder, QString contentKey)
    : m_store(&store), m_paths(std::move(contentFolder)), m_key(std::move(contentKey)) {}

}  // namespace velloq
