// Lets a front end's thread sleep until there is news for it: wake() from
// any thread, the engine's wake-up hook or a signal handler, ends the
// current or the next wait. Wakes between two waits are not lost; several
// of them end one wait.
#pragma once

#include <cstdint>

#include "engine/engine_clock.h"

namespace vnt {

class wake_signal {
public:
    wake_signal();
    ~wake_signal();
    wake_signal(const wake_signal&) = delete;
    wake_signal& operator=(const wake_signal&) = delete;

    // Async-signal-safe.
    void wake() noexcept;
    // Waits on `clock` until woken or `limit_ms` have passed; true when woken.
    bool wait(engine_clock& clock, std::uint32_t limit_ms);

private:
    int fd_;
};

}  // namespace vnt
