#include "cli/session.h"

#include <algorithm>
#include <utility>

#include "cli/cli_texts.h"
#include "core/stop_request.h"
#include "engine/engine_events.h"
#include "engine/engine_state.h"
#include "engine/message_list.h"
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

session::session(const options& opts, terminal& out, engine_clock& clock)
    : out_(out), desk_(opts, out), clock_(clock), progress_ticked_ms_(clock.now_ms())
{
    set_engine_wake_hook([this](engine_event) { wake_.wake(); });
}

session::~session()
{
    controller_.close();
    set_engine_wake_hook({});
}

void session::print(const app::controller_news& news)
{
    out_.print(news.lines);
    if (news.finished)
        finished_ = news.finished;
    if (news.handed_over)
        handed_over_ = true;
    if (news.issue_refused)
        handed_over_ = false;
}

void session::pass(bool with_progress)
{
    counter_.tick();
    // The progress ticks that fell due since the last pass, and at least one
    // so that a pass woken by new progress shows it.
    const std::uint64_t due = (clock_.now_ms() - progress_ticked_ms_) / progress_tick_ms;
    progress_ticked_ms_ += due * progress_tick_ms;
    std::uint32_t progress = 0;
    for (std::uint64_t tick = 0; tick < std::max<std::uint64_t>(due, 1); ++tick)
        progress = controller_.progress_tick();
    if (with_progress)
        out_.progress(progress);
    print(controller_.news());
}

void session::await_news() { wake_.wait(clock_, news_limit_ms); }

template <typename Predicate>
bool session::wait_for(Predicate done, std::uint32_t limit_ms)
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

bool session::connect()
{
    engine_.usb_load(usb_send::first_check::at_once);
    const auto ready = [&] { return UsbConnectStatus == 1 && !engine_.settling(); };
    if (!wait_for(ready, connect_limit_ms))
        return false;
    if (downlod_off_time != 1)
        return true;
    // The programmer restarts into its boot loader after an update.
    return wait_for([] { return UsbConnectStatus == 0; }, restart_limit_ms) && wait_for(ready, restart_limit_ms);
}

std::string session::why_not_connected()
{
    const link_guard guard = lock_link();
    const std::string why = usb_bind_error();
    return why.empty() ? std::string() : txt::say(txt::cannot_bind) + why;
}

std::optional<std::uint32_t> session::run(std::uint32_t code, bool prepare)
{
    handed_over_.reset();
    finished_.reset();
    if (const auto refused = controller_.issue(code, prepare)) {
        out_.print(*refused);
        return std::nullopt;
    }
    // The programmer's status query and the preparation run on the helper.
    while (!handed_over_) {
        pass(false);
        if (!handed_over_)
            await_news();
    }
    if (!*handed_over_) {
        while (msglist.count() != msglist.shown())
            pass(false);
        return std::nullopt;
    }
    return watch();
}

bool session::exchange(app::exchange_job job, bool uses_job)
{
    if (const auto refused = controller_.run_exchange(std::move(job), uses_job)) {
        out_.print(*refused);
        return false;
    }
    while (controller_.busy()) {
        pass(false);
        if (controller_.busy())
            await_news();
    }
    return true;
}

std::optional<std::uint32_t> session::follow()
{
    finished_.reset();
    return watch();
}

std::optional<std::uint32_t> session::watch()
{
    // A command that posts no message ends without an end-of-command pass.
    const auto silent_end = [&] {
        return usb_send_func == cmd_none && !controller_.batch_open() && msglist.count() == msglist.shown();
    };
    for (;;) {
        pass(true);
        if (finished_ || silent_end() || stop_requested() != 0)
            break;
        await_news();
    }
    out_.end_progress();
    if (stop_requested() != 0)
        return std::nullopt;
    return usb_send_func_ret.load();
}

}  // namespace vnt::cli
