// A request to stop, set by a front end's signal handler and looked at by
// the loops that can end early: the display loop and long file writes.
#pragma once

namespace vnt {

// Records `signal` as the reason to stop; safe inside a signal handler.
// Returns the signal recorded before, 0 when none was.
int request_stop(int signal) noexcept;

// The signal recorded by request_stop, 0 when no stop was requested.
int stop_requested() noexcept;

void clear_stop_request() noexcept;

}  // namespace vnt
