// How the worker's tests hand a command over without a front end: the
// status check, the stopwatch, the job language and the hand-over a
// front end's controller runs.
#pragma once

#include "core/globals.h"
#include "core/stopwatch.h"
#include "engine/command_issue.h"
#include "link/link_failure.h"

namespace vnt::test {

inline issue_result issue_command(std::uint32_t code, bool prepare)
{
    forget_link_failure();
    auto status = check_usb_connent_status();
    if (status.status != connection_ready)
        return {false, status.refusal};
    Get_time_start();
    // The job block may have been rewritten since (a project, a file).
    sync_job_language();
    return hand_over_command(code, prepare);
}

}  // namespace vnt::test
