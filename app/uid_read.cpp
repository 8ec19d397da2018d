#include "app/uid_read.h"

#include <utility>

#include "core/stopwatch.h"
#include "engine/command_issue.h"
#include "engine/engine_clock.h"
#include "engine/engine_state.h"
#include "engine/texts.h"

namespace vnt::app {
namespace {

constexpr bi_text no_answer{"Read UID: the programmer did not answer in time!", "读 UID: 编程器没有及时应答!"};

// Waits on the helper thread until the worker has cleared the code.
bool worker_done(engine_clock& clock, std::chrono::milliseconds limit)
{
    const std::uint64_t start = clock.now_ms();
    while (usb_send_func != cmd_none) {
        if (clock.now_ms() - start >= static_cast<std::uint64_t>(limit.count()))
            return false;
        clock.pause_ms(1);
    }
    return true;
}

uid_read_outcome read_uid(engine_clock& clock, std::chrono::milliseconds limit)
{
    if (auto refusal = check_usb_connent_status().refusal)
        return {uid_read_status::refused, std::move(refusal)};
    if (!hand_over_command(cmd_read_uid, true).issued)
        return {uid_read_status::refused, std::nullopt};
    if (!worker_done(clock, limit))
        return {uid_read_status::timed_out, refusal_line(no_answer)};
    return {usb_send_func_ret == 0 ? uid_read_status::read : uid_read_status::failed, std::nullopt};
}

}  // namespace

std::optional<log_line> start_uid_read(command_controller& controller, engine_clock& clock,
                                       std::function<void(const uid_read_outcome&)> done,
                                       std::chrono::milliseconds limit)
{
    // The stopwatch is read on this thread, so it starts here.
    Get_time_start();
    return controller.run_exchange(
        [&clock, limit, done = std::move(done)]() -> exchange_result {
            return [outcome = read_uid(clock, limit), done] { done(outcome); };
        },
        true);
}

}  // namespace vnt::app
