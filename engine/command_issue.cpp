#include "engine/command_issue.h"

#include "core/stopwatch.h"
#include "engine/engine_state.h"
#include "engine/prepare.h"
#include "engine/texts.h"
#include "link/cusb.h"
#include "link/link_failure.h"
#include "link/link_lock.h"

namespace vnt {

status_check check_usb_connent_status()
{
    const auto refuse = [](connection_status s, const bi_text& text) {
        return status_check{s, log_line{log_colour::ng, std::string(pick(text))}};
    };
    if (UsbConnectStatus != 1)
        return refuse(connection_absent, {"usb not Connent !", "usb 未连接!"});
    if (usb_send_func != cmd_none)
        return refuse(connection_pending, {"usb busy Sending!", "usb 发送中忙碌!"});
    link_guard guard = lock_link();
    if (cusb.ReadStatus() != 0)
        return refuse(connection_busy, {"usb busy.. !", "usb 忙碌 !"});
    return {};
}

issue_result issue_command(std::uint32_t code, bool prepare)
{
    forget_link_failure();
    auto status = check_usb_connent_status();
    if (status.status != connection_ready)
        return {false, status.refusal};
    Get_time_start();
    if (prepare && check_app_work_download() != 0)
        return {false, std::nullopt};
    usb_send_func = code;
    return {true, std::nullopt};
}

}  // namespace vnt
