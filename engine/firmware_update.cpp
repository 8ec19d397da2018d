// The update offer the connection monitor makes when Main.core is newer
// than the programmer's firmware, and the update itself: core firmware,
// both application copies and the stand-alone job block, then a restart of
// the programmer into its boot loader.
#include "core/globals.h"
#include "engine/engine_messages.h"
#include "engine/engine_state.h"
#include "engine/firmware_check.h"
#include "engine/usb_send.h"
#include "link/area_transfer.h"
#include "link/cusb.h"
#include "link/link_lock.h"
#include "link/region_transfer.h"

namespace vnt {

namespace {

constexpr std::uint32_t hold_off_after_update_ms = 3000;

msgData_def version_question(const std::string& current, const std::string& file, const bi_text& line2)
{
    msgData_def q;
    q.title = pick(txt::version_title);
    q.line1 = std::string(pick(txt::version_current)) + current + std::string(pick(txt::version_new)) + file;
    q.line2 = pick(line2);
    return q;
}

// Core firmware, both application copies and the stand-alone job block.
// The first failing area ends the update: a programmer left with part of
// its firmware rewritten is never reported updated.
bool rewrite_firmware(const region_hooks& hooks)
{
    return usb_write_core_updata(hooks) == 0 && usb_write_app(hooks) == 0 && usb_write_app2(hooks) == 0 &&
           usb_write_app_option(offline_option_address, hooks) == 0;
}

}  // namespace

void usb_send::offer_firmware_update(bool device_change)
{
    std::string current, file;
    switch (comp_main_core_updta_download(current, file)) {
    case firmware_newer_file:
        if (desk_.confirm(version_question(current, file, txt::version_offer)))
            run_firmware_update(device_change);
        break;
    case firmware_locked: desk_.confirm(version_question(current, file, txt::version_locked)); break;
    default: break;
    }
}

void usb_send::run_firmware_update(bool device_change)
{
    downlod_off_time = 1;
    func_msg_start(txt::update_start, 0);
    {
        link_guard guard = lock_link();
        cusb.OptionDownLoad();
        if (rewrite_firmware(hooks())) {
            cusb.SystemResetToBoot();
            func_msg_add(device_change ? txt::update_ok_device_change : txt::update_ok_connect, 1);
        } else {
            mark_disconnected(link_failure::no_reply);
        }
    }
    busbTimerTemp = TimerMsCount + hold_off_after_update_ms;
}

}  // namespace vnt
