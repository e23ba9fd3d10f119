/*
 * Main menu after login: a level combo box, the subjects of the chosen level, and menus that open
 * the other screens. Each command is added through addCommand, which leaves out commands whose
 * screen the host does not know. It checks the role only when triggered, so controller-only
 * commands do nothing for examinees. Commands either open their screen over the menu or unload the
 * menu and hand over. Subject-based commands read the selected list entry into SharedState
 * (subject code, number, choice count) before opening their screen. onLoad fills the levels, and
 * onActivate selects the saved level and lists its subjects.
 */
#include "login/main_menu_screen.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>

#include "bank/levels.h"
#include "bank/subjects.h"
#include "platform/dialogs.h"
#include "ui/screen_host.h"
#include "ui/screen_names.h"
#include "ui/shared_state.h"

namespace velloq {

MainMenuScreen::MainMenuScreen(AppContext& context) : Screen(context, screens::mainMenu) {
    setWindowTitle(QStringLiteral("โปรแกรมคลังข้อสอบ"));
    // The close box is removed, so the window is left through the back button or the exit command.
    removeCloseBox();
    auto* central = new QWidget(this);
    auto* grid = new QGridLayout(central);
    auto* levelHeading = new QLabel(QStringLiteral("เลือกสาขาวิชา/ระดับชั้น"), central);
    levelHeading->setObjectName(QStringLiteral("Label1"));
    m_levels = new QComboBox(central);
    m_levels->setObjectName(QStringLiteral("Combo1"));
    m_levels->setToolTip(QStringLiteral("ระดับชั้น"));
    auto* subjectHeading = new QLabel(QStringLiteral("วิชา"), central);
    subjectHeading->setObjectName(QStringLiteral("Label2"));
    m_subjects = new QListWidget(central);
    m_subjects->setObjectName(QStringLiteral("List1"));
    m_subjects->setToolTip(QStringLiteral("รหัสวิชา"));
    m_subjects->setSortingEnabled(true);
    auto* exam = new QPushButton(QStringLiteral("เลือกข้อสอบ"), central);
    exam->setObjectName(QStringLiteral("Command1"));
    exam->setToolTip(QStringLiteral("เริ่มเลือกข้อสอบ"));
    auto* back = new QPushButton(QStringLiteral("เมนูหลัก"), central);
    back->setObjectName(QStringLiteral("Command2"));
    back->setToolTip(QStringLiteral("กลับเมนูหลัก"));
    grid->addWidget(levelHeading, 0, 0);
    grid->addWidget(m_levels, 1, 0);
    grid->addWidget(subjectHeading, 0, 1);
    grid->addWidget(m_subjects, 1, 1, 3, 1);
    grid->addWidget(exam, 2, 0);
    grid->addWidget(back, 3, 0, Qt::AlignTop);
    grid->setColumnStretch(1, 1);
    setCentralWidget(central);
    setMinimumSize(560, 360);

    // activated fires only on user choice; onActivate calls selectLevel itself after setting the
    // index.
    connect(m_levels, &QComboBox::activated, this, &MainMenuScreen::selectLevel);
    connect(exam, &QPushButton::clicked, this, &MainMenuScreen::startExam);
    // The back button unloads the menu before showing login, as logging out does.
    connect(back, &QPushButton::clicked, this, [this] {
        ctx().host->unload(formName());
        ctx().host->show(screens::login);
    });
    // Double-clicking a subject does the same as the exam button.
    connect(m_subjects, &QListWidget::itemDoubleClicked, this, &MainMenuScreen::startExam);
    buildMenus();
}

// With a target the host does not know, nothing is added and nullptr is returned. An empty target,
// as for exit and help, is always added.
QAction* MainMenuScreen::addCommand(QMenu* menu, const QString& caption, const char* name, const QString& shortcut,
                                    Who who, const QString& target, std::function<void()> action) {
    if (!target.isEmpty() && !ctx().host->knows(target)) return nullptr;
    QAction* a = menu->addAction(caption);
    a->setObjectName(QLatin1String(name));
    if (!shortcut.isEmpty()) a->setShortcut(QKeySequence(shortcut));
    // The role is read when the command fires, not when the menu is built, so a controller-only
    // command stays visible for examinees but does nothing.
    connect(a, &QAction::triggered, this, [this, who, action = std::move(action)] {
        if (who == Who::Controller && !ctx().state->user_role) return;
        action();
    });
    return a;
}

void MainMenuScreen::buildMenus() {
    ScreenHost* host = ctx().host;
    // over keeps the menu open underneath the new screen. handOver unloads the menu first and then
    // shows the new screen in its place.
    auto over = [this, host](const QString& form) { return [this, host, form] { host->showOver(form, this); }; };
    auto handOver = [this, host](const QString& form) {
        return [this, host, form] {
            host->unload(formName());
            host->show(form);
        };
    };

    QMenu* file = menuBar()->addMenu(QStringLiteral("แฟ้ม"));
    file->setObjectName(QStringLiteral("mfile"));
    addCommand(file, QStringLiteral("&ผู้พัฒนาโปรแกรม"), "mabout", QStringLiteral("Ctrl+B"), Who::Everyone,
               screens::about, over(screens::about));
    addCommand(file, QStringLiteral("เพิ่มชื่อวิชา"), "msubject", QStringLiteral("Ctrl+D"), Who::Controller,
               screens::subjectGrid, over(screens::subjectGrid));
    addCommand(file, QStringLiteral("เพิ่มพฤติกรรมด้านความรู้-ความจำ(Cognitive Domain)"), "mdomain",
               QStringLiteral("Ctrl+R"), Who::Controller, screens::categoryGrid, over(screens::categoryGrid));
    addCommand(file, QStringLiteral("เพิ่มสาขาวิชาหรือระดับชั้น"), "mlevel", QStringLiteral("Ctrl+M"), Who::Controller,
               screens::levelGrid, handOver(screens::levelGrid));
    addCommand(file, QStringLiteral("เพิ่มรายชื่อผู้เข้าสอบ"), "mroster", QStringLiteral("Ctrl+H"), Who::Controller,
               screens::rosterGrid, over(screens::rosterGrid));
    addCommand(file, QStringLiteral("ตรวจสอบรายชื่อวิชา"), "mcheck", QString(), Who::Everyone, screens::subjectCheck,
               over(screens::subjectCheck));
    addCommand(file, QStringLiteral("ออก&จากโปรแกรม"), "mexit", QStringLiteral("Ctrl+C"), Who::Everyone, QString(),
               [host] { host->quit(); });

    QMenu* edit = menuBar()->addMenu(QStringLiteral("แก้ไข"));
    edit->setObjectName(QStringLiteral("medit"));
    addCommand(edit, QStringLiteral("เพิ่มข้อสอบ"), "mmadd", QStringLiteral("Ctrl+L"), Who::Controller,
               screens::addItem,
               [this] { openForSubject(screens::addItem, QStringLiteral("เลือกวิชาก่อน"), true); });
    addCommand(edit, QStringLiteral("&แก้ไขข้อสอบ"), "mmedit", QStringLiteral("Ctrl+E"), Who::Controller,
               screens::editItem,
               [this] { openForSubject(screens::editItem, QStringLiteral("กรุณาเลือกวิชาก่อน"), true); });
    // The delete command opens the same edit-item screen as the edit command, only with a
    // different message for an empty selection.
    addCommand(edit, QStringLiteral("&ลบข้อสอบ"), "mmdel", QStringLiteral("Ctrl+F"), Who::Controller,
               screens::editItem,
               [this] { openForSubject(screens::editItem, QStringLiteral("เลือกระดับชั้นก่อน"), true); });
    // Passing false shows the delete-by-subject screen over the menu instead of replacing it.
    addCommand(edit, QStringLiteral("ลบข้อสอบตามรายวิชา"), "mmdelsubject", QStringLiteral("Ctrl+J"), Who::Controller,
               screens::deleteSubject,
               [this] { openForSubject(screens::deleteSubject, QStringLiteral("เลือกระหัสวิชาก่อน"), false); });
    // A hidden command (shortcut only) also opens the subject grid; it is kept for controllers, since examinees
    // must not change subjects.
    auto* hidden = new QMenu(this);
    // The hidden menu is never put on the menu bar. The action is added to the window itself so
    // its shortcut still works, and only when addCommand created it.
    if (QAction* a = addCommand(hidden, QStringLiteral("แก้ไขรายวิชา"), "msubjectedit", QStringLiteral("Ctrl+G"),
                                Who::Controller, screens::subjectGrid, over(screens::subjectGrid)))
        addAction(a);

    QMenu* results = menuBar()->addMenu(QStringLiteral("&ผลสอบ"));
    results->setObjectName(QStringLiteral("mresult"));
    // The results command stores an empty code when nothing is selected. The analysis command
    // below keeps the previous code in that case.
    addCommand(results, QStringLiteral("ผลการทำข้อสอบ"), "mresults", QStringLiteral("Ctrl+Z"), Who::Controller,
               screens::resultsBrowser, [this, host] {
                   QListWidgetItem* item = m_subjects->currentItem();
                   ctx().state->subject_code = item ? item->text() : QString();
                   host->unload(formName());
                   host->show(screens::resultsBrowser);
               });
    addCommand(results, QStringLiteral("วิเคราะห์ข้อสอบ"), "manalysis", QString(), Who::Controller, screens::itemAnalysis,
               [this, host] {
                   QListWidgetItem* item = m_subjects->currentItem();
                   if (item) ctx().state->subject_code = item->text();
                   host->showOver(screens::itemAnalysis, this);
               });

    QMenu* control = menuBar()->addMenu(QStringLiteral("ส่วนควบคุม"));
    control->setObjectName(QStringLiteral("mcontrol"));
    addCommand(control, QStringLiteral("เปิด|ปิดรหัสผ่าน"), "maccess", QString(), Who::Controller,
               screens::accessSwitch, over(screens::accessSwitch));
    addCommand(control, QStringLiteral("เก็บผลสอบเป็นแฟ้มเอกสาร"), "mresultfiles", QStringLiteral("Ctrl+V"),
               Who::Controller, screens::analysisFileSettings, over(screens::analysisFileSettings));

    // The Thai manual, opened in the system's web browser.
    QMenu* help = menuBar()->addMenu(QStringLiteral("&ช่วยเหลือ"));
    help->setObjectName(QStringLiteral("mhelpmenu"));
    addCommand(help, QStringLiteral("ช่วยเหลือ"), "mhelp", QStringLiteral("F1"), Who::Everyone, QString(),
               [this] { showManual(QStringLiteral("index.html")); });

    // Menus with no command in this build stay off the menu bar.
    for (QMenu* m : {file, edit, results, control}) {
        bool any = false;
        for (QAction* a : m->actions()) any = any || a->isVisible();
        m->menuAction()->setVisible(any);
    }
}

// choice_count changes only when the read succeeds and holds a value; otherwise the earlier count
// stays.
void MainMenuScreen::onLoad() {
    SharedState& st = *ctx().state;
    if (auto choices = Subjects(*ctx().bank).firstChoiceCount(); choices && choices.value())
        st.choice_count = *choices.value();
    m_levels->clear();
    // Exactly kCount entries are added. A missing level name shows as an empty entry, because
    // value(k) returns a default string.
    for (int k = 0; k < ClassLevels::kCount; ++k) m_levels->addItem(st.level_names.value(k));
}

void MainMenuScreen::onActivate() {
    // A saved index outside the range is pulled in. For example, -1 selects level 0.
    const int k = std::clamp(ctx().state->level_index, 0, ClassLevels::kCount - 1);
    m_levels->setCurrentIndex(k);
    selectLevel(k);
}

// The list is cleared first, so a failed read leaves it empty under the error message.
void MainMenuScreen::selectLevel(int index) {
    m_subjects->clear();
    auto names = Subjects(*ctx().bank).nameCodesOfLevel(ctx().state->level_names.value(index));
    if (!names) {
        ctx().dialogs->message(this, names.message(), QString(), Dialogs::Icon::Critical);
        return;
    }
    m_subjects->addItems(names.value());
}

// On a failed read the error is shown here, so callers only have to return on nullopt.
std::optional<SubjectEntry> MainMenuScreen::findSubject(const QString& nameCode) {
    auto found = Subjects(*ctx().bank).byNameCode(nameCode);
    if (!found) {
        ctx().dialogs->message(this, found.message(), QString(), Dialogs::Icon::Critical);
        return std::nullopt;
    }
    return found.value();
}

// subject_code is written even when empty, so it never keeps a code from an earlier command.
void MainMenuScreen::openForSubject(const QString& formName, const QString& emptyMessage, bool closeMenu) {
    SharedState& st = *ctx().state;
    QListWidgetItem* item = m_subjects->currentItem();
    st.subject_code = item ? item->text() : QString();
    if (st.subject_code.isEmpty()) {
        ctx().dialogs->message(this, emptyMessage);
        return;
    }
    const auto subject = findSubject(st.subject_code);
    if (!subject) return;
    st.subject_no = subject->no;
    if (closeMenu) {
        ctx().host->unload(this->formName());
        ctx().host->show(formName);
    } else {
        ctx().host->showOver(formName, this);
    }
}

void MainMenuScreen::startExam() {
    SharedState& st = *ctx().state;
    QListWidgetItem* item = m_subjects->currentItem();
    // The selection is stored as both the working subject and the exam subject.
    st.subject_code = st.exam_subject_code = item ? item->text() : QString();
    if (st.subject_code.isEmpty()) {
        ctx().dialogs->message(this, QStringLiteral("เลือกระดับชั้นก่อน"));
        return;
    }
    const auto subject = findSubject(st.subject_code);
    if (!subject) return;
    st.subject_no = subject->no;
    // A barred subject stops here, after subject_no has already been updated.
    if (subject->barred()) {
        ctx().dialogs->message(this, QStringLiteral("ไม่มีสิทธิการเข้าทำข้อสอบ"));
        return;
    }
    // The subject's own choice count replaces the one set in onLoad.
    st.choice_count = subject->choices;
    // Controllers go on to choosing items, and examinees go to the exam settings.
    const QString target = st.user_role ? screens::itemSelection : screens::examSettings;
    // If the build lacks the target screen, an information message is shown and the menu stays
    // open.
    if (!ctx().host->knows(target)) {
        ctx().dialogs->message(this, QStringLiteral("รุ่นนี้ของโปรแกรมยังไม่มีหน้าจอเลือกข้อสอบและการสอบ"),
                               QString(), Dialogs::Icon::Information);
        return;
    }
    ctx().host->unload(formName());
    ctx().host->show(target);
}

}  // namespace velloq
