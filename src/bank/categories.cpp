/*
 * Reads and adds the category names of the bank store's table "Osubject"; reading takes the first
 * column of each row, and adding fills only "subject_obj".
 */
#include "bank/categories.h"

#include "bank/bank.h"
#include "store/database.h"
#include "store/record_set.h"

namespace velloq {

Result<QStringList> Categories::names() const {
    auto rs = m_bank.store().openTable(QStringLiteral("Osubject"));
    if (!rs) return rs.status();
    QStringList out;
    for (RecordSet& c = *rs.value(); !c.eof(); c.moveNext())
        if (c.field(0).isValid()) out << c.text(0);
    return out;
}

Status Categories::add(const QString& name) {
    return m_bank.store().insertRow(QStringLiteral("Osubject"), {QStringLiteral("subject_obj")}, {name});
}

}  // namespace velloq
