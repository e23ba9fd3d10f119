/*
 * Bank keeps a pointer to the store, builds its content store from the store and the content
 * folder, and forwards server questions to the Database.
 */
#include "bank/bank.h"

#include <utility>

#include "store/database.h"

namespace velloq {

Bank::Bank(Database& store, QString contentFolder, QString contentKey)
    : m_store(&store), m_content(ContentStore::forBank(store, contentFolder)), m_key(std::move(contentKey)) {}

int Bank::serverLosses() const { return m_store->connectionLosses(); }
bool Bank::onServer() const { return m_store->isServer(); }
QString Bank::location() const { return m_store->path(); }

}  // namespace velloq
