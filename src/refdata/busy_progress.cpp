/*
 * Drives a progress bar from report calls. Each call scales done/total to a fixed range and, after
 * a delay, shows the bar and lets pending paint events run. The destructor hides the bar again.
 */
#include "refdata/busy_progress.h"

#include <QCoreApplication>
#include <QProgressBar>

namespace velloq {

namespace {
constexpr int kSteps = 1000;  // the bar's range, whatever the task's units
constexpr qint64 kPaintEveryMs = 50;
}  // namespace

BusyProgress::BusyProgress(QProgressBar* bar, int showAfterMs) : m_bar(bar), m_showAfterMs(showAfterMs) {
    m_started.start();
    m_bar->setRange(0, kSteps);
    m_bar->setValue(0);
}

BusyProgress::~BusyProgress() { m_bar->hide(); }

bool BusyProgress::report(qint64 done, qint64 total) {
    // Example: done 3 of total 7 gives 3000/7 = 428 of 1000. A total of 0 or less gives 0.
    const int value = total > 0 ? static_cast<int>(std::clamp<qint64>(done * kSteps / total, 0, kSteps)) : 0;
    if (value != m_bar->value()) m_bar->setValue(value);
    const qint64 elapsed = m_started.elapsed();
    // Events are processed at most once every 50 ms, and only after showAfterMs has passed, so
    // short tasks never show the bar.
    if (elapsed >= m_showAfterMs && (m_lastPaint < 0 || elapsed - m_lastPaint >= kPaintEveryMs)) {
        if (!m_bar->isVisible()) m_bar->show();
        m_lastPaint = elapsed;
        // User input is excluded, so clicks made during the task are not handled until control
        // returns to the event loop.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    return true;
}

}  // namespace velloq
