// One run of the engine for the command-line tool: the worker thread, the
// clock that drives it, the operator answers and the display of messages,
// progress and results.
//
// The tool has no window timers. It starts the worker with the first
// connection check due at once, and its display loop sleeps until the
// engine's wake-up hook reports news (a message, progress, a question, the
// end of a command, a change of the connection) or a short safety limit
// passes; it returns as soon as the command's last message is printed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/engine_host.h"
#include "cli/cli_options.h"
#include "cli/option_desk.h"
#include "cli/terminal.h"
#include "engine/engine_clock.h"
#include "engine/wake_signal.h"

namespace vnt::cli {

class engine_run {
public:
    // `clock` drives the engine's millisecond counter and the display loop.
    engine_run(const options& opts, terminal& out, engine_clock& clock);
    ~engine_run();
    engine_run(const engine_run&) = delete;
    engine_run& operator=(const engine_run&) = delete;

    // Starts the worker and waits until the programmer is connected and its
    // firmware check (and any update) is over. False when it never comes or
    // a stop is requested (stop_requested) meanwhile.
    bool connect();
    // After connect() failed: ": " and the USB library's loader message when
    // it could not be loaded, else "" (the link's failure cause is printed
    // on its own line).
    std::string why_not_connected();
    // Hands over a command and shows its messages until it is over; the
    // command's result, or nothing when it was refused or a stop was
    // requested (the worker then stops when the run ends).
    std::optional<std::uint32_t> run(app::operation op);
    // Runs a short exchange on the controller's helper and shows messages
    // until its outcome is delivered; false, with the refusal printed, when
    // the controller refused it.
    bool exchange(app::exchange_job job, bool uses_job);
    // Shows what the engine reports for `ms` of the clock; returns early on a
    // stop request.
    void idle(std::uint32_t ms);
    // The one way this run reaches the engine: changes to the job block, the
    // image and the selection, and what the engine reports.
    app::engine_host& host() { return host_; }
    engine_clock& clock() { return clock_; }
    // Ends the display loop's current wait early, so that it looks at the
    // state again; safe from any thread and from a signal handler.
    void wake() noexcept { wake_.wake(); }

private:
    // One turn of the display loop; the bar shows only while a command runs.
    void pass(bool with_progress);
    // Sleeps until the engine has news or the safety limit passes.
    void await_news();
    template <typename Predicate>
    bool wait_for(Predicate done, std::uint32_t limit_ms);

    terminal& out_;
    option_desk desk_;
    engine_clock& clock_;
    wake_signal wake_;
    app::engine_host host_{desk_, clock_};  // each run starts the engine afresh, as a new process would
    std::uint64_t progress_ticked_ms_;
};

}  // namespace vnt::cli
