// vnt561-cli from its arguments to its exit status: the whole program but
// the process around it, so that it also runs inside tests.
#pragma once

#include <span>
#include <string_view>

#include "cli/terminal.h"
#include "engine/engine_clock.h"

namespace vnt::cli {

// `args` without the program name. Loads the data, applies --device and
// --lang, runs the command and stores the settings as closing the window does.
int run_cli(std::span<const std::string_view> args, terminal& out, engine_clock& clock);

}  // namespace vnt::cli
