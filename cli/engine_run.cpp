#include "cli/engine_run.h"

#include <algorithm>
#include <utility>

#include "cli/cli_texts.h"
#include "core/stop_request.h"
#include "engine/engine_events.h"
#include "link/link_lock.h"
#include "link/usb_binding.h"

namespace vnt::cli {

namespace {

// The window's progress timer: the progress animation counts its ticks.
constexpr std::uint64_t progress_tick_ms = 10;
// The display loop looks again after this long without news: the counter
// that paces the connection checks moves on, and the progress of an erase
// (which the programmer does not report) is animated.
constexpr std::uint32_t news_limit_ms = 100;
constexpr std::uint32_t connect_limit_ms = 5000;
// After a firmware update the programmer restarts and comes back.
constexpr std::uint32_t restart_limit_ms = 20000;

}  // namespace

engine_run::engine_run(const options& opts, terminal& out, engine_clock& clock)
    : out_(out), desk_(opts, out), clock_(clock), progress_ticked_ms_(clock.now_ms())
{
    set_engine_wake_hook([this](engine_event) { wake_.wake(); });
}

engine_run::~engine_run()
{
    host_.close();
    set_engine_wake_hook({});
}

void engine_run::pass(bool with_progress)
{
    host_.tick();
    // The progress ticks that fell due since the last pass, and at least one
    // so that a pass woken by new progress shows it.
    const std::uint64_t due = (clock_.now_ms() - progress_ticked_ms_) / progress_tick_ms;
    progress_ticked_ms_ += due * progress_tick_ms;
    std::uint32_t progress = 0;
    for (std::uint64_t tick = 0; tick < std::max<std::uint64_t>(due, 1); ++tick)
        progress = host_.progress_tick();
    if (with_progress)
        out_.progress(progress);
    out_.print(host_.news().lines);
}

void engine_run::await_news() { wake_.wait(clock_, news_limit_ms); }

template <typename Predicate>
bool engine_run::wait_for(Predicate done, std::uint32_t limit_ms)
{
    const std::uint64_t until = clock_.now_ms() + limit_ms;
    while (!done()) {
        if (clock_.now_ms() > until || stop_requested() != 0)
            return false;
        pass(false);
        if (!done())
            await_news();
    }
    return true;
}

void engine_run::idle(std::uint32_t ms)
{
    wait_for([] { return false; }, ms);
}

bool engine_run::connect()
{
    host_.start(usb_send::first_check::at_once);
    const auto ready = [&] { return host_.connected() && !host_.settling(); };
    if (!wait_for(ready, connect_limit_ms))
        return false;
    if (!host_.restarting_after_update())
        return true;
    // The programmer restarts into its boot loader after an update.
    return wait_for([&] { return !host_.connected(); }, restart_limit_ms) && wait_for(ready, restart_limit_ms);
}

std::string engine_run::why_not_connected()
{
    const link_guard guard = lock_link();
    const std::string why = usb_bind_error();
    return why.empty() ? std::string() : txt::say(txt::cannot_bind) + why;
}

std::optional<std::uint32_t> engine_run::run(app::operation op)
{
    // What the host reported of the operation: refused, or its end.
    std::optional<app::operation_step> end;
    bool handed_over = false;
    op.report = [&end, &handed_over, report = std::move(op.report)](const app::operation_step& step) {
        if (step.what == app::operation_step::kind::handed_over)
            handed_over = true;
        else
            end = step;
        if (report)
            report(step);
    };
    if (const auto refused = host_.run(std::move(op))) {
        out_.print(*refused);
        return std::nullopt;
    }
    // The programmer's status query and the preparation run on the helper;
    // a refused command's messages are printed before returning.
    for (;;) {
        pass(handed_over);
        if (end || stop_requested() != 0)
            break;
        await_news();
    }
    if (handed_over) {
        // The hand-over and the end can arrive in one pass when the command
        // is quick or this thread slow; the bar still shows where it ended.
        out_.progress(host_.progress_tick());
        out_.end_progress();
    }
    if (!end || end->what != app::operation_step::kind::finished)
        return std::nullopt;
    return end->result;
}

bool engine_run::exchange(app::exchange_job job, bool uses_job)
{
    if (const auto refused = host_.exchange(std::move(job), uses_job)) {
        out_.print(*refused);
        return false;
    }
    while (host_.busy()) {
        pass(false);
        if (host_.busy())
            await_news();
    }
    return true;
}

}  // namespace vnt::cli
