/*
 * Under the link lock, downloads the application firmware and then the job block when
 * comp_app_download() asks for it. usb_progress_value is set to 50 and then 100 around the two
 * transfers, and the message list starts with the outcome.
 */
#include "engine/prepare.h"

#include "engine/engine_messages.h"
#include "engine/engine_state.h"
#include "engine/firmware_check.h"
#include "link/area_transfer.h"
#include "link/cusb.h"
#include "link/link_lock.h"
#include "link/region_transfer.h"

namespace vnt {

std::uint32_t check_app_work_download()
{
    const region_hooks hooks{check_connection, [](std::uint32_t v) { usb_progress_value = v; }};
    link_guard guard = lock_link();
    // A zero comparison skips both transfers; only OptionDownLoad runs and the result is 0.
    if (comp_app_download() == 0) {
        cusb.OptionDownLoad();
        func_msg_start(txt::device_config_ok, 0);
        return 0;
    }
    usb_progress_value = 50;
    if (usb_write_app(hooks) != 0) {
        func_msg_start(txt::download_app_fail, 0);
        return 2;
    }
    usb_progress_value = 100;
    // The job block goes to offline_option_address only after the firmware write succeeded; a
    // failure here returns 3.
    if (usb_write_app_option(offline_option_address, hooks) != 0) {
        func_msg_start(txt::download_config_fail, 0);
        return 3;
    }
    cusb.OptionDownLoad();
    func_msg_start(txt::download_app_ok, 0);
    func_msg_add(txt::download_config_ok, 0);
    return 0;
}

}  // namespace vnt
