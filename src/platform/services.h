#pragma once

#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <QTime>

#include <cstdint>
#include <random>

namespace velloq {

// The time of day and the date, as the program sees them.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    QDate today() const { return now().date(); }
    QTime time() const { return now().time(); }
    // Milliseconds on a clock that only moves forward, whatever happens to the time of day (a change of the
    // system time, summer time): for measuring how long something has run. Here: the time of day's milliseconds.
    virtual qint64 monotonicMs() const { return now().toMSecsSinceEpoch(); }
};

class SystemClock final : public Clock {
public:
    SystemClock() { m_started.start(); }
    QDateTime now() const override { return QDateTime::currentDateTime(); }
    qint64 monotonicMs() const override { return m_started.elapsed(); }

private:
    QElapsedTimer m_started;
};

// Uniform draws in [0, 1).
class Random {
public:
    virtual ~Random() = default;
    virtual double next() = 0;
    // A whole number in [0, n), n > 0.
    int below(int n);
};

// A generator seeded from the clock.
class ClockSeededRandom final : public Random {
public:
    explicit ClockSeededRandom(const Clock& clock);
    double next() override;

private:
    std::mt19937_64 m_engine;
};

// The system beep.
class Beeper {
public:
    virtual ~Beeper() = default;
    virtual void beep() = 0;
};

class SystemBeeper final : public Beeper {
public:
    void beep() override;
};

}  // namespace velloq
