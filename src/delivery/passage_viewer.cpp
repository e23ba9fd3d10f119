/*
 * Shows the rich-text reading passage of an item and steps between items that have one, in two
 * modes chosen by inExam() on each call. In an exam m_cursor is a 0-based index into the shared
 * state's exam_items, onLoad starts from the question paper's shown position, and next/previous
 * move to the nearest position with a passage. Outside an exam m_itemNumber holds the item number
 * shown, and steps compare item numbers in the subject's list. Every lookup goes through items()
 * and findItem(), which show store failures in a warning dialog, and showPassage reads the stored
 * passage file into the box.
 */
#include "delivery/passage_viewer.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

#include "bank/bank.h"
#include "bank/subject.h"
#include "delivery/exam_session.h"
#include "delivery/question_paper_screen.h"
#include "platform/dialogs.h"
#include "platform/safe_file.h"
#include "richtext/rich_text_box.h"
#include "ui/named_widget.h"
#include "ui/screen_host.h"
#include "ui/screen_names.h"
#include "ui/shared_state.h"

namespace velloq {

using namespace Qt::StringLiterals;

namespace {

// An item has a passage only when its richt field is set and is not an empty string; every step
// and search skips items that fail this.
bool hasPassage(const Item& item) { return item.richt.isValid() && !item.richt.toString().isEmpty(); }

// A typed item number padded to three digits ("7" gives "007"); longer texts stay as they are.
QString padded(const QString& typed) {
    // Trimmed first, so " 12 " gives "012"; a text of three or more characters is returned as
    // trimmed.
    const QString t = typed.trimmed();
    return t.size() < 3 ? QString(3 - t.size(), u'0') + t : t;
}

// Shows an item number without leading zeros: "007" gives "7"; a number that does not parse as an
// integer is shown as stored.
QString plainNumber(const QString& number) {
    bool ok = false;
    const int n = number.toInt(&ok);
    return ok ? QString::number(n) : number;
}

}  // namespace

PassageViewer::PassageViewer(AppContext& context) : Screen(context, screens::passageViewer) {
    setWindowTitle(u"โปรแกรมคลังข้อสอบ"_s);
    auto* central = new QWidget(this);
    setCentralWidget(central);
    auto* page = new QVBoxLayout(central);
    m_box = named<RichTextBox>(u"RichTextBox1"_s, central);
    m_box->setReadOnly(true);
    m_box->setMinimumSize(620, 380);
    page->addWidget(m_box, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(named<QLabel>(u"Label5"_s, central, u"ข้อ"_s));
    m_number = named<QLineEdit>(u"Text1"_s, central);
    m_number->setReadOnly(true);
    m_number->setMaximumWidth(64);
    bottom->addWidget(m_number);
    m_previous = named<QPushButton>(u"Command1"_s, central, u"ข้อที่แล้ว"_s);
    m_next = named<QPushButton>(u"Command3"_s, central, u"ข้อถัดไป"_s);
    auto* find = named<QPushButton>(u"Command4"_s, central, u"ค้นหาข้อที่"_s);
    auto* close = named<QPushButton>(u"Command2"_s, central, u"ปิดเนื้อเรื่อง"_s);
    for (QPushButton* b : {m_previous, m_next, find}) bottom->addWidget(b);
    bottom->addStretch(1);
    bottom->addWidget(close);
    page->addLayout(bottom);

    connect(m_previous, &QPushButton::clicked, this, &PassageViewer::previous);
    connect(m_next, &QPushButton::clicked, this, &PassageViewer::next);
    connect(find, &QPushButton::clicked, this, &PassageViewer::search);
    connect(close, &QPushButton::clicked, this, [this] { ctx().host->unload(formName()); });
}

PassageViewer::~PassageViewer() = default;

// Exam mode needs both an open session and a non-zero item count in the shared state; when either
// is missing the viewer works over the subject's items.
bool PassageViewer::inExam() { return ctx().exam && ctx().state->exam_item_count > 0; }

void PassageViewer::onLoad() {
    if (!inExam()) {
        // Opened from the item selection: the item it shows.
        if (!ctx().state->selection_item_number.isEmpty()) showItem(ctx().state->selection_item_number);
        return;
    }
    const auto* paper = ctx().host->findAs<QuestionPaperScreen>(screens::questionPaper);
    // The question paper's shown position is 1-based; with no question paper the scan starts at
    // index 0.
    m_cursor = paper ? paper->shownPosition() - 1 : 0;
    // Scans forward from that index to the first position with a passage; when none has one, the
    // box and number box stay as they were.
    for (const int n = ctx().state->exam_item_count; m_cursor < n; ++m_cursor) {
        if (const auto item = passageAt(m_cursor)) {
            m_number->setText(QString::number(m_cursor + 1));
            showPassage(*item);
            return;
        }
    }
}

void PassageViewer::onActivate() {
    raise();
    activateWindow();
}

std::optional<SubjectItems> PassageViewer::items() {
    // During an exam the session's subject is used, so the viewer reads the subject the exam was
    // opened with.
    if (ctx().exam) return SubjectItems(*ctx().bank, ctx().exam->subject());
    // Otherwise the subject is loaded from subject_no on every call; a load failure is shown and
    // gives nullopt.
    auto subject = loadSubject(*ctx().bank, ctx().state->subject_no);
    if (!subject) {
        fail(subject.message());
        return std::nullopt;
    }
    return SubjectItems(*ctx().bank, subject.value());
}

std::optional<Item> PassageViewer::findItem(const QString& number) {
    auto subjectItems = items();
    if (!subjectItems) return std::nullopt;
    // find gives a Result holding an optional item: a store failure is shown here, while an item
    // that is simply absent passes through as nullopt with no message.
    auto found = subjectItems->find(number);
    if (!found) {
        fail(found.message());
        return std::nullopt;
    }
    return found.value();
}

std::optional<Item> PassageViewer::passageAt(int index) {
    const QStringList& numbers = ctx().state->exam_items;
    // An index outside exam_items gives nullopt instead of reading past the list.
    if (index < 0 || index >= numbers.size()) return std::nullopt;
    auto item = findItem(numbers[index]);
    // Items without a passage count as absent, so callers treat nullopt as a position to skip.
    return item && hasPassage(*item) ? item : std::nullopt;
}

void PassageViewer::showPassage(const Item& item) {
    // Clearing when there is no passage keeps the previous passage from staying on screen.
    if (!hasPassage(item)) {
        m_box->clear();
        return;
    }
    // Passage files are plain RTF, not enciphered.
    const auto bytes = ctx().bank->content().readStored(item.richt.toString());
    // A read failure shows its message inside the box itself rather than in a dialog.
    if (!bytes) {
        m_box->setText(bytes.message());
        return;
    }
    m_box->setTextRtf(bytes.value());
}

void PassageViewer::fail(const QString& message) {
    ctx().dialogs->message(this, message, QString(), Dialogs::Icon::Warning);
}

void PassageViewer::showItem(const QString& number) {
    // The typed number is padded before the lookup, so "7" finds item "007"; the not-found message
    // shows the text as typed.
    const auto item = findItem(padded(number));
    if (!item) {
        fail(u"ไม่พบข้อสอบข้อที่ %1"_s.arg(number.trimmed()));
        return;
    }
    // m_itemNumber keeps the stored form ("007") because stepOverItems compares it as a string
    // with other item numbers.
    m_itemNumber = item->number;
    m_number->setText(plainNumber(item->number));
    showPassage(*item);
}

void PassageViewer::stepInExam(int step) {
    const int n = ctx().state->exam_item_count;
    // Forward steps move the cursor before the first test and backward steps at the top of each
    // pass, so within one call the current position is never shown again: from cursor 3, next
    // tries 4, 5, … and previous tries 2, 1, 0.
    if (step > 0) ++m_cursor;
    for (;;) {
        if (step < 0) --m_cursor;
        // Leaving 0 … n − 1 ends the scan with a message, and the cursor stays where the scan
        // stopped, at −1 or n.
        if (m_cursor < 0 || m_cursor >= n) {
            ctx().dialogs->message(this, u"ไม่พบเนื้อเรื่อง"_s);
            return;
        }
        if (const auto item = passageAt(m_cursor)) {
            m_number->setText(QString::number(m_cursor + 1));
            showPassage(*item);
            return;
        }
        if (step > 0) ++m_cursor;
    }
}

void PassageViewer::stepOverItems(int step) {
    (step > 0 ? m_previous : m_next)->setEnabled(true);
    auto subjectItems = items();
    if (!subjectItems) return;
    auto all = subjectItems->list();
    if (!all) {
        fail(all.message());
        return;
    }
    const std::vector<Item>& list = all.value();  // in item-number order
    const Item* found = nullptr;
    if (step > 0) {
        // Item numbers compare as strings, which follows numeric order for numbers padded to the
        // same width such as "007" and "012"; with no item shown yet m_itemNumber is empty, so
        // next finds the first item with a passage.
        for (const Item& it : list)
            if (it.number > m_itemNumber && hasPassage(it)) {
                found = &it;
                break;
            }
    } else {
        for (auto it = list.rbegin(); it != list.rend(); ++it)
            if (it->number < m_itemNumber && hasPassage(*it)) {
                found = &*it;
                break;
            }
    }
    if (!found) {
        // At either end a message is shown and the button for that direction is disabled; the item
        // shown does not change.
        ctx().dialogs->message(this, step > 0 ? u"ข้อสุดท้ายแล้ว"_s : u"ข้อแรกแล้ว"_s);
        (step > 0 ? m_next : m_previous)->setEnabled(false);
        return;
    }
    m_itemNumber = found->number;
    m_number->setText(plainNumber(found->number));
    showPassage(*found);
}

void PassageViewer::next() {
    if (inExam())
        stepInExam(1);
    else
        stepOverItems(1);
}

void PassageViewer::previous() {
    if (inExam())
        stepInExam(-1);
    else
        stepOverItems(-1);
}

void PassageViewer::search() {
    const auto answer = ctx().dialogs->input(this, u"ป้อนหมายเลขข้อที่ต้องการค้นหา"_s, u"ค้นหาข้อสอบ"_s);
    const QString typed = answer ? answer->trimmed() : QString();
    if (typed.isEmpty()) {
        ctx().dialogs->message(this, u"ป้อนเลขข้อก่อน"_s);
        return;
    }
    bool ok = false;
    const double value = typed.toDouble(&ok);
    // The typed text is read as a number and rounded, so "3.6" means 4; text that is not a finite
    // number becomes −1 and fails every range check below.
    const long long wanted = ok && std::isfinite(value) ? std::llround(value) : -1;
    if (inExam()) {
        // During an exam the number is a position of the exam, as the number box shows.
        const int n = ctx().state->exam_item_count;
        // Positions are checked against exam_item_count: with 40 items, "0" and "41" are both
        // refused with the valid range.
        if (wanted < 1 || wanted > n) {
            fail(u"ข้อสอบชุดนี้ไม่มีข้อที่ \"%1\" กรุณาป้อนหมายเลขข้อตั้งแต่ 1 ถึง %2"_s.arg(typed).arg(n));
            return;
        }
        const auto item = findItem(ctx().state->exam_items[static_cast<int>(wanted - 1)]);
        m_number->setText(QString::number(wanted));
        // An item that is not found, or has no passage, leaves the box empty, since showPassage
        // clears it.
        if (item)
            showPassage(*item);
        else
            m_box->clear();
        return;  // the cursor stays
    }
    // Outside an exam only negative results are refused here; any other whole number goes to
    // showItem, which pads it and reports when no item has that number.
    if (wanted < 0) {
        fail(u"ไม่พบข้อสอบข้อที่ %1"_s.arg(typed));
        return;
    }
    // Rebuilding the text from the rounded number means "7.0" looks up item "007".
    showItem(QString::number(wanted));
}

}  // namespace velloq
