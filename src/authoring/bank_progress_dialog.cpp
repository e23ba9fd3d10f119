/*
 * Reports how far a bank change has come on one progress bar. The dialog is created on the first
 * report that arrives after the show delay, and it stays up for every report after that. The bar
 * covers four stages of a thousand steps each, and each report places the bar inside its stage's
 * share. After each report, pending events are handled, with user input left out, at most every
 * fifty milliseconds. The dialog is held by a guarded pointer and is deleted together with the
 * reporter.
 */
#include "authoring/bank_progress_dialog.h"

#include <QCoreApplication>
#include <QProgressDialog>

#include <algorithm>

namespace velloq {

using namespace Qt::StringLiterals;

namespace {
// Example: with four stages the bar runs from 0 to 4000, and each stage moves it across its own
// 1000 steps.
constexpr int kStepsPerStage = 1000;
constexpr int kStages = 4;  // staging, records, file sources, file targets
constexpr qint64 kPaintEveryMs = 50;

// Sources and Targets share one text, because both move files to their new numbers; Done falls
// through to the finished text below the switch.
QString stageText(BankChange::Stage stage) {
    switch (stage) {
        case BankChange::Stage::Staging: return u"กำลังเตรียมแฟ้มข้อสอบ…"_s;
        case BankChange::Stage::Records: return u"กำลังเปลี่ยนหมายเลขข้อสอบ…"_s;
        case BankChange::Stage::Sources:
        case BankChange::Stage::Targets: return u"กำลังย้ายแฟ้มข้อสอบไปตามหมายเลขใหม่…"_s;
        case BankChange::Stage::Done: break;
    }
    return u"เรียบร้อยแล้ว"_s;
}
}  // namespace

BankProgressDialog::BankProgressDialog(QWidget* parent, QString title, int showAfterMs)
    : m_parent(parent), m_title(std::move(title)), m_showAfterMs(showAfterMs) {
    m_started.start();
}

BankProgressDialog::~BankProgressDialog() { delete m_dialog.data(); }

BankChange::Progress BankProgressDialog::callback() {
    return [this](BankChange::Stage stage, int done, int total) { report(stage, done, total); };
}

void BankProgressDialog::report(BankChange::Stage stage, int done, int total) {
    const qint64 elapsed = m_started.elapsed();
    // Reports that come before the delay are dropped while no dialog exists, so a quick change
    // never flashes a window.
    if (!m_dialog && elapsed < m_showAfterMs) return;
    if (!m_dialog) {
        m_dialog = new QProgressDialog(m_parent);
        m_dialog->setWindowTitle(m_title);
        // There is no cancel button, because the change cannot stop half-way; turning off auto
        // reset and auto close keeps the finished bar on screen at its maximum until the reporter
        // is destroyed.
        m_dialog->setCancelButton(nullptr);
        m_dialog->setRange(0, kStages * kStepsPerStage);
        m_dialog->setMinimumDuration(0);
        m_dialog->setAutoReset(false);
        m_dialog->setAutoClose(false);
        m_dialog->show();
        m_shown = true;
    }
    // The stage's enum value picks the stage's block, capped at kStages. With done 250 and total
    // 1000, part is 250 and lands a quarter into that block. A total of zero or less counts the
    // stage as complete, and Done adds no part.
    const int stageIndex = std::min(static_cast<int>(stage), kStages);
    const int part = total > 0 ? static_cast<int>(std::clamp<qint64>(qint64(done) * kStepsPerStage / total, 0,
                                                                     kStepsPerStage))
                               : kStepsPerStage;
    m_dialog->setLabelText(stageText(stage));
    m_dialog->setValue(std::min(stageIndex * kStepsPerStage + (stage == BankChange::Stage::Done ? 0 : part),
                                kStages * kStepsPerStage));
    // The first report always paints. Later reports paint only once 50 ms have passed, except
    // Done, which always paints so the finished text is seen.
    if (m_lastPaint < 0 || elapsed - m_lastPaint >= kPaintEveryMs || stage == BankChange::Stage::Done) {
        m_lastPaint = elapsed;
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

}  // namespace velloq
