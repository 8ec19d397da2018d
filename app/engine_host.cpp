/*
 * Builds engine_host by wiring the worker (usb_send), the session, the command controller and the
 * millisecond counter together. Its status queries read the engine's shared globals, such as
 * usb_send_func, msglist and UsbConnectStatus, directly. Because fresh_ is declared first, its
 * constructor resets the engine state before any other member is built. apply and edit_image hand
 * the caller's change a job_edit of the records from inside the session's guard.
 */
#include "app/engine_host.h"

#include "engine/engine_state.h"
#include "engine/failure_cause.h"
#include "engine/message_list.h"

namespace vnt::app {

engine_host::fresh_start::fresh_start() { reset_engine_state(); }

// The controller gets the session, the worker, the relay, the desk and the clock; the counter runs
// on the same clock as the engine.
engine_host::engine_host(operator_desk& desk, engine_clock& clock)
    : engine_(relay_, clock), controller_(changes_, engine_, relay_, desk, clock), counter_(clock)
{
}

// Closing here stops the worker and the link before the members it uses are destroyed.
engine_host::~engine_host() { close(); }

void engine_host::start(usb_send::first_check when)
{
    // The monitor's millisecond counter restarts from 0 before usb_load starts the worker.
    TimerMsCount = 0;
    engine_.usb_load(when);
}

session_outcome<bool> engine_host::apply(const std::function<void(job_edit&)>& change)
{
    // The records are fetched inside the lambda, so a change the session refuses never touches
    // them.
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
    // Idle needs all four at once; the message list counts as shown when count equals shown.
    return !command_pending() && !busy() && !batch_open() && msglist.count() == msglist.shown();
}

std::uint32_t engine_host::commands_taken() const { return usb_send_func_taken.load(); }
bool engine_host::connected() const { return UsbConnectStatus == 1; }
bool engine_host::command_pending() const { return usb_send_func != cmd_none; }
std::uint32_t engine_host::worker_progress() const { return usb_progress_value.load(); }
bool engine_host::offline_storage() const { return offLineDownLoad_isOn_Falg == 1; }
bool engine_host::restarting_after_update() const { return downlod_off_time == 1; }
std::uint8_t engine_host::last_pin_map() const { return vnt::last_pin_map; }
std::uint32_t engine_host::last_chip_id() const { return last_read_chip_id; }
std::uint32_t engine_host::last_result() const { return usb_send_func_ret.load(); }

mass_inputs engine_host::mass_state() const
{
    const link_failure why = engine_.connection_failure();
    // in_use maps to claimed and refused to busy; every other cause reports the programmer as
    // unplugged.
    const programmer_absence absence = why == link_failure::in_use    ? programmer_absence::claimed
                                       : why == link_failure::refused ? programmer_absence::busy
                                                                      : programmer_absence::unplugged;
    // Unshown messages are pending whenever count differs from shown.
    return {connected(),       usb_send_func,       msglist.count() != msglist.shown(),
            usb_send_func_ret, job().job.chinese(), absence};
}

void engine_host::show_run_messages_again() { msglist.set_shown(1); }

std::optional<log_line> engine_host::verify_difference() const
{
    if (!last_verify_difference.found)
        return std::nullopt;
    return log_line{log_colour::ng, verify_difference_line(last_verify_difference)};
}

std::vector<std::string> engine_host::failure_reasons() const
{
    std::vector<std::string> reasons;
    // Only entries with a nonzero kind count as failure messages, in list order; the link cause
    // and then the verify difference follow them.
    for (std::size_t i = 0; i < msglist.count(); ++i)
        if (const posted_message posted = msglist.entry(i); posted.kind != 0)
            reasons.push_back(posted.text);
    if (const auto cause = failure_cause_line())
        reasons.push_back(*cause);
    if (const auto difference = verify_difference())
        reasons.push_back(difference->text);
    return reasons;
}

}  // namespace vnt::app
