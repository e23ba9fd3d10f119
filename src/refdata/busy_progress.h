#pragma once

#include <QElapsedTimer>

class QProgressBar;

namespace velloq {

// Shows how far a long task on the user-interface thread has come, on a progress bar of the screen. The bar
// appears only when the task takes longer than a blink, and the screen keeps being painted while the task runs
// (user input waits until the task is over).
class BusyProgress {
  public:
    explicit BusyProgress(QProgressBar* bar, int showAfterMs = 300);
    ~BusyProgress();
    BusyProgress(const BusyProgress&) = delete;
    BusyProgress& operator=(const BusyProgress&) = delete;

    // done out of total; total may change between calls (a reader's units). Returns true (never stops the task).
    bool report(qint64 done, qint64 total);

  private:
    QProgressBar* m_bar;
    int m_showAfterMs;
    QElapsedTimer m_started;
    qint64 m_lastPaint = -1;
};

}  // namespace velloq
