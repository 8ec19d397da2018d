/*
 * Decides whether a command may start and hands its code to the worker. The status check reports
 * why a command cannot start, with a red line to print. The hand-over can run the chip preparation
 * first, then stores the code in usb_send_func, where the worker takes it.
 */
#include "engine/command_issue.h"

#include "core/globals.h"
#include "engine/engine_state.h"
#include "engine/prepare.h"
#include "engine/texts.h"
#include "link/cusb.h"
#include "link/link_lock.h"

namespace vnt {

log_line refusal_line(const bi_text& text) { return {log_colour::ng, std::string(pick(text))}; }

status_check check_usb_connent_status()
{
    const auto refuse = [](connection_status s, const bi_text& text) { return status_check{s, refusal_line(text)}; };
    if (UsbConnectStatus != 1)
        return refuse(connection_absent, txt::refuse_not_connected);
    if (usb_send_func != cmd_none)
        return refuse(connection_pending, txt::refuse_pending);
    // Only the busy query talks to the programmer, so only it holds the link lock; the two earlier
    // checks read shared words.
    link_guard guard = lock_link();
    if (cusb.ReadStatus() != 0)
        return refuse(connection_busy, txt::refuse_busy);
    return {};
}

issue_result hand_over_command(std::uint32_t code, bool prepare)
{
    if (prepare) {
        // A non-zero preparation result ends the hand-over before the code is stored, so the
        // worker never sees the command, and the caller gets that result back.
        if (const std::uint32_t failed = check_app_work_download(); failed != 0)
            return {false, std::nullopt, failed};
    }
    usb_send_func = code;
    return {true, std::nullopt};
}

}  // namespace vnt
