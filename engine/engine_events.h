// The engine's wake-up hook: instead of polling, a front end installs one
// callback that the engine calls whenever there is something new to show
// or answer. A window posts itself a queued event from it; the command-line
// tool wakes its display loop (wake_signal.h).
//
// The hook runs on the thread that made the change: the worker (operations
// and the connection monitor) or the front end's own thread (the messages
// of a preparation it runs itself). It is never called with the message
// list's or the question relay's lock held, so it may read the list or
// serve the question at once. Progress and messages may come from inside
// an exchange that holds the link lock; that lock is recursive, so the hook
// may take it again, but it must not wait for another thread that needs it.
#pragma once

#include <cstdint>
#include <functional>

namespace vnt {

enum class engine_event : std::uint8_t {
    message,      // a message was posted
    progress,     // usb_progress_value changed
    question,     // the worker waits for an answer (question_relay)
    command_end,  // the worker finished a command: usb_send_func is back at 0
    connection,   // UsbConnectStatus or the settling after a connect changed
    exchange,     // a front end's exchange on its helper thread is over
};

using engine_wake_hook = std::function<void(engine_event)>;

// Installs the hook; an empty one removes it. Install it before starting
// the worker and remove it after stopping it: a call already under way on
// another thread may still run after the removal returns.
void set_engine_wake_hook(engine_wake_hook hook);

// Calls the hook, if any. Costs one atomic load when none is installed.
void wake_front_end(engine_event what);

}  // namespace vnt
