// Mass production on the command line ("--mass auto"): the socket is watched
// with the pin query the window's mass production uses; every chip put in
// gets one automatic run, after which the run waits for the chip to be taken
// out. Each chip's outcome is a line, in JSON mode a "chip" event with the
// counts so far. It goes on until a stop request or the count of good chips.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "cli/engine_run.h"
#include "cli/terminal.h"

namespace vnt::cli {

// How often the socket is looked at while waiting for a chip to come or go.
inline constexpr std::uint32_t mass_poll_ms = 200;

// `run_chip` runs the automatic sequence on the chip in the socket; true when
// the chip is good. exit_ok once `count` good chips are made; exit_failed
// on a stop request or when the programmer refuses the pin query.
int run_mass(engine_run& link, terminal& out, std::optional<std::uint32_t> count,
             const std::function<bool()>& run_chip);

}  // namespace vnt::cli
