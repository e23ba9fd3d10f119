// The selection screen's commands: picking and unpicking items, finding one, the random draw, the objective groups
// for the criteria draw, the hand-over to the exam settings and the way back.
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "assembly/item_selection_screen.h"
#include "bank/bank.h"
#include "bank/exam_draws.h"
#include "bank/item_edit_rules.h"
#include "bank/item_numbers.h"
#include "bank/selection_rules.h"
#include "platform/dialogs.h"
#include "platform/services.h"
#include "ui/screen_host.h"
#include "ui/screen_names.h"
#include "ui/shared_state.h"

namespace velloq {

using namespace Qt::StringLiterals;

namespace {

// Shared messages: one for when nothing is chosen in a list, one for a number the bank did not
// find.
const QString kChooseFirst = u"เลือกข้อมูลก่อน"_s;
const QString kNotFound = u"ไม่พบข้อมูล"_s;

}  // namespace

// Writes the pick to the bank before the screen changes. It returns false only when that write
// failed, so callers add the item only after the bank accepted it. A number the bank does not find
// shows a message but still returns true.
bool ItemSelectionScreen::recordPick(const QString& number) {
    const Result<PickRecord> before = subjectItems().recordPick(number, ctx().clock->today());
    if (!before) {
        ctx().dialogs->message(this, u"บันทึกการเลือกข้อ %1 ไม่ได้ ข้อนี้จึงไม่ถูกเพิ่มในข้อสอบ\n%2"_s.arg(number, before.message()),
                               QString(), Dialogs::Icon::Warning);
        return false;
    }
    const PickRecord& was = before.value();
    if (!was.found) {
        ctx().dialogs->message(this, kNotFound);
        return true;
    }
    // The item's earlier last-pick date is kept so that recordUnpick can restore it; a null date
    // leaves the date remembered before.
    if (!was.lastpick.isNull()) m_remembered = was.lastpick;
    // The items on screen follow the bank, so that the statistics show the new count when the item is shown again.
    if (const int i = indexOfNumber(number); i >= 0) {
        Item& it = m_items[static_cast<size_t>(i)];
        it.lastpick = ctx().clock->today();
        // The count is rebuilt from the bank's value before the pick, with null counted as 0; a
        // first pick therefore shows 1.
        it.pickcount = (was.pickcount.isNull() ? 0 : was.pickcount.toInt()) + 1;
    }
    return true;
}

bool ItemSelectionScreen::recordUnpick(const QString& number) {
    // Passes the date remembered at the latest pick that had one; the bank restores it as the
    // last-pick date.
    const Result<PickRecord> before = subjectItems().recordUnpick(number, m_remembered);
    if (!before) {
        ctx().dialogs->message(this, u"บันทึกการยกเลิกข้อ %1 ไม่ได้ ข้อนี้จึงยังอยู่ในข้อสอบ\n%2"_s.arg(number, before.message()),
                               QString(), Dialogs::Icon::Warning);
        return false;
    }
    const PickRecord& was = before.value();
    if (!was.found) {
        ctx().dialogs->message(this, kNotFound);
        return true;
    }
    if (const int i = indexOfNumber(number); i >= 0) {
        Item& it = m_items[static_cast<size_t>(i)];
        it.lastpick = m_remembered.isNull() ? QVariant() : m_remembered;
        // Uses the value before the unpick minus one; for example, a bank count of 3 shows 2 on
        // screen.
        it.pickcount = (was.pickcount.isNull() ? 0 : was.pickcount.toInt()) - 1;
    }
    return true;
}

void ItemSelectionScreen::pickAt(int row) {
    QListWidgetItem* entry = m_candidates->item(row);
    if (!entry) return;
    const QString number = entryItemNumber(entry->text());
    if (!recordPick(number)) return;
    // Only the number taken from the entry text goes to the selected list, not the whole entry.
    appendSelected({number});
    // Reaching kMostSelected only warns; the item has already been added.
    if (m_selected->count() >= kMostSelected) ctx().dialogs->message(this, mostSelectedMessage());
}

void ItemSelectionScreen::pickSelected() {
    // The focus alone makes an entry current; only a chosen (highlighted) one is picked.
    const QList<QListWidgetItem*> chosen = m_candidates->selectedItems();
    if (chosen.isEmpty()) {
        ctx().dialogs->message(this, kChooseFirst);
        return;
    }
    pickAt(m_candidates->row(chosen.first()));
}

void ItemSelectionScreen::unpickAt(int row) {
    QListWidgetItem* entry = m_selected->item(row);
    if (!entry) return;
    if (!recordUnpick(entry->text())) return;
    // takeItem gives up ownership, so the entry is deleted here, and only after the bank recorded
    // the unpick.
    delete m_selected->takeItem(row);
    updateCount();
}

void ItemSelectionScreen::unpickSelected() {
    const QList<QListWidgetItem*> chosen = m_selected->selectedItems();
    if (chosen.isEmpty()) {
        ctx().dialogs->message(this, kChooseFirst);
        return;
    }
    unpickAt(m_selected->row(chosen.first()));
}

void ItemSelectionScreen::findItem() {
    const auto answer = ctx().dialogs->input(this, u"ป้อนหมายเลขข้อที่ต้องการค้นหา"_s, u"ค้นหาข้อสอบ"_s);
    if (!answer) return;
    const QString typed = answer->trimmed();
    if (typed.isEmpty()) {
        ctx().dialogs->message(this, u"เลือกข้อก่อน"_s);
        return;
    }
    // Numbers have three digits: "7" is "007"; a longer number matches no item.
    const QString number = typed.size() > 3 ? QString() : padItemNumber(typed);
    const int index = number.isEmpty() ? -1 : indexOfNumber(number);
    if (index < 0) {
        ctx().dialogs->message(this, unknownItemNumberMessage(typed, m_subject.nameCode), QString(),
                               Dialogs::Icon::Information);
        return;
    }
    // Both directions are open again from the item found.
    findChild<QPushButton*>(u"Command8"_s)->setEnabled(true);
    findChild<QPushButton*>(u"Command10"_s)->setEnabled(true);
    showItem(index);
    showStatistics();
}

void ItemSelectionScreen::drawRandom() {
    const auto typed = ctx().dialogs->input(this, u"ใส่จำนวนข้อที่ต้องการทำ"_s, u"เลือกจำนวนข้อสอบ"_s, u"1"_s);
    if (!typed) return;
    // nullopt means the typed text was refused as a count.
    const std::optional<int> wanted = drawRequest(*typed);
    if (!wanted) {
        ctx().dialogs->message(this, badDrawRequestMessage());
        return;
    }
    // Checked against all candidates, including those already picked; drawAtRandom gets the
    // selected numbers and may return a message, which is shown when it is not empty.
    if (*wanted > m_candidates->count()) {
        ctx().dialogs->message(this, u"จำนวนข้อที่เลือกมากกว่าจำนวนข้อสอบที่มีอยู่"_s);
        return;
    }
    const DrawResult drawn = drawAtRandom(m_items, selectedNumbers(), *wanted, *ctx().random);
    appendSelected(drawn.numbers);
    if (!drawn.message.isEmpty()) ctx().dialogs->message(this, drawn.message);
}

void ItemSelectionScreen::openCriteria() {
    // The groups are built from the full candidate entry texts and reach the criteria screen
    // through the shared state, which is filled before that screen opens.
    const ObjectiveGroups groups = objectiveGroups(candidateEntries());
    SharedState& st = *ctx().state;
    st.objective_count = groups.count;
    st.objective_numbers = groups.numbers;
    st.objective_first_items = groups.first;
    st.objective_last_items = groups.last;
    openOver(screens::criteria);
}

void ItemSelectionScreen::handOver() {
    SharedState& st = *ctx().state;
    const QStringList numbers = selectedNumbers();
    // The count excludes the empty entry appended on the next line.
    st.exam_item_count = static_cast<int>(numbers.size());
    st.exam_items = numbers;
    st.exam_items << QString();  // the entry after the last is empty
    openOver(screens::examSettings);
}

void ItemSelectionScreen::backToLogin() {
    ScreenHost* host = ctx().host;
    // Unloads this screen before showing the login screen.
    host->unload(formName());
    host->show(screens::login);
}

}  // namespace velloq
