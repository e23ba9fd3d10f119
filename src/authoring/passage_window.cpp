/*
 * Two screens share this class. Kind::Add (passage of a new item) and Kind::Edit (passage of the
 * item on the edit screen) share one layout: a toolbar, a rich-text box, a path box and three
 * buttons. All their state passes through SharedState flags and paths set by the item screens.
 * onLoad restores what Add stored earlier, and onActivate reloads Edit's passage each time it is
 * activated. storePassage splits into storeForAdd and saveEdited. Closing either way clears
 * passage_for_add for Add.
 */
#include "authoring/passage_window.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QVBoxLayout>

#include "ui/named_widget.h"
#include "ui/screen_host.h"
#include "ui/shared_state.h"
#include "authoring/file_filter.h"
#include "authoring/passage_file.h"
#include "bank/bank.h"
#include "bank/bank_change.h"
#include "authoring/rich_text_toolbar.h"
#include "content/content_paths.h"
#include "platform/dialogs.h"
#include "platform/settings.h"
#include "richtext/rich_text_box.h"
#include "ui/screen_names.h"

namespace velloq {

using namespace Qt::StringLiterals;

namespace {

const QString kPassageFilter = u"Document(*.rtf)|*.rtf|Document(*.txt)|*.txt|Allfile(*.*)|*.*"_s;

}  // namespace

PassageWindow::PassageWindow(AppContext& context, Kind kind)
    : Screen(context, kind == Kind::Add ? screens::addPassage : screens::editPassage), m_kind(kind) {
    setWindowTitle(u"โปรแกรมคลังข้อสอบ"_s);
    auto* central = new QWidget(this);
    setCentralWidget(central);
    auto* layout = new QVBoxLayout(central);
    m_box = new RichTextBox(central);
    m_box->setObjectName(u"RichTextBox1"_s);
    m_box->setToolTip(kind == Kind::Add ? u"เนื่อเรื่อง"_s : u"เนื้อเรื่อง"_s);
    m_box->setMinimumSize(600, 340);
    m_toolbar = new RichTextToolbar(context, m_box, formName(), u"Frame6"_s, central);
    m_path = new QLineEdit(central);
    m_path->setObjectName(u"Text1"_s);
    m_path->setToolTip(u"Path เนื้อเรื่อง"_s);
    // In Add the path box is disabled. In Edit it is read-only, so its text can still be selected
    // but not typed.
    if (kind == Kind::Add) {
        m_path->setEnabled(false);
    } else {
        m_path->setReadOnly(true);
    }
    auto* choose = named<QPushButton>(u"Command1"_s, central, u"เลือกfile"_s);
    auto* store = named<QPushButton>(u"Command2"_s, central, kind == Kind::Add ? u"เก็บเนื้อเรื่อง"_s : u"แก้ไขเนื้อเรื่อง"_s);
    auto* close = named<QPushButton>(u"Command3"_s, central, kind == Kind::Add ? u"ปิดเนื้อเรื่อง"_s : u"ปิดเนื้อเรือง"_s);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(choose);
    buttons->addWidget(store);
    buttons->addWidget(close);
    buttons->addStretch(1);
    layout->addWidget(m_toolbar);
    layout->addWidget(m_box, 1);
    layout->addWidget(m_path);
    layout->addLayout(buttons);

    connect(choose, &QPushButton::clicked, this, &PassageWindow::chooseFile);
    connect(store, &QPushButton::clicked, this, &PassageWindow::storePassage);
    connect(close, &QPushButton::clicked, this, &PassageWindow::closeWindow);
}

// Without settings, the stored path is used unchanged.
QString PassageWindow::resolve(const QString& storedPath) {
    // A path written on another machine is looked for by its file name in the content folder.
    return ctx().settings ? ContentPaths(ctx().settings->contentFolder()).resolve(storedPath) : storedPath;
}

// The box's RTF is staged at the located table entry and then committed. A failed stage returns
// before commit, so the table is left as it was.
Status PassageWindow::storeInTable(const QString& storedPath) {
    const ContentStore& content = ctx().bank->content();
    BankChange change(ctx().bank->store(), content);
    if (Status s = change.stage(content.locate(storedPath), m_box->textRtf(), QString()); !s) return s;
    return change.commit({});
}

void PassageWindow::warn(const QString& text) { ctx().dialogs->message(this, text, QString(), Dialogs::Icon::Warning); }

// Stored RTF is checked before the path, because a typed passage exists only in passage_rtf until
// the add screen writes its file.
void PassageWindow::onLoad() {
    // Opened again for the same new item: the passage stored before is shown.
    const SharedState& state = *ctx().state;
    if (m_kind != Kind::Add || !state.passage_for_add) return;
    if (!state.passage_rtf.isEmpty()) {
        m_box->setTextRtf(state.passage_rtf);
    } else if (!state.passage_path.isEmpty()) {
        m_path->setText(state.passage_path);
        const Status loaded = loadPassageFile(state.passage_path, m_box);
        if (!loaded) warn(loaded.message());
    }
}

// The box is cleared first, so an empty path or a failed read leaves it empty rather than showing
// the previous item's passage.
void PassageWindow::onActivate() {
    const SharedState& state = *ctx().state;
    if (m_kind != Kind::Edit || !state.passage_edit_open) return;
    m_path->setText(state.current_passage_path);
    m_box->clear();
    if (state.current_passage_path.isEmpty()) return;
    // This branch returns, so a bank on a server never falls through to reading a local file.
    if (ctx().bank && ctx().bank->content().inTable()) {  // a bank on a server keeps passages in its table
        const Result<QByteArray> bytes = ctx().bank->content().readStored(state.current_passage_path);
        if (bytes)
            showPassageBytes(bytes.value(), m_box);
        else
            warn(bytes.message());
        return;
    }
    const Status loaded = loadPassageFile(resolve(state.current_passage_path), m_box);
    if (!loaded) warn(loaded.message());
}

// The path box changes only after a successful load; on failure it keeps its previous path.
void PassageWindow::chooseFile() {
    const QString chosen = ctx().dialogs->openFile(this, u"เลือกแฟ้มเนื้อเรื่อง"_s, dialogFileFilter(kPassageFilter));
    if (chosen.isEmpty()) return;
    const Status loaded = loadPassageFile(chosen, m_box);
    if (!loaded) {
        warn(loaded.message());
        return;
    }
    m_path->setText(chosen);
}

void PassageWindow::storePassage() {
    if (m_kind == Kind::Add) {
        storeForAdd();
    } else {
        saveEdited();
    }
}

// The number is the trimmed Text1 of the add screen, or empty when that screen or box is not
// found.
QString PassageWindow::addScreenItemNumber() {
    const Screen* add = ctx().host->find(screens::addItem);
    const QLineEdit* number = add ? add->findChild<QLineEdit*>(u"Text1"_s) : nullptr;
    return number ? number->text().trimmed() : QString();
}

// A chosen file wins over typed text. In that case passage_rtf is cleared, so only the outside
// path is kept.
void PassageWindow::storeForAdd() {
    SharedState& state = *ctx().state;
    if (!state.passage_for_add) return;
    if (!m_path->text().isEmpty()) {
        // An outside file is used where it is; it is neither copied nor changed.
        state.passage_path = m_path->text();
        state.passage_rtf.clear();
        return;
    }
    const QString number = addScreenItemNumber();
    // The subject number and the item number are both needed to build the content-folder file name
    // below.
    if (state.subject_no <= 0 || number.isEmpty()) {
        warn(u"ใส่หมายเลขข้อในหน้าเพิ่มข้อสอบก่อน จึงจะเก็บเนื้อเรื่องได้"_s);
        return;
    }
    if (m_box->document()->isEmpty()) {
        warn(u"ยังไม่มีเนื้อเรื่องให้เก็บ กรุณาพิมพ์เนื้อเรื่องหรือเลือกแฟ้มก่อน"_s);
        return;
    }
    // Nothing is written to disk here; only the RTF and the target path go into SharedState.
    state.passage_rtf = m_box->textRtf();
    state.passage_path = ContentPaths(ctx().settings->contentFolder()).passage(state.subject_no, number);
    ctx().dialogs->message(this, u"เก็บข้อมูลแล้ว"_s);
}

// When the bank keeps content in its table, the RTF replaces the table entry; otherwise the box is
// saved over the resolved file.
void PassageWindow::saveEdited() {
    SharedState& state = *ctx().state;
    if (!state.passage_edit_open) return;
    if (state.current_passage_path.isEmpty()) {
        warn(u"ข้อสอบข้อนี้ไม่มีเนื้อเรื่อง จึงไม่มีแฟ้มเนื้อเรื่องให้บันทึก"_s);
        return;
    }
    const Status saved = ctx().bank && ctx().bank->content().inTable()
                             ? storeInTable(state.current_passage_path)
                             : m_box->saveFile(resolve(state.current_passage_path));
    if (!saved) {
        warn(saved.message());
        return;
    }
    // This is set only after a successful save; it records the text of the path box.
    state.edited_passage_path = m_path->text();
    ctx().dialogs->message(this, u"แก้ไขข้อมูลแล้ว"_s);
}

void PassageWindow::closeWindow() {
    // Clearing passage_for_add makes later onLoad and storeForAdd calls do nothing.
    if (m_kind == Kind::Add) ctx().state->passage_for_add = false;
    ctx().host->unload(formName());
}

// The window's own close button clears the flag the same way closeWindow does.
void PassageWindow::closeEvent(QCloseEvent* event) {
    if (m_kind == Kind::Add) ctx().state->passage_for_add = false;
    Screen::closeEvent(event);
}

}  // namespace velloq
