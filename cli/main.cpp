// vnt561-cli: the programmer's operations from the command line, over the
// same engine, device database and settings as the window.
#include <cstdio>
#include <string_view>
#include <vector>

#include "cli/cli_main.h"
#include "engine/engine_clock.h"

int main(int argc, char** argv)
{
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    vnt::cli::terminal out(stdout, stderr);
    vnt::steady_engine_clock clock;
    return vnt::cli::run_cli(args, out, clock);
}
