#pragma once

#include <QDate>
#include <QDateTime>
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
};

class SystemClock final : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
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
