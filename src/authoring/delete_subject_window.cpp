/*
 * Lets the user delete the current subject's items, either all at once or one item by its number.
 * The window shows the subject code from the shared state. Each command first reads the subject's
 * record by its shared number, and shows a critical message and stops when that read fails.
 * Deleting all items asks once for confirmation and then empties the item table. Deleting one item
 * works only for subjects in file mode: it asks for a number, looks the item up, asks for
 * confirmation, and removes the item while a progress dialog follows the renumbering.
 */
#include "authoring/delete_subject_window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>

#include "ui/shared_state.h"
#include "authoring/bank_progress_dialog.h"
#include "bank/item_edit_rules.h"
#include "bank/item_numbers.h"
#include "bank/items.h"
#include "platform/dialogs.h"
#include "ui/screen_names.h"

namespace velloq {

using namespace Qt::StringLiterals;

DeleteSubjectWindow::DeleteSubjectWindow(AppContext& context) : Screen(context, screens::deleteSubject) {
    setWindowTitle(u"โปรแกรมคลังข้อสอบ"_s);
    setMinimumWidth(420);
    auto* central = new QWidget(this);
    setCentralWidget(central);
    auto* row = new QHBoxLayout(central);
    auto* label = new QLabel(u"ชื่อวิชา"_s, central);
    label->setObjectName(u"Label14"_s);
    m_subject = new QLineEdit(central);
    m_subject->setObjectName(u"Text1"_s);
    m_subject->setReadOnly(true);
    row->addWidget(label);
    row->addWidget(m_subject, 1);

    QMenu* menu = menuBar()->addMenu(u"ลบรายวิชา"_s);
    QAction* all = menu->addAction(u"ลบรายวิชาที่เลือก"_s);
    all->setObjectName(u"msubject12"_s);
    QAction* one = menu->addAction(u"ลบรายวิชาเป็นรายข้อ"_s);
    one->setObjectName(u"msubject13"_s);
    connect(all, &QAction::triggered, this, &DeleteSubjectWindow::deleteAllItems);
    connect(one, &QAction::triggered, this, &DeleteSubjectWindow::deleteOneItem);
}

// The box is refilled on each load, so it follows whichever subject the shared state names at that
// moment.
void DeleteSubjectWindow::onLoad() { m_subject->setText(ctx().state->subject_code); }

void DeleteSubjectWindow::deleteAllItems() {
    const SharedState& st = *ctx().state;
    auto subject = loadSubject(*ctx().bank, st.subject_no);
    if (!subject) {
        ctx().dialogs->message(this, subject.message(), QString(), Dialogs::Icon::Critical);
        return;
    }
    // A whole bank goes at once: the command asks first, so that one slip of the mouse cannot lose it.
    if (!ctx().dialogs->question(this, u"ต้องการลบข้อสอบทั้งหมดของวิชา %1 ใช่หรือไม่"_s.arg(st.subject_code),
                                 u"ลบข้อมูล"_s))
        return;
    // The subject's item table is emptied through the item layer; a failed status is shown as it
    // is, and the success message is skipped.
    if (Status s = SubjectItems(*ctx().bank, subject.value()).removeAll(); !s) {
        ctx().dialogs->message(this, s.message(), QString(), Dialogs::Icon::Critical);
        return;
    }
    ctx().dialogs->message(this, u"ลบเรียบร้อยแล้ว"_s);
}

void DeleteSubjectWindow::deleteOneItem() {
    const SharedState& st = *ctx().state;
    auto subject = loadSubject(*ctx().bank, st.subject_no);
    if (!subject) {
        ctx().dialogs->message(this, subject.message(), QString(), Dialogs::Icon::Critical);
        return;
    }
    // Only subjects whose items live in content files are deleted item by item here.
    if (!subject->fileMode()) {
        ctx().dialogs->message(this,
                               u"วิชา %1 เก็บข้อสอบเป็นข้อความ จึงลบเป็นรายข้อจากหน้าต่างนี้ไม่ได้ "
                               u"กรุณาลบจากหน้าจอแก้ไขข้อสอบ"_s.arg(subject->nameCode),
                               QString(), Dialogs::Icon::Information);
        return;
    }
    const auto typed = ctx().dialogs->input(this, u"ป้อนหมายเลขข้อที่ต้องการค้นหา"_s, u"ค้นหาข้อที่"_s);
    if (!typed) return;
    // The typed text is trimmed and padded into the form stored numbers take before the lookup;
    // the not-found message still quotes the trimmed text as the user typed it.
    const QString number = padItemNumber(typed->trimmed());
    SubjectItems items(*ctx().bank, subject.value());
    const Result<std::optional<Item>> found = items.find(number);
    if (!found) {
        ctx().dialogs->message(this, found.message(), QString(), Dialogs::Icon::Critical);
        return;
    }
    // A failed read and a missing item are told apart: the outer result carries read errors, and
    // an empty optional means no item has that number.
    if (!found.value()) {
        ctx().dialogs->message(this, unknownItemNumberMessage(typed->trimmed(), subject->nameCode), QString(),
                               Dialogs::Icon::Information);
        return;
    }
    if (!ctx().dialogs->question(this, u"ต้องการลบข้อมูลใช่หรือไม่"_s, u"ลบข้อมูล"_s)) return;
    // The lambda gives the progress dialog its own scope, so its window is deleted before the
    // result message appears.
    Result<DeleteOutcome> outcome = [&] {
        BankProgressDialog progress(this, u"ลบข้อมูล"_s);
        return items.remove(*found.value(), progress.callback());
    }();
    if (!outcome) {
        ctx().dialogs->message(this, outcome.message(), QString(), Dialogs::Icon::Critical);
        return;
    }
    ctx().dialogs->message(this, u"ลบข้อมูลแล้ว"_s);
}

}  // namespace velloq
