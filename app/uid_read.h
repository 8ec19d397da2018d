// "Read Chip UID" of the UID encryption window: the programmer's status,
// the preparation (application and job block), then code 22 to the worker,
// all on the controller's helper thread. The helper waits for the worker to
// clear the code, but never longer than a bound, so a lost programmer cannot
// keep the window waiting; the outcome comes back on the front end's thread.
#pragma once

#include <chrono>
#include <functional>
#include <optional>

#include "app/command_controller.h"
#include "core/log_line.h"

namespace vnt {
class engine_clock;
}

namespace vnt::app {

inline constexpr std::chrono::milliseconds uid_read_limit{10000};

enum class uid_read_status {
    read,       // the worker filled the job block's UID
    refused,    // status or preparation failed; `line` says why when it has a line
    failed,     // the worker ended the read with an error
    timed_out,  // the worker did not end the read within the bound
};

struct uid_read_outcome {
    uid_read_status status = uid_read_status::read;
    std::optional<log_line> line;
};

// Starts the read; `done` runs on the front end's thread with a later news
// pass. A refusal that needs no exchange comes back at once.
std::optional<log_line> start_uid_read(command_controller& controller, engine_clock& clock,
                                       std::function<void(const uid_read_outcome&)> done,
                                       std::chrono::milliseconds limit = uid_read_limit);

}  // namespace vnt::app
