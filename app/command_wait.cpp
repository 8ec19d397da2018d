/*
 * Decides, from each news pass, whether one issued command has ended, was refused, lost its
 * programmer or ran out of time.
 */
#include "app/command_wait.h"

#include "engine/engine_state.h"
#include "engine/message_list.h"

namespace vnt::app {

// A change of usb_send_func_taken after this snapshot means the worker took a command.
command_wait::command_wait(std::uint32_t code, std::uint64_t now_ms, std::uint32_t limit_ms)
    : code_(code), taken_before_(usb_send_func_taken), deadline_ms_(now_ms + limit_ms)
{
}

wait_state command_wait::look(const controller_news& news, const command_controller& controller,
                              std::uint64_t now_ms)
{
    if (news.issue_refused)
        return wait_state::refused;
    if (news.handed_over == code_)
        handed_over_ = true;
    if (news.finished && news.finished->code == code_)
        return wait_state::done;
    const bool taken = usb_send_func_taken != taken_before_;
    if (handed_over_ && taken && usb_send_func == cmd_none && !controller.batch_open() &&
        msglist.count() == msglist.shown())
        return wait_state::done;
    // A disconnect counts only while the worker has not yet taken the command.
    if (handed_over_ && !taken && UsbConnectStatus != 1)
        return wait_state::disconnected;
    // For example, a wait started at now 1000 with a 500 ms limit times out from 1500 on.
    return now_ms >= deadline_ms_ ? wait_state::timed_out : wait_state::waiting;
}

}  // namespace vnt::app
