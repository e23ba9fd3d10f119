// The edit screen's commands that change the bank: save and delete.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "ui/shared_state.h"
#include "bank/answer_match.h"
#include "authoring/bank_progress_dialog.h"
#include "authoring/edit_item_screen.h"
#include "bank/item_edit_rules.h"
#include "authoring/item_form.h"
#include "bank/item_draft.h"
#include "platform/dialogs.h"
#include "richtext/rich_text_box.h"

namespace velloq {

using namespace Qt::StringLiterals;

bool EditItemScreen::checkBoxes() {
    const auto& required = m_subject.fileMode() ? fileModeRequiredBoxes() : plainModeRequiredBoxes();
    for (const RequiredBox& r : required) {
        const QString name = QLatin1String(r.box);
        bool empty = false;
        if (auto* box = findChild<RichTextBox*>(name)) {
            empty = ItemForm::isBlank(box);
        } else if (auto* edit = findChild<QLineEdit*>(name)) {
            empty = edit->text().isEmpty();
        }
        if (empty) {
            ctx().dialogs->message(this, emptyBoxMessage(r.label), QString(), Dialogs::Icon::Warning);
            return false;
        }
    }
    return true;
}

ItemDraft EditItemScreen::readDraft() {
    ItemDraft draft;
    m_form->readInto(draft);
    draft.number = current().number;
    // The answer is the choice the answer box shows; when it shows none (its text was edited since), the choice
    // picked last or named by the stored answer stays the answer.
    const bool fileMode = m_subject.fileMode();
    QVector<QByteArray> choices;
    QVector<bool> usable;
    for (int k = 1; k <= 5; ++k) {
        const size_t i = static_cast<size_t>(k - 1);
        choices << (fileMode ? draft.choices[i].rtf : draft.choices[i].text.toUtf8());
        usable << (fileMode ? !m_stored.choices[i].isEmpty() : true);
    }
    const QByteArray shown = fileMode ? m_answer->textRtf() : m_answer->text().toUtf8();
    draft.answer = answerChoiceOnSave(shown, ItemForm::isBlank(m_answer), choices, usable, m_answerChoice);
    draft.keptAnswer = fileMode ? m_storedAnswer : m_answer->text();
    draft.itemR = lineEdit("Text12")->text();
    draft.itemP = lineEdit("Text13")->text();
    draft.objectiveNo = lineEdit("Text2")->text();
    draft.objectiveText = lineEdit("Text4")->text();
    draft.category = m_category->currentText();
    draft.analysisDate = m_date->text();
    const SharedState& st = *ctx().state;
    for (int slot = 1; slot <= 5; ++slot) draft.pictures[static_cast<size_t>(slot - 1)] = st.edit_picture_paths[slot];
    return draft;
}

Status EditItemScreen::writeItem(const ItemDraft& draft) {
    BankProgressDialog progress(this, u"แก้ไขข้อสอบ"_s);
    return subjectItems().save(current(), savedItemWrite(m_subject, m_stored, draft), progress.callback());
}

void EditItemScreen::saveItem() {
    if (!hasCurrent()) {
        ctx().dialogs->message(this, u"ข้อสอบไม่มีในคลังข้อสอบ"_s);
        return;
    }
    // Every box is checked before anything is written: a stopped save changes nothing.
    if (!checkBoxes()) return;
    const ItemDraft draft = readDraft();
    for (const Status& checked : {checkAnswer(m_subject, draft), checkFigures(draft)}) {
        if (!checked) {
            ctx().dialogs->message(this, checked.message(), QString(), Dialogs::Icon::Warning);
            return;
        }
    }
    const Item shown = current();
    const Status saved = writeItem(draft);
    // The items are read again: the save changed them, or another station did.
    const bool reread = rereadItems(shown.id);
    if (!saved) {
        ctx().dialogs->message(this, saved.message(), QString(), Dialogs::Icon::Critical);
        // When another station deleted or renumbered the item meanwhile, the screen shows the bank as it is now.
        if (reread && (!hasCurrent() || current().id != shown.id || current().number != shown.number))
            hasCurrent() ? showCurrent() : clearBoxes();
        return;
    }
    ctx().dialogs->message(this, u"แก้ไขเรียบร้อยแล้วในแฟ้มข้อสอบแล้ว"_s);
    SharedState& st = *ctx().state;
    for (int slot = 1; slot <= 5; ++slot) {
        if (!st.edit_picture_paths[slot].isEmpty()) st.picture_paths[slot] = st.edit_picture_paths[slot];
        st.edit_picture_paths[slot].clear();
    }
    st.edited_passage_path.clear();
    m_form->clearPick();
    m_answerChoice = draft.answer;
    if (draft.answer == 0) m_storedAnswer = draft.keptAnswer;
}

void EditItemScreen::deleteItem() {
    if (!hasCurrent()) {
        ctx().dialogs->message(this, u"ข้อสอบไม่มีในคลังข้อสอบ"_s);
        return;
    }
    if (!ctx().dialogs->question(this, u"ต้องการลบข้อมูลใช่หรือไม่"_s, u"ลบข้อมูล"_s)) return;
    const Item shown = current();
    Result<DeleteOutcome> outcome = [&] {
        BankProgressDialog progress(this, u"ลบข้อมูล"_s);
        return subjectItems().remove(shown, progress.callback());
    }();
    // The items are read again: the delete renumbered them, or another station changed them.
    const bool reread = rereadItems(shown.id);
    if (!outcome) {
        ctx().dialogs->message(this, outcome.message(), QString(), Dialogs::Icon::Critical);
        if (reread && hasCurrent()) showCurrent();
        return;
    }
    afterDelete(outcome.value().remaining, shown.number);
}

void EditItemScreen::afterDelete(int remaining, const QString& deletedNumber) {
    if (remaining == 0) {
        // The subject has no item left: the boxes are emptied, without a message.
        clearBoxes();
        return;
    }
    ctx().dialogs->message(this, u"ลบข้อมูลแล้ว"_s);
    // The item that took the deleted number, or the new last item when the last one was deleted.
    const int taker = indexOfNumber(deletedNumber);
    m_current = taker >= 0 ? taker : static_cast<int>(m_items.size()) - 1;
    m_next->setEnabled(true);
    m_previous->setEnabled(true);
    showCurrent();
}

}  // namespace velloq
