/*
 * Reads and writes one subject's item table in a bank. SubjectItems builds Item values from record
 * rows and hands writes to addItem, saveItem, deleteItemAndRenumber and orderItemsByObjective.
 * kFields lists Item's members in the table's column order, so itemOf fills an Item by position
 * and Item::field reads one back by ordinal. Pick counting runs its own transaction and returns
 * the values the item had before the change.
 */
#include "bank/items.h"

#include <utility>

#include "bank/add_item_rules.h"
#include "bank/bank.h"
#include "bank/item_numbers.h"
#include "bank/objective_order.h"
#include "store/database.h"
#include "store/record_set.h"

namespace velloq {

namespace {

// The members of Item in the table's field order.
constexpr QVariant Item::*kFields[] = {
    &Item::ans0,     &Item::ans1, &Item::ans2, &Item::ans3,  &Item::an0,   &Item::an1,     &Item::an2,
    &Item::an3,      &Item::no1,  &Item::stem, &Item::correct, &Item::pbi1, &Item::p1,     &Item::pbi2,
    &Item::p2,       &Item::pbi3, &Item::p3,   &Item::pbi4,  &Item::p4,    &Item::pbi5,    &Item::p5,
    &Item::lastpick, &Item::pickcount, &Item::pic1, &Item::pic2, &Item::pic3, &Item::pic4, &Item::pic5,
    &Item::anadate,  &Item::richt, &Item::addflag, &Item::nonum, &Item::objtext, &Item::ans4, &Item::an4,
    &Item::pbi6,     &Item::p6,   &Item::ana_detail1,
};
constexpr int kFieldCount = static_cast<int>(std::size(kFields));
// This checks only the count of entries against the last ordinal, not their order; a swapped pair
// would compile.
static_assert(kFieldCount == item::ana_detail1 + 1, "Item has every field of the item table");

Item itemOf(const RecordSet& rs) {
    Item it;
    it.id = rs.rowId();
    // Column i goes into kFields[i], so the order of kFields must match the table's columns.
    for (int i = 0; i < kFieldCount; ++i) it.*kFields[i] = rs.field(i);
    // The number is also kept as text for exact comparisons elsewhere.
    it.number = rs.text(item::no1);
    return it;
}

const QString kNo1 = QStringLiteral("no1");

}  // namespace

QVariant Item::field(int ordinal) const {
    // An ordinal out of range gives an invalid QVariant.
    return ordinal >= 0 && ordinal < kFieldCount ? this->*kFields[ordinal] : QVariant();
}

int Item::fieldCount() { return kFieldCount; }

SubjectItems::SubjectItems(Bank& bank, Subject subject) : m_bank(bank), m_subject(std::move(subject)) {}

Result<std::vector<Item>> SubjectItems::list() const {
    // Rows come sorted by the no1 text.
    auto rs = m_bank.store().openTable(m_subject.table(), {}, {kNo1});
    if (!rs) return Result<std::vector<Item>>(rs.status());
    std::vector<Item> out;
    out.reserve(static_cast<size_t>(rs.value()->recordCount()));
    for (RecordSet& r = *rs.value(); !r.eof(); r.moveNext()) out.push_back(itemOf(r));
    return out;
}

Result<std::optional<Item>> SubjectItems::find(const QString& number) const {
    // The store filter may match more loosely than the exact comparison below, so each row is
    // checked again.
    auto rs = m_bank.store().openTable(m_subject.table(), {equals(kNo1, number)}, {kNo1});
    if (!rs) return Result<std::optional<Item>>(rs.status());
    // Numbers compare exactly: "007" is not "7".
    for (RecordSet& r = *rs.value(); !r.eof(); r.moveNext())
        if (r.text(item::no1) == number) return std::optional<Item>(itemOf(r));
    return std::optional<Item>();
}

Result<int> SubjectItems::count() const {
    const int n = m_bank.store().countRows(m_subject.table());
    // A negative count means the engine failed, and its last error becomes the message.
    if (n < 0) return Result<int>::error(storemsg::engineError(m_bank.store().lastError()));
    return n;
}

Result<std::optional<Item>> SubjectItems::lastStored() const {
    auto rs = m_bank.store().openTable(m_subject.table());
    if (!rs) return Result<std::optional<Item>>(rs.status());
    RecordSet& r = *rs.value();
    // An empty table has no last item.
    if (r.recordCount() == 0) return std::optional<Item>();
    r.moveLast();  // a table read without an order comes in the order of storing
    return std::optional<Item>(itemOf(r));
}

Result<QString> SubjectItems::nextFreeNumber() const {
    auto rs = m_bank.store().openTable(m_subject.table(), {}, {kNo1});
    if (!rs) return Result<QString>(rs.status());
    // The highest number by value, so that a number stored without its zeros still counts.
    int highest = 0;
    bool any = false;
    for (RecordSet& r = *rs.value(); !r.eof(); r.moveNext()) {
        bool ok = false;
        const int n = r.text(item::no1).trimmed().toInt(&ok);
        if (!ok) continue;
        // The any flag makes the first parsed value the start even when it is below 0; non-numeric
        // numbers are skipped. For example, "7", "012" and "x" give 12, which is passed on as
        // "012".
        highest = any ? std::max(highest, n) : n;
        any = true;
    }
    // With no numeric number at all, proposedItemNumber gets nullopt.
    return proposedItemNumber(any ? std::optional<QString>(itemNumberText(highest)) : std::nullopt, QString());
}

Status SubjectItems::add(const ItemWrite& item, const BankChange::Progress& progress) {
    return addItem(m_bank.store(), m_subject, m_bank.content(), m_bank.contentKey(), item, progress);
}

Status SubjectItems::save(const Item& shown, const ItemWrite& changes, const BankChange::Progress& progress) {
    // A renumbered draft is refused before the store is touched.
    if (changes.number != shown.number) return Status::error(staleItemMessage(shown.number));
    return saveItem(m_bank.store(), m_subject, m_bank.content(), m_bank.contentKey(), shown.id, changes, progress);
}

Result<DeleteOutcome> SubjectItems::remove(const Item& shown, const BankChange::Progress& progress) {
    return deleteItemAndRenumber(m_bank.store(), m_subject, m_bank.content(), shown.id, shown.number, progress);
}

// Deletes every row of the table through the store only, without a BankChange.
Status SubjectItems::removeAll() { return m_bank.store().deleteRows(m_subject.table()); }

Result<int> SubjectItems::orderByObjective(const BankChange::Progress& progress) {
    return orderItemsByObjective(m_bank.store(), m_subject, m_bank.content(), progress);
}

Result<PickRecord> SubjectItems::recordPick(const QString& number, const QDate& today) {
    // Adds one pick and sets lastpick to today.
    return changePick(number, +1, today);
}

Result<PickRecord> SubjectItems::recordUnpick(const QString& number, const QVariant& restored) {
    // Takes one pick back and restores the lastpick value that an earlier recordPick returned.
    return changePick(number, -1, restored);
}

Result<PickRecord> SubjectItems::changePick(const QString& number, int step, const QVariant& lastpick) {
    Database& db = m_bank.store();
    // The read of the old values and both updates share one transaction.
    Transaction tx(db);
    if (!tx.status()) return Result<PickRecord>(tx.status());
    auto rs = db.openTable(m_subject.table(), {equals(kNo1, number)});
    if (!rs) return Result<PickRecord>(rs.status());
    RecordSet& r = *rs.value();
    PickRecord before;
    // An item that is not found returns found = false and nothing is written.
    if (r.eof()) return before;
    before.found = true;
    before.lastpick = r.field(item::lastpick);
    before.pickcount = r.field(item::pickcount);
    // The count is added to in the store itself, so that two stations picking the same item both count.
    const Criteria theItem{equals(kNo1, number)};
    // A null lastpick is written as an invalid QVariant, which stores Null.
    Status s = db.updateRows(m_subject.table(), {QStringLiteral("lastpick")},
                             {lastpick.isNull() ? QVariant() : lastpick}, theItem);
    // Each step runs only if the previous one succeeded, and commit comes last.
    if (s) s = db.addToField(m_subject.table(), QStringLiteral("pickcount"), step, theItem);
    if (s) s = tx.commit();
    if (!s) return Result<PickRecord>(s);
    // The values from before the change let the caller restore lastpick through recordUnpick.
    return before;
}

}  // namespace velloq
