// vnt561-cli: the programmer's operations from the command line, over the
// same engine, device database and settings as the window.
#include <csignal>
#include <cstdio>
#include <string_view>
#include <vector>

#include "cli/cli_main.h"
#include "engine/engine_clock.h"

int main(int argc, char** argv)
{
    // A reader that goes away (`vnt561-cli read F | head -1`) must not end
    // the run: the chip operation, its file and the settings complete, and
    // the writes to the closed pipe fail quietly.
    std::signal(SIGPIPE, SIG_IGN);
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    vnt::cli::terminal out(stdout, stderr);
    vnt::steady_engine_clock clock;
    return vnt::cli::run_cli(args, out, clock);
}
