/*
 * Runs the mass-production loop. Each turn asks the programmer, through link.exchange, for the
 * socket state by pin query, and it acts only when the programmer is idle and the state is known.
 * The flags chip_done and prompted form a small state machine. A chip seen while chip_done is
 * false gets one run_chip call, which is counted and reported. After that the loop waits until the
 * socket shows no chip before another chip can run, and it prints each prompt once per wait.
 * Between turns link.idle sleeps for mass_poll_ms.
 */
#include "cli/mass_run.h"

#include "app/models/mass_production.h"
#include "app/programmer_queries.h"
#include "cli/cli_texts.h"
#include "cli/exit_status.h"
#include "cli/json_text.h"
#include "core/stop_request.h"

namespace vnt::cli {

namespace {

struct tally {
    std::uint32_t good = 0;
    std::uint32_t bad = 0;
};

// Reports a chip as a coloured line in text mode, or as a "chip" event in JSON mode with the line
// sent to the error stream. The counts passed in already include this chip.
void report_chip(terminal& out, bool good, const tally& counts)
{
    // A good chip has an empty reason. For a bad chip the reason is the first failure recorded
    // since forget_failure was called before this chip's run.
    const std::string reason = good ? std::string() : out.failure();
    const std::string good_count = std::to_string(counts.good);
    const std::string bad_count = std::to_string(counts.bad);
    const log_line line = good ? log_line{log_colour::ok, txt::say(txt::good_chip, {good_count, bad_count})}
                               : log_line{log_colour::ng, txt::say(txt::bad_chip, {reason, good_count, bad_count})};
    const auto event = json_event("chip")
                           .add("ok", good)
                           .add("reason", reason)
                           .add("good", std::int64_t{counts.good})
                           .add("bad", std::int64_t{counts.bad});
    out.print_as({line}, event.text());
}

}  // namespace

int run_mass(engine_run& link, terminal& out, std::optional<std::uint32_t> count, const std::function<bool()>& run_chip)
{
    const app::job_view records = link.host().job();
    const std::uint8_t chip_type = records.job.chip_type();
    const std::uint8_t pin_count = records.device.pin_count();
    tally counts;
    bool chip_done = false;  // the chip in the socket has had its run
    bool prompted = false;
    for (;;) {
        // The count is checked before any query, so a count of 0 returns exit_ok at once. Only
        // good chips move toward the count.
        if (count && counts.good >= *count)
            return exit_ok;
        if (stop_requested() != 0)
            return exit_failed;
        std::optional<mass_query> answer;
        // A refused exchange, or one that delivers no answer, ends the run with exit_failed.
        if (!link.exchange(app::mass_pin_query(chip_type, pin_count, [&](const mass_query& found) { answer = found; }),
                           false) ||
            !answer)
            return exit_failed;
        // A busy or absent programmer is waited for, as in the window; a
        // failed pin query tells nothing about the socket.
        const socket_state socket = answer->socket.state;
        // An unread socket means the pin query failed, so nothing is decided and the loop simply
        // polls again.
        if (answer->programmer_idle && socket != socket_state::unread) {
            if (socket == socket_state::chip && !chip_done) {
                // Clears earlier failures so that report_chip's reason tells of this chip only.
                out.forget_failure();
                const bool good = run_chip();
                ++(good ? counts.good : counts.bad);
                report_chip(out, good, counts);
                chip_done = true;
                prompted = false;
                // Skips the sleep, so the next turn queries at once and prints the remove prompt
                // without delay.
                continue;
            }
            // The chip has been taken out, which re-arms the loop for the next chip and for the
            // insert prompt.
            if (socket != socket_state::chip && chip_done) {
                chip_done = false;
                prompted = false;
            }
            if (!prompted) {
                out.print({log_colour::ok, txt::say(chip_done ? remove_chip_prompt : insert_chip_prompt)});
                prompted = true;
            }
        }
        link.idle(mass_poll_ms);
    }
}

}  // namespace vnt::cli
