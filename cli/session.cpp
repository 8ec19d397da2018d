#include "cli/session.h"

#include "cli/cli_texts.h"
#include "core/stop_request.h"
#include "engine/command_issue.h"
#include "engine/engine_state.h"
#include "engine/message_list.h"
#include "link/link_lock.h"
#include "link/usb_binding.h"

namespace vnt::cli {

namespace {

constexpr std::uint32_t pass_period_ms = 10;
constexpr std::uint32_t connect_limit_ms = 5000;
// After a firmware update the programmer restarts and comes back.
constexpr std::uint32_t restart_limit_ms = 20000;

}  // namespace

session::session(const options& opts, terminal& out, engine_clock& clock)
    : out_(out), desk_(opts, out), clock_(clock)
{
    // Each session starts the engine afresh, as a new process would.
    reset_engine_state();
}

session::~session()
{
    relay_.close();
    engine_.usb_Colse();
}

void session::pass(bool with_progress)
{
    counter_.tick();
    relay_.serve(desk_);
    const std::uint32_t progress = pump_.progress_tick();
    if (with_progress)
        out_.progress(progress);
    auto shown = pump_.display_pass();
    out_.print(shown.lines);
    if (shown.finished)
        finished_ = shown.finished;
    clock_.pause_ms(pass_period_ms);
}

template <typename Predicate>
bool session::wait_for(Predicate done, std::uint32_t limit_ms)
{
    const std::uint64_t until = clock_.now_ms() + limit_ms;
    while (!done()) {
        if (clock_.now_ms() > until || stop_requested() != 0)
            return false;
        pass(false);
    }
    return true;
}

bool session::connect()
{
    engine_.usb_load();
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
    const auto issued = issue_command(code, prepare);
    if (!issued.issued) {
        if (issued.refusal)
            out_.print(*issued.refusal);
        while (msglist.count() != msglist.shown())
            pass(false);
        return std::nullopt;
    }
    return follow();
}

std::optional<std::uint32_t> session::follow()
{
    finished_.reset();
    // A command that posts no message ends without an end-of-command pass.
    const auto silent_end = [&] {
        return usb_send_func == cmd_none && !pump_.batch_open() && msglist.count() == msglist.shown();
    };
    do {
        pass(true);
    } while (!finished_ && !silent_end() && stop_requested() == 0);
    out_.end_progress();
    if (stop_requested() != 0)
        return std::nullopt;
    return usb_send_func_ret.load();
}

}  // namespace vnt::cli
