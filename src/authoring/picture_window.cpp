/*
 * Two windows share this class: Kind::Add chooses a picture for a new item, and Kind::Change shows
 * and replaces an edited item's picture. They work through SharedState. picture_slot_flags picks
 * which of slots 1 … 5 a store affects, and paths go to picture_paths (Add) or edit_picture_paths
 * (Change). Pictures are read from the bank's content table when it has one, otherwise from the
 * resolved file. Both close paths clear every slot flag.
 */
#include "authoring/picture_window.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include "ui/named_widget.h"
#include "ui/screen_host.h"
#include "ui/shared_state.h"
#include "authoring/file_filter.h"
#include "authoring/picture_view.h"
#include "bank/bank.h"
#include "content/content_paths.h"
#include "platform/dialogs.h"
#include "platform/settings.h"
#include "ui/screen_names.h"

namespace velloq {

using namespace Qt::StringLiterals;

namespace {

// Slots are numbered 1 … 5; index 0 of the path lists is unused.
constexpr int kSlots = 5;

}  // namespace

PictureWindow::PictureWindow(AppContext& context, Kind kind)
    : Screen(context, kind == Kind::Add ? screens::addPicture : screens::changePicture), m_kind(kind) {
    setWindowTitle(u"โปรแกรมคลังข้อสอบ"_s);
    auto* central = new QWidget(this);
    auto* layout = new QGridLayout(central);
    m_view = new PictureView(central);
    m_view->setObjectName(u"Picture1"_s);
    m_view->setToolTip(u"รูปภาพ"_s);
    m_view->setMinimumSize(420, 300);
    m_path = new QLineEdit(central);
    m_path->setObjectName(u"Text1"_s);
    m_path->setToolTip(u"Path รูปภาพ"_s);
    // Disabled, so the path box changes only through choosePicture or showPicture.
    m_path->setEnabled(false);
    auto* choose = named<QPushButton>(u"Command1"_s, central, u"เลือกรูปภาพ"_s);
    auto* store = named<QPushButton>(u"Command2"_s, central, kind == Kind::Add ? u"เก็บรูปภาพ"_s : u"แก้ไขรูปภาพ"_s);
    auto* close = named<QPushButton>(u"Command3"_s, central, u"ปิดรูปภาพ"_s);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(choose);
    buttons->addWidget(store);
    buttons->addWidget(close);
    layout->addWidget(m_view, 0, 0);
    layout->addWidget(m_path, 1, 0);
    layout->addLayout(buttons, 2, 0);
    layout->setRowStretch(0, 1);
    setCentralWidget(central);
    m_view->showMessage(u"ยังไม่ได้เลือกรูปภาพ"_s);

    connect(choose, &QPushButton::clicked, this, &PictureWindow::choosePicture);
    connect(store, &QPushButton::clicked, this, &PictureWindow::storePicture);
    connect(close, &QPushButton::clicked, this, &PictureWindow::closeWindow);
}

// Every flagged slot is shown in turn, so the last flagged slot's picture stays on screen.
void PictureWindow::onLoad() {
    if (m_kind != Kind::Change) return;
    // The picture stored for the flagged slot (the last one when several are flagged).
    const SharedState& state = *ctx().state;
    for (int slot = 1; slot <= kSlots; ++slot) {
        if (state.picture_slot_flags.value(slot)) showPicture(state.picture_paths.value(slot));
    }
}

// The path box shows the stored path even when it is empty.
void PictureWindow::showPicture(const QString& storedPath) {
    m_path->setText(storedPath);
    if (storedPath.isEmpty()) {
        m_view->showMessage(u"ข้อนี้ยังไม่มีรูปภาพ"_s);
        return;
    }
    // A path written on another machine is looked for by its file name in the content folder; a bank on a server
    // keeps its pictures in its content table.
    if (ctx().bank && ctx().bank->content().inTable()) {
        const ContentStore& content = ctx().bank->content();
        const Result<QByteArray> bytes = content.readStored(storedPath);
        // A failed table read becomes a failed Result, so the view shows its message in place of
        // the picture.
        m_view->showPicture(bytes ? readPictureBytes(bytes.value(), storedPath) : Result<QImage>(bytes.status()));
        return;
    }
    const QString path =
        ctx().settings ? ContentPaths(ctx().settings->contentFolder()).resolve(storedPath) : storedPath;
    m_view->showFile(path);
}

void PictureWindow::choosePicture() {
    const QString filter = m_kind == Kind::Add ? u"Metafiles(*.WMF)|*.wmf|Bitmat(*.BMP)|*.BMP|Allfile(*.*)|*.*"_s
                                               : u"Metafiles(*.WMF)|*.wmf|Bitmap(*.BMP)|*bmp|Allfile(*.*)|*.*"_s;
    const QString chosen = ctx().dialogs->openFile(this, u"เลือกรูปภาพ"_s, dialogFileFilter(filter));
    // A cancelled dialog leaves both the path box and the view as they were.
    if (chosen.isEmpty()) return;
    m_path->setText(chosen);
    // The path is set even when the file cannot be shown; the view then shows the message.
    m_view->showFile(chosen);
}

// With no slot flagged nothing is stored. Only Change confirms with a message.
void PictureWindow::storePicture() {
    SharedState& state = *ctx().state;
    const QString path = m_path->text();
    for (int slot = 1; slot <= kSlots; ++slot) {
        if (!state.picture_slot_flags.value(slot)) continue;
        // Change writes edit_picture_paths, so picture_paths keeps the stored path until the edit
        // screen saves.
        QStringList& target = m_kind == Kind::Add ? state.picture_paths : state.edit_picture_paths;
        // For example, an empty list with slot 3 flagged grows to 6 entries and gets entry 3;
        // shorter lists keep their entries.
        if (target.size() <= slot) target.resize(kSlots + 1);
        target[slot] = path;
    }
    if (m_kind == Kind::Change) ctx().dialogs->message(this, u"แก้ไขรูปภาพแล้ว"_s);
}

void PictureWindow::closeWindow() {
    // Clearing the flags means a later store through a reopened window affects no slot until flags
    // are set again.
    ctx().state->picture_slot_flags.fill(false);
    ctx().host->unload(formName());
}

void PictureWindow::closeEvent(QCloseEvent* event) {
    // The window's own close button clears the flags the same way closeWindow does.
    ctx().state->picture_slot_flags.fill(false);
    Screen::closeEvent(event);
}

}  // namespace velloq
