// Time as the engine sees it. The worker's connection monitor is paced by
// `TimerMsCount`, which a front end advances from its clock; operations that
// wait a fixed time (the pauses before an offline read-back) wait through the
// clock. Tests inject a manual clock so that nothing waits real seconds.
#pragma once

#include <chrono>
#include <cstdint>
#include <stop_token>

namespace vnt {

class engine_clock {
public:
    virtual ~engine_clock() = default;

    // Milliseconds since an arbitrary start.
    virtual std::uint64_t now_ms() = 0;
    // Waits this long (an operation's fixed pause).
    virtual void pause_ms(std::uint32_t ms) = 0;
    // One pass of a polling loop: gives the other threads a moment.
    virtual void idle() = 0;
    // One pass of the worker's idle loop: idle(), which a clock whose pass
    // takes long cuts short once `stop` is requested, so that closing does
    // not wait for it.
    virtual void idle_unless_stopped(const std::stop_token& /*stop*/) { idle(); }
    // Waits until `fd` is readable or `ms` have passed; true when readable.
    // This one pauses the whole time unless `fd` is readable at once; a
    // clock that can, returns as soon as it becomes readable.
    virtual bool wait_readable(int fd, std::uint32_t ms);
};

class steady_engine_clock final : public engine_clock {
public:
    std::uint64_t now_ms() override;
    void pause_ms(std::uint32_t ms) override;
    void idle() override;
    bool wait_readable(int fd, std::uint32_t ms) override;
};

// True when `fd` is readable within `timeout_ms` (0: right now); a signal
// that interrupts the wait counts as a timeout.
bool poll_readable(int fd, int timeout_ms);

// Advances `TimerMsCount` by the time the clock moved since the last call,
// as the window's 10 ms timer does tick by tick.
class ms_counter {
public:
    explicit ms_counter(engine_clock& clock);
    void tick();

private:
    engine_clock& clock_;
    std::uint64_t last_ms_;
};

}  // namespace vnt
