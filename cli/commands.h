// The commands of vnt561-cli.
#pragma once

#include "cli/cli_options.h"
#include "cli/terminal.h"
#include "engine/engine_clock.h"

namespace vnt::cli {

// Runs the command of `opts` once the data are loaded and the chip is
// selected; returns the process exit status. Chip commands run the engine
// with `clock`.
int run_command(const options& opts, terminal& out, engine_clock& clock);

}  // namespace vnt::cli
