// The exam document editor's imports: items, passages, pictures and answer keys from the question paper, the
// viewers and the shared state.
#include <QImage>
#include <QLabel>
#include <QMetaObject>
#include <QPushButton>
#include <QRadioButton>
#include <QTextCursor>
#include <QTextDocument>

#include "documents/document_editor_screen.h"
#include "platform/dialogs.h"
#include "richtext/rich_text_box.h"
#include "ui/screen_host.h"
#include "ui/screen_names.h"
#include "ui/shared_state.h"

using namespace Qt::StringLiterals;

namespace velloq {

// Looks the question paper up among the host's open screens by its form name; callers read a null
// result as no question paper being open.
Screen* DocumentEditorScreen::questionPaper() { return ctx().host->find(screens::questionPaper); }

// Only the five-row radio button decides: any other state, including neither button checked, gives
// the two-row layout.
examdoc::Layout DocumentEditorScreen::layout() const {
    return m_fiveRows->isChecked() ? examdoc::Layout::FiveRows : examdoc::Layout::TwoRows;
}

// Imports write at the editor's own cursor, so text selected in the editor is replaced by what is
// inserted.
QTextCursor DocumentEditorScreen::insertionCursor() const { return m_box->textCursor(); }

// Reads the item through the question paper's object names: Label3 is the number, RichTextBox2 the
// stem, Label4 to Label8 the five labels and RichTextBox3 to RichTextBox7 the five choices. A
// control that is not found leaves its piece empty.
std::optional<examdoc::ItemPieces> DocumentEditorScreen::shownItem() {
    Screen* paper = questionPaper();
    if (!paper) {
        ctx().dialogs->message(this, u"ยังไม่ได้เปิดหน้าข้อสอบ จึงนำข้อสอบเข้าไม่ได้"_s, windowTitle(),
                               Dialogs::Icon::Warning);
        return std::nullopt;
    }
    examdoc::ItemPieces item;
    if (auto* number = paper->findChild<QLabel*>(u"Label3"_s)) item.number = number->text();
    if (auto* stem = paper->findChild<RichTextBox*>(u"RichTextBox2"_s)) item.stem = stem->textRtf();
    const bool english = m_englishLabels->isChecked();
    const auto chosen = examdoc::choiceLabels(english ? examdoc::Labels::English : examdoc::Labels::Thai);
    const QLabel* firstLabel = paper->findChild<QLabel*>(u"Label4"_s);
    // The subject's language is judged from Label4 alone; without a Label4 the subject counts as
    // Thai.
    const bool subjectEnglish = firstLabel && examdoc::labelsOf(firstLabel->text()) == examdoc::Labels::English;
    for (int k = 0; k < 5; ++k) {
        const QLabel* label = paper->findChild<QLabel*>(u"Label%1"_s.arg(k + 4));
        // Example: with English chosen and a Thai subject, a shown "ข." becomes "B."; an empty
        // label stays empty in either language, so a missing fifth choice gets no label.
        const QString shown = label ? label->text() : QString();
        // The subject's own labels as shown, unless the other language is chosen.
        item.labels[k] = english == subjectEnglish || shown.isEmpty() ? shown : chosen[k];
        const auto* choice = paper->findChild<RichTextBox*>(u"RichTextBox%1"_s.arg(k + 3));
        // An empty choice box leaves its RTF empty, which insertRtf skips and the two-row padding
        // counts as length 0.
        if (choice && !choice->document()->isEmpty()) item.choices[k] = choice->textRtf();
    }
    return item;
}

// Clicks the question paper's Command10 button so that it shows another item; which item comes
// next is up to that screen.
void DocumentEditorScreen::stepQuestionPaper() {
    if (Screen* paper = questionPaper())
        if (auto* next = paper->findChild<QPushButton*>(u"Command10"_s)) next->click();
}

void DocumentEditorScreen::importItem() {
    const std::optional<examdoc::ItemPieces> item = shownItem();
    if (!item) return;
    QTextCursor cursor = insertionCursor();
    // The edit block makes the whole item one undo step.
    cursor.beginEditBlock();
    examdoc::insertItem(cursor, *item, layout());
    cursor.endEditBlock();
    // Handing the moved cursor back to the box leaves the caret behind the inserted item, so the
    // next import follows it.
    m_box->setTextCursor(cursor);
}

// Reads the shown item and steps the question paper once per item, exam_item_count times; a count
// of 0 or less inserts nothing.
void DocumentEditorScreen::importAllItems() {
    const int n = ctx().state->exam_item_count;
    QTextCursor cursor = insertionCursor();
    cursor.beginEditBlock();
    for (int i = 0; i < n; ++i) {
        const std::optional<examdoc::ItemPieces> item = shownItem();
        // If the question paper is closed partway, the loop stops after its warning, and the items
        // already inserted stay in the document.
        if (!item) break;
        examdoc::insertItem(cursor, *item, layout());
        stepQuestionPaper();
    }
    cursor.endEditBlock();
    m_box->setTextCursor(cursor);
}

void DocumentEditorScreen::importPassage() {
    Screen* viewer = ctx().host->find(screens::passageViewer);
    const auto* passage = viewer ? viewer->findChild<RichTextBox*>(u"RichTextBox1"_s) : nullptr;
    if (!passage) {
        ctx().dialogs->message(this, u"ยังไม่ได้เปิดหน้าเนื้อเรื่อง จึงนำเนื้อเรื่องเข้าไม่ได้"_s, windowTitle(),
                               Dialogs::Icon::Warning);
        return;
    }
    QTextCursor cursor = insertionCursor();
    cursor.beginEditBlock();
    // An empty passage inserts no text, but the two line breaks below are still added.
    if (!passage->document()->isEmpty()) examdoc::insertRtf(cursor, passage->textRtf());
    examdoc::insertLineBreak(cursor);
    examdoc::insertLineBreak(cursor);
    cursor.endEditBlock();
    m_box->setTextCursor(cursor);
}

void DocumentEditorScreen::importPictures() {
    Screen* viewer = ctx().host->find(screens::pictureViewer);
    if (!viewer) {
        ctx().dialogs->message(this, u"ยังไม่ได้เปิดหน้ารูปภาพ จึงดึงรูปภาพไม่ได้"_s, windowTitle(),
                               Dialogs::Icon::Warning);
        return;
    }
    std::array<QImage, 5> pictures;
    // Calls the picture viewer's invokable "picture" method directly for pictures 1 to 5; when a
    // call fails, its QImage stays null and insertPictures puts nothing in its place.
    for (int k = 1; k <= 5; ++k)
        QMetaObject::invokeMethod(viewer, "picture", Qt::DirectConnection, Q_RETURN_ARG(QImage, pictures[k - 1]),
                                  Q_ARG(int, k));
    QString number;
    std::array<QString, 5> labels;
    // Without a question paper, the number and labels stay empty and the pictures go in with only
    // their periods and line breaks.
    if (Screen* paper = questionPaper()) {
        if (auto* label = paper->findChild<QLabel*>(u"Label3"_s)) number = label->text();
        for (int k = 0; k < 5; ++k)
            if (auto* label = paper->findChild<QLabel*>(u"Label%1"_s.arg(k + 4))) labels[k] = label->text();
    }
    QTextCursor cursor = insertionCursor();
    cursor.beginEditBlock();
    examdoc::insertPictures(cursor, number, labels, pictures);
    cursor.endEditBlock();
    m_box->setTextCursor(cursor);
}

void DocumentEditorScreen::importAnswerKey() {
    const SharedState& st = *ctx().state;
    // setText replaces the whole document rather than inserting at the caret; for example, a key
    // of "2" for item 1 gives the line " 1.    3".
    m_box->setText(examdoc::answerKeyText(st.answer_key, st.exam_item_count));
    QTextCursor end = m_box->textCursor();
    end.movePosition(QTextCursor::End);
    m_box->setTextCursor(end);
}

void DocumentEditorScreen::addAnswerKeyPage() {
    const SharedState& st = *ctx().state;
    QTextCursor cursor = insertionCursor();
    // The page is always appended at the end of the document, wherever the caret stands.
    cursor.movePosition(QTextCursor::End);
    cursor.beginEditBlock();
    examdoc::insertAnswerKeyPage(cursor, u"เฉลย"_s, st.answer_key, st.exam_item_count);
    cursor.endEditBlock();
    m_box->setTextCursor(cursor);
}

// Gathers exam_item_count items by stepping the question paper, draws a shuffled form from them
// and appends it after a page break, with its own heading and answer-key page.
void DocumentEditorScreen::addSecondForm() {
    const SharedState& st = *ctx().state;
    const int n = st.exam_item_count;
    QVector<examdoc::ItemPieces> items;
    QVector<int> positions;  // the position (from 0) each gathered item shows
    for (int i = 0; i < n; ++i) {
        const std::optional<examdoc::ItemPieces> item = shownItem();
        // Closing the question paper partway returns before anything is inserted.
        if (!item) return;
        items << *item;
        // A number that does not parse gives -1, so the range check below drops that item.
        positions << item->number.toInt() - 1;
        stepQuestionPaper();
    }
    // The gathered items in position order, whatever item the question paper started from.
    QVector<examdoc::ItemPieces> byPosition(n);
    for (int i = 0; i < n; ++i)
        if (positions[i] >= 0 && positions[i] < n) byPosition[positions[i]] = items[i];
    // Any choice count other than "4" is treated as five.
    const int choices = st.choice_count == u"4"_s ? 4 : 5;
    // The same subject code and item list give the same seed, and so the same second form each
    // time.
    const quint32 seed = qHash(st.exam_subject_code + u'|' + st.exam_items.join(u','));
    // The key is cut to n entries, so the draw covers only the gathered positions.
    const examdoc::SecondForm form = examdoc::drawSecondForm(st.answer_key.mid(0, n), choices, seed);

    QTextCursor cursor = insertionCursor();
    cursor.movePosition(QTextCursor::End);
    cursor.beginEditBlock();
    examdoc::insertPageBreak(cursor);
    const QString heading =
        examdoc::headingLine(st.exam_subject_code, st.set_hours, st.set_minutes) + u"   ชุดที่ 2"_s;
    // The heading is shrunk to fit the editor's line width, as writeHeading does for the first
    // form.
    const QTextCharFormat format = examdoc::headingFormat(*m_box->document(), heading, lineWidthTwips());
    cursor.insertText(heading, format);
    cursor.insertBlock(QTextBlockFormat(), format);
    cursor.insertText(examdoc::starLine(), format);
    // The block after the asterisks gets an empty character format, so the items do not take on
    // the heading's size.
    cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
    for (int p = 0; p < form.order.size(); ++p)
        examdoc::insertItem(cursor, examdoc::reordered(byPosition[form.order[p]], form.choices[p], p + 1), layout());
    // The form's own key gives 0-based boxes after the shuffle, not the original key.
    examdoc::insertAnswerKeyPage(cursor, u"เฉลยชุดที่ 2"_s, form.answerKey, n);
    cursor.endEditBlock();
    m_box->setTextCursor(cursor);
}

}  // namespace velloq
