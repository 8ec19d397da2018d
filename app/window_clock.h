// The engine's clock for a window: real time, but the worker's idle loop
// looks for a new command or a due connection check every 20 ms, instead of
// spinning more often than anything can change: a command starts at most
// 20 ms after its hand-over, and connection checks come once a second.
#pragma once

#include <condition_variable>
#include <mutex>

#include "engine/engine_clock.h"

namespace vnt::app {

class window_clock final : public engine_clock {
public:
    std::uint64_t now_ms() override { return real_.now_ms(); }
    void pause_ms(std::uint32_t ms) override { real_.pause_ms(ms); }
    void idle() override;
    void idle_unless_stopped(const std::stop_token& stop) override;
    bool wait_readable(int fd, std::uint32_t ms) override { return real_.wait_readable(fd, ms); }

private:
    steady_engine_clock real_;
    std::mutex idle_mutex_;
    std::condition_variable_any idle_wake_;
};

}  // namespace vnt::app
