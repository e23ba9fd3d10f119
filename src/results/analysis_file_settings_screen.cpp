/*
 * A settings screen with three boxes for the paths of the answer-key, given-answer and
 * item-statistics files. onLoad fills the boxes from the Passwords record in the bank. store
 * writes back only the boxes that hold text, and clear erases the paths in the bank before it
 * empties the boxes. back unloads the screen and returns to the main menu. Every bank failure is
 * shown in a critical message and ends that step.
 */
#include "results/analysis_file_settings_screen.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <optional>

#include "bank/passwords.h"
#include "platform/dialogs.h"
#include "ui/named_widget.h"
#include "ui/screen_host.h"
#include "ui/screen_names.h"

namespace velloq {

namespace {
// An empty box gives nullopt rather than an empty string, so store can pass "no value" for that
// file; text made only of spaces is not empty and goes through as a path.
std::optional<QString> typed(const QLineEdit* box) {
    return box->text().isEmpty() ? std::nullopt : std::optional<QString>(box->text());
}
}  // namespace

AnalysisFileSettingsScreen::AnalysisFileSettingsScreen(AppContext& context)
    : Screen(context, screens::analysisFileSettings) {
    setWindowTitle(QStringLiteral("โปรแกรมคลังข้อสอบ"));
    auto* central = new QWidget(this);
    auto* page = new QVBoxLayout(central);
    page->setContentsMargins(18, 16, 18, 16);
    page->setSpacing(12);

    m_keyFile = named<QLineEdit>(QStringLiteral("Text1"), central);
    m_responseFile = named<QLineEdit>(QStringLiteral("Text2"), central);
    m_statisticsFile = named<QLineEdit>(QStringLiteral("Text3"), central);
    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignLeft);
    // Each entry pairs a label's object name and caption with its box; the label is made the box's
    // buddy, and every box gets the same 360-pixel minimum width.
    const struct {
        const char* name;
        QString caption;
        QLineEdit* box;
    } rows[] = {{"Label1", QStringLiteral("เก็บผลของข้อสอบที่ถูก"), m_keyFile},
                {"Label2", QStringLiteral("เก็บผลของข้อสอบที่ทำ"), m_responseFile},
                {"Label3", QStringLiteral("เก็บผลค่าความยากและอำนาจจำแนกที่ทำข้อสอบ"), m_statisticsFile}};
    for (const auto& r : rows) {
        auto* label = named<QLabel>(QLatin1String(r.name), central, r.caption);
        label->setBuddy(r.box);
        r.box->setMinimumWidth(360);
        form->addRow(label, r.box);
    }

    auto* storeButton = named<QPushButton>(QStringLiteral("Command2"), central, QStringLiteral("เก็บผล"));
    auto* editButton = named<QPushButton>(QStringLiteral("Command1"), central, QStringLiteral("แก้ไข"));
    auto* clearButton = named<QPushButton>(QStringLiteral("Command3"), central, QStringLiteral("ลบข้อสอบ"));
    auto* backButton = named<QPushButton>(QStringLiteral("Command5"), central, QStringLiteral("เมนูหลัก"));
    auto* buttons = new QHBoxLayout;
    // Store, edit and clear sit on the left, and the stretch pushes the main-menu button to the
    // right edge.
    for (QPushButton* b : {storeButton, editButton, clearButton}) buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(backButton);

    page->addLayout(form);
    page->addStretch(1);
    page->addLayout(buttons);
    setCentralWidget(central);

    connect(storeButton, &QPushButton::clicked, this, &AnalysisFileSettingsScreen::store);
    // The edit button runs store just like the store button, so both write whatever boxes are
    // filled.
    connect(editButton, &QPushButton::clicked, this, &AnalysisFileSettingsScreen::store);
    connect(clearButton, &QPushButton::clicked, this, &AnalysisFileSettingsScreen::clear);
    connect(backButton, &QPushButton::clicked, this, &AnalysisFileSettingsScreen::back);
}

void AnalysisFileSettingsScreen::onLoad() {
    auto record = Passwords(*ctx().bank).read();
    // A failed read shows the bank's message and leaves all three boxes as they were.
    if (!record) {
        ctx().dialogs->message(this, record.message(), QString(), Dialogs::Icon::Critical);
        return;
    }
    // A Null field leaves its box empty.
    if (!record->keyFile.isNull()) m_keyFile->setText(record->keyFile);
    if (!record->responseFile.isNull()) m_responseFile->setText(record->responseFile);
    if (!record->statisticsFile.isNull()) m_statisticsFile->setText(record->statisticsFile);
}

void AnalysisFileSettingsScreen::store() {
    const auto key = typed(m_keyFile);
    const auto response = typed(m_responseFile);
    const auto statistics = typed(m_statisticsFile);
    // With all three boxes empty nothing is written and no message appears; removing the stored
    // paths is done through clear instead.
    if (!key && !response && !statistics) return;
    if (Status s = Passwords(*ctx().bank).setAnalysisFiles(key, response, statistics); !s) {
        ctx().dialogs->message(this, s.message(), QString(), Dialogs::Icon::Critical);
        return;
    }
    // On success the boxes keep their text; the message says the names take effect at the next
    // login.
    ctx().dialogs->message(this, QStringLiteral("เก็บชื่อแฟ้มผลสอบเรียบร้อยแล้ว มีผลเมื่อเข้าสู่ระบบครั้งต่อไป"), QString(),
                           Dialogs::Icon::Information);
}

void AnalysisFileSettingsScreen::clear() {
    // The boxes are emptied only after the bank has cleared the paths, so a failure leaves the
    // shown paths in place.
    if (Status s = Passwords(*ctx().bank).clearAnalysisFiles(); !s) {
        ctx().dialogs->message(this, s.message(), QString(), Dialogs::Icon::Critical);
        return;
    }
    m_keyFile->clear();
    m_responseFile->clear();
    m_statisticsFile->clear();
    // Focus goes back to the first box, ready for a new key-file path.
    m_keyFile->setFocus();
}

// The screen is unloaded by its own form name first; the main menu is shown only if it is not
// already visible.
void AnalysisFileSettingsScreen::back() {
    ScreenHost& host = *ctx().host;
    host.unload(formName());
    if (!host.isVisible(screens::mainMenu)) host.show(screens::mainMenu);
}

}  // namespace velloq
