// What paces the main window's periodic passes (display, progress bar, mass
// production): Qt's timers. A test clock may add passes of its own, run at
// once as if time had gone by, so that tests never wait for them.
#pragma once

#include <QObject>
#include <functional>
#include <memory>

namespace vnt::ui {

class pass_timer {
public:
    virtual ~pass_timer() = default;
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual int period_ms() const = 0;
    virtual void set_period_ms(int ms) = 0;
};

class pass_clock {
public:
    virtual ~pass_clock() = default;
    // Calls `pass` every `period_ms` from start() to stop(), to the
    // millisecond when `precise`; `name` names the timer.
    virtual std::unique_ptr<pass_timer> make(QObject* owner, const char* name, int period_ms, bool precise,
                                             std::function<void()> pass);
};

// The program's clock: Qt's timers alone.
pass_clock& qt_pass_clock();

}  // namespace vnt::ui
