#include "app/engine_host.h"

#include "engine/message_list.h"

namespace vnt::app {

engine_host::engine_host(operator_desk& desk, engine_clock& clock)
    : engine_(relay_, clock), controller_(changes_, engine_, relay_, desk, clock), counter_(clock)
{
}

engine_host::~engine_host() { close(); }

void engine_host::start(usb_send::first_check when)
{
    TimerMsCount = 0;
    engine_.usb_load(when);
}

session_outcome<bool> engine_host::apply(const std::function<void(job_edit&)>& change)
{
    return changes_.apply([&] {
        job_edit records = job_records();
        change(records);
    });
}

session_outcome<bool> engine_host::edit_image(const std::function<bool(job_edit&)>& change)
{
    return changes_.edit_image([&] {
        job_edit records = job_records();
        return change(records);
    });
}

std::uint32_t engine_host::progress_tick()
{
    counter_.tick();
    return controller_.progress_tick();
}

bool engine_host::idle() const
{
    return !command_pending() && !busy() && !batch_open() && msglist.count() == msglist.shown();
}

mass_inputs engine_host::mass_state() const
{
    return {connected(), usb_send_func, msglist.count() != msglist.shown(), usb_send_func_ret,
            job().job.chinese()};
}

void engine_host::show_run_messages_again() { msglist.set_shown(1); }

std::optional<log_line> engine_host::verify_difference() const
{
    if (!last_verify_difference.found)
        return std::nullopt;
    return log_line{log_colour::ng, verify_difference_line(last_verify_difference)};
}

}  // namespace vnt::app
