// How a front end starts a command: it refuses while the programmer is not
// connected, a command is pending or the programmer reports busy; otherwise
// it starts the stopwatch, prepares the programmer for chip commands and
// hands the code to the worker.
#pragma once

#include <cstdint>
#include <optional>

#include "core/bi_text.h"
#include "core/log_line.h"

namespace vnt {

enum connection_status : int {
    connection_ready = 0,
    connection_absent = 1,
    connection_pending = 2,
    connection_busy = 3,
};

struct status_check {
    connection_status status = connection_ready;
    std::optional<log_line> refusal;  // the red line for a refusal
};

// The red line a refusal prints, in the current language.
log_line refusal_line(const bi_text& text);

status_check check_usb_connent_status();

struct issue_result {
    bool issued = false;
    std::optional<log_line> refusal;
    // check_app_work_download's result when the preparation failed.
    std::uint32_t preparation = 0;
};

// For a front end that made the checks and started the stopwatch itself:
// the preparation, when `prepare` (check_app_work_download, every chip
// command except the offline check; its messages stay in the message list),
// then the hand-over.
issue_result hand_over_command(std::uint32_t code, bool prepare);

}  // namespace vnt
