// "Read Chip UID" of the UID encryption window: the programmer's status, the
// preparation (application and job block), then code 22 to the worker, run
// by the engine host. The host waits for the worker to end the read,
// but never longer than a bound, so a lost programmer cannot keep the window
// waiting; the outcome comes back on the front end's thread.
#pragma once

#include <chrono>
#include <functional>
#include <optional>

#include "app/operation.h"
#include "core/log_line.h"

namespace vnt::app {

inline constexpr std::chrono::milliseconds uid_read_limit{10000};

enum class uid_read_status {
    read,       // the worker filled the job block's UID
    refused,    // status or preparation failed; `line` says why when it has a line (already logged)
    failed,     // the worker ended the read with an error
    timed_out,  // the worker did not end the read within the bound
};

struct uid_read_outcome {
    uid_read_status status = uid_read_status::read;
    std::optional<log_line> line;
};

// The read for engine_host::run; `done` runs on the front end's thread with
// a later news pass.
operation uid_read_operation(std::function<void(const uid_read_outcome&)> done,
                             std::chrono::milliseconds limit = uid_read_limit);

}  // namespace vnt::app
