// The engine as one object: the worker, the question relay that carries
// its questions to the front end's thread, the session that guards every
// change of the job block and the command controller. The window and the
// command-line tool each construct one and reach the engine only through it.
//
// One door in: run() hands a command to the worker, exchange() runs a short
// exchange with the programmer on the helper, apply() and edit_image()
// change the records the worker reads. One door out: the engine's wake-up
// hook (engine_events.h) says when to call news(), which carries messages,
// questions, exchange results and the ends of commands; progress_tick()
// gives the value the bar shows.
//
// Every call comes from the front end's thread.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/command_controller.h"
#include "app/models/mass_production.h"
#include "app/operation.h"
#include "app/session.h"
#include "engine/engine_clock.h"
#include "engine/question_relay.h"
#include "engine/usb_send.h"

namespace vnt::app {

class engine_host {
public:
    // `desk` answers the worker's questions on the front end's thread;
    // `clock` paces the engine's waits. The engine starts afresh.
    engine_host(operator_desk& desk, engine_clock& clock);
    ~engine_host();
    engine_host(const engine_host&) = delete;
    engine_host& operator=(const engine_host&) = delete;

    // Starts the worker (its first connection check half a second later, or
    // at once); the counter that paces the monitor starts from 0.
    void start(usb_send::first_check when = usb_send::first_check::after_half_second);
    bool running() const { return engine_.running(); }

    // One door in.
    std::optional<log_line> run(operation op) { return controller_.run(std::move(op)); }
    // A command with the programmer's status query and, when `prepare`, its preparation.
    std::optional<log_line> exchange(exchange_job job, bool uses_job)
    {
        return controller_.run_exchange(std::move(job), uses_job);
    }
    std::optional<log_line> show_programmer_info() { return controller_.show_programmer_info(); }
    // A change to the records when the session may; says whether it ran.
    session_outcome<bool> apply(const std::function<void(job_edit&)>& change);
    // A change by hand to the image buffer; `change` says whether it changed it.
    session_outcome<bool> edit_image(const std::function<bool(job_edit&)>& change);
    // Start-up, chip choice, project and image files, language.
    session& changes() { return changes_; }
    // The records as they are now, to show them.
    job_view job() const { return job_records_view(); }
    // The records for a model that keeps them and changes them only inside apply().
    job_edit records() { return job_records(); }

    // One door out.
    controller_news news() { return controller_.news(); }
    // The bar's value, on the window's 10 ms beat; also moves the
    // millisecond counter that paces the connection monitor.
    std::uint32_t progress_tick();
    // Moves that counter alone.
    void tick() { counter_.tick(); }
    bool busy() const { return controller_.busy(); }
    bool batch_open() const { return controller_.batch_open(); }
    // No command pending, no exchange running, every message shown and the
    // last command's end-of-command actions run.
    bool idle() const;
    // How many commands the worker has taken since the start.
    std::uint32_t commands_taken() const;

    // What the engine reports about the programmer and the last command.
    bool connected() const;
    bool settling() const { return engine_.settling(); }
    // A command was handed over and the worker has not ended it yet.
    bool command_pending() const;
    // The worker's own progress value, for a display that keeps its own copy.
    std::uint32_t worker_progress() const;
    bool offline_storage() const;
    // The programmer restarts after the firmware update the connection brought.
    bool restarting_after_update() const;
    std::uint8_t last_pin_map() const;
    std::uint32_t last_chip_id() const;
    // The first difference the last verify found, as its detail line.
    std::optional<log_line> verify_difference() const;
    // Why the last command failed: its failure messages, then the link's
    // cause and the verify difference when there are.
    std::vector<std::string> failure_reasons() const;
    // The worker's result of the last command it ended.
    std::uint32_t last_result() const;
    // What mass production looks at on its tick.
    mass_inputs mass_state() const;
    // The next display pass prints the last run's messages once more (mass production).
    void show_run_messages_again();

    const run_image& last_auto_image() const { return controller_.last_auto_image(); }
    std::uint32_t ok_number() const { return controller_.ok_number(); }
    std::uint32_t fail_number() const { return controller_.fail_number(); }
    void reset_counters() { controller_.reset_counters(); }
    void set_mass_production(bool on) { controller_.set_mass_production(on); }

    // Stops the worker and closes the link (without waiting for a long erase).
    void close() { controller_.close(); }

private:
    // Declared first: the engine's shared state starts afresh before the
    // objects below note it.
    struct fresh_start {
        fresh_start();
    };
    fresh_start fresh_;
    question_relay relay_;
    usb_send engine_;
    session changes_{engine_};
    command_controller controller_;
    ms_counter counter_;
};

}  // namespace vnt::app
