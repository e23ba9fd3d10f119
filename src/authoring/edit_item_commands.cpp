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
#include "bank/item_writer.h"
#include "bank/renumber.h"
#include "platform/dialogs.h"
#include "platform/settings.h"
#include "richtext/rich_text_box.h"
#include "store/database.h"
#include "store/record_set.h"

namespace velloq {

using namespace Qt::StringLiterals;

namespace {
constexpr int kChoiceFields[] = {item::ans0, item::ans1, item::ans2, item::ans3, item::ans4};
constexpr int kPictureFields[] = {item::pic1, item::pic2, item::pic3, item::pic4, item::pic5};
}  // namespace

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

Status EditItemScreen::writeItem() {
    const RecordSet& r = *m_items;
    const bool fileMode = m_subject.fileMode();
    ItemWrite write;
    write.number = r.text(item::no1);
    QMap<int, QVariant>& f = write.fields;
    if (fileMode) {
        // The content files keep their names: each box is written over the file its field names.
        QVector<QByteArray> choiceRtf;
        QStringList choicePaths;
        auto addFile = [&](int field, const QByteArray& rtf) {
            const QVariant stored = r.field(field);
            if (stored.isValid() && !stored.toString().isEmpty()) write.files.push_back({stored.toString(), rtf, true});
        };
        addFile(item::stem, m_form->stem()->textRtf());
        for (int k = 1; k <= 5; ++k) {
            const QByteArray rtf = m_form->choice(k)->textRtf();
            addFile(kChoiceFields[k - 1], rtf);
            choiceRtf << rtf;
            choicePaths << r.field(kChoiceFields[k - 1]).toString();
        }
        m_answerValue =
            answerOnSave(m_answer->textRtf(), ItemForm::isBlank(m_answer), choiceRtf, choicePaths, m_answerValue);
        f[item::correct] = m_answerValue;
        f[item::an4] = m_form->label(5)->text();
    } else {
        f[item::stem] = m_form->stem()->text();
        for (int k = 1; k <= 4; ++k) f[kChoiceFields[k - 1]] = m_form->choice(k)->text();
        f[item::correct] = m_answer->text();
    }
    for (const FieldBox& b : editStatisticsBoxes()) f[b.field] = lineEdit(b.box)->text();
    for (int k = 1; k <= 4; ++k) f[editLabelBoxes()[k - 1].field] = m_form->label(k)->text();
    f[item::ana_detail1] = m_category->currentText();
    f[item::anadate] = analysisDateValue(m_date->text());
    const SharedState& st = *ctx().state;
    for (int slot = 1; slot <= 5; ++slot)
        if (!st.edit_picture_paths[slot].isEmpty()) f[kPictureFields[slot - 1]] = st.edit_picture_paths[slot];

    BankProgressDialog progress(this, u"แก้ไขข้อสอบ"_s);
    return velloq::saveItem(*ctx().db, m_subject, m_paths, ctx().settings->contentKey, m_items->rowId(), write,
                            progress.callback());
}

void EditItemScreen::saveItem() {
    if (!hasCurrent()) {
        ctx().dialogs->message(this, u"ข้อสอบไม่มีในคลังข้อสอบ"_s);
        return;
    }
    // Every box is checked before anything is written: a stopped save changes nothing.
    if (!checkBoxes()) return;
    const int position = m_items->absolutePosition();
    const Status saved = writeItem();
    // The table is read again: the save changed it, or another station did.
    m_items->refresh();
    m_items->setAbsolutePosition(std::min(position, m_items->recordCount() - 1));
    if (!saved) {
        ctx().dialogs->message(this, saved.message(), QString(), Dialogs::Icon::Critical);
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
}

void EditItemScreen::deleteItem() {
    if (!hasCurrent()) {
        ctx().dialogs->message(this, u"ข้อสอบไม่มีในคลังข้อสอบ"_s);
        return;
    }
    if (!ctx().dialogs->question(this, u"ต้องการลบข้อมูลใช่หรือไม่"_s, u"ลบข้อมูล"_s)) return;
    const int position = m_items->absolutePosition();
    const QString number = m_items->text(item::no1);
    Result<DeleteOutcome> outcome = [&] {
        BankProgressDialog progress(this, u"ลบข้อมูล"_s);
        return deleteItemAndRenumber(*ctx().db, m_subject, m_paths, m_items->rowId(), number, progress.callback());
    }();
    m_items->refresh();
    if (!outcome) {
        ctx().dialogs->message(this, outcome.message(), QString(), Dialogs::Icon::Critical);
        if (m_items->recordCount() > 0) {
            m_items->setAbsolutePosition(std::min(position, m_items->recordCount() - 1));
            showCurrent();
        }
        return;
    }
    afterDelete(outcome.value().remaining);
}

void EditItemScreen::afterDelete(int remaining) {
    if (remaining == 0) {
        // The subject has no item left: the boxes are emptied, without a message.
        clearBoxes();
        return;
    }
    ctx().dialogs->message(this, u"ลบข้อมูลแล้ว"_s);
    m_items->moveFirst();
    m_next->setEnabled(true);
    m_previous->setEnabled(true);
    showCurrent();
}

}  // namespace velloq
