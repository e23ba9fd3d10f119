#pragma once

#include <QDateTime>
#include <QWidget>

#include <memory>

#include "bank/bank.h"
#include "ui/app_context.h"
#include "ui/screen.h"
#include "ui/screen_host.h"
#include "ui/shared_state.h"
#include "platform/services.h"
#include "recording_printing.h"
#include "scripted_dialogs.h"
#include "temp_store.h"

namespace velloq::test {

class FixedClock final : public Clock {
public:
    QDateTime now() const override { return m_now; }
    void set(const QDateTime& t) { m_now = t; }

private:
    QDateTime m_now{QDate(2026, 12, 13), QTime(9, 30, 0)};
};

// Draws from a queue; 0.0 when it runs dry.
class QueuedRandom final : public Random {
public:
    void push(double v) { m_values.push_back(v); }
    double next() override {
        if (m_values.empty()) return 0.0;
        double v = m_values.front();
        m_values.erase(m_values.begin());
        return v;
    }

private:
    std::vector<double> m_values;
};

class CountingBeeper final : public Beeper {
public:
    void beep() override { ++count; }
    int count = 0;
};

// The whole program on a fresh store: every screen registered, dialogs scripted, time fixed.
class AppFixture {
public:
    AppFixture();
    ~AppFixture();

    TempStore store;
    Bank bank;
    ScriptedDialogs dialogs;
    SharedState state;
    FixedClock clock;
    QueuedRandom random;
    CountingBeeper beeper;
    RecordingPrinting printing;
    AppContext ctx;
    std::unique_ptr<ScreenHost> host;

    Database& db() { return store.db(); }
    Screen* show(const QString& form) { return host->show(form); }
    // A control of a loaded screen by its object name.
    template <typename T>
    T* control(const QString& form, const QString& name) const {
        Screen* s = host->find(form);
        return s ? s->findChild<T*>(name) : nullptr;
    }
    // Lets deferred deletions and queued events run.
    static void settle();
};

// Saves a picture of the widget as build/screenshots/<name>.png for people to look at.
void saveScreenshot(QWidget* widget, const QString& name);

}  // namespace velloq::test
