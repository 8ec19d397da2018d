/*
 * Builds the offline download as an operation whose check and report closures share one refusal
 * slot, so the report can tell a refusal by the checks from one by the preparation.
 */
#include "app/offline_download.h"

#include <memory>
#include <utility>

#include "engine/command_codes.h"

namespace vnt::app {

operation offline_download_operation(std::function<void(const offline_start_result&)> started,
                                     std::function<void(std::uint32_t)> finished)
{
    // Written by the checks on the helper, read by the report after it.
    auto refusal = std::make_shared<std::optional<offline_start_result>>();
    operation op{cmd_offline_download, true};
    op.check = [refusal]() -> std::optional<log_line> {
        *refusal = offline_download_checks();
        if (!*refusal)
            return std::nullopt;
        return log_line{log_colour::ng, (*refusal)->status};
    };
    // Runs under the job lock after the checks, so the control mode from offline_start is in the
    // job block the preparation sends.
    op.edit = [](job_edit& records) { apply_control_mode(records.job, records.job.offline_start()); };
    op.report = [refusal, started = std::move(started), finished = std::move(finished)](const operation_step& step) {
        switch (step.what) {
        case operation_step::kind::refused:
            // A check refusal carries its own status; otherwise the preparation failed and its
            // code becomes the status line.
            started(*refusal ? **refusal : offline_preparation_failed(step.preparation));
            break;
        case operation_step::kind::handed_over: started(offline_download_started()); break;
        case operation_step::kind::finished:
            if (finished)
                finished(step.result);
            break;
        // A timeout tells neither callback; started has already heard of the hand-over.
        case operation_step::kind::timed_out: break;
        }
    };
    return op;
}

}  // namespace vnt::app
