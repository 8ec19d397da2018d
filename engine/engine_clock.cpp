/*
 * Implements the engine's clocks: a real one on the steady clock, and a default wait that
 * pause-based clocks inherit. It also holds the counter that turns clock readings into increments
 * of TimerMsCount.
 */
#include "engine/engine_clock.h"

#include <poll.h>

#include <thread>

#include "engine/engine_state.h"

namespace vnt {

std::uint64_t steady_engine_clock::now_ms()
{
    using namespace std::chrono;
    return static_cast<std::uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void steady_engine_clock::pause_ms(std::uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

void steady_engine_clock::idle()
{
    // Well inside the 10 ms granularity of the counter.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

bool engine_clock::wait_readable(int fd, std::uint32_t ms)
{
    // The base wait checks once, pauses the full time, then checks again, so data that arrives
    // early is still found only after ms.
    if (poll_readable(fd, 0))
        return true;
    pause_ms(ms);
    return poll_readable(fd, 0);
}

bool steady_engine_clock::wait_readable(int fd, std::uint32_t ms) { return poll_readable(fd, static_cast<int>(ms)); }

bool poll_readable(int fd, int timeout_ms)
{
    pollfd p{fd, POLLIN, 0};
    // poll gives -1 on error or interruption and 0 on timeout; both count as not readable, as does
    // a wake-up without POLLIN.
    return ::poll(&p, 1, timeout_ms) > 0 && (p.revents & POLLIN) != 0;
}

ms_counter::ms_counter(engine_clock& clock) : clock_(clock), last_ms_(clock.now_ms()) {}

void ms_counter::tick()
{
    const std::uint64_t now = clock_.now_ms();
    // Adds only the difference since the last tick, so readings 1000 then 1030 add 30; the 32-bit
    // counter wraps instead of holding absolute time.
    TimerMsCount.fetch_add(static_cast<std::uint32_t>(now - last_ms_));
    last_ms_ = now;
}

}  // namespace vnt
