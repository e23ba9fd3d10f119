/*
 * Implements the exam countdown from a monotonic millisecond clock. Time used is the time carried
 * in from before plus the whole seconds since the start, capped at the limit. tick() gives the
 * warning and the end once each.
 */
#include "bank/countdown.h"

#include <algorithm>

namespace velloq {

Countdown::Countdown(int limitSeconds, int usedSeconds, qint64 startMonoMs, const QTime& startTime)
    : m_limit(std::max(limitSeconds, 0)),
      m_usedBefore(std::clamp(usedSeconds, 0, m_limit)),
      m_startMono(startMonoMs),
      m_startTime(startTime) {
    // A resumed exam that had already warned before the crash warns again: the examinee may have missed it.
}

int Countdown::usedSeconds(qint64 nowMonoMs) const {
    // Milliseconds are truncated to whole seconds, and a clock reading before the start counts as
    // 0. For example, a start at 10 000 ms and now at 12 999 ms adds 2 seconds.
    const qint64 ran = std::max<qint64>(nowMonoMs - m_startMono, 0) / 1000;
    return static_cast<int>(std::min<qint64>(m_usedBefore + ran, m_limit));
}

int Countdown::remainingSeconds(qint64 nowMonoMs) const { return m_limit - usedSeconds(nowMonoMs); }

Countdown::Tick Countdown::tick(qint64 nowMonoMs) {
    Tick t;
    if (m_over) return t;
    const int remaining = remainingSeconds(nowMonoMs);
    if (remaining <= 0) {
        m_over = true;
        t.timeUp = true;
        return t;
    }
    // For a limit of 300 seconds or less the warning is never given. With a limit of 3600 it fires
    // at the first tick with 300 or fewer seconds left.
    if (!m_warned && m_limit > kWarningSeconds && remaining <= kWarningSeconds) {
        m_warned = true;
        t.warn = true;
    }
    return t;
}

QString Countdown::endTimeText() const {
    // The limit minus the time already used is added to the wall-clock start. For example, a
    // 3600-second exam resumed at 10:00:00 with 600 used ends at "10:50:00"; QTime wraps past
    // midnight.
    return m_startTime.addSecs(m_limit - m_usedBefore).toString(QStringLiteral("HH:mm:ss"));
}

}  // namespace velloq
