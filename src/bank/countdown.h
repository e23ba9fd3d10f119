#pragma once

#include <QString>
#include <QTime>

namespace velloq {

// The countdown of an exam, measured as time elapsed on a clock that only moves forward, so that a late tick, a
// busy machine or midnight cannot make it miss the end. The warning comes once when five minutes or less remain
// (never for an exam of five minutes or less); the time is up once the time used reaches the limit.
class Countdown {
public:
    static constexpr int kWarningSeconds = 5 * 60;

    // `usedSeconds`: the time the exam had used before this start (an exam resumed after a crash).
    Countdown(int limitSeconds, int usedSeconds, qint64 startMonoMs, const QTime& startTime);

    struct Tick {
        bool warn = false;    // show the five-minute warning now
        bool timeUp = false;  // the time is up now
    };
    // What happens at this moment; each event is given once.
    Tick tick(qint64 nowMonoMs);

    int limitSeconds() const { return m_limit; }
    int usedSeconds(qint64 nowMonoMs) const;
    int remainingSeconds(qint64 nowMonoMs) const;
    bool isOver() const { return m_over; }
    // The time of day at which the exam ends, "hh:mm:ss" (the early morning for an exam that runs past midnight).
    QString endTimeText() const;

private:
    int m_limit;
    int m_usedBefore;
    qint64 m_startMono;
    QTime m_startTime;
    bool m_warned = false;
    bool m_over = false;
};

}  // namespace velloq
