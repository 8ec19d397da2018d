// The front end's wait for a command whose reply it shows itself: Read Pins
// opens the pin dialog on the pin map, Read Chip UID shows the UID bytes.
// Nothing blocks: after issuing the command through the controller, the
// front end hands every news pass to look() until the wait is over. A
// command that posts no message (the UID read) gets no end-of-command pass;
// its end is the worker clearing the code after taking it.
#pragma once

#include <cstdint>

#include "app/command_controller.h"

namespace vnt::app {

enum class wait_state : std::uint8_t {
    waiting,
    done,          // the command ran; its reply is in place
    refused,       // the issue did not hand it over (its line says why)
    disconnected,  // the programmer went away before the worker took it
    timed_out,     // the limit passed first
};

class command_wait {
public:
    // Start it just before the issue; `limit_ms` bounds the whole wait.
    command_wait(std::uint32_t code, std::uint64_t now_ms, std::uint32_t limit_ms);

    // After each news pass of the controller.
    wait_state look(const controller_news& news, const command_controller& controller, std::uint64_t now_ms);

private:
    std::uint32_t code_;
    std::uint32_t taken_before_;
    std::uint64_t deadline_ms_;
    bool handed_over_ = false;
};

}  // namespace vnt::app
