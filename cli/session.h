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

#include "app/command_controller.h"
#include "app/session.h"
#include "cli/cli_options.h"
#include "cli/option_desk.h"
#include "cli/terminal.h"
#include "engine/engine_clock.h"
#include "engine/engine_state.h"
#include "engine/question_relay.h"
#include "engine/usb_send.h"
#include "engine/wake_signal.h"

namespace vnt::cli {

class session {
public:
    // `clock` drives the engine's millisecond counter and the display loop.
    session(const options& opts, terminal& out, engine_clock& clock);
    ~session();
    session(const session&) = delete;
    session& operator=(const session&) = delete;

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
    // requested (the worker then stops when the session ends).
    std::optional<std::uint32_t> run(std::uint32_t code, bool prepare);
    // Shows messages while the command handed over by someone else runs.
    std::optional<std::uint32_t> follow();
    // Runs a short exchange on the controller's helper and shows messages
    // until its outcome is delivered; false, with the refusal printed, when
    // the controller refused it.
    bool exchange(app::exchange_job job, bool uses_job);
    // The one way this run changes the job block, the image and the selection.
    app::session& changes() { return changes_; }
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
    void print(const app::controller_news& news);
    // Shows messages and progress until the command handed over is done.
    std::optional<std::uint32_t> watch();

    fresh_engine_state fresh_;  // each session starts the engine afresh, as a new process would
    terminal& out_;
    option_desk desk_;
    engine_clock& clock_;
    wake_signal wake_;
    question_relay relay_;
    usb_send engine_{relay_, clock_};
    app::session changes_{engine_};
    app::command_controller controller_{changes_, engine_, relay_, desk_};
    ms_counter counter_{clock_};
    std::uint64_t progress_ticked_ms_;
    std::optional<finished_command> finished_;
    std::optional<bool> handed_over_;  // the last issue's outcome, once known
};

}  // namespace vnt::cli
