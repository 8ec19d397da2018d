// Ctrl-C and termination for the command-line tool: while an
// interrupt_guard lives, SIGINT and SIGTERM only record a stop request
// (core/stop_request.h) that the display loop and long file writes look
// at, so that the tool can stop the worker, close the link and remove its
// temporary files before it exits. A second signal ends the process at once.
#pragma once

#include <signal.h>

namespace vnt::cli {

class interrupt_guard {
public:
    // Clears any earlier stop request. SIGXFSZ is ignored as well, so that a
    // write past the file-size limit fails and is reported instead of
    // killing the process half-way through a save.
    interrupt_guard();
    ~interrupt_guard();
    interrupt_guard(const interrupt_guard&) = delete;
    interrupt_guard& operator=(const interrupt_guard&) = delete;

private:
    struct sigaction old_int_ {};
    struct sigaction old_term_ {};
    struct sigaction old_xfsz_ {};
};

// The exit status of a process ended by `signal`, as shells report it.
inline constexpr int exit_status_for_signal(int signal) { return 128 + signal; }

}  // namespace vnt::cli
