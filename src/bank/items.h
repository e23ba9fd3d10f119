#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

#include "bank/bank_change.h"
#include "bank/item_writer.h"
#include "bank/renumber.h"
#include "bank/subject.h"
#include "platform/result.h"

namespace velloq {

class Bank;

// One item of a subject as stored: every field of the item table by its name (Null is an invalid QVariant), the
// item number, and the identity of its record. The identity names the record for as long as it exists, whatever
// its number becomes; a screen hands the item it showed back to save() or remove(), which refuse when another
// station deleted or renumbered it meanwhile.
struct Item {
    qint64 id = 0;   // opaque identity of the record
    QString number;  // no1 as stored ("007")

    QVariant ans0, ans1, ans2, ans3;  // choices 1 … 4: content file paths (file mode) or texts
    QVariant an0, an1, an2, an3;      // labels of choices 1 … 4
    QVariant no1;                     // the item number (also in `number`)
    QVariant stem;                    // stem file path or text
    QVariant correct;                 // the correct choice's content (file mode: its path)
    QVariant pbi1, p1;                // item R, P
    QVariant pbi2, p2, pbi3, p3, pbi4, p4, pbi5, p5;  // R, P of choices 1 … 4
    QVariant lastpick, pickcount;
    QVariant pic1, pic2, pic3, pic4, pic5;  // pictures of stem and choices 1 … 4
    QVariant anadate;                       // date of the analysis
    QVariant richt;                         // passage path
    QVariant addflag;
    QVariant nonum, objtext;  // objective number and text
    QVariant ans4, an4;       // choice 5 and its label
    QVariant pbi6, p6;        // R, P of choice 5
    QVariant ana_detail1;     // cognitive-domain category

    // The field at the table's field position (item::ans0 … item::ana_detail1); Null for any other position.
    QVariant field(int ordinal) const;
    // Number of fields of the item table.
    static int fieldCount();
};

// What an item held before a pick or an unpick changed it.
struct PickRecord {
    bool found = false;  // false: the subject has no item of that number, and nothing was written
    QVariant lastpick;   // the date it was last picked (Null when never)
    QVariant pickcount;  // how often it was picked (Null counts as 0)
};

// The items of one subject, for the screens: reads in item-number order, and every change of the subject's items
// all or nothing with their content files.
class SubjectItems {
public:
    SubjectItems(Bank& bank, Subject subject);

    const Subject& subject() const { return m_subject; }

    // Every item in item-number order.
    Result<std::vector<Item>> list() const;
    // The item with that number as stored (pad a typed number first); nullopt when there is none.
    Result<std::optional<Item>> find(const QString& number) const;
    // Number of items.
    Result<int> count() const;
    // The item stored most recently (the last record in the order of storing); nullopt for a subject without items.
    Result<std::optional<Item>> lastStored() const;
    // The number for a new item: the highest number + 1, three digits; "001" for a subject without items; empty
    // when the highest number is 999 (no three-digit number is left after it).
    Result<QString> nextFreeNumber() const;

    // Adds a new item with its content files; a number the subject has already is refused.
    Status add(const ItemWrite& item, const BankChange::Progress& progress = {});
    // Writes `changes` over the item `shown` (as list() or find() gave it); `changes.number` must be shown.number.
    Status save(const Item& shown, const ItemWrite& changes, const BankChange::Progress& progress = {});
    // Deletes the item `shown` with its content files and gives every later item its number minus one.
    Result<DeleteOutcome> remove(const Item& shown, const BankChange::Progress& progress = {});
    // Deletes every item record of the subject. The content files stay in the content folder; a new item of the
    // same number writes over them.
    Status removeAll();
    // Renumbers every item 001 … N by objective number (see orderItemsByObjective); returns N.
    Result<int> orderByObjective(const BankChange::Progress& progress = {});

    // Counts a pick of the item with that number (as stored, "007"): its pick count goes up by one and its date of
    // the last pick becomes `today`, both in one write. Gives the values they had before.
    Result<PickRecord> recordPick(const QString& number, const QDate& today);
    // Takes a pick back: the pick count goes down by one and the date of the last pick becomes `restored` (Null:
    // none), both in one write. Gives the values they had before.
    Result<PickRecord> recordUnpick(const QString& number, const QVariant& restored);

private:
    Result<PickRecord> changePick(const QString& number, int step, const QVariant& lastpick);

    Bank& m_bank;
    Subject m_subject;
};

}  // namespace velloq
