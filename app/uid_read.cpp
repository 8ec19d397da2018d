/*
 * Builds the engine operation that reads the chip UID under a time bound. Each step the host
 * reports becomes a uid_read_outcome for the caller's callback.
 */
#include "app/uid_read.h"

#include <utility>

#include "engine/command_codes.h"
#include "engine/command_issue.h"

namespace vnt::app {
namespace {

constexpr bi_text no_answer{"Read UID: the programmer did not answer in time!", "读 UID: 编程器没有及时应答!"};

}  // namespace

operation uid_read_operation(std::function<void(const uid_read_outcome&)> done, std::chrono::milliseconds limit)
{
    operation op{cmd_read_uid, true};
    op.limit = limit;
    // Each step kind except handed_over calls done exactly once, and handed_over is only progress.
    // A refusal passes on its own line, finished passes none, and timed_out builds its own.
    op.report = [done = std::move(done)](const operation_step& step) {
        switch (step.what) {
        case operation_step::kind::refused: done({uid_read_status::refused, step.refusal}); break;
        case operation_step::kind::handed_over: break;
        case operation_step::kind::finished:
            // A result of 0 counts as read; any other value counts as failed.
            done({step.result == 0 ? uid_read_status::read : uid_read_status::failed, std::nullopt});
            break;
        case operation_step::kind::timed_out: done({uid_read_status::timed_out, refusal_line(no_answer)}); break;
        }
    };
    return op;
}

}  // namespace vnt::app
