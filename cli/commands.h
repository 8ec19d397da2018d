// The commands of vnt561-cli.
#pragma once

#include "cli/cli_options.h"
#include "cli/terminal.h"

namespace vnt::cli {

class engine_run;

// Runs the command of `opts` once the data are loaded and the chip is
// selected; returns the process exit status. Chip commands connect `link`.
int run_command(const options& opts, terminal& out, engine_run& link);

}  // namespace vnt::cli
