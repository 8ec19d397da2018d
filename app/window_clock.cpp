#include "app/window_clock.h"

#include <chrono>
#include <thread>

namespace vnt::app {

namespace {
constexpr std::chrono::milliseconds idle_pass{20};
}  // namespace

void window_clock::idle() { std::this_thread::sleep_for(idle_pass); }

void window_clock::idle_unless_stopped(const std::stop_token& stop)
{
    std::unique_lock lock(idle_mutex_);
    // Nothing but the stop request ends the pass early.
    idle_wake_.wait_for(lock, stop, idle_pass, [] { return false; });
}

}  // namespace vnt::app
